// The web view controller's native methods, each called on a Java thread as the phone's web
// view controller calls them: what each changes (settings, sound, the web view, the Java side),
// what it answers, and where its work ran: on the calling Java thread before the call returned,
// or on the main thread at the next frames.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EvpOracle.h"
#include "JvmTest.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/WebTimer.h"
#include "UtilClasses/WebView.h"
#include "UtilClasses/WebViewAndroidManager.h"
#include "UtilClasses/WebviewAndroidVoiceDelegate.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::test::runFrames;
using Args = std::vector<JavaValue>;

namespace {

constexpr const char* kThread = "page";
// Sixteen characters, exactly one cipher block, so it is used as it stands; a shorter one is
// treated differently, as the encryption test shows.
constexpr const char* kIv = "0123456789abcdef";

// The two rows the tests play by id: 2 is music, 102 an effect. The effect's loop_count of -1 is
// why the playEffect row expects a looping effect.
const char* const kSounds = R"([
    {"sound_id": 2, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 102, "sound_type": "SE", "file_name": "se_cancel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0}])";

// Turns each callback into a line of text, so one comparison of the list covers which callbacks
// came, with what value, in what order and how often.
struct Observer : WebViewDelegate {
    std::vector<std::string> events;
    void didFinishLoadURLWithAppFunction(WebView*, const WebView::Params& params) override {
        events.push_back("app " + params.at(0).at(1));
    }
    void webViewDidFinishLoad() override { events.push_back("finished"); }
    void webViewDidFailLoadWithError(WebViewErrorType type) override {
        events.push_back("failed " + std::to_string(type));
    }
};

// OpenSSL's own Base64, one line, as the oracle.
std::string base64(const std::string& bytes) {
    // Four characters for every started group of three bytes, and one more for the terminating
    // zero that EVP_EncodeBlock writes. Sixteen bytes need 24 + 1.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    // The returned length leaves out the terminating zero, which is cut off here.
    out.resize(static_cast<size_t>(n));
    return out;
}

// The decoded bytes, without the zero bytes that stand for "=" padding.
std::string unbase64(const std::string& text) {
    std::string out(3 * text.size() / 4 + 3, '\0');
    // Decodes whole groups of four characters to three bytes and counts padding as zero bytes, so
    // the length it returns can be up to two too long.
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // Malformed text gives an empty string.
    if (n < 0) return {};
    size_t padding = 0;
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
    // For 32 bytes the text has 44 characters ending in one "=": 33 bytes are reported and one is
    // taken off.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

// Timers are filed with a plain pointer to this delegate, so the fixture owns it and cancels the
// timer in TearDown.
struct Timers : WebTimerDelegate {
    std::vector<std::string> expired;
    void timeoutWebTimer(const std::string& key) override { expired.push_back(key); }
};

// Runs one native method on a Java thread and waits for it to end. The test's own thread is the
// main one and runs no frame meanwhile, so on return the Java-thread work is done and anything
// posted to the main thread is still waiting for runFrames.
JavaValue call(const std::string& method, const Args& args = {}) {
    auto run = bnetest::JavaThreadCall::start(kThread, WebViewAndroidManager::CONTROLLER_CLASS_NAME, method, args);
    run.wait();
    EXPECT_EQ(run.error(), "") << method;
    return run.result();
}

// A result of another type becomes a marker text that no test expects, so the comparison fails
// with a readable message instead of an exception.
std::string callString(const std::string& method, const Args& args = {}) {
    JavaValue result = call(method, args);
    return std::holds_alternative<std::string>(result) ? std::get<std::string>(result) : "<not a string>";
}

// These are free functions so that the table's lambdas can reach the singletons without capturing
// anything.
UserConfig* config() { return UserConfig::getInstance(); }
engine::Settings* store() { return engine::Settings::getInstance(); }
SoundManager* sound() { return SoundManager::getInstance(); }
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

size_t javaCalls(const std::string& key) { return StandIns::calls(key).size(); }

// The arguments of the first call of the key; none before it.
Args firstArgs(const std::string& key) {
    auto calls = StandIns::calls(key);
    return calls.empty() ? Args{} : calls[0].args;
}

ZVVoiceManager* voices() { return ZVVoiceManager::getInstance(); }

// A native voice that the Java side reports as playing.
void playingVoice() {
    voices()->prepare("c01_st_0009", "", nullptr);
    // Whether the voice plays is read from this answer: the export test makes the wrapper's
    // prepare fail, so nothing is really loaded.
    StandIns::answer("PumoMp3VoiceWrapper.getStatusInt", int32_t{3});
}

// Music of the row at full volume, its fade-in done.
void startMusic() {
    sound()->playBgm(2, 0);
    // The frames let the fade-in finish. Without them the volume could still be near zero, and a
    // row that waits for zero would hold too early.
    runFrames(40);
}

// Puts its own web view, observer and timer delegate behind the global entry points. The export
// test runs TearDown and SetUp again for each row on the same object, so the two must be
// repeatable and must reset members themselves rather than rely on construction.
class WebViewControllerJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // Open databases and loaded models are dropped before the files are written, so nothing
        // from an earlier run is served in their place.
        DBHelper::closeAllDatabases();
        ModelManager::destroyInstance();
        bnetest::writePackSounds(_package);
        // Written after the pack's sounds, so this table stands whatever the call above put at
        // that path.
        bnetest::writeFile(_package + "sound/json/sound.json", kSounds);
        StandIns::answer("UtilityAndroid.getUUID", std::string("4f6a-uuid"));
        CommonUtility::resetCacheUUID();
        // The sound manager outlives a test, and one row turns the master volume down to zero, so
        // both volumes are put back to full.
        sound()->setMasterBgmVolume(1);
        sound()->setMasterEffectVolume(1);
        // SetUp can run more than once on this object, so events and expiries of the previous row
        // have to be cleared here.
        _observer = Observer();
        _timers = Timers();
        _webView.setTag(1);
        _webView.setDelegate(&_observer);
        WebView::setWebView(&_webView);
    }
    void TearDown() override {
        // Voices, delegate and timer are let go while the JVM fixture is still up, which is why
        // the base TearDown comes last.
        voices()->discardAll();
        voices()->setVolume(100);
        WebviewAndroidVoiceDelegate::destroyInstance();
        acceptJvmOutput();
        WebTimer::cancelTimer("calendar");
        // The global pointer refers to a member of this fixture and must not outlive it.
        WebView::setWebView(nullptr);
        CommonUtility::resetCacheUUID();
        ModelManager::destroyInstance();
        DBHelper::closeAllDatabases();
        JvmTest::TearDown();
    }

    WebView _webView;
    Observer _observer;
    Timers _timers;
};

// One export: what holds right after the Java thread's call returned (its work on that thread),
// and what holds only after the next frames (its work on the main thread). A stand-in call the
// export makes is checked for the thread it came from.
struct Export {
    const char* method;
    Args args;
    // An empty value stands for a method that returns nothing.
    JavaValue result;
    std::function<bool()> onJavaThread; // null: nothing happens there
    // Must be false right after the call and true within three frames, so it has to describe a
    // change the export makes, not something the setup already brought about.
    std::function<bool()> onMainThread; // null: nothing is posted
    std::function<void()> before = nullptr;
    // Must be made on the Java thread when onMainThread is null, and off it otherwise.
    const char* javaCall = nullptr; // "<class>.<method>"
    bool anyResult = false;         // the result is not compared
};

} // namespace

// encodeId and decodeId have tests of their own below; didChangeNickNameToWeb asks the server
// (WebViewControllerNetJvmTest).
TEST_F(WebViewControllerJvmTest, EachExportDoesItsWorkOnItsThread) {
    // The folder of the chapter that the removeChapterData row creates and deletes. Lambdas in the
    // table hold it by reference, so it has to live as long as the table.
    const std::string chapter = _writable + "story/12/";
    // The table is built once, before any row runs. Lambdas that capture by reference read the
    // fixture's members when they are called, so they see what SetUp has reset since. Where the
    // Java-thread condition is simply true, the row checks the result and that the call raised no
    // Java error, as with the voice methods given 0.
    const std::vector<Export> exports = {
        // Load events: the web view takes their work to the main thread.
        {"shouldStartLoadURL",
         {"application://?func=top"},
         {},
         nullptr,
         [&] { return _observer.events == std::vector<std::string>{"app top"}; }},
        {"didFailLoadWithError",
         {int64_t{(int64_t{1} << 32) | 0xFFFFFFF4}, "bad url", "x"},
         {},
         nullptr,
         [&] { return _observer.events == std::vector<std::string>{"failed 1"}; },
         [&] { _webView.reloadWebView(); }},
        {"didFinishLoad",
         {},
         {},
         nullptr,
         [&] {
             // Both parts matter: the delegate hears of the end once, and the item set beforehand
             // is handed to the Java side exactly once.
             return _observer.events == std::vector<std::string>{"finished"} &&
                    javaCalls("AppActivity.setLocalStorageItem") == 1;
         },
         [&] {
             // The item is set after the reload and before the event that ends the load, the span
             // in which a page cannot take it yet.
             _webView.reloadWebView();
             _webView.setLocalStorageItem("resourceHash", "abc");
         },
         "AppActivity.setLocalStorageItem"},
        {"openInBrowser",
         {"https://web.example/news"},
         {},
         [] { return firstArgs("UtilityAndroid.openSystemBrowser") == Args{"https://web.example/news"}; },
         nullptr,
         nullptr,
         "UtilityAndroid.openSystemBrowser"},

        // Settings: written on the Java thread; the sound follows on the main thread.
        {"getBgmEnabled", {}, "0", [] { return true; }, nullptr, [] { config()->setBgmEnabled(false); }},
        {"setBgmEnabled",
         {"0"},
         {},
         [] { return !config()->getBgmEnabled(); },
         [] { return audio()->getBackgroundMusicVolume() == 0.0f; },
         startMusic},
        {"setBgmEnabled",
         {"yes"},
         {},
         [] { return !config()->getBgmEnabled(); },
         [] { return audio()->getBackgroundMusicVolume() == 0.0f; },
         startMusic},
        {"setBgmEnabled",
         {"1"},
         {},
         [] { return config()->getBgmEnabled(); },
         [] { return audio()->getBackgroundMusicVolume() == 1.0f; },
         [] {
             // Every value the row waits for is first put to its opposite: the setting is off and
             // the master volume zero. Otherwise a volume of 1 could hold before the main thread
             // had done anything.
             config()->setBgmEnabled(false);
             startMusic();
             sound()->setMasterBgmVolume(0);
         }},
        {"getSeEnabled", {}, "1", [] { return true; }, nullptr},
        {"setSeEnabled",
         {"0"},
         {},
         [] { return !config()->getSeEnabled(); },
         [] { return audio()->getEffectsVolume() == 0.0f; },
         [] { sound()->playEffect(102, -2); }},
        {"getVoiceSetting", {}, "0", [] { return true; }, nullptr, [] { config()->setVoiceSound(false); }},
        // Switching voices off or on stops whatever plays, on the main thread.
        {"setVoiceSetting",
         {"0"},
         {},
         [] { return !config()->getVoiceSound(); },
         [] { return javaCalls("PumoMp3VoiceWrapper.stop") == 1; },
         playingVoice},
        {"setVoiceSetting",
         {"1"},
         {},
         [] { return config()->getVoiceSound(); },
         [] { return javaCalls("PumoMp3VoiceWrapper.stop") == 1; },
         playingVoice},
        {"getVibrationSetting", {}, "1", [] { return true; }, nullptr},
        {"setVibrationSetting", {"0"}, {}, [] { return !config()->getVibrationFlag(); }, nullptr},
        {"getLocalNotificationSetting", {"stamina"}, "1", [] { return true; }, nullptr},
        {"setLocalNotificationSetting",
         {"0", "stamina"},
         {},
         [] {
             // Switching a kind off also cancels its notification on the Java side, and both are
             // done before the call returns.
             return !config()->getLocalNotificationEnabled("stamina") &&
                    firstArgs("AppActivity.cancelLocalNotification") == Args{"stamina"};
         },
         nullptr,
         nullptr,
         "AppActivity.cancelLocalNotification"},
        {"setLocalNotificationSetting",
         {"1", "stamina"},
         {},
         [] {
             // Switching it on makes no cancel call. The row names no javaCall, because the loop
             // requires at least one call of a named method.
             return config()->getLocalNotificationEnabled("stamina") &&
                    javaCalls("AppActivity.cancelLocalNotification") == 0;
         },
         nullptr,
         [] { config()->setLocalNotificationEnabled(false, "stamina"); }},
        // A page cannot reach the system's own settings through a notification kind.
        {"setLocalNotificationSetting",
         {"0", "BNE_bgm_enabled"},
         {},
         [] { return config()->getBgmEnabled(); },
         nullptr},

        // Music and effects: the sound work runs on the main thread.
        {"changeBgmVolume",
         {int32_t{30}},
         {},
         [] { return audio()->getBackgroundMusicVolume() == 1.0f; },
         nullptr,
         [] {
             // Brings the music to a steady 1.0, the volume the row expects to find untouched when
             // the call returns.
             startMusic();
             runFrames(3);
         }},
        {"changeSeVolume",
         {int32_t{40}},
         {},
         nullptr,
         [] { return std::abs(audio()->getEffectsVolume() - 0.4f) < 1e-6f; },
         [] { sound()->playEffect(102, -2); }},
        {"playBgm", {int32_t{2}}, {}, nullptr, [] { return sound()->getPlayingBgmSoundId() == 2; }},
        {"playEffect",
         {int32_t{102}},
         {},
         nullptr,
         [] { return audio()->getEffectStates().size() == 1 && audio()->getEffectStates()[0].loop; }},
        {"stopAllBgm",
         {},
         {},
         nullptr,
         [] { return !audio()->getMusicState().playing; },
         [] {
             // This track is started at the audio engine directly, before the sound manager plays
             // its own, and the condition asks the engine whether any music is left.
             audio()->playBackgroundMusic("sound/se/se_cancel.mp3", true);
             sound()->playBgm(2, 0);
             runFrames(2);
         }},
        {"fadeOutAllBgm",
         {},
         {},
         nullptr,
         [] { return sound()->getPlayingBgmSoundId() == -1; },
         [] {
             // Row 2 has to be playing first: with no music the id would already be -1 and the
             // check before the frames would fail.
             sound()->playBgm(2, 0);
             runFrames(2);
         }},
        {"stopAllEffect",
         {},
         {},
         nullptr,
         [] { return audio()->getEffectStates().empty(); },
         [] { sound()->playEffect(102, -2); }},

        // Voices: made and worked on the main thread; the volume and the cache on the Java thread.
        {"initVoiceDelegate", {}, {}, [] { return WebviewAndroidVoiceDelegate::getInstance() != nullptr; }, nullptr},
        {"prepareVoiceByVoiceCodeAndURL",
         {"c01_st_0001", "http://127.0.0.1:1/v.mp3"},
         {},
         nullptr,
         [] { return ZVVoiceManager::getListSize() == 1 && javaCalls("PumoMp3VoiceWrapper.<init>") == 1; },
         nullptr,
         "PumoMp3VoiceWrapper.<init>",
         true},
        {"playVoice", {int64_t{0}}, {}, [] { return true; }, nullptr},
        {"stopVoice", {int64_t{0}}, {}, [] { return true; }, nullptr},
        {"releaseVoice", {int64_t{0}}, {}, [] { return true; }, nullptr},
        {"stopAllVoice",
         {},
         {},
         nullptr,
         [] { return javaCalls("PumoMp3VoiceWrapper.stop") == 1; },
         playingVoice,
         "PumoMp3VoiceWrapper.stop"},
        {"clearVoiceCache",
         {},
         {},
         [] { return javaCalls("PumoMp3VoiceWrapper.clearCache") == 1; },
         nullptr,
         nullptr,
         "PumoMp3VoiceWrapper.clearCache"},
        {"getVoiceVolume", {}, int32_t{35}, [] { return true; }, nullptr, [] { voices()->setVolume(35); }},
        {"setVoiceVolume", {int32_t{60}}, {}, [] { return voices()->getVolume() == 60; }, nullptr},
        {"changeVoiceVolume", {int32_t{80}}, {}, nullptr, [] { return voices()->getVolume() == 80; }},

        // The movie, on the main thread, in the running scene.
        {"playOpeningMovie",
         {},
         {},
         nullptr,
         [] {
             // The row needs both the start of the movie and the skip button over it, each exactly
             // once.
             return StandIns::calls("AppActivity.startVideoPlayerActivity").size() == 1 &&
                    javaCalls("AppActivity.showSkipButtonOnMovie") == 1;
         },
         [] { engine::Director::getInstance()->runWithScene(engine::Scene::create()); },
         "AppActivity.startVideoPlayerActivity"},

        // Keys, the outside platform, the story's saved data.
        {"createKey", {int32_t{1}}, "", [] { return true; }, nullptr},
        {"createKey", {int32_t{0}}, "", [] { return true; }, nullptr},
        {"getWebTibloUrl", {}, "tiblo.invalid", [] { return true; }, nullptr},
        {"isExistStorySaveDataToWeb",
         {},
         "1",
         [] { return true; },
         nullptr,
         [] { store()->setIntegerForKey(StoryCurrentScene::KEY_TICKET_ID, 7); }},
        {"isExistStorySaveDataToWeb", {}, "0", [] { return true; }, nullptr},
        {"deleteSavedStoryData",
         {},
         {},
         [] {
             // The defaults passed here differ from the expected values, so a key that was merely
             // removed fails: the numbers must be stored as -1 and the address as an empty text.
             return store()->getIntegerForKey(StoryCurrentScene::KEY_TICKET_ID, 0) == -1 &&
                    store()->getIntegerForKey(StoryCurrentScene::KEY_CHAPTER_ID, 0) == -1 &&
                    store()->getIntegerForKey(StoryCurrentScene::KEY_SCENE_ID, 0) == -1 &&
                    store()->getIntegerForKey(StoryCurrentScene::KEY_STORY_TYPE, 0) == -1 &&
                    store()->getStringForKey(StoryCurrentScene::KEY_CALLBACK_URL, "x").empty();
         },
         nullptr,
         [] {
             // Two of the five keys are filled beforehand; the other three show that -1 is written
             // even where nothing was stored.
             store()->setIntegerForKey(StoryCurrentScene::KEY_TICKET_ID, 7);
             store()->setStringForKey(StoryCurrentScene::KEY_CALLBACK_URL, "#story/list");
         }},
        // The folder goes where chapters are unpacked, on the main thread.
        {"removeChapterData",
         {int32_t{12}},
         {},
         nullptr,
         [&] { return !std::filesystem::exists(chapter); },
         [&] { bnetest::writeFile(chapter + "json/12.json", "{}"); }},

        // The global menu, on the main thread.
        {"hideInstructionOfGlobalMenu",
         {},
         {},
         nullptr,
         [] { return javaCalls("AppActivity.hideGlobalMenu") == 1; },
         nullptr,
         "AppActivity.hideGlobalMenu"},
        {"showInstructionOfGlobalMenu",
         {},
         {},
         nullptr,
         [] {
             // The comparison covers the held type as well as the number, so both have to arrive
             // as 32-bit integers.
             return firstArgs("AppActivity.showGlobalMenu") == Args{int32_t{750}, int32_t{1334}};
         },
         nullptr,
         "AppActivity.showGlobalMenu"},
        {"changeInstructionOfAllButtonsEnable",
         {false},
         {},
         nullptr,
         [] { return firstArgs("AppActivity.changeEnableOfAllButtons") == Args{false}; },
         nullptr,
         "AppActivity.changeEnableOfAllButtons"},
        {"changeInstructionOfSpecifiedButtonsEnable",
         {int32_t{6}},
         {},
         nullptr,
         [] { return firstArgs("AppActivity.changeEnableOfSpecifiedButtons") == Args{int32_t{6}}; },
         nullptr,
         "AppActivity.changeEnableOfSpecifiedButtons"},
        {"hideInstructionOfDurningEventIcon",
         {},
         {},
         nullptr,
         [] { return javaCalls("AppActivity.hideIconOfDurningEvent") == 1; },
         nullptr,
         "AppActivity.hideIconOfDurningEvent"},
        {"showInstructionOfDurningEventIcon",
         {},
         {},
         nullptr,
         [] { return javaCalls("AppActivity.showIconOfDurningEvent") == 1; },
         nullptr,
         "AppActivity.showIconOfDurningEvent"},

        // Web timers: the expiry reaches its delegate on the main thread.
        {"timeoutWebTimer",
         {"calendar"},
         {},
         nullptr,
         [&] { return _timers.expired == std::vector<std::string>{"calendar"}; },
         [&] { WebTimer::setTimer("calendar", 1000, &_timers); }},
    };

    // Each row goes through the same steps: fresh start, preparation, call, checks before any
    // frame, three frames, checks after them, and last the thread of the Java call. A failed
    // expectation is traced to its method by name.
    for (const Export& e : exports) {
        SCOPED_TRACE(e.method);
        // Each export on a fresh start: settings, sound and records.
        TearDown();
        // Files are removed between TearDown and SetUp: databases are closed by then, and SetUp's
        // own files are not written yet.
        std::filesystem::remove(_settingsFile);
        std::filesystem::remove_all(_writable);
        SetUp();
        // Forgets the calls made by TearDown and SetUp, so a row can expect exactly one. Prepared
        // answers are not relied on past this point, so the UUID is given again.
        StandIns::reset();
        StandIns::answer("UtilityAndroid.getUUID", std::string("4f6a-uuid"));
        // The voice rows get no further than making the wrapper, so they need neither a sound file
        // nor a server.
        StandIns::fail("PumoMp3VoiceWrapper.prepare", "not loaded in this test");
        if (e.before) e.before();

        const JavaValue result = call(e.method, e.args);
        if (!e.anyResult) {
            EXPECT_EQ(result, e.result);
        }
        // Checked before any frame runs, so work that was only posted to the main thread cannot
        // satisfy it.
        if (e.onJavaThread) {
            EXPECT_TRUE(e.onJavaThread()) << "done on the Java thread";
        }
        if (e.onMainThread) {
            // Proves the export did not do the work on the calling thread; without this check, the
            // one after the frames would pass either way.
            EXPECT_FALSE(e.onMainThread()) << "not yet: it waits for the main thread";
            runFrames(3);
            EXPECT_TRUE(e.onMainThread()) << "done on the main thread";
        }
        if (e.javaCall) {
            auto made = StandIns::calls(e.javaCall);
            // Stops the whole test, not just the row, because the next line reads the first call.
            ASSERT_FALSE(made.empty()) << e.javaCall;
            // Just the first call is judged. A row with a main-thread condition expects another
            // thread than "page" here, a row without one expects "page".
            const bool fromJavaThread = made[0].thread == kThread;
            EXPECT_EQ(fromJavaThread, e.onMainThread == nullptr) << e.javaCall << " from " << made[0].thread;
        }
    }
}

// The request to hide the menu depends on the running scene's current layer. Layer 332 ignores it,
// and 349 is the counterpart showing that the same call does hide the menu elsewhere.
TEST_F(WebViewControllerJvmTest, HidingTheMenuOnTheCalendarLeavesItShown) {
    const struct {
        BaseLayerMain::LayerType current;
        size_t hidden;
    } cases[] = {{332, 0}, {349, 1}};
    for (const auto& c : cases) {
        engine::Director* director = engine::Director::getInstance();
        SceneMain* scene = SceneMain::create(c.current, {});
        // A scene may already be running, from the first pass of this loop at the latest, and has
        // then to be replaced; runWithScene is for starting the first one.
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        // One frame makes the new scene the running one. The reset after it drops menu calls made
        // by the scene's own entry, so that only the native method's calls are counted.
        runFrames(1);
        StandIns::reset();
        call("hideInstructionOfGlobalMenu");
        runFrames(1);
        EXPECT_EQ(javaCalls("AppActivity.hideGlobalMenu"), c.hidden) << c.current;
    }
}

// The length passed in counts one more than the characters returned: 16 gives 15, 2 gives 1, and
// the table above shows 1 and 0 giving an empty key.
TEST_F(WebViewControllerJvmTest, KeysAreLettersAndDigitsOfOneLessThanTheLength) {
    const std::string key = callString("createKey", {int32_t{16}});
    EXPECT_EQ(key.size(), 15u);
    // The cast matters because isalnum is undefined for negative values, which a plain char may
    // hold.
    for (char c : key) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << key;
    // Keys are drawn anew at each call; fifteen letters and digits make a chance match negligible.
    EXPECT_NE(callString("createKey", {int32_t{16}}), key);
    EXPECT_EQ(callString("createKey", {int32_t{2}}).size(), 1u);
}

TEST_F(WebViewControllerJvmTest, IdsAreEncryptedUnderTheParameterKeyAndDecodedWithTheirPadding) {
    const std::string key = YfSecurity::getParamEncryptKey();

    // "abc" is filled up to one block with thirteen bytes of value 13. The expected text comes
    // from OpenSSL under the same key, so the export is not just checked against its own decoder.
    const std::string encoded = callString("encodeId", {"abc", kIv});
    EXPECT_EQ(encoded, base64(bnetest::evpCbc(true, key, kIv, "abc", true)));
    // decodeId leaves the padding on, so whoever uses its answer gets thirteen trailing 0x0d
    // characters after "abc".
    EXPECT_EQ(callString("decodeId", {encoded, kIv}), "abc" + std::string(13, '\x0d'));

    // Sixteen bytes make a whole block of padding: 32 bytes under the Base64.
    const std::string whole = callString("encodeId", {"0123456789ABCDEF", kIv});
    // 16 bytes of text and 16 of padding; without the extra block the length would be 16.
    EXPECT_EQ(unbase64(whole).size(), 32u);
    EXPECT_EQ(callString("decodeId", {whole, kIv}), "0123456789ABCDEF" + std::string(16, '\x10'));

    // An IV shorter than 16 characters means the zero IV, which the page's peer also uses.
    const std::string zeroIv = callString("encodeId", {"abc", "short"});
    EXPECT_EQ(zeroIv, base64(bnetest::evpCbc(true, key, std::string(16, '\0'), "abc", true)));
    // Encoded with "short" and decoded with an empty IV: both fall under the rule for short ones,
    // so the text still comes back.
    EXPECT_EQ(callString("decodeId", {zeroIv, ""}), "abc" + std::string(13, '\x0d'));
}

TEST_F(WebViewControllerJvmTest, AFailedDecodeGivesNothingAndBytesThatAreNoTextAreReplaced) {
    const std::string key = YfSecurity::getParamEncryptKey();
    // Three ways to fail: no input, text that is not Base64, and valid Base64 of 15 bytes, one
    // short of a cipher block.
    const std::string cases[] = {
        "", "not base64 at all!", base64(std::string(15, 'x')), // no whole block
    };
    // The answer must be an empty string: any other kind of result would show up as callString's
    // marker text.
    for (const std::string& encoded : cases) EXPECT_EQ(callString("decodeId", {encoded, kIv}), "") << encoded;

    // 0xff and 0xfe never occur in UTF-8, so these four bytes decrypt correctly but cannot become
    // a Java string as they are.
    const std::string raw = base64(bnetest::evpCbc(true, key, kIv,
                                                   "\xff\xfe"
                                                   "ok",
                                                   true));
    // Each bad byte becomes one U+FFFD, written EF BF BD in UTF-8, and the readable rest is kept.
    // Four bytes of text leave twelve of padding, hence twelve times 0x0c.
    EXPECT_EQ(callString("decodeId", {raw, kIv}), "\xef\xbf\xbd\xef\xbf\xbd"
                                                  "ok" +
                                                      std::string(12, '\x0c'));
}
