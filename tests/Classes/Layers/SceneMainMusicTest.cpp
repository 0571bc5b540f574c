// The music of an arriving screen and of a character union, against what the sound manager and
// the audio engine then play: unchanged, a sound started, the music stopped at once or faded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Layers/SceneMain.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UtilClasses/SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"

using engine::test::runFrames;

namespace {

// Every id the table names, over the pack's three pieces of music, and the one playing before.
const char* const kMaster = R"([
    {"sound_id": 900, "sound_type": "BGM", "file_name": "YF_MAIN_THEME.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1001, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1005, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1011, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1016, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1019, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 1022, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0}])";

// No other row of the table uses this id's file, and no case expects 900 after a change. An id
// still at 900 after a call therefore means that the call left the music alone.
constexpr int kBefore = 900;
// The delayed start and a fade of 0.5 s, with frames to spare.
constexpr int kChange = 40;

// Stopped and Faded both leave the sound manager with the id -1 as soon as the call returns. They
// differ in the audio engine, which is silent at once for Stopped and still playing for a while
// for Faded.
enum class Music { Unchanged, Stopped, Faded, Plays };

struct Case {
    int value; // the LayerType, or the union type
    Music music;
    // The default lets the other kinds leave the id out, as in {334, Music::Stopped}; check()
    // reads it under Plays alone.
    int soundId = -1; // for Plays
};

class SceneMainMusicTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePackSounds(_package);
        // The sounds and the table are on disk before this set-up asks for the SoundManager.
        bnetest::writeFile(_package + "sound/json/sound.json", kMaster);
        SoundManager::getInstance()->setMasterBgmVolume(1);
        _scene = SceneMain::create();
        // The Director never runs this scene, so this reference is what carries it over the frames
        // that check() runs. TearDown gives it back while the engine is still up.
        _scene->retain();
    }
    void TearDown() override {
        _scene->release();
        EngineTest::TearDown();
    }

    // Asks the engine and not the sound manager, which gives up its id when a fade begins, while
    // the music can still be heard.
    static bool musicPlays() { return engine::AudioEngine::getInstance()->getMusicState().playing; }

    // Starts the music of before, runs the call, and checks what became of it.
    void check(const Case& c, void (SceneMain::*call)(int)) {
        SCOPED_TRACE(testing::Message() << c.value);
        SoundManager* sound = SoundManager::getInstance();
        // The case before may have left another sound playing or fading. Stopping it first makes
        // every case start from kBefore.
        sound->stopBgm();
        sound->playBgm(kBefore, 0);
        runFrames(kChange);
        // A failed ASSERT returns from check() only, so the caller's loop goes on with its next
        // case.
        ASSERT_EQ(sound->getPlayingBgmSoundId(), kBefore);
        ASSERT_TRUE(musicPlays());

        (_scene->*call)(c.value);
        switch (c.music) {
        case Music::Unchanged:
            // The frames come before the look: a delayed start or a fade would not show yet right
            // after the call.
            runFrames(kChange);
            EXPECT_EQ(sound->getPlayingBgmSoundId(), kBefore);
            EXPECT_TRUE(musicPlays());
            break;
        case Music::Stopped:
            // No frame has run since the call, so the silence has to come from the call itself.
            EXPECT_EQ(sound->getPlayingBgmSoundId(), -1);
            EXPECT_FALSE(musicPlays()) << "stopped at once";
            break;
        case Music::Faded:
            EXPECT_EQ(sound->getPlayingBgmSoundId(), -1);
            // Two frames are far less than the fade of 0.5 s, so music still playing here tells a
            // fade from a stop.
            runFrames(2);
            EXPECT_TRUE(musicPlays()) << "still fading";
            runFrames(kChange);
            EXPECT_FALSE(musicPlays());
            break;
        case Music::Plays:
            runFrames(kChange);
            // The id has to be compared, since several ids share a file: 1001, 1011 and 1019 would
            // look the same to the engine.
            EXPECT_EQ(sound->getPlayingBgmSoundId(), c.soundId);
            EXPECT_TRUE(musicPlays());
            break;
        }
    }

    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(SceneMainMusicTest, EachArrivingScreenKeepsStartsStopsOrFadesTheMusic) {
    // Only the number reaches the method and no screen is made, so the list can also hold a value
    // like 9000.
    std::vector<Case> cases;
    for (int type : {1, 260, 332, 338, 340, 349, 350, 351, 352, 353, 355, 356, 357})
        cases.push_back({type, Music::Unchanged});
    cases.push_back({141, Music::Plays, 1016});
    for (int type : {334, 335}) cases.push_back({type, Music::Stopped});
    for (int type : {336, 337, 339}) cases.push_back({type, Music::Plays, 1011});
    cases.push_back({341, Music::Plays, 1019});
    for (int type : {0, 5, 150, 330, 333, 342, 343, 344, 345, 346, 347, 348, 354, 159, 241, 9000})
        cases.push_back({type, Music::Faded});
    for (const Case& c : cases) check(c, &SceneMain::playBgmOnTransitionLayer);
}

TEST_F(SceneMainMusicTest, EachCharacterUnionHasItsMusic) {
    // 0 and 5 lie just outside the range 1 to 4 that has music, and both fade what plays.
    const Case cases[] = {
        {1, Music::Plays, 1001}, {2, Music::Plays, 1005}, {3, Music::Plays, 1019},
        {4, Music::Plays, 1022}, {0, Music::Faded},       {5, Music::Faded},
    };
    for (const Case& c : cases) check(c, &SceneMain::playBgmByUnionType);
}

TEST_F(SceneMainMusicTest, FromMyPageTheShopKeepsTheMusicAndTheStoryFadesIt) {
    SceneMain* scene = SceneMain::create(349, {});
    ASSERT_NE(scene, nullptr);
    engine::Director::getInstance()->runWithScene(scene);
    SoundManager* sound = SoundManager::getInstance();
    // Started after the scene runs, so that the id checked below comes from here and not from the
    // arrival of the first screen.
    sound->playBgm(kBefore, 0);
    runFrames(kChange);
    scene->replaceLayer(356, false, SceneMain::TRANSITION_FADE_OUT);
    runFrames(kChange);
    EXPECT_EQ(scene->getCurrentLayerType(), 356);
    EXPECT_EQ(sound->getPlayingBgmSoundId(), kBefore);
    EXPECT_TRUE(musicPlays());
    // A story of a chapter still to be downloaded: the screen stays while it waits.
    scene->replaceLayer(
        150, {{"chapter_id", engine::Value(1)}, {"ticket_id", engine::Value(1)}, {"story_type", engine::Value(1)}},
        false, SceneMain::TRANSITION_FADE_OUT);
    // Both checks come before any frame: the new type and the forgotten id are the work of the
    // call, while the sound itself runs out during the frames below.
    EXPECT_EQ(scene->getCurrentLayerType(), 150);
    EXPECT_EQ(sound->getPlayingBgmSoundId(), -1);
    runFrames(kChange);
    EXPECT_FALSE(musicPlays());
}
