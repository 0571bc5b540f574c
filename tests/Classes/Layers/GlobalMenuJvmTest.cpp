// The global menu bridge over the Java stand-ins: the activity's menu methods the facade calls,
// the calendar keeping its bar, what a tapped button does (a page in the shown web view or a
// switch of the root screen), and the controller's two natives, called on a Java thread, doing
// their work with the touch sound on the main thread.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JvmTest.h"
#include "Layers/GlobalMenu.h"
#include "Layers/GlobalMenuAndroidManager.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "SoundFixtures.h"
#include "UtilClasses/AppActivityAndroid.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/WebView.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;
using Args = std::vector<JavaValue>;

namespace {

// The base that page addresses are built on: a button's page is this text with its fragment
// appended, such as "#shop".
constexpr const char* kWeb = "https://web.test/app";
constexpr const char* kController = "org/brivel/nativeengine/GlobalMenuController";
constexpr int kMyPage = 349;
constexpr int kShop = 356;
constexpr int kCollectionTop = 336;

// Gives each test its own web view, registered as the shared one, and a sound pack, so that taps
// can load pages and play their sound without the real app.
class GlobalMenuJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        StandIns::answer("UtilityAndroid.getWebUrl", std::string(kWeb));
        bnetest::writePackSounds(_package);
        _webView.init("", engine::Rect(0, 0, 750, 1334));
        // The shared pointer refers to a member of this fixture, so it has to be cleared in
        // TearDown before the fixture is destroyed.
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        WebView::setWebView(nullptr);
        JvmTest::TearDown();
    }

    // The frame is needed between the two calls: it lets the requested scene become the running
    // one before it is fetched.
    static SceneMain* runScene(int type) {
        SceneManager::goToMain(type, {});
        runFrames(1);
        return SceneMain::getRunningSceneMain();
    }
    static size_t callsOf(const std::string& key) { return StandIns::calls(key).size(); }
    // Finds the sound by part of its path among the current effects. An earlier sound that is
    // still listed also matches, so a test that checks twice has to stop the effects in between.
    static bool touchSoundPlayed() {
        for (const auto& effect : engine::AudioEngine::getInstance()->getEffectStates())
            if (effect.path.find("yf_SE2001_buttonplus.mp3") != std::string::npos) return true;
        return false;
    }

    WebView _webView;
};

} // namespace

TEST_F(GlobalMenuJvmTest, EachOperationCallsItsActivityMethodOnTheMainThread) {
    // Fractions on purpose: the Java method takes whole numbers and the expected arguments are
    // 1080 and 1920, so 1080.7 is cut off and not rounded up to 1081.
    engine::Director::getInstance()->setFrameSize(1080.7f, 1920.2f);
    const struct {
        const char* key;
        const char* signature;
        std::function<void()> call;
        Args args;
    } cases[] = {
        {"AppActivity.showGlobalMenu", "(II)V", [] { GlobalMenu::getInstance()->show(); }, {1080, 1920}},
        {"AppActivity.hideGlobalMenu", "()V", [] { GlobalMenu::getInstance()->hide(); }, {}},
        {"AppActivity.changeEnableOfAllButtons",
         "(Z)V",
         [] { GlobalMenu::getInstance()->changeEnableOfAllButtons(true); },
         {true}},
        {"AppActivity.changeEnableOfSpecifiedButtons",
         "(I)V",
         [] { GlobalMenu::getInstance()->changeEnableOfSpecifiedButtons(6); },
         {6}},
        {"AppActivity.showIconOfDurningEvent", "()V", [] { GlobalMenu::getInstance()->showIconOfDurningEvent(); }, {}},
        {"AppActivity.hideIconOfDurningEvent", "()V", [] { GlobalMenu::getInstance()->hideIconOfDurningEvent(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Drops the calls of the previous case, so the count of one below belongs to this
        // operation alone.
        StandIns::reset();
        const std::string key = c.key;
        // The lookup wants the bare name, so "AppActivity.hideGlobalMenu" is cut after the dot to
        // "hideGlobalMenu". The signature is checked on its own because a call whose signature
        // does not match reaches no method.
        EXPECT_TRUE(AppActivityAndroid::hasMethod(key.substr(key.find('.') + 1).c_str(), c.signature));
        c.call();
        auto calls = StandIns::calls(c.key);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, c.args);
        EXPECT_EQ(calls[0].thread, "main");
    }
}

TEST_F(GlobalMenuJvmTest, TheCalendarKeepsItsBar) {
    // Type 332 is the calendar. While it is the current screen, hiding the menu is dropped before
    // it reaches Java.
    runScene(332);
    GlobalMenu::getInstance()->hide();
    EXPECT_EQ(callsOf("AppActivity.hideGlobalMenu"), 0u);
    // After the screen is replaced the very same call goes through, so the decision depends on the
    // screen that is current at the time of the call.
    SceneMain::getRunningSceneMain()->replaceLayer(kMyPage, false, SceneMain::TRANSITION_FADE_OUT);
    GlobalMenu::getInstance()->hide();
    EXPECT_EQ(callsOf("AppActivity.hideGlobalMenu"), 1u);
}

TEST_F(GlobalMenuJvmTest, AButtonLoadsItsPageIntoTheShownWebViewOrSwitchesTheRootScreen) {
    // With the web view shown, a button that has a page loads it and the screen stays. Button 1004
    // has no page, so it switches the screen in both states. With the web view hidden, the buttons
    // switch screens instead. Button 7 has no entry of its own and leads to my page.
    const struct {
        bool webViewShown;
        int button;
        const char* page; // loaded into the web view, or nullptr
        int layerType;    // the screen after the tap
    } cases[] = {
        {true, 1001, "#event", kMyPage},       {true, 1002, "#shop", kMyPage},
        {true, 1004, nullptr, kCollectionTop}, {true, 1005, "#gachaList", kMyPage},
        {true, 7, "#mypage", kMyPage},         {false, 1001, nullptr, 355},
        {false, 1002, nullptr, kShop},         {false, 1004, nullptr, kCollectionTop},
        {false, 1005, nullptr, 357},           {false, 7, nullptr, kMyPage}, // already current: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.webViewShown << " " << c.button);
        // Every row starts from a fresh my page screen, so a switch made by the row before has no
        // influence.
        SceneMain* scene = runScene(kMyPage);
        ASSERT_EQ(scene->getCurrentLayerType(), kMyPage);
        ASSERT_TRUE(_webView.isShow()) << "the page's screen shows the web view";
        // Hidden only after the scene is running, because opening this screen shows the web view
        // again.
        if (!c.webViewShown) _webView.hide(true);
        // A marker address: if it is still there after the tap, no page was loaded. It is set
        // before the reset so that a Java call it causes is not counted.
        _webView.setURL("before");
        StandIns::reset();
        // Answered again after the reset, since the expected page addresses start with this base.
        StandIns::answer("UtilityAndroid.getWebUrl", std::string(kWeb));

        GlobalMenu::getInstance()->transitionToPressedButtonScene(c.button);
        EXPECT_EQ(scene->getCurrentLayerType(), c.layerType);
        // Derived from the table: button 1002 gives 356 with the web view hidden, which is a
        // switch, but stays on 349 with it shown, where only the page changes.
        const bool switched = c.layerType != kMyPage;
        // Disabled (first by the menu, then by the leaving screen) only when the screen changes.
        auto disables = StandIns::calls("AppActivity.changeEnableOfAllButtons");
        EXPECT_EQ(!disables.empty(), switched);
        // Read before more frames run, while the switch is still going on, so every call so far
        // has to be a disable.
        for (const auto& call : disables) EXPECT_EQ(call.args, Args{false});
        if (c.page) {
            // Checked on the web view and again in the Java call below, because the address must
            // be both remembered and passed on to the activity.
            EXPECT_EQ(_webView.getURL(), std::string(kWeb) + c.page);
            auto opened = StandIns::calls("AppActivity.openWebview");
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].args.at(0), JavaValue(std::string(kWeb) + c.page));
            EXPECT_EQ(opened[0].args.at(8), JavaValue(true)); // the first flag
            EXPECT_EQ(opened[0].args.at(9), JavaValue(false));
        } else if (!switched) {
            // Only the row with the hidden web view and button 7 comes here: the target is already
            // current, so neither the page nor the screen may change.
            EXPECT_EQ(_webView.getURL(), "before");
            EXPECT_EQ(callsOf("AppActivity.openWebview"), 0u);
        }
        if (switched) {
            // Animated: the old screen fades out over 0.5 s.
            EXPECT_NE(scene->getChildByTag(SceneMain::TAG_MAIN_LAYER), nullptr);
            runFrames(40);
            // Enough frames have run to get past the fade. A single entry in the stack shows that
            // the new screen replaced the root and was not pushed on top of it.
            EXPECT_EQ(scene->getLayerStackSize(), 1u);
        }
    }
}

TEST_F(GlobalMenuJvmTest, TheTableGivesEachButtonsPageAndScreen) {
    // These lookups take only the button number and do not depend on the web view. Numbers without
    // an entry, here 0 and 1003, fall back to my page.
    const struct {
        int button;
        std::string url;
        int layerType;
    } cases[] = {
        {1001, "#event", 355},     {1002, "#shop", kShop},  {1004, "", kCollectionTop},
        {1005, "#gachaList", 357}, {0, "#mypage", kMyPage}, {1003, "#mypage", kMyPage},
    };
    for (const auto& c : cases) {
        // Button 1004 has no fragment, so its address is the bare base and not an empty string.
        EXPECT_EQ(GlobalMenu::getTransitionSceneURL(c.button), kWeb + c.url) << c.button;
        EXPECT_EQ(GlobalMenu::getTransitionSceneLayerType(c.button), c.layerType) << c.button;
    }
}

TEST_F(GlobalMenuJvmTest, TheNativesPostTheirWorkWithTheTouchSoundToTheMainThread) {
    SceneMain* scene = runScene(kMyPage);
    // With the web view hidden, button 1002 has to switch the screen, which is easier to observe
    // than a page load.
    _webView.hide(true);
    auto run = bnetest::JavaThreadCall::start("menu", kController, "transitionScene", {int32_t{1002}});
    // Returns once the native has finished on its Java thread. No frame has run since, so the two
    // checks below see the state with the work posted but not yet done.
    run.wait();
    EXPECT_EQ(run.error(), "");
    EXPECT_EQ(scene->getCurrentLayerType(), kMyPage) << "nothing on the Java thread";
    EXPECT_FALSE(touchSoundPlayed());
    // One frame is enough to run the posted work, both the switch and the sound.
    runFrames(1);
    EXPECT_EQ(scene->getCurrentLayerType(), kShop);
    EXPECT_TRUE(touchSoundPlayed());
    for (const auto& call : StandIns::calls("AppActivity.changeEnableOfAllButtons")) EXPECT_EQ(call.thread, "main");
    // Lets the fade end, so the old screen is gone before the reload part changes the web view.
    runFrames(40);

    // Reload: only a shown web view is reloaded.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        // The sound of the switch, or of the previous round, would otherwise still satisfy the
        // check below.
        engine::AudioEngine::getInstance()->stopAllEffects();
        if (shown)
            _webView.show(false, false);
        else
            _webView.hide(true);
        // Comes after showing or hiding the web view, so that only calls made by the reload are
        // counted.
        StandIns::reset();
        auto reload = bnetest::JavaThreadCall::start("menu", kController, "reloadWebView");
        reload.wait();
        EXPECT_EQ(reload.error(), "");
        EXPECT_EQ(callsOf("AppActivity.reloadWebView"), 0u);
        runFrames(1);
        // Expected in both rounds: the tap is heard even when there is no shown web view to
        // reload.
        EXPECT_TRUE(touchSoundPlayed());
        auto calls = StandIns::calls("AppActivity.reloadWebView");
        ASSERT_EQ(calls.size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(calls[0].thread, "main");
        }
    }
}

TEST_F(GlobalMenuJvmTest, AMissingMethodCallsNothingAndKeepsNoLocalReference) {
    // Checked JNI reports local references that pile up; TearDown fails on its warning.
    for (int i = 0; i < 200; ++i) {
        // The two ways a lookup can fail: a name that exists but takes two ints and not two longs,
        // and a name that does not exist at all.
        AppActivityAndroid::callMethod("showGlobalMenu", "(JJ)V", int64_t{1}, int64_t{2});
        AppActivityAndroid::callMethod("noSuchMenuMethod", "()V");
    }
    EXPECT_EQ(callsOf("AppActivity.showGlobalMenu"), 0u);
    // A failed JNI method lookup leaves a Java exception pending, and most JNI calls are not
    // allowed until it is cleared, so the helper has to clear it itself.
    EXPECT_FALSE(engine::JniHelper::getEnv()->ExceptionCheck());
}
