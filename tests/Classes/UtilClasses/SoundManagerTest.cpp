/*
 * Checks how sound rows are loaded from a JSON master, picked by id and server time, and turned
 * into music and effects. The fixtures write the master under the test package and drive the one
 * shared SoundManager; results are read back from the manager or, for playback, from the audio
 * engine's state. Music changes take time, so a test asks for one and then runs frames before
 * looking, while effects are looked at right after the call. The playing fixture sets both master
 * volumes before each test and restores the play status after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "ModelTest.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "SoundFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/SoundManager.h"
#include "engine/AudioEngine.h"

namespace {

// The rows cover the window cases: start and end both 0 (1001), both set (2001) and an open end
// (2002). Id 1001 appears twice on purpose, with a different file and hash, to show which row is
// kept.
const char* const kMaster = R"([
    {"sound_id": 1001, "sound_type": "BGM", "loop_count": -1, "file_name": "bgm_title.ogg", "volume": 0.8,
     "hash": "a1", "start": 0, "end": 0},
    {"sound_id": 2001, "sound_type": "SE", "loop_count": 1, "file_name": "se_tap.ogg", "volume": 1,
     "hash": "b2", "start": 100, "end": 200},
    {"sound_id": 2002, "sound_type": "SE", "loop_count": 0, "file_name": "se_open.ogg", "volume": 0.5,
     "hash": "c3", "start": 150, "end": 0},
    {"sound_id": 1001, "sound_type": "BGM", "loop_count": -1, "file_name": "bgm_title_v2.ogg", "volume": 0.6,
     "hash": "a2", "start": 0, "end": 0}])";

class SoundManagerTest : public bnetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        writeMaster(kMaster);
    }
    void writeMaster(const std::string& json) { bnetest::writeFile(_package + "sound/json/sound.json", json); }
    static SoundManager* manager() { return SoundManager::getInstance(); }
    // Sets the clock that a row's start and end are compared with; lookups depend on it, so tests
    // with timed rows set it first.
    static void serverTime(int time) { ModelManager::getInstance()->getUserModel()->setServerTime(time); }
};

} // namespace

TEST_F(SoundManagerTest, OneManagerThatRunsOutsideTheScene) {
    EXPECT_EQ(SoundManager::getInstance(), manager());
    EXPECT_TRUE(manager()->isRunning());
}

// Both ends of a window belong to it: row 2001 runs from 100 to 200 and is found at 100 and at
// 200, but not at 99 or 201. An end of 0 means no end, so 2002 is still found at 2000000000. Id
// 3001 has no row and gives null at a time when others are valid.
TEST_F(SoundManagerTest, RowsAreHandedOutInsideTheirWindow) {
    const struct {
        int soundId;
        int serverTime;
        bool found;
    } cases[] = {
        {1001, 0, true},    {1001, 1417595631, true}, {2001, 99, false}, {2001, 100, true},        {2001, 200, true},
        {2001, 201, false}, {2002, 149, false},       {2002, 150, true}, {2002, 2000000000, true}, {3001, 150, false},
    };
    for (const auto& c : cases) {
        serverTime(c.serverTime);
        EXPECT_EQ(manager()->getSoundBySoundId(c.soundId) != nullptr, c.found) << c.soundId << " at " << c.serverTime;
    }
}

TEST_F(SoundManagerTest, LaterRowOfAnIdWins) {
    SoundModel* row = manager()->getSoundBySoundId(1001);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getFileName(), "bgm_title_v2.ogg");
    EXPECT_EQ(row->getHash(), "a2");
}

// An empty master leaves the manager with no rows, and a lookup in that state reads the file
// again. That is why the second writeMaster needs no reloadMaster after it.
TEST_F(SoundManagerTest, EmptyMasterIsLoadedOnTheNextLookup) {
    writeMaster("[]");
    manager()->reloadMaster();
    writeMaster(kMaster);
    serverTime(150);
    EXPECT_NE(manager()->getSoundBySoundId(2002), nullptr);
}

// A reload asked for on a worker thread is only carried out in the main thread's next frame, so
// row pointers already handed out are not pulled away in the middle of their use. After that frame
// they must be fetched again.
TEST_F(SoundManagerTest, ReloadFromAnotherThreadWaitsForTheMainThread) {
    serverTime(150);
    SoundModel* before = manager()->getSoundBySoundId(2001);
    ASSERT_NE(before, nullptr);
    writeMaster(R"([{"sound_id": 2001, "sound_type": "SE", "file_name": "se_tap_v2.ogg", "start": 0, "end": 0}])");
    std::thread worker([] { manager()->reloadMaster(); });
    // Joining first makes sure the request has been made, so the unchanged row below proves the
    // waiting and not just a slow thread.
    worker.join();
    // Until the main thread's next frame the rows it handed out stay as they were.
    EXPECT_EQ(manager()->getSoundBySoundId(2001), before);
    EXPECT_EQ(before->getFileName(), "se_tap.ogg");
    engine::test::runFrames(1);
    SoundModel* after = manager()->getSoundBySoundId(2001);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getFileName(), "se_tap_v2.ogg");
    // A reload replaces the whole set instead of merging: 2002 is missing from the new master, so
    // it is gone although time 150 lies in its old window.
    EXPECT_EQ(manager()->getSoundBySoundId(2002), nullptr);
}

TEST_F(SoundManagerTest, BrokenMastersLoadNothing) {
    // An empty file, text that is no JSON, an object in place of the array, and an array whose
    // entries are not objects. Row 1001 has no time limits, so null can only mean that no row was
    // loaded.
    for (const char* text : {"", "not json", R"({"sound_id": 1001})", "[1, null]"}) {
        writeMaster(text);
        manager()->reloadMaster();
        EXPECT_EQ(manager()->getSoundBySoundId(1001), nullptr) << text;
    }
}

namespace {

// Rows over the content pack's sounds.
const char* const kPackMaster = R"([
    {"sound_id": 1, "sound_type": "BGM", "file_name": "YF_MAIN_THEME.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 2, "sound_type": "BGM", "file_name": "yf_BGM1011_vantrel.mp3", "loop_count": -1, "volume": 0.8, "start": 0, "end": 0},
    {"sound_id": 3, "sound_type": "BGM", "file_name": "yf_BGM2001_story.mp3", "loop_count": 0, "volume": 0.8, "start": 0, "end": 0},
    {"sound_id": 101, "sound_type": "SE", "file_name": "se_ok.mp3", "loop_count": 0, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 102, "sound_type": "SE", "file_name": "se_cancel.mp3", "loop_count": -1, "volume": 1.0, "start": 0, "end": 0},
    {"sound_id": 103, "sound_type": "SE", "file_name": "se_tab.mp3", "loop_count": 1, "volume": 0.5, "start": 0, "end": 0},
    {"sound_id": 104, "sound_type": "SE", "file_name": "se_ok.mp3", "loop_count": 0, "volume": 1.0, "start": 100, "end": 0}])";

class SoundManagerPlayTest : public SoundManagerTest {
protected:
    // The base has already written kMaster; the second write replaces it with rows for the pack's
    // files. With both master volumes at 1, the volumes expected in the tests are simply those of
    // the rows.
    void SetUp() override {
        SoundManagerTest::SetUp();
        bnetest::writePackSounds(_package);
        writeMaster(kPackMaster);
        audio = engine::AudioEngine::getInstance();
        manager()->setMasterBgmVolume(1);
        manager()->setMasterEffectVolume(1);
    }
    void TearDown() override {
        // The status is static and one test sets it to 0; left that way it would mute the tests
        // that run later.
        PlaySound::setPlaySoundStatus(1);
        SoundManagerTest::TearDown();
    }
    // The music playing now, by its source's file name ("" when none).
    std::string music() {
        engine::AudioEngine::MusicState state = audio->getMusicState();
        if (!state.playing) return "";
        // Keeps what follows the last slash, or the whole path when there is none, since npos + 1
        // is 0. Cutting four characters then turns "se_ok.mp3decy" into "se_ok.mp3".
        std::string name = state.path.substr(state.path.rfind('/') + 1);
        return name.substr(0, name.size() - 4); // without "decy"
    }
    std::vector<engine::AudioEngine::EffectState> effects() { return audio->getEffectStates(); }

    engine::AudioEngine* audio = nullptr;
};

// The delayed start (one frame for a delay of 0) and one fade-out of 0.5 s, with a frame to spare.
constexpr int kChange = 32;

} // namespace

TEST_F(SoundManagerPlayTest, MusicByIdStartsAfterTheDelayAndTheFade) {
    manager()->playBgm(2, 0);
    EXPECT_EQ(manager()->getPlayingBgmSoundId(), -1);
    engine::test::runFrames(1);
    // The id is remembered when the delay has run, before the fade-out.
    EXPECT_EQ(manager()->getPlayingBgmSoundId(), 2);
    EXPECT_EQ(music(), "");
    // Half a second of fade-out is 30 frames, so kChange is 1 + 30 + 1 = 32. One frame has already
    // run here, which leaves the new music well started.
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "yf_BGM1011_vantrel.mp3");
    EXPECT_TRUE(audio->getMusicState().loop);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.8f, 1e-6);
    EXPECT_NEAR(manager()->getMasterBgmVolume(), 0.8f, 1e-6);

    // Music by path does not change the remembered id, so id 2 is not started again.
    manager()->playBgmWithFilePath("sound/bgm/YF_MAIN_THEME.mp3", 0, 0.6f);
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "YF_MAIN_THEME.mp3");
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.6f, 1e-6);
    EXPECT_TRUE(audio->getMusicState().loop);
    // The id still remembered is 2, so this request is taken as already playing and dropped, even
    // though other music is heard.
    manager()->playBgm(2, 0);
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "YF_MAIN_THEME.mp3");

    // Once stopped it starts again; a row that plays once does.
    manager()->stopBgm();
    EXPECT_EQ(manager()->getPlayingBgmSoundId(), -1);
    EXPECT_EQ(music(), "");
    manager()->playBgm(2, 0);
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "yf_BGM1011_vantrel.mp3");
    // Fading out forgets the id at once, while the music itself falls silent only after the fade;
    // a request for the same id is therefore accepted again.
    manager()->fadeOutBgm();
    EXPECT_EQ(manager()->getPlayingBgmSoundId(), -1);
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "");
    manager()->playBgm(3, 0);
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "yf_BGM2001_story.mp3");
    // Row 3 has a loop_count of 0 and plays once, unlike row 2 with -1.
    EXPECT_FALSE(audio->getMusicState().loop);

    // An id without a row changes nothing.
    manager()->playBgm(9, 0);
    engine::test::runFrames(kChange);
    EXPECT_EQ(manager()->getPlayingBgmSoundId(), 3);
    EXPECT_EQ(music(), "yf_BGM2001_story.mp3");
}

TEST_F(SoundManagerPlayTest, DelayedPlaysRunInTheOrderOfTheirDelays) {
    manager()->playBgm(2, 1.0f);
    manager()->playBgm(3, 0);
    engine::test::runFrames(1);
    EXPECT_EQ(manager()->getPlayingBgmSoundId(), 3);
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "yf_BGM2001_story.mp3");
    // 1 + 32 + 30 = 63 frames have now run, past the 60 frames of the 1 s delay. Id 2, though
    // asked for first, takes over only now, and its music still needs the fade-out of the previous
    // one.
    engine::test::runFrames(30);
    EXPECT_EQ(manager()->getPlayingBgmSoundId(), 2);
    engine::test::runFrames(kChange);
    EXPECT_EQ(music(), "yf_BGM1011_vantrel.mp3");
}

TEST_F(SoundManagerPlayTest, FadeInByIdRisesFromSilence) {
    manager()->fadeInBgm(1, 0);
    // One frame for the delay and 30 for the fade-out, so the new music has just started and is
    // still silent. It then rises evenly to the row's volume of 1.0: 15 frames give 0.5, 30 give
    // 1.0.
    engine::test::runFrames(31);
    EXPECT_EQ(music(), "YF_MAIN_THEME.mp3");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    engine::test::runFrames(15);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.5f, 1e-5);
    engine::test::runFrames(15);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 1.0f, 1e-5);

    // Smooth changes ramp towards the master's share; a negative volume does nothing.
    manager()->changeBgmVolumeSmoothly(-1);
    engine::test::runFrames(30);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 1.0f, 1e-5);
    manager()->changeBgmVolumeSmoothly(0.88f);
    engine::test::runFrames(30);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.85f, 1e-5);
}

TEST_F(SoundManagerPlayTest, EffectLoopsFollowTheArgumentOrTheRow) {
    // A loop argument of -2 leaves the choice to the row, where only a loop_count of -1 repeats:
    // 102 loops, 101 (0) and 103 (1) do not. With another argument the row is ignored: -1 loops,
    // while 0 and 7 play once.
    const struct {
        int soundId;
        int loop;
        bool loops;
        const char* path;
    } cases[] = {
        {101, -2, false, "sound/se/se_ok.mp3"},  {102, -2, true, "sound/se/se_cancel.mp3"},
        {103, -2, false, "sound/se/se_tab.mp3"}, {101, -1, true, "sound/se/se_ok.mp3"},
        {101, 7, false, "sound/se/se_ok.mp3"},   {102, 0, false, "sound/se/se_cancel.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.soundId) + " loop " + std::to_string(c.loop));
        manager()->playEffect(c.soundId, c.loop);
        std::vector<engine::AudioEngine::EffectState> states = effects();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].path, c.path);
        EXPECT_EQ(states[0].loop, c.loops);
        // The row remembers the id of its latest play, which is what stopEffect later works with.
        EXPECT_EQ(manager()->getSoundBySoundId(c.soundId)->getPlaySoundId(), static_cast<int>(states[0].id));
        // Clears the engine so the next case again finds exactly one effect.
        manager()->stopAllEffects();
    }
    // A file by path plays once at full gain.
    manager()->playEffectWithFilePath("common/sound/SE/yf_SE2001_buttonplus.mp3", -2);
    std::vector<engine::AudioEngine::EffectState> states = effects();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_FALSE(states[0].loop);
    EXPECT_FLOAT_EQ(states[0].gain, 1);
}

TEST_F(SoundManagerPlayTest, StopEffectStopsTheRowsLastPlay) {
    manager()->playEffect(102, -1);
    const unsigned int first = effects()[0].id;
    // The second play overwrites the play id kept in the row. Stopping 102 then reaches only this
    // one, and the first play goes on, out of stopEffect's reach; stopAllEffects still ends it.
    manager()->playEffect(102, -1);
    manager()->playEffect(101, -1);
    ASSERT_EQ(effects().size(), 3u);
    manager()->stopEffect(102);
    std::vector<engine::AudioEngine::EffectState> states = effects();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0].id, first);
    EXPECT_EQ(states[1].path, "sound/se/se_ok.mp3");
    // Never played, or no row: nothing.
    manager()->stopEffect(103);
    manager()->stopEffect(9);
    EXPECT_EQ(effects().size(), 2u);
    manager()->stopAllEffects();
    EXPECT_TRUE(effects().empty());
}

// Row 104 starts at 100 and has no end, so the same call is ignored at 99 and plays at 100.
TEST_F(SoundManagerPlayTest, RowsOutsideTheirWindowAreNotPlayed) {
    serverTime(99);
    manager()->playEffect(104, -2);
    EXPECT_TRUE(effects().empty());
    serverTime(100);
    manager()->playEffect(104, -2);
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(SoundManagerPlayTest, MasterVolumesApplyAtOnceAndToLaterSounds) {
    manager()->setMasterBgmVolume(0);
    manager()->playBgm(2, 0);
    // Music at a master volume of 0 is still started, only silent, so raising the master
    // afterwards makes it heard without another play: 1 × 0.8 = 0.8.
    engine::test::runFrames(1 + kChange);
    EXPECT_EQ(music(), "yf_BGM1011_vantrel.mp3");
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0);
    manager()->setMasterBgmVolume(1);
    EXPECT_NEAR(audio->getBackgroundMusicVolume(), 0.8f, 1e-6);

    manager()->setMasterEffectVolume(0.5f);
    manager()->playEffect(103, -2);
    // Master times row volume: 0.5 × 0.5 = 0.25. The row's share is kept while the master is 0, so
    // going back to 1 gives 0.5.
    EXPECT_NEAR(audio->getEffectsVolume(), 0.25f, 1e-6);
    manager()->setMasterEffectVolume(0);
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    manager()->setMasterEffectVolume(1);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 1e-6);

    // Status 0 mutes whatever the masters say.
    PlaySound::setPlaySoundStatus(0);
    manager()->playEffect(101, -2);
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    // The muted effect is started all the same: 103 from above and 101 now make two.
    EXPECT_EQ(effects().size(), 2u);
}

TEST_F(SoundManagerPlayTest, PreloadingTakesEveryEffectRow) {
    manager()->preloadAllEffects();
    std::vector<std::string> files = PlaySound::getInstance()->getEffectFiles();
    // Four effect rows give three files, because 101 and 104 share se_ok.mp3. Sorting keeps the
    // comparison independent of the order in which the files are listed.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"sound/se/se_cancel.mp3", "sound/se/se_ok.mp3", "sound/se/se_tab.mp3"}));
}
