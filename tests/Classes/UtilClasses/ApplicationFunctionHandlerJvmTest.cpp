// The pages' "application://" calls, each delivered as the phone delivers it: through the web
// view controller's shouldStartLoadURL on a Java thread. For every URL: whether the web view was
// hidden, and what ran: a screen switch with its exact arguments (one frame after the URL was
// handled), a Java call at once, or nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "Layers/LayerCollectionTop.h"
#include "Layers/LayerWebViewBackground.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "SceneFixtures.h"
#include "UtilClasses/ApplicationFunctionHandler.h"
#include "UtilClasses/BaseWebView.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebViewAndroidManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using bnetest::JavaValue;
using bnetest::RecordingScene;
using bnetest::StandIns;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::test::runFrames;
using Args = std::vector<JavaValue>;

namespace {

constexpr const char* kWeb = "https://web.test/app";
// The layer type that the scenes in these tests start on. A URL that switches nothing must leave
// the current layer at this value.
constexpr int kMyPage = 349;

// Reports the tutorial as finished whatever data the model holds, so the tests run as a player who
// is past it.
class FinishedPlayer : public UserModel {
public:
    bool getIsTutorialFinished() const override { return true; }
};

// What a URL led to.
struct Effect {
    int layerType = -1; // the screen made by the switch, -1 for none
    ValueMap args;
    bool pushed = false;
    std::string javaKey; // a Java call made at once, "" for none
    Args javaArgs;
};

Effect screen(int type, ValueMap args = {}) { return {type, std::move(args), false, "", {}}; }
// A pushed screen is laid over the current one, so the test expects a layer stack of 2 instead of
// 1.
Effect pushed(int type) { return {type, {}, true, "", {}}; }
Effect java(const std::string& key, Args args) { return {-1, {}, false, key, std::move(args)}; }
const Effect kNothing{};

// hides is kept apart from effect because the two are independent: "loginbonus" hides the web view
// and runs nothing, while "copy" runs a Java call and leaves the web view shown.
struct Row {
    std::string url;
    bool hides;
    Effect effect;
};

// The table of URLs with what they must cause. Expected arguments are complete maps, so a key that
// is absent here must be absent from the screen too: will_load_history appears for story type 1
// but not for type 3. Type 9 falls back to 1. A story needs a usable chapter_id; without one, or
// with -1, the web view is hidden and no screen is made.
std::vector<Row> rows() {
    // Numbers are read leniently after decoding: "%2012x" becomes " 12x" and gives 12, and "abc"
    // gives 0. A rarity of "3-4--5" skips the empty piece and gives 3, 4, 5, while "x" gives a
    // single 0. is_allow_skip is true for "1" but false for the word "true". Repeated parameters
    // depend on the function: story takes the last chapter_id, so 5 then 6 gives 6, whereas copy
    // takes the first text.
    const std::string app = "application://?";
    return {
        // Not calls: no marker, no query, no name, an unknown name, an empty name.
        {"https://web.test/app#news", false, kNothing},
        {"application://", false, kNothing},
        {app + "mode=1", false, kNothing},
        {app + "func=nothing", false, kNothing},
        {app + "func=", false, kNothing},
        // On the hide list without a function.
        {app + "func=loginbonus", true, kNothing},
        // The first name hides, the last one runs.
        {app + "func=top&func=story&chapter_id=12", true,
         screen(150, {{"story_type", Value(1)},
                      {"chara_mst_id", Value(-1)},
                      {"callback_url", Value("")},
                      {"will_load_history", Value(true)},
                      {"chapter_id", Value(12)},
                      {"ticket_id", Value(0)}})},
        {app + "func=story&type=3&chapter_id=%2012x&ticket_id=-4&chara_mst_id=7&callback_url=%23mypage", true,
         screen(150, {{"story_type", Value(3)},
                      {"chara_mst_id", Value(7)},
                      {"callback_url", Value("#mypage")},
                      {"chapter_id", Value(12)},
                      {"ticket_id", Value(-4)}})},
        {app + "func=story&type=9&chapter_id=5&chapter_id=6", true,
         screen(150, {{"story_type", Value(1)},
                      {"chara_mst_id", Value(-1)},
                      {"callback_url", Value("")},
                      {"will_load_history", Value(true)},
                      {"chapter_id", Value(6)},
                      {"ticket_id", Value(0)}})},
        {app + "func=story&ticket_id=3", true, kNothing},
        {app + "func=story&chapter_id=-1", true, kNothing},
        {app + "func=top", true, screen(1)},
        {app + "func=handoffsuccess", false, screen(1)},
        {app + "func=character", true, screen(242)},
        {app + "func=handoffsetting", true, pushed(331)},
        {app + "func=playSS&ss_cd=op_01&callback_url=%23mypage&is_allow_skip=1", false,
         screen(333, {{"sprite_studio_code", Value("op_01")},
                      {"callback_args", Value(ValueMap{{"url", Value("#mypage")}})},
                      {"is_allow_skip", Value(true)},
                      {"callback_layer_type", Value(0)}})},
        {app + "func=playSS&is_allow_skip=true", false,
         screen(333, {{"is_allow_skip", Value(false)}, {"callback_layer_type", Value(0)}})},
        {app + "func=playSS", false, screen(333, {{"callback_layer_type", Value(0)}})},
        {app + "func=calendar&mode=list&chara_mst_id=7", true, screen(332, {{"char_cd", Value("7")}})},
        {app + "func=calendar&mode=collection&chara_mst_id=7&chara_mst_id=8", true,
         screen(332, {{"collection", Value(true)}, {"char_cd", Value("8")}})},
        {app + "func=vslesson&my_main=c1&my_sub=none&rival_main=c2&rival_sub=c3&result=abc&my_avater_url=%2Fa.png"
               "&rival_avater_url=r&callback_url=%2Fnews&extra=1",
         true,
         screen(334, {{"my_main", Value("c1")},
                      {"my_sub", Value("")},
                      {"rival_main", Value("c2")},
                      {"rival_sub", Value("c3")},
                      {"result", Value(0)},
                      {"my_avater_url", Value("/a.png")},
                      {"rival_avater_url", Value("r")},
                      {"callback_url", Value("/news")}})},
        {app + "func=fieldlesson&my_main=c1&anime_id=3&my_avater_url=a&callback_url=b&result=2", true,
         screen(335, {{"my_main", Value("c1")},
                      {"anime_id", Value("3")},
                      {"my_avater_url", Value("a")},
                      {"callback_url", Value("b")}})},
        {app + "func=gacha&rarity=3-4--5", true,
         screen(141, {{"rarity", Value(ValueVector{Value(3), Value(4), Value(5)})}})},
        {app + "func=gacha&rarity=x", true, screen(141, {{"rarity", Value(ValueVector{Value(0)})}})},
        {app + "func=collection&category=2", true, screen(336, {{"targetCategoryType", Value("2")}})},
        // Decoded after splitting: an encoded "&" stays in its value.
        {app + "func=copy&text=a%26b%3Dc&text=second", false, java("UtilityAndroid.copyToClipboard", {"a&b=c"})},
        {app + "func=browser&callback_url=https%3A%2F%2Fexample.test%2F%3Fq%3D1", false,
         java("UtilityAndroid.openSystemBrowser", {"https://example.test/?q=1"})},
        {app + "func=browser", false, java("UtilityAndroid.openSystemBrowser", {""})},
        {app + "func=Reminder", false,
         java("UtilityAndroid.openSystemBrowser", {"market://details?id=org.brivel.nativeengine"})},
        {app + "func=mailto&to=a%40b.test", false,
         java("UtilityAndroid.sendMail", {"application://?func=mailto&to=a%40b.test"})},
        {app + "func=localnotification&interval=60&sentence=%E9%AB%94%E5%8A%9B&type=stamina&title=t", false,
         java("AppActivity.setLocalNotification", {int32_t{60}, "體力", "stamina", "t"})},
        {app + "func=localnotification", false, kNothing},
    };
}

// Holds a web view and a player past the tutorial, and offers two steps for the tests:
// runRecordingScene() to get a known starting screen, and load() to deliver a URL the way a page
// does.
class ApplicationFunctionHandlerJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // Programs the web address before the web view is initialized below, so that it is there
        // whenever the set-up asks for it.
        clearCalls();
        auto* player = new FinishedPlayer();
        player->init();
        ModelManager::getInstance()->setUserModel(player);
        // Gives up the reference that came with new, now that the model manager has been handed
        // the player.
        player->release();
        BaseWebView::initialize();
        _webView = WebView::getWebView();
    }
    void TearDown() override {
        // The shared pointer is cleared before the object is deleted, so nothing can reach a
        // deleted web view through it. The plain user model set next replaces FinishedPlayer,
        // which would otherwise carry over into later tests.
        WebView::setWebView(nullptr);
        delete _webView;
        ModelManager::getInstance()->setUserModel(UserModel::create());
        JvmTest::TearDown();
    }

    // A reset forgets programmed answers as well as calls, so the web address has to be programmed
    // again each time. Tests should use this instead of a bare StandIns::reset().
    static void clearCalls() {
        StandIns::reset();
        StandIns::answer("UtilityAndroid.getWebUrl", std::string(kWeb));
    }
    // The page loads the URL: the Java side asks the library on its own thread.
    static void load(const std::string& url) {
        // Waits for the Java thread to finish but runs no frame, so when load() returns, the URL
        // has been handed over and its effects are still to come. Callers have to run frames to
        // see them. The error check catches a Java exception on that thread.
        auto run = bnetest::JavaThreadCall::start("web", WebViewAndroidManager::CONTROLLER_CLASS_NAME,
                                                  "shouldStartLoadURL", {url});
        run.wait();
        EXPECT_EQ(run.error(), "");
    }
    // Starts a scene that records the screens it makes. The list is cleared after the first frame
    // so that the opening screen is not counted, and the web view is shown so that a later hide
    // can be seen.
    RecordingScene* runRecordingScene() {
        RecordingScene* scene = RecordingScene::create(kMyPage);
        SceneManager::goScene(scene);
        runFrames(1);
        scene->made.clear();
        _webView->show(false, false);
        return scene;
    }

    WebView* _webView = nullptr;
};

} // namespace

// Follows each URL through three moments. After load() nothing has changed; after one frame the
// web view is hidden or not and a Java call has been made; after a second frame a screen switch
// has happened. Testing between the frames pins the order as well as the outcome.
TEST_F(ApplicationFunctionHandlerJvmTest, EachUrlHidesTheWebViewOrNotAndRunsItsFunction) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.url);
        RecordingScene* scene = runRecordingScene();
        // Done after the scene is set up, so calls made during the set-up do not count towards
        // this URL.
        clearCalls();
        load(row.url);
        EXPECT_TRUE(_webView->isShow()) << "nothing on the Java thread";
        runFrames(1);
        EXPECT_EQ(_webView->isShow(), !row.hides);
        // The Java side must be told as well: hiding sends exactly one removeWebView, and a URL
        // that does not hide sends none.
        EXPECT_EQ(StandIns::calls("AppActivity.removeWebView").size(), row.hides ? 1u : 0u);
        // The switch is posted once more: not in the frame that handled the URL.
        EXPECT_TRUE(scene->made.empty());
        if (!row.effect.javaKey.empty()) {
            auto calls = StandIns::calls(row.effect.javaKey);
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].args, row.effect.javaArgs);
            // The URL arrived on the thread named "web", so "main" here proves that the work was
            // moved to the main thread.
            EXPECT_EQ(calls[0].thread, "main");
        }
        // The second frame runs the posted switch. Rows that expect no switch run it too, so that
        // a late, unwanted switch would be caught.
        runFrames(1);
        if (row.effect.layerType < 0) {
            EXPECT_TRUE(scene->made.empty());
            EXPECT_EQ(scene->getCurrentLayerType(), kMyPage);
            continue;
        }
        ASSERT_EQ(scene->made.size(), 1u);
        EXPECT_EQ(scene->made[0]->getLayerType(), row.effect.layerType);
        // Compares the whole map, so an argument that is added, missing or of another type fails.
        EXPECT_EQ(scene->made[0]->getArguments(), row.effect.args);
        EXPECT_EQ(scene->getLayerStackSize(), row.effect.pushed ? 2u : 1u);
        // Gives the transition time to finish before the next row puts up a new scene.
        runFrames(40);
    }
}

// When notifications of a kind are off, a request for that kind must cancel and must not schedule.
// The setting is per kind: it is switched off for "stamina", which is the type in the URL.
TEST_F(ApplicationFunctionHandlerJvmTest, TheLocalNotificationOfAKindSwitchedOffIsOnlyCancelled) {
    runRecordingScene();
    UserConfig::getInstance()->setLocalNotificationEnabled(false, "stamina");
    // Clears after changing the setting, so the counts below cover what the URL alone caused.
    clearCalls();
    load("application://?func=localnotification&interval=60&sentence=x&type=stamina");
    runFrames(1);
    EXPECT_EQ(StandIns::calls("AppActivity.cancelLocalNotification").size(), 1u);
    EXPECT_TRUE(StandIns::calls("AppActivity.setLocalNotification").empty());
}

TEST_F(ApplicationFunctionHandlerJvmTest, TheDialogsOkButtonLeadsToTheTitleScreen) {
    RecordingScene* scene = runRecordingScene();
    // title and text are both given twice, and the dialog shows the second of each: the title "a"
    // gives way to "注意" and the text "t1" to "再試".
    load("application://?func=dialog&title=a&title=%E6%B3%A8%E6%84%8F&text=t1&text=%E5%86%8D%E8%A9%A6");
    runFrames(1);
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.showDialog").empty()) << "posted once more";
    runFrames(1);
    auto shown = StandIns::calls("UtilityAndroid.showDialog");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args.at(0), JavaValue("注意"));
    EXPECT_EQ(shown[0].args.at(1), JavaValue("再試"));
    // Reports the press of button 0 from another Java thread. It takes the same route as a URL:
    // one frame to bring the report to the main thread, a second for the screen switch that it
    // posts.
    auto ok = bnetest::JavaThreadCall::start("dialog", "org/brivel/nativeengine/UtilityAndroid", "onDialogButton",
                                             {int32_t{0}});
    ok.wait();
    runFrames(1); // the button's report
    EXPECT_TRUE(scene->made.empty());
    runFrames(1); // the switch it posts
    ASSERT_EQ(scene->made.size(), 1u);
    EXPECT_EQ(scene->made[0]->getLayerType(), 1);
    runFrames(40);
}

// Calls handleURL directly on the test's own thread, so the return value can be checked and no
// frame is needed between the call and its effect.
TEST_F(ApplicationFunctionHandlerJvmTest, NothingRunsWhenTheRunningSceneIsNoSceneMain) {
    engine::Director::getInstance()->runWithScene(engine::Scene::create());
    runFrames(1);
    _webView->show(false, false);
    clearCalls();
    EXPECT_FALSE(_webView->handleURL("application://?func=copy&text=x"));
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.copyToClipboard").empty());
    // The hide list is read before the scene is asked for.
    EXPECT_FALSE(_webView->handleURL("application://?func=collection&category=1"));
    // The URL is refused for want of a scene, yet the web view is already hidden, so false does
    // not mean that nothing changed.
    EXPECT_FALSE(_webView->isShow());
    runFrames(2);
    EXPECT_EQ(SceneMain::getRunningSceneMain(), nullptr);
}

// Uses the real main scene instead of the recording one, so actual layers are built, and goes from
// a page to a native screen and back to a page.
TEST_F(ApplicationFunctionHandlerJvmTest, ANativeScreenOpenedByAPageReturnsToAPageOnTheSameWebView) {
    SceneManager::goToMain(kMyPage, {});
    runFrames(1);
    SceneMain* scene = SceneMain::getRunningSceneMain();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(_webView->isShow());
    load("application://?func=collection&category=1");
    // Two frames: one handles the URL and hides the web view, the next makes the posted switch.
    runFrames(2);
    EXPECT_FALSE(_webView->isShow());
    ASSERT_NE(dynamic_cast<LayerCollectionTop*>(scene->getCurrentMainLayer()), nullptr);
    EXPECT_EQ(scene->getCurrentMainLayer()->getArguments().at("targetCategoryType").asString(), "1");
    runFrames(40);

    scene->replaceLayerAsRootLayer(0, {{"url", Value("#mypage")}}, true, SceneMain::TRANSITION_FADE_OUT);
    runFrames(40);
    auto* page = dynamic_cast<LayerWebViewBackground*>(scene->getCurrentMainLayer());
    ASSERT_NE(page, nullptr);
    // The same object must be reused. TearDown deletes this one pointer, and a second web view
    // would leave the page with state of its own.
    EXPECT_EQ(page->getWebView(), _webView);
    EXPECT_EQ(_webView->getURL(), std::string(kWeb) + "/#mypage");
    EXPECT_TRUE(_webView->isShow());
}

// Decoding before splitting would turn "a=b%26c%3Dd" into two parameters, a=b and c=d. The empty
// piece between the two "&" is dropped, and "k", which has no "=", becomes a list of one element.
// Code that reads a value therefore has to check that a second element exists.
TEST_F(ApplicationFunctionHandlerJvmTest, PartsAreDecodedAfterSplitting) {
    const ApplicationFunctionHandler::Params params =
        ApplicationFunctionHandler::getParams("application://?func=x&u=%2Fnews&a=b%26c%3Dd&&k");
    const ApplicationFunctionHandler::Params expected = {{"func", "x"}, {"u", "/news"}, {"a", "b&c=d"}, {"k"}};
    EXPECT_EQ(params, expected);
}
