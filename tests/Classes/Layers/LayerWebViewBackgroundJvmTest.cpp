// The web-view host screens over the Java stand-ins: a web screen points the shared web view at
// its page when it is made, the leaving one hides it and the arriving one shows it; a failed
// load puts the error screen up, whose reload shows the page again; the app-function hand-over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "JvmTest.h"
#include "Layers/LayerWebViewBackground.h"
#include "Layers/LayerWebViewError.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "UiFixtures.h"
#include "UtilClasses/WebView.h"
#include "engine/Director.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;
using Strings = std::vector<std::string>;

namespace {

constexpr const char* kWeb = "https://web.test/app";
constexpr int kMyPage = 349;
constexpr int kShop = 356;

struct Observer : WebViewDelegate {
    int appCalls = 0;
    void didFinishLoadURLWithAppFunction(WebView*, const WebView::Params&) override { ++appCalls; }
};

class LayerWebViewBackgroundJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        StandIns::answer("UtilityAndroid.getWebUrl", std::string(kWeb));
        bnetest::writePicture(_package, SceneMain::TRANSITION_BACKGROUND, 75, 133);
        bnetest::writePicture(_package, LayerWebViewError::MESSAGE_PICTURE, 300, 80);
        bnetest::writePicture(_package, LayerWebViewError::RELOAD_BUTTON_PICTURE, 200, 80);
        _webView.init("", engine::Rect(0, 0, 750, 1334));
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        WebView::setWebView(nullptr);
        JvmTest::TearDown();
    }

    // Forgets the records; the web base stays.
    static void clearCalls() {
        StandIns::reset();
        StandIns::answer("UtilityAndroid.getWebUrl", std::string(kWeb));
    }
    // The web view's Java calls so far, in order: "open <url> <first> <second>" and "hide <flag>".
    static Strings webViewCalls() {
        Strings out;
        auto flag = [](const JavaValue& value) { return std::get<bool>(value) ? "1" : "0"; };
        for (const auto& call : StandIns::calls("AppActivity.openWebview"))
            out.push_back("open " + std::get<std::string>(call.args.at(0)) + " " + flag(call.args.at(8)) + " " +
                          flag(call.args.at(9)));
        for (const auto& call : StandIns::calls("AppActivity.removeWebView"))
            out.push_back("hide " + std::string(flag(call.args.at(1))));
        return out;
    }

    WebView _webView;
};

} // namespace

TEST_F(LayerWebViewBackgroundJvmTest, OneWebScreenReplacingAnotherHandsTheWebViewOver) {
    SceneManager::goToMain(kMyPage, {});
    runFrames(1);
    SceneMain* scene = SceneMain::getRunningSceneMain();
    ASSERT_NE(scene, nullptr);
    // The first screen of the scene hears only the end of its arrival.
    EXPECT_EQ(webViewCalls(), Strings{std::string("open ") + kWeb + "#mypage 0 0"});
    EXPECT_TRUE(_webView.isShow());

    clearCalls();
    scene->replaceLayer(kShop, true, SceneMain::TRANSITION_FADE_OUT);
    // Made: the web view points at the new page while the old one is still shown; the old screen
    // hides it as its exit begins.
    EXPECT_EQ(_webView.getURL(), std::string(kWeb) + "#shop");
    EXPECT_EQ(webViewCalls(), Strings{"hide 1"});
    EXPECT_FALSE(_webView.isShow());
    clearCalls();
    runFrames(40);
    // The new one shows it on its page as it comes in, the bar's buttons on.
    EXPECT_EQ(webViewCalls(), Strings{std::string("open ") + kWeb + "#shop 1 0"});
    auto enables = StandIns::calls("AppActivity.changeEnableOfAllButtons");
    ASSERT_FALSE(enables.empty());
    EXPECT_EQ(enables.back().args, std::vector<JavaValue>{true});
    EXPECT_TRUE(_webView.isShow());
}

TEST_F(LayerWebViewBackgroundJvmTest, AFailedLoadShowsTheErrorScreenWhoseReloadShowsThePageAgain) {
    SceneManager::goToMain(kMyPage, {});
    runFrames(1);
    auto* page = dynamic_cast<LayerWebViewBackground*>(SceneMain::getRunningSceneMain()->getCurrentMainLayer());
    ASSERT_NE(page, nullptr);
    clearCalls();
    page->webViewDidFailLoadWithError(WEBVIEW_ERROR_TIMEOUT);
    EXPECT_EQ(webViewCalls(), Strings{"hide 0"});
    LayerWebViewError* error = nullptr;
    for (engine::Node* child : page->getChildren())
        if (auto* found = dynamic_cast<LayerWebViewError*>(child)) error = found;
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getLocalZOrder(), 0);
    EXPECT_EQ(error->getColor(), engine::Color3B(100, 100, 100));
    ASSERT_NE(error->getReloadButton(), nullptr);
    const engine::Size& area = error->getAdjustedSize();
    EXPECT_EQ(error->getReloadButton()->getPosition(), engine::Vec2(area.width / 2, area.height / 2 - 100));

    clearCalls();
    _webView.setURL("https://web.test/app#mypage?again");
    error->getReloadButton()->executeTouchEndCallback();
    EXPECT_EQ(webViewCalls(), Strings{"open https://web.test/app#mypage?again 0 0"});
    EXPECT_EQ(error->getParent(), nullptr) << "removed after the reload";
}

TEST_F(LayerWebViewBackgroundJvmTest, WithoutRemovalTheReloadOnlyRunsTheCallback) {
    int reloads = 0;
    LayerWebViewError* error = LayerWebViewError::createWithReloadProcess([&] { ++reloads; }, false);
    ASSERT_NE(error, nullptr);
    engine::Node* holder = engine::Node::create();
    holder->addChild(error);
    error->getReloadButton()->executeTouchEndCallback();
    error->getReloadButton()->executeTouchEndCallback();
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(error->getParent(), holder);
    // Made without reload behaviour, the button does nothing.
    LayerWebViewError* plain = LayerWebViewError::create();
    ASSERT_NE(plain, nullptr);
    plain->getReloadButton()->executeTouchEndCallback();
}

TEST_F(LayerWebViewBackgroundJvmTest, AppFunctionsGoToTheWebViewOnlyForApplicationUrls) {
    Observer observer;
    _webView.setDelegate(&observer);
    SceneMain* scene = SceneMain::create();
    scene->retain();
    auto* plain = LayerWebViewBackground::createWithURL(std::string(kWeb) + "#news", scene);
    auto* app = LayerWebViewBackground::createWithURL("application://?func=top", scene);
    ASSERT_TRUE(plain && app);
    const WebView::Params params = {{"func", "top"}};
    clearCalls();
    plain->didFinishLoadURLWithAppFunction(&_webView, params);
    EXPECT_EQ(observer.appCalls, 0);
    app->didFinishLoadURLWithAppFunction(&_webView, {});
    EXPECT_EQ(observer.appCalls, 0) << "no parameters, no hand-over";
    app->didFinishLoadURLWithAppFunction(&_webView, params);
    EXPECT_EQ(observer.appCalls, 1);
    EXPECT_TRUE(webViewCalls().empty());
    _webView.setDelegate(nullptr);
    scene->release();
}

TEST_F(LayerWebViewBackgroundJvmTest, WithoutAWebViewTheScreenIsEmptyAndQuiet) {
    WebView::setWebView(nullptr);
    SceneManager::goToMain(kMyPage, {});
    runFrames(1);
    SceneMain* scene = SceneMain::getRunningSceneMain();
    auto* page = dynamic_cast<LayerWebViewBackground*>(scene->getCurrentMainLayer());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getWebView(), nullptr);
    page->retain();
    scene->replaceLayer(kShop, true, SceneMain::TRANSITION_FADE_OUT);
    runFrames(40);
    EXPECT_EQ(scene->getCurrentLayerType(), kShop);
    page->webViewDidFailLoadWithError(WEBVIEW_ERROR_OTHER);
    page->release();
    EXPECT_TRUE(webViewCalls().empty());
}
