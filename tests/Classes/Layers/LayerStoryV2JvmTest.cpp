// The story screen in a running game scene with the Java stand-ins: the start under the
// overlay with the voices fetched on a Java thread, resume or fresh start, scene playback on
// the simulated clock, the player's touches and buttons, the voice's end, the saved position,
// and the cases that cannot play.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EffectFixtures.h"
#include "JvmTest.h"
#include "Layers/BackgroundImage.h"
#include "Layers/ProgressCurrentIcon.h"
#include "Layers/ScriptAreaLayer.h"
#include "Layers/StoryChoiceLayer.h"
#include "Layers/StorySubTitleCallLayer.h"
#include "Layers/StoryVoiceIcon.h"
#include "Models/Story/Story.h"
#include "Models/Story/StoryController.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Models/Story/StoryModelManager.h"
#include "PackFixtures.h"
#include "StoryFixtures.h"
#include "StoryScreenFixtures.h"
#include "UiFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputInjector.h"
#include "engine/LayerColor.h"

using bnetest::StandIns;
using bnetest::story::RecordingStoryScreen;
using bnetest::story::storyArguments;
using bnetest::story::StoryScreenScene;
using bnetest::story::textScene;
using bnetest::story::writeTicket;
using engine::Vec2;
using engine::test::runFrames;
using engine::test::runUntil;

namespace {

constexpr const char* kFetch = "PumoMp3VoiceWrapper.fetchMultipleFiles";
constexpr const char* kNewPlayer = "PumoMp3VoiceWrapper.<init>";
constexpr const char* kReports = "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate";
// The layer type the test scene is created with, and the page the tests switch back to between two
// rounds.
constexpr int kMyPage = 349;
// Some paths below spell these numbers out, such as story/3/story/subtitle/31 and
// story/3/json/60.json. A change here has to be made there as well, or the files land in a folder
// that the story does not read.
constexpr int kChapter = 3, kTicket = 31;
// Away from the text window, which stands at the bottom.
const Vec2 kStage(375, 1200);

// Gives each test a running scene on my page with fresh singletons. A story opened on it stops at
// its voice fetch until the test answers, so the state before and after the answer can be checked
// separately.
class LayerStoryV2JvmTest : public bnetest::JvmTest {
protected:
    // The order matters: the singletons are dropped first, so the image decoder goes to the new
    // ResourceManager, and the story files and the hold on the voices are in place before a screen
    // can ask for them.
    void SetUp() override {
        JvmTest::SetUp();
        resetSingletons();
        animkit::ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::story::setVisibleSize(750, 1334);
        bnetest::story::writeStoryScreenFiles(_package, _writable);
        bnetest::story::holdStoryVoices();
        UserConfig::getInstance()->setVoiceSound(true);
        scene = StoryScreenScene::create(kMyPage);
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
    }
    // Players are discarded while the director and the Java side still exist. Destroying the
    // director then ends the scene, and only after that do the singletons its layers use go away.
    // The base class comes last, since the steps before it may still need the JVM.
    void TearDown() override {
        ZVVoiceManager::getInstance()->discardAll();
        engine::Director::destroyInstance();
        resetSingletons();
        DBHelper::closeAllDatabases();
        acceptJvmOutput();
        JvmTest::TearDown();
    }
    // Runs before and after a test, so state left by code outside this fixture cannot leak in, and
    // this fixture leaves none behind.
    static void resetSingletons() {
        bnetest::story::dropStorySingletons();
        StoryCurrentScene::destroyInstance();
        SSEffectManager::destroyInstance();
        SoundManager::destroyInstance();
        animkit::ResourceManager::destroyInstance();
    }

    // The story screen of the arguments, switched to at once, waiting for its voices.
    RecordingStoryScreen* open(const engine::ValueMap& args) { return bnetest::story::openStory(scene, args); }
    static void answerVoices(bool ok) { bnetest::story::answerStoryVoices(ok); }
    // Opens the screen and answers its voice fetch in one go, so a story that can play has its
    // first scene started on return. A null from open is passed on without an answer; callers
    // assert on it before they use the screen.
    RecordingStoryScreen* play(const engine::ValueMap& args, bool voicesOk = true) {
        RecordingStoryScreen* story = open(args);
        if (story) answerVoices(voicesOk);
        return story;
    }
    // Writes the scenes over whatever file the ticket had before, then plays it. The file must be
    // written first because the screen reads it while it opens.
    RecordingStoryScreen* playTicket(const std::string& scenes, bool willLoadHistory = false) {
        writeTicket(_writable, kChapter, kTicket, scenes);
        return play(storyArguments(kChapter, kTicket, 1, willLoadHistory));
    }
    // The player's report that a voice ended, from a Java thread.
    static void reportVoiceEnd(ZVVoicePlayer* player) {
        // Both handles go along: the player's says which voice ended, the delegate's says who is
        // to be told. The wait makes sure that the Java thread is through before its error is
        // read. Callers run frames afterwards, before they look at the story.
        auto call = bnetest::JavaThreadCall::start("voice-player", kReports, "onPlaybackFinishedNative",
                                                   {player->getHandle(), player->getDelegateHandle()});
        call.wait();
        EXPECT_EQ(call.error(), "");
    }
    // A failed ASSERT in a helper leaves only the helper, so after a timeout the test itself goes
    // on and its next expectations fail too. The limit of 30 is in seconds of the simulated clock.
    static void finishTyping(LayerStoryV2* story) {
        ASSERT_TRUE(runUntil([&] { return story->getScriptArea()->isTypingFinished(); }, 30));
    }
    // The point is worked out from the window's present box, so the tap still lands on it after
    // the window has been moved. The frame afterwards lets the tap take effect before the caller
    // checks.
    static void tapWindow(LayerStoryV2* story) {
        ScriptAreaLayer* window = story->getScriptArea();
        const engine::Rect box = window->getBoundingBox();
        engine::InputInjector::tap(Vec2(box.getMidX(), box.getMidY()));
        runFrames(1);
    }
    static void tapStage() {
        engine::InputInjector::tap(kStage);
        runFrames(1);
    }
    BaseLayerMain* current() const { return scene->getCurrentMainLayer(); }

    // Set anew in SetUp and held as a plain pointer; it is good until TearDown destroys the
    // director that runs the scene.
    StoryScreenScene* scene = nullptr;
};

// The last argument of textScene is raw JSON for further fields, so voice v1 adds "voice_cd": "v1"
// to the scene. Nothing is escaped here, and a voice code with a quotation mark would break the
// ticket file.
std::string voiced(int id, int next, const std::string& text, const std::string& voice) {
    return textScene(id, next, text, R"("voice_cd": ")" + voice + "\"");
}

} // namespace

TEST_F(LayerStoryV2JvmTest, AStoryStartsUnderTheOverlayAndAFailedVoiceFetchPlaysSilent) {
    writeTicket(_writable, kChapter, kTicket, voiced(1, 2, "hello", "v1") + "," + voiced(2, -1, "bye", "v2"));
    for (bool fetched : {true, false}) {
        SCOPED_TRACE(fetched ? "fetched" : "fetch failed");
        // Recorded calls pile up over both rounds, so the count is taken before the story opens
        // and only the difference is checked.
        const size_t players = StandIns::calls(kNewPlayer).size();
        RecordingStoryScreen* story = open(storyArguments(kChapter, kTicket, 1, false));
        ASSERT_NE(story, nullptr);
        EXPECT_NE(scene->getLoadingLayer(), nullptr) << "the overlay covers the wait";
        EXPECT_FALSE(story->isUIPartsInitialized());
        // The last recorded fetch belongs to this round. The codes are sorted because the order in
        // which the story asks for them is not part of the check; that both scenes' voices are
        // asked for at the start is.
        auto codes = std::get<std::vector<std::string>>(StandIns::calls(kFetch).back().args[0]);
        std::sort(codes.begin(), codes.end());
        EXPECT_EQ(codes, (std::vector<std::string>{"v1", "v2"}));

        answerVoices(fetched);
        EXPECT_TRUE(story->isUIPartsInitialized());
        EXPECT_FALSE(story->isFlowLocked());
        EXPECT_EQ(story->getCurrentSceneID(), 1);
        EXPECT_EQ(story->isVoiceUnavailable(), !fetched);
        // Two voices were fetched but one player is made: a player belongs to the scene on stage,
        // and scene 2 has not begun. After a failed fetch none is made.
        EXPECT_EQ(StandIns::calls(kNewPlayer).size() - players, fetched ? 1u : 0u);
        EXPECT_EQ(story->getCurrentVoicePlayer() != nullptr, fetched);
        EXPECT_EQ(story->getVoiceIcon()->isVisible(), fetched);
        // The overlay need not be gone in the moment the voices are answered, so it gets up to
        // three seconds to leave.
        EXPECT_TRUE(runUntil([&] { return scene->getLoadingLayer() == nullptr; }, 3));
        // The silent story goes on all the same.
        finishTyping(story);
        tapStage();
        EXPECT_EQ(story->getCurrentSceneID(), 2);
        // Going back to my page ends this screen, so the next round opens a new one. The two
        // frames let the switch happen.
        scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        runFrames(2);
    }
}

TEST_F(LayerStoryV2JvmTest, ASavedSceneIsResumedOnlyWhenItIsAnotherValidSceneOfTheTicket) {
    bnetest::writeEffectSounds(_writable);
    writeTicket(_writable, kChapter, kTicket,
                textScene(1, 2, "one") + "," + textScene(2, 3, "two") + "," + textScene(3, -1, "three"));
    // A title call for the ticket, so a fresh start shows it.
    bnetest::writeArchiveFiles(_writable, "spritestudio", "spritestudio/storyTitleCall/");
    // The title call needs both the animation files and a subtitle folder named after the ticket.
    // The content of the text file does not matter; it is there so that the folder exists.
    bnetest::writeFile(_writable + "story/3/story/subtitle/31/readme.txt", "the folder is what counts");
    // File lookups are cached, so an earlier miss for these paths could otherwise hide the files
    // just written.
    engine::FileUtils::getInstance()->purgeCachedEntries();

    // Marks for the table, not scene ids: kNone saves nothing, kOtherTicket saves scene 2 of
    // ticket 77. They stay clear of -1, which as a next scene means the end of the ticket.
    constexpr int kNone = -2, kOtherTicket = -3;
    const struct {
        const char* what;
        bool willLoadHistory;
        int saved;
        int shown; // the scene on stage once the start is over
        bool resumed;
    } cases[] = {
        {"no history wanted", false, 2, 1, false},    {"nothing saved", true, kNone, 1, false},
        {"the first scene saved", true, 1, 1, false}, {"another valid scene", true, 2, 2, true},
        {"an unknown scene", true, 99, 1, false},     {"another ticket's", true, kOtherTicket, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Playing with history saves a position itself, so without the reset a case would start
        // from what the one before it left.
        StoryCurrentScene::getInstance()->reset();
        if (c.saved == kOtherTicket)
            StoryCurrentScene::getInstance()->save(Story::TYPE_NORMAL, kChapter, 77, 2, "#other");
        else if (c.saved != kNone)
            StoryCurrentScene::getInstance()->save(Story::TYPE_NORMAL, kChapter, kTicket, c.saved, "#saved");
        // Two traces show which way the start went: a resumed story keeps the earlier history text
        // and plays the recorded music 1011, while a fresh start drops the text and plays nothing.
        UserConfig::getInstance()->setHistoryScript("earlier<>");
        UserConfig::getInstance()->setStoryBgmID(1011);
        // Music still playing from the resumed case would otherwise be taken for music started by
        // the next one.
        SoundManager::getInstance()->stopBgm();

        RecordingStoryScreen* story =
            play(storyArguments(kChapter, kTicket, 1, c.willLoadHistory, c.willLoadHistory ? "#given" : ""));
        ASSERT_NE(story, nullptr);
        bool titleCall = false;
        for (engine::Node* child : story->getChildren())
            titleCall |= dynamic_cast<StorySubTitleCallLayer*>(child) != nullptr;
        // The title call is looked for among the screen's children right after the voices are
        // answered, before a frame has run that could end it.
        EXPECT_EQ(titleCall, !c.resumed);
        if (titleCall) {
            EXPECT_FALSE(story->getScriptArea()->isVisible()) << "the title plays over the first background";
            EXPECT_NE(dynamic_cast<BackgroundImage*>(story->getBackgroundNode()), nullptr);
            ASSERT_TRUE(runUntil([&] { return story->getScriptArea()->isVisible(); }, 20));
        }
        // With scene 2 saved the story stands at 2. With 99 saved, which the ticket does not have,
        // it falls back to scene 1, as it does when the saved scene 2 belongs to ticket 77.
        EXPECT_EQ(story->getCurrentSceneID(), c.shown);
        EXPECT_EQ(story->getStoryModel()->getCurrentSID(), c.shown);
        const std::string history = UserConfig::getInstance()->getHistoryScript();
        EXPECT_EQ(history.find("earlier") != std::string::npos, c.resumed) << history;
        const engine::Value& url = story->getArguments().at(LayerStoryV2::KEY_CALLBACK_URL);
        if (c.willLoadHistory) {
            // A resumed story takes the callback address that was saved along with the position,
            // in place of the one in its arguments. In the other cases the given one stays, and
            // "#other" does not slip in from the other ticket.
            EXPECT_EQ(url.asString(), c.resumed ? "#saved" : "#given");
        }
        runFrames(2);
        EXPECT_EQ(SoundManager::getInstance()->getPlayingBgmSoundId(), c.resumed ? 1011 : -1);
        scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        runFrames(2);
    }
}

TEST_F(LayerStoryV2JvmTest, AStoryStartedOnTheCurrentStoryScreenReplacesTheOneLoadedThere) {
    writeTicket(_writable, kChapter, kTicket,
                textScene(1, -1, "first ticket", R"("cut_in_effect": 1, "cut_in_file": "cut")"));
    writeTicket(_writable, kChapter, 32, textScene(5, -1, "second ticket"));
    RecordingStoryScreen* story =
        playTicket(textScene(1, -1, "first ticket", R"("cut_in_effect": 1, "cut_in_file": "cut")"));
    ASSERT_NE(story, nullptr);
    StoryModelManager* first = story->getStoryModel();
    ASSERT_NE(story->getCutinSprite(first->getCutInFileID()), nullptr);
    // Copied as a string, because startStory replaces the story model and the id is needed
    // afterwards to ask for the old sprite.
    const std::string cutin = first->getCutInFileID();

    // The arguments still name ticket 31 when they are passed in. The last check shows that the
    // screen's own arguments end up with ticket 32.
    StoryController::getInstance()->startStory(kChapter, 32, story->getArguments(), false);
    ASSERT_NE(story->getStoryModel(), nullptr);
    EXPECT_NE(story->getStoryModel()->getJsonFile().find("/32.json"), std::string::npos);
    EXPECT_EQ(story->getCutinSprite(cutin), nullptr) << "the old story's stage is cleared";
    // Between loading and the voices' answer no scene is on stage, which reads as -1. The scene of
    // the old ticket must not shine through here.
    EXPECT_EQ(story->getCurrentSceneID(), -1) << "the new story waits for its voices";
    answerVoices(true);
    EXPECT_EQ(scene->stories.size(), 1u) << "no new screen";
    EXPECT_EQ(current(), story);
    EXPECT_EQ(story->getCurrentSceneID(), 5);
    EXPECT_EQ(story->getArguments().at(LayerStoryV2::KEY_TICKET_ID).asInt(), 32);
}

TEST_F(LayerStoryV2JvmTest, BackgroundsAreReusedForTheSamePictureAndStillsAlwaysGetANewPlate) {
    // The two pictures differ in size, so the size of the plate's child tells which of them was
    // loaded.
    bnetest::writeGamePicture(_writable, "story_image/image/bg/face.png", 30, 20);
    bnetest::writeGamePicture(_writable, "story_image/image/bg/noface.png", 50, 40);
    // The face setting chooses between the two: switched on it takes still_image_2, the 30 by 20
    // picture, switched off still_image_1, the 50 by 40 one.
    const std::string stills = R"("still_image_1": "noface.png", "still_image_2": "face.png")";
    RecordingStoryScreen* story = playTicket(textScene(1, 2, "a") + "," + textScene(2, 3, "b") + "," +
                                             textScene(3, 4, "c", stills) + "," + textScene(4, -1, "d", stills));
    ASSERT_NE(story, nullptr);
    engine::Node* first = story->getBackgroundNode();
    ASSERT_NE(dynamic_cast<BackgroundImage*>(first), nullptr);
    EXPECT_EQ(first->getLocalZOrder(), LayerStoryV2::Z_BACKGROUND);
    // Marks the text as typed and finishes the scene directly, so the test moves on without
    // waiting for the typing and without a touch.
    auto next = [&] {
        story->getScriptArea()->setTypingFinished(true);
        story->finishScene();
        runFrames(1);
    };
    next();
    EXPECT_EQ(story->getBackgroundNode(), first) << "updated in place";
    // The first round brings on scene 3 and the second scene 4. Both name the same stills, and
    // still the plate must be a new node each time. The setting is changed before next() because
    // the scene reads it as it starts.
    for (bool showFace : {true, false}) {
        UserConfig::getInstance()->setShowFace(showFace);
        engine::Node* before = story->getBackgroundNode();
        before->retain(); // so that a new node cannot take its address
        next();
        auto* plate = dynamic_cast<engine::LayerColor*>(story->getBackgroundNode());
        EXPECT_NE(plate, before);
        EXPECT_EQ(before->getParent(), nullptr);
        before->release();
        // The comparison with the old node would also hold for a null plate, so this check is what
        // proves that the background is a colour layer.
        ASSERT_NE(plate, nullptr);
        ASSERT_EQ(plate->getChildrenCount(), 1u);
        EXPECT_EQ(plate->getChildren().at(0)->getContentSize(), showFace ? engine::Size(30, 20) : engine::Size(50, 40));
    }
}

TEST_F(LayerStoryV2JvmTest, MusicIsRecordedForTheStoryAndVibrationFollowsTheSetting) {
    bnetest::writeEffectSounds(_writable);
    UserConfig::getInstance()->setVibration(false);
    RecordingStoryScreen* story = playTicket(
        textScene(1, 2, "a", R"("bgm_effect": 1, "bgm_id": 1001, "vibration_flg": 1)") + "," +
        textScene(2, 3, "b", R"("bgm_effect": 2)") + "," + textScene(3, 4, "c", R"("bgm_effect": 3, "bgm_id": 1011)") +
        "," + textScene(4, 5, "d", R"("bgm_effect": 4, "vibration_flg": 1)") + "," +
        textScene(5, -1, "e", R"("bgm_effect": 9, "bgm_id": 1001)"));
    ASSERT_NE(story, nullptr);
    // One entry per scene. Effects 1 and 3 record their bgm_id, 2 and 4 clear the record to -1,
    // and scene 5 leaves it at -1 although it names 1001, because its effect is 9.
    const int expected[] = {1001, -1, 1011, -1, -1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(UserConfig::getInstance()->getStoryBgmID(), expected[i]);
        // Set while scene i + 1 is on stage, for the scene that finishScene starts next. With i =
        // 2 the setting is on just as scene 4 begins, and the next round turns it off again.
        UserConfig::getInstance()->setVibration(i == 2);
        story->getScriptArea()->setTypingFinished(true);
        story->finishScene();
        runFrames(1);
    }
    // Scene 1 vibrates with the setting off, scene 4 with it on.
    EXPECT_EQ(StandIns::calls("UtilityAndroid.vibrate").size(), 1u);
}

TEST_F(LayerStoryV2JvmTest, AnimationEffectSlotsStopOnMinusOneAndKeepOnZero) {
    bnetest::writeArchiveFiles(_writable, "spritestudio");
    // The JSON counts the slots from 1 and getEffectInSlot from 0, so ss_1_effect is slot 0. A
    // field that a scene leaves out counts as 0 and does not touch its slot.
    RecordingStoryScreen* story =
        playTicket(textScene(1, 2, "a", R"("ss_1_effect": 101, "ss_1_position_x": 10, "ss_1_position_z": 7)") + "," +
                   textScene(2, 3, "b", R"("ss_2_effect": 101)") + "," + textScene(3, 4, "c", R"("ss_1_effect": -1)") +
                   "," + textScene(4, -1, "d", R"("ss_2_effect": 101)"));
    ASSERT_NE(story, nullptr);
    SSEffect* effect = story->getEffectInSlot(0);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getParent(), story);
    EXPECT_EQ(effect->getLocalZOrder(), 7);
    EXPECT_FALSE(effect->getShouldReleaseOnDestroy());
    // The offset counts from the middle of the 750 by 1334 screen, so an x of 10 gives 385 and a y
    // left out stays at 667.
    EXPECT_EQ(effect->getPosition(), Vec2(375 + 10, 667));
    auto next = [&] {
        story->getScriptArea()->setTypingFinished(true);
        story->finishScene();
        runFrames(1);
    };
    next();
    EXPECT_EQ(story->getEffectInSlot(0), effect) << "0 keeps the slot playing";
    SSEffect* second = story->getEffectInSlot(1);
    ASSERT_NE(second, nullptr);
    // Held so that the parent can still be read once the slot has let go of the effect.
    effect->retain();
    next();
    EXPECT_EQ(story->getEffectInSlot(0), nullptr);
    EXPECT_EQ(effect->getParent(), nullptr) << "a stopped effect leaves the screen";
    effect->release();
    // Scene 4 asks for 101 again, the id slot 1 already plays, and gets another effect object.
    // Holding the old one keeps its address from being used again, which would make the comparison
    // fail by chance.
    second->retain();
    next();
    EXPECT_NE(story->getEffectInSlot(1), second) << "a new id replaces the slot's effect";
    EXPECT_EQ(second->getParent(), nullptr);
    second->release();
}

TEST_F(LayerStoryV2JvmTest, TimedAdvances) {
    // Scenes without text under auto play, by typing-speed index, and debug auto play.
    const struct {
        int index;
        bool debug;
        float wait;
    } cases[] = {{0, false, 6}, {1, false, 5}, {2, false, 2}, {3, false, 1}, {4, false, 1}, {2, true, 0.75f}};
    // Without text there is no typing to wait for, so the time measured below is the wait alone.
    writeTicket(_writable, kChapter, kTicket,
                textScene(1, 2, "") + "," + textScene(2, 3, "") + "," + textScene(3, -1, ""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        RecordingStoryScreen* story = play(storyArguments(kChapter, kTicket, 1, false));
        ASSERT_NE(story, nullptr);
        EXPECT_TRUE(story->getTapIcon()->isVisible());
        EXPECT_FALSE(story->getScriptArea()->isVisible());
        // The settings are changed with scene 1 already on stage, so they first count for scene 2.
        // That is why scene 1 stays and scene 2 is the one measured.
        UserConfig::getInstance()->setTypingIntervalIndex(c.index);
        if (c.debug)
            UserConfig::getInstance()->setDebugAutoPlayFlag(true);
        else
            UserConfig::getInstance()->setAutoPlayFlag(true);
        // Scene 1 came with auto play off: it waits for a tap. Scene 2 advances by itself.
        runFrames(60 * 7);
        // Seven seconds have passed, more than the longest wait in the table, so a timer wrongly
        // started for scene 1 would have fired by now.
        EXPECT_EQ(story->getCurrentSceneID(), 1);
        tapStage();
        ASSERT_EQ(story->getCurrentSceneID(), 2);
        const double start = engine::Director::getInstance()->getTotalTime();
        ASSERT_TRUE(runUntil([&] { return story->getCurrentSceneID() == 3; }, 10));
        // The wait can only be seen to end on a frame, and a frame lasts about 0.017 s; the
        // tolerance leaves room for one.
        EXPECT_NEAR(engine::Director::getInstance()->getTotalTime() - start, c.wait, 0.02);
        // These flags live in UserConfig and outlast the screen. Left on, they would make scene 1
        // of the next case advance by itself.
        UserConfig::getInstance()->setAutoPlayFlag(false);
        UserConfig::getInstance()->setDebugAutoPlayFlag(false);
        scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        runFrames(2);
    }
}

TEST_F(LayerStoryV2JvmTest, AScenesOwnTimerFinishesItAndNoLaterScene) {
    // Long enough to be still typing after 2.5 seconds, which shows that the scene's own timer
    // does not wait for the text.
    const std::string longText(200, 'x');
    RecordingStoryScreen* story = playTicket(textScene(1, 2, longText, R"("auto_play": 2.5)") + "," +
                                             textScene(2, 3, longText) + "," + textScene(3, -1, longText));
    ASSERT_NE(story, nullptr);
    const double start = engine::Director::getInstance()->getTotalTime();
    ASSERT_TRUE(runUntil([&] { return story->getCurrentSceneID() == 2; }, 5));
    EXPECT_NEAR(engine::Director::getInstance()->getTotalTime() - start, 2.5, 0.05);
    EXPECT_FALSE(story->getScriptArea()->isTypingFinished()) << "advanced before the text was typed";

    // Left earlier by the player, the scene's timer does not finish the next one.
    writeTicket(_writable, kChapter, 40,
                textScene(1, 2, "a", R"("auto_play": 2.5)") + "," + textScene(2, 3, longText) + "," +
                    textScene(3, -1, longText));
    scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
    runFrames(2);
    story = play(storyArguments(kChapter, 40, 1, false));
    ASSERT_NE(story, nullptr);
    finishTyping(story);
    tapStage();
    ASSERT_EQ(story->getCurrentSceneID(), 2);
    // Three seconds are longer than the 2.5 of the timer from scene 1. Had it survived the tap,
    // scene 2 would have been finished within this time.
    runFrames(60 * 3);
    EXPECT_EQ(story->getCurrentSceneID(), 2);
}

// The player going on while the text window jitters stops the jitter between a step and its
// undoing: the window is put back where it stands, and the next scene's jitter starts there.
TEST_F(LayerStoryV2JvmTest, AJitterCutShortByTheNextSceneLeavesTheWindowInItsPlace) {
    const std::string jitter =
        R"("textwindow_shake_flg": 1, "textwindow_shake_max_width": 24, "textwindow_shake_max_height": 12, )"
        R"("textwindow_shake_sec": -1)";
    RecordingStoryScreen* story =
        playTicket(textScene(1, 2, "a", jitter) + "," + textScene(2, 3, "b", jitter) + "," + textScene(3, -1, "c"));
    ASSERT_NE(story, nullptr);
    ScriptAreaLayer* window = story->getScriptArea();
    // Moves the window before the resting place is read, so the test shows a return to where the
    // window stood and not to some default position.
    story->setScriptAreaPositionByOffsetIndex(2);
    const Vec2 rest = window->getPosition();
    // Both jitters are cut short and measured against the same resting place. An offset left by
    // the first would carry into the second and show in the final position.
    for (int next : {2, 3}) {
        SCOPED_TRACE(next);
        finishTyping(story);
        // Half-way through a step of 0.02 s.
        ASSERT_TRUE(runUntil([&] { return window->getPosition().distance(rest) > 2; }, 2));
        tapStage();
        ASSERT_EQ(story->getCurrentSceneID(), next);
    }
    // Scene 3 does not shake, so a running action here would be left over from scene 2.
    EXPECT_EQ(window->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(window->getPosition().x, rest.x);
    EXPECT_FLOAT_EQ(window->getPosition().y, rest.y);
}

TEST_F(LayerStoryV2JvmTest, TouchesOnTheStageAndTheWindow) {
    const struct {
        const char* what;
        const char* text; // of scene 1
        bool typed;       // the typing has finished
        bool autoPlay;
        bool hidden; // the player hid the window
        bool onWindow;
        int scene;        // on stage afterwards
        bool autoAfter;   // auto play afterwards
        bool hiddenAfter; // the window hidden afterwards
    } cases[] = {
        {"empty text, stage", "", true, false, false, false, 2, false, false},
        {"typing, stage", "long", false, false, false, false, 1, false, false},
        {"typing, window", "long", false, false, false, true, 1, false, false},
        {"typed, stage", "long", true, false, false, false, 2, false, false},
        {"typed, window", "long", true, false, false, true, 2, false, false},
        {"auto, stage", "long", false, true, false, false, 1, false, false},
        {"auto, window", "long", false, true, false, true, 1, false, false},
        {"hidden, stage", "long", true, false, true, false, 1, false, false},
        {"hidden typing, window", "long", false, false, true, true, 1, false, false},
    };
    // Long enough to be still typing when the tap comes, in the cases that do not wait for the end
    // of the typing.
    const std::string longText(300, 'y');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(c.text) == "long" ? longText : c.text;
        RecordingStoryScreen* story = playTicket(textScene(1, 2, text) + "," + textScene(2, -1, "next"));
        ASSERT_NE(story, nullptr);
        if (c.typed) finishTyping(story);
        if (c.hidden) story->hideScriptAreaBtnCallback(nullptr);
        // The callback is a toggle, so here it turns auto play on. The auto cases leave the text
        // unfinished, because switching it on over a finished scene would advance at once.
        if (c.autoPlay) story->didTapStopAutoPlayer(nullptr);
        if (c.onWindow && c.hidden) {
            // Transparent, but still there to be touched.
            EXPECT_EQ(story->getScriptArea()->getOpacity(), 0);
        }
        // Makes sure that the preparation did not move the story; otherwise a change of scene
        // could not be put down to the tap.
        ASSERT_EQ(story->getCurrentSceneID(), 1);
        if (c.onWindow)
            tapWindow(story);
        else
            tapStage();
        // One touch does one thing. On a hidden window it only brings the window back, under auto
        // play it only stops that, and while typing it stays on the scene. Only a scene with its
        // text done, or without text, goes on to 2.
        EXPECT_EQ(story->getCurrentSceneID(), c.scene);
        EXPECT_EQ(UserConfig::getInstance()->getAutoPlayFlag(), c.autoAfter);
        EXPECT_EQ(story->isScriptAreaHidden(), c.hiddenAfter);
        UserConfig::getInstance()->setAutoPlayFlag(false);
        scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        runFrames(2);
    }
}

TEST_F(LayerStoryV2JvmTest, TheAutoAndDisplayOffButtons) {
    const std::string longText(300, 'z');
    RecordingStoryScreen* story =
        playTicket(textScene(1, 2, "short") + "," + textScene(2, 3, longText) + "," + textScene(3, -1, longText));
    ASSERT_NE(story, nullptr);
    // The button shows what a press would do, so the "on" frame stands while auto play is off.
    EXPECT_EQ(story->getAutoButtonFrame(), LayerStoryV2::AUTO_ON_FRAME);
    finishTyping(story);
    // On: the finished scene advances at once.
    story->didTapStopAutoPlayer(nullptr);
    EXPECT_TRUE(UserConfig::getInstance()->getAutoPlayFlag());
    EXPECT_EQ(story->getAutoButtonFrame(), LayerStoryV2::AUTO_OFF_FRAME);
    // No frame is run in between: the advance happens inside the button's callback.
    EXPECT_EQ(story->getCurrentSceneID(), 2);
    // Under auto play the end of the typing advances.
    ASSERT_TRUE(runUntil([&] { return story->getCurrentSceneID() == 3; }, 30));
    story->didTapStopAutoPlayer(nullptr);
    EXPECT_FALSE(UserConfig::getInstance()->getAutoPlayFlag());
    EXPECT_EQ(story->getAutoButtonFrame(), LayerStoryV2::AUTO_ON_FRAME);

    // Display off: auto play stops, the window and its icons go transparent and pause.
    story->didTapStopAutoPlayer(nullptr);
    story->hideScriptAreaBtnCallback(nullptr);
    EXPECT_FALSE(UserConfig::getInstance()->getAutoPlayFlag());
    EXPECT_EQ(story->getAutoButtonFrame(), LayerStoryV2::AUTO_ON_FRAME);
    EXPECT_TRUE(story->isScriptAreaHidden());
    EXPECT_EQ(story->getScriptArea()->getOpacity(), 0);
    EXPECT_EQ(story->getTapIcon()->getOpacity(), 0);
    runFrames(60 * 20);
    EXPECT_FALSE(story->getScriptArea()->isTypingFinished()) << "typing paused";
    // Asking for the typing to go on has no effect while the window is hidden, so other callers
    // cannot make an invisible text run on.
    story->resumeTypingInScriptArea();
    runFrames(60 * 20);
    EXPECT_FALSE(story->getScriptArea()->isTypingFinished()) << "still paused while hidden";
    // Showing the window takes up the typing again by itself; no further call to resume it is
    // needed.
    story->setScriptAreaVisible(true);
    EXPECT_EQ(story->getScriptArea()->getOpacity(), 255);
    finishTyping(story);
    // Hiding the window had stopped auto play, so the end of the typing does not advance the story
    // this time.
    EXPECT_EQ(story->getCurrentSceneID(), 3);
}

TEST_F(LayerStoryV2JvmTest, AVoicesEndClearsOnlyTheCurrentVoice) {
    RecordingStoryScreen* story = playTicket(voiced(1, 2, "hi", "v1") + "," + voiced(2, -1, "there", "v2"));
    ASSERT_NE(story, nullptr);
    ZVVoicePlayer* first = story->getCurrentVoicePlayer();
    ASSERT_NE(first, nullptr);
    finishTyping(story);
    // The arrow needs both the typing and the voice to be over. Here the text is done and the
    // voice is not.
    EXPECT_FALSE(story->getTapIcon()->isVisible()) << "the arrow waits for the voice";
    EXPECT_TRUE(story->getVoiceIcon()->isVisible());

    // The voice of the scene ends: the arrow shows, the player is released.
    reportVoiceEnd(first);
    runFrames(2);
    EXPECT_EQ(story->getCurrentVoicePlayer(), nullptr);
    EXPECT_FALSE(story->getVoiceIcon()->isVisible());
    EXPECT_TRUE(story->getTapIcon()->isVisible());
    // The manager has let go of the player, so the pointer first must not be used from here on.
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);

    // A voice of another scene ends: the current one stays.
    ZVVoicePlayer* other = ZVVoiceManager::getInstance()->prepare("old", "", story);
    tapStage();
    ZVVoicePlayer* second = story->getCurrentVoicePlayer();
    ASSERT_NE(second, nullptr);
    // The other player has the same story as its delegate, so its report does reach the screen,
    // which must tell by the player that it is not the current one.
    reportVoiceEnd(other);
    runFrames(2);
    EXPECT_EQ(story->getCurrentVoicePlayer(), second);
    EXPECT_TRUE(story->getVoiceIcon()->isVisible());
    // Two players were listed, the old one and that of scene 2. The one that ended is gone and the
    // current one remains.
    EXPECT_EQ(ZVVoiceManager::getListSize(), 1);
}

TEST_F(LayerStoryV2JvmTest, ThePositionIsSavedSceneBySceneOnlyWithHistory) {
    for (bool history : {true, false}) {
        SCOPED_TRACE(history);
        // Another story's position, which a story without history leaves alone.
        StoryCurrentScene::getInstance()->save(Story::TYPE_SPECIAL, 9, 99, 5, "#elsewhere");
        RecordingStoryScreen* story = playTicket(textScene(1, 2, "a") + "," + textScene(2, -1, "b"), history);
        ASSERT_NE(story, nullptr);
        StoryCurrentScene* saved = StoryCurrentScene::getInstance();
        // Without history the lookup gives -1, because the saved position still belongs to ticket
        // 99.
        EXPECT_EQ(saved->getSavedSceneIdByTicketId(kTicket), history ? 1 : -1);
        story->goToSceneID(2);
        EXPECT_EQ(saved->getSavedSceneIdByTicketId(kTicket), history ? 2 : -1);
        if (history) {
            EXPECT_EQ(saved->getStoryType(), 1);
        }
        // A next scene of -1 ends the ticket: the end is counted once, the flow is locked and the
        // story model is dropped, all before another frame runs.
        story->goToSceneID(-1);
        EXPECT_EQ(story->ticketEnds, 1);
        EXPECT_TRUE(story->isFlowLocked());
        EXPECT_EQ(story->getStoryModel(), nullptr);
        // The end clears the position of a story with history only.
        EXPECT_EQ(saved->getSavedTicketId(), history ? -1 : 99);
        runFrames(60);
        EXPECT_EQ(current()->getLayerType(), 350) << "the ticket-complete page";
    }
}

TEST_F(LayerStoryV2JvmTest, AStoryThatCannotPlayLeavesForMyPage) {
    // A next scene of 0 is an error only because this scene has no answers; with answers, 0 is how
    // a scene waits for a choice.
    writeTicket(_writable, kChapter, kTicket, textScene(1, 0, "no next scene"));
    writeTicket(_writable, kChapter, 50, textScene(1, 77, "an unknown next scene"));
    bnetest::writeFile(_writable + "story/3/json/60.json", R"({"tickets": {}})");
    const struct {
        const char* what;
        engine::ValueMap args;
        bool plays; // the first scene shows before the screen leaves
        const char* log;
    } cases[] = {
        {"next scene 0", storyArguments(kChapter, kTicket, 1, false), true, "Reference Invalid Scene ID."},
        {"unknown next scene", storyArguments(kChapter, 50, 1, false), true, "Reference Invalid Scene ID."},
        {"a ticket without scenes", storyArguments(kChapter, 60, 1, false), false, "チケットを読み込めませんでした"},
        {"no chapter",
         {{LayerStoryV2::KEY_TICKET_ID, engine::Value(1)}, {LayerStoryV2::KEY_STORY_TYPE, engine::Value(1)}},
         false,
         "There is no PARAMETER_KEY_CHAPTER_ID"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so a message from an earlier case cannot satisfy the check of a
        // later one.
        Print::Capture log;
        const size_t screens = scene->made.size();
        scene->replaceLayer(LayerStoryV2::LAYER_TYPE, c.args, false, SceneMain::TRANSITION_NONE);
        runFrames(2);
        RecordingStoryScreen* story = scene->stories.back();
        story->retain(); // read after it has gone
        // Only the first two cases get as far as a scene. Their fault lies in the next scene and
        // comes out when the tap asks for it; the other two give up while loading, with no voices
        // to answer.
        if (c.plays) {
            answerVoices(true);
            EXPECT_EQ(story->getCurrentSceneID(), 1);
            finishTyping(story);
            tapStage();
        }
        ASSERT_TRUE(runUntil([&] { return scene->made.size() > screens; }, 3));
        EXPECT_TRUE(log.contains(c.log));
        EXPECT_EQ(scene->made.back()->getLayerType(), kMyPage);
        // A further second shows that my page stays and that nothing queued by the story replaces
        // it.
        runFrames(60);
        EXPECT_EQ(current()->getLayerType(), kMyPage);
        EXPECT_EQ(story->ticketEnds, 0) << "never the ticket-complete page";
        story->release();
    }
}

TEST_F(LayerStoryV2JvmTest, AScenesAnswersHoldTheStoryUntilOneIsChosen) {
    // The next scene is 0 and the way on is in the answers, here a single one that leads to scene
    // 3.
    RecordingStoryScreen* story = playTicket(
        textScene(1, 0, "which?", R"("answers": [{"answer_no": 1, "next_scene_id": 3, "answer_word": "that"}])") + "," +
        textScene(3, -1, "chosen"));
    ASSERT_NE(story, nullptr);
    finishTyping(story);
    tapStage();
    EXPECT_EQ(story->choices, std::vector<int>{1});
    StoryChoiceLayer* overlay = nullptr;
    for (engine::Node* child : story->getChildren())
        if (auto* found = dynamic_cast<StoryChoiceLayer*>(child)) overlay = found;
    ASSERT_NE(overlay, nullptr);
    // The lock is what keeps the tap below from reaching the story, which would otherwise ask for
    // the answers again.
    EXPECT_TRUE(story->isFlowLocked());
    tapStage();
    EXPECT_EQ(story->getCurrentSceneID(), 1) << "the stage takes no touch while the answers show";
    // The overlay's end hands the story back at the answer's scene.
    story->choiceLayerDidChoose(3);
    // The choice undoes the lock and starts scene 3 within the same call, without a frame in
    // between.
    EXPECT_FALSE(story->isFlowLocked());
    EXPECT_EQ(story->getCurrentSceneID(), 3);
}
