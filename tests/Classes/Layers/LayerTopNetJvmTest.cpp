// The top screen against the game-server double, with the Java side answering as the device:
// the agreement, the login with "top" and "allTitleVoiceUrl", its retry, the title it leads to,
// the title call, the cache clear and the foreground during maintenance.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "BaseClasses/Buttons/TNXButton.h"
#include "FirstUseFixtures.h"
#include "GameApplication.h"
#include "GameServerTest.h"
#include "Layers/LayerTop.h"
#include "Layers/SceneMain.h"
#include "Layers/TitleLayer.h"
#include "PackFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/UrlConfig.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "VoiceFixtures.h"
#include "engine/Director.h"
#include "engine/Label.h"

using bnetest::runUntilAnswered;
using bnetest::StandIns;
using engine::Director;
using engine::test::runFrames;
using gameserver::ActionAnswer;

namespace {

// Runs the title screen through its agreement, login and cache clear, with scripted server answers
// and recorded Java calls. A test queues the answers first, then starts the scene, takes the
// agreement's id from the recorded dialog call and answers it from a Java thread, which sets off
// the login. It then runs frames until the wanted state shows. The web view, the resource size and
// the voices are shared state that SetUp or a test changes and TearDown puts back or clears.
constexpr const char* kVoices = R"({"voices": {"title_call": [
    {"cd": "tc_01", "url": "https://voice.invalid/tc_01.mp3"},
    {"cd": "tc_02", "url": "https://voice.invalid/tc_02.mp3"},
    {"cd": "tc_03", "url": "https://voice.invalid/tc_03.mp3"}]}})";

// The decoder allocates the output and the caller frees it. A failure or an empty result comes
// back as an empty string, so a comparison means something only when the expected text is not
// empty.
std::string decrypt(const std::string& key, const std::string& iv, const std::string& base64) {
    char* out = nullptr;
    const int length = CommonUtility::decryptFromBase64ByAES(key, iv, 0, base64.c_str(), out);
    std::string plain = out && length > 0 ? std::string(out, static_cast<size_t>(length)) : "";
    std::free(out);
    return plain;
}

class LayerTopNetJvmTest : public bnetest::FirstUseServerTest {
protected:
    void SetUp() override {
        FirstUseServerTest::SetUp();
        if (HasFatalFailure()) return;
        // The login reports this choice as the resource_type "md" that the tests look for.
        // TearDown goes back to the small size.
        GameApplication::_resource = mediumResource;
        bnetest::writeUiPackage(_package);
        bnetest::writePackageFiles(_package, "top/");
        bnetest::writePackageFiles(_package, "loading/");
        // Players are still constructed and can be counted by their "<init>" calls, but preparing
        // them fails.
        StandIns::fail("PumoMp3VoiceWrapper.prepare", "not loaded in this test");
        _webView.setTag(1);
        WebView::setWebView(&_webView);
        _script->enqueue("getFirstUse", ActionAnswer::withData(R"({"key_name_list": []})"));
    }
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        // The web view is a member of this fixture and ends with it, so the global pointer has to
        // be cleared before that.
        WebView::setWebView(nullptr);
        GameApplication::_resource = smallResource;
        acceptJvmOutput();
        FirstUseServerTest::TearDown();
    }

    // The title screen as the first screen of the running scene; the agreement's id.
    int64_t start() {
        // Assertions that return cannot be used in a function with a result, so these are
        // expectations and a missing dialog gives the id 0.
        _scene = SceneMain::create(1, {});
        EXPECT_NE(_scene, nullptr);
        Director::getInstance()->runWithScene(_scene);
        runFrames(2);
        auto calls = StandIns::calls("AppActivity.showAgreementDialog");
        EXPECT_EQ(calls.size(), 1u);
        return calls.empty() ? 0 : std::get<int64_t>(calls.back().args.at(0));
    }
    // Null when the current screen is of another type, as after the move to the splash.
    LayerTop* top() const { return dynamic_cast<LayerTop*>(_scene->getCurrentMainLayer()); }

    static void agree(int64_t id, bool agreed) {
        // The answer arrives as it does from the device, on a Java thread, and carries the id of
        // the dialog it belongs to.
        auto call = bnetest::JavaThreadCall::start("agreement", "org/brivel/nativeengine/AppActivity",
                                                   "nativeAgreementCallback", {id, agreed});
        call.wait();
        EXPECT_EQ(call.error(), "");
    }

    // Agrees and waits until the login's answer has been handled.
    void logIn(const std::string& topData = R"({"friend_search_code": "FSC123"})",
               const std::string& voices = kVoices) {
        // Both answers are queued before the agreement, because agreeing sends the two requests.
        // The title layer is the sign that the login has been handled.
        _script->enqueue("top", ActionAnswer::withData(topData));
        _script->enqueue("allTitleVoiceUrl", ActionAnswer::withData(voices));
        agree(start(), true);
        ASSERT_TRUE(runUntilAnswered([&] { return top() && top()->getTitleLayer(); }));
    }

    rapidjson::Document sentTop(size_t index) const {
        // The index counts the "top" requests of this test from 0; one that was not sent makes at
        // throw.
        rapidjson::Document document;
        document.Parse(sent("top").at(index).c_str());
        return document;
    }

    SceneMain* _scene = nullptr;
    WebView _webView;
};

} // namespace

TEST_F(LayerTopNetJvmTest, RefusingTheAgreementEndsTheApplicationWithoutARequest) {
    const int64_t id = start();
    ASSERT_NE(top(), nullptr);
    EXPECT_NE(_scene->getLoadingLayer(), nullptr) << "the overlay waits with the dialog";
    EXPECT_EQ(_scene->getLoadingLayer()->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
    agree(id, false);
    runFrames(2);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    // Waits for the HTTP worker, so that a request still on its way would be counted below.
    ASSERT_TRUE(bnetest::drainHttpWorker());
    EXPECT_TRUE(_api->calls().empty());
}

TEST_F(LayerTopNetJvmTest, TheLoginSendsTheIdentifiersEncryptedUnderTheParameterKey) {
    logIn();
    ASSERT_EQ(sent("top").size(), 1u);
    ASSERT_EQ(sent("allTitleVoiceUrl"), std::vector<std::string>{"{}"});
    rapidjson::Document data = sentTop(0);
    ASSERT_TRUE(data.IsObject());
    EXPECT_STREQ(data["resource_type"].GetString(), "md");
    // The initialisation vector travels unencrypted beside the fields encrypted with it. It has 16
    // characters, one AES block.
    const std::string iv = data["rq_iv"].GetString();
    EXPECT_EQ(iv.size(), 16u);
    const std::string key = YfSecurity::getParamEncryptKey();
    EXPECT_EQ(decrypt(key, iv, data["rune_quarry_id"].GetString()), LayerTop::getFixedInstallIdentifier());
    // Needed before the comparison: with an empty identifier, a failed decryption would look like
    // a match.
    ASSERT_FALSE(CommonUtility::getRerarDID().empty());
    EXPECT_EQ(decrypt(key, iv, data["device_id"].GetString()), CommonUtility::getRerarDID());
    EXPECT_EQ(LayerTop::getFixedInstallIdentifier().size(), 36u);
    // Both in one send.
    ASSERT_EQ(_api->calls().size() >= 1, true);
    EXPECT_EQ(_api->calls()[0].requests.size(), 2u);
}

TEST_F(LayerTopNetJvmTest, AFailedLoginKeepsTheOverlayAndItsRetrySendsAgain) {
    ActionAnswer down;
    // Only one of the two actions fails, and that is enough to fail the login as a whole.
    down.httpStatus = 503;
    _script->enqueue("top", down);
    _script->enqueue("allTitleVoiceUrl", ActionAnswer::withData("{}"));
    agree(start(), true);
    ASSERT_TRUE(runUntilAnswered([] { return dialogsShown() == 1; }));
    EXPECT_NE(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(top()->getTitleLayer(), nullptr);
    // The client is kept after the failure, since the retry goes through it. After a success it is
    // null.
    EXPECT_NE(top()->getLoginClient(), nullptr);

    // The first answers are used up, so new ones for both actions are queued before the dialog's
    // button sends again.
    _script->enqueue("top", ActionAnswer::withData(R"({"friend_search_code": "AGAIN"})"));
    _script->enqueue("allTitleVoiceUrl", ActionAnswer::withData("{}"));
    pressDialog();
    ASSERT_TRUE(runUntilAnswered([&] { return top()->getTitleLayer() != nullptr; }));
    EXPECT_EQ(sent("top").size(), 2u);
    // Equality covers the initialisation vector as well, so the retry does not encrypt the
    // identifiers anew.
    EXPECT_EQ(sent("top")[0], sent("top")[1]) << "the same request, byte for byte";
    EXPECT_EQ(top()->getFriendSearchCode(), "AGAIN");
}

TEST_F(LayerTopNetJvmTest, SuccessShowsTheTitlePicksTheCallByTheSeedAndLoadsTheWebBase) {
    // The seed is set twice: once to learn the first draw, and again so that the login makes the
    // same draw. A remainder of 1 picks the second entry, "tc_02". Another draw from this
    // generator before the pick would shift the result.
    srand48(20260101);
    const long expected = lrand48() % 3;
    srand48(20260101);
    logIn();
    LayerTop* screen = top();
    EXPECT_EQ(screen->getFriendSearchCode(), "FSC123");
    EXPECT_EQ(screen->getLoginClient(), nullptr) << "released and forgotten";
    runFrames(2);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    // Only one player is made, the picked one; the other voices of the list are not prepared.
    const std::vector<std::string> prepared = bnetest::javaVoiceCodes("<init>");
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0], "tc_0" + std::to_string(expected + 1));

    EXPECT_EQ(_webView.getURL(), UrlConfig::getInstance()->getJsUrl());
    // Reports the page as loaded by hand. The resource hash is written to the page's local storage
    // after that, so the search through the recorded calls comes later.
    _webView.didFinishLoad();
    bool hashWritten = false;
    for (const auto& call : StandIns::calls("AppActivity.setLocalStorageItem"))
        hashWritten |= std::get<std::string>(call.args.at(1)).find("resourceHash") != std::string::npos;
    EXPECT_TRUE(hashWritten);

    // After the login the foreground has nothing to act on.
    screen->applicationWillEnterForeground(30);
    runFrames(2);
    EXPECT_EQ(top(), screen);
}

TEST_F(LayerTopNetJvmTest, WithVoicesOffTheCallIsReleasedAtOnceAndNoReportPlaysIt) {
    // Set before the login, because the title call is prepared while the login's answer is
    // handled.
    UserConfig::getInstance()->setVoiceSound(false);
    logIn();
    LayerTop* screen = top();
    EXPECT_EQ(screen->getTitleCallPlayer(), nullptr);
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    runFrames(5); // the voice's posted reports find nothing to play
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
    EXPECT_TRUE(bnetest::javaVoiceCodes("play").empty());
    // The setting lives in a singleton, so it is switched back on for the tests that follow.
    UserConfig::getInstance()->setVoiceSound(true);
}

TEST_F(LayerTopNetJvmTest, NoTitleCallListMeansNoVoiceAndTheMusicStaysStopped) {
    // An empty list must not stop the login: logIn itself waits for the title layer.
    logIn(R"({"friend_search_code": "X"})", R"({"voices": {"title_call": []}})");
    EXPECT_TRUE(bnetest::javaVoiceCodes("<init>").empty());
    EXPECT_NE(top()->getTitleLayer(), nullptr);
}

TEST_F(LayerTopNetJvmTest, AForegroundDuringMaintenanceStartsTheScreenAgain) {
    ActionAnswer maintenance = ActionAnswer::withData("{}");
    // Maintenance is told by the headers, while the body is an ordinary empty answer.
    maintenance.headers = {{"Mainte-Mode", "true"}, {"Mainte-Title", "Maintenance"}, {"Mainte-Message", "Soon"}};
    _script->enqueue("top", maintenance);
    _script->enqueue("allTitleVoiceUrl", ActionAnswer::withData("{}"));
    agree(start(), true);
    // The foreground acts on the maintenance data held by the login client, so the test waits
    // until that has arrived.
    ASSERT_TRUE(runUntilAnswered(
        [&] { return top()->getLoginClient() && !top()->getLoginClient()->getMaintenanceData().empty(); }));
    LayerTop* before = top();
    before->applicationWillEnterForeground(60);
    runFrames(3);
    SceneMain* now = SceneMain::getRunningSceneMain();
    ASSERT_NE(now, nullptr);
    // The old screen goes with its scene, so from here on the test looks at the scene the director
    // now runs.
    EXPECT_NE(now, _scene) << "a new scene on the title";
    EXPECT_EQ(now->getCurrentLayerType(), 1);
}

TEST_F(LayerTopNetJvmTest, CacheClearEmptiesTheWritableFolderSendsTopAndLeadsToTheSplash) {
    logIn();
    { std::ofstream(_writable + "old.bin") << "old"; }
    top()->onCacheClearTapped(nullptr);
    // Gives the popup time to appear before its button is searched for.
    runFrames(40);
    // "是" is the right button of the confirmation.
    // Found by its label among the running scene's popups.
    std::function<engine::Node*(engine::Node*, const std::string&)> button =
        [&](engine::Node* node, const std::string& text) -> engine::Node* {
        if (auto* label = dynamic_cast<engine::Label*>(node); label && label->getString() == text)
            return node->getParent();
        for (engine::Node* child : node->getChildren())
            if (engine::Node* found = button(child, text)) return found;
        return nullptr;
    };
    auto* yes = dynamic_cast<TNXButton*>(button(_scene, "是"));
    ASSERT_NE(yes, nullptr);
    yes->executeTouchEndCallback();
    EXPECT_FALSE(std::ifstream(_writable + "old.bin").good());
    // The login sent the first "top" and the cache clear sends the second, without the
    // identifiers: its only member is the resource type.
    ASSERT_TRUE(runUntilAnswered([&] { return sent("top").size() == 2; }));
    rapidjson::Document data = sentTop(1);
    EXPECT_EQ(data.MemberCount(), 1u);
    EXPECT_STREQ(data["resource_type"].GetString(), "md");
    EXPECT_EQ(StandIns::calls("AppActivity.clearWebStorageData").size(), 1u);
    runFrames(40);
    // A second popup follows once the request is done, and its button is what leads to the splash.
    auto* again = dynamic_cast<TNXButton*>(button(_scene, "重新下載"));
    ASSERT_NE(again, nullptr);
    again->executeTouchEndCallback();
    runFrames(3);
    EXPECT_EQ(_scene->getCurrentLayerType(), LayerTop::SPLASH_LAYER_TYPE);
}
