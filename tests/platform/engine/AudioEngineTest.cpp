/*
 * Drives AudioEngine through its public calls and reads back its music and effect states while the
 * engine clock is stepped by hand. The fixture writes short sounds into the package directory, a
 * test starts them, and runFrames moves time on by 1/60 s a frame, so ends and positions can be
 * checked to the exact frame. Music is a single track, while effects are separate instances told
 * apart by id. Several tests delete a sound file after loading it, to show whether playback comes
 * from kept data or from disk.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineTest.h"
#include "contentpack/Sounds.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::AudioEngine;
using engine::test::runFrames;

namespace {

class AudioEngineTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        audio = AudioEngine::getInstance();
        // One second of music and a quarter-second effect, in the package.
        writeSound("music/one_second.mp3", 1.0);
        writeSound("se/quarter.mp3", 0.25);
        writeSound("se/quarter.ogg", 0.25);
    }
    // Mono at a low rate keeps the files small; the tests depend only on the length in seconds.
    void writeSound(const std::string& path, double seconds) {
        contentpack::SoundRecipe recipe;
        recipe.path = path;
        recipe.seconds = seconds;
        recipe.channels = 1;
        recipe.sampleRate = 24000;
        bnetest::writeFile(_package + path, contentpack::soundFile(recipe));
    }
    // Deletes the file and also purges what FileUtils has cached, so that a later play depends on
    // the data AudioEngine itself still holds.
    void remove(const std::string& path) {
        std::filesystem::remove(_package + path);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Ids come in the order the effects were started. Paused effects are included; finished and
    // stopped ones are not.
    std::vector<unsigned int> playingIds() {
        std::vector<unsigned int> ids;
        for (const auto& e : audio->getEffectStates()) ids.push_back(e.id);
        return ids;
    }
    AudioEngine* audio = nullptr;
};

} // namespace

TEST_F(AudioEngineTest, MusicPlaysForItsDecodedLengthOnTheEngineClock) {
    audio->playBackgroundMusic("music/one_second.mp3", false);
    AudioEngine::MusicState state = audio->getMusicState();
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.path, "music/one_second.mp3");
    EXPECT_DOUBLE_EQ(state.duration, 1.0);
    EXPECT_DOUBLE_EQ(state.position, 0.0);
    runFrames(30);
    EXPECT_NEAR(audio->getMusicState().position, 0.5, 1e-6);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Frame 59 is at about 0.983 s, still inside the track; the next one reaches 1.0 s and ends
    // it.
    runFrames(29);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    runFrames(1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // After a natural end the position stays at the full length and does not return to zero.
    EXPECT_DOUBLE_EQ(audio->getMusicState().position, 1.0);
}

TEST_F(AudioEngineTest, LoopingMusicWrapsAndPauseHoldsThePosition) {
    audio->playBackgroundMusic("music/one_second.mp3", true);
    // 90 frames are 1.5 s, which wraps once around the 1 s track and leaves 0.5 s.
    runFrames(90);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_NEAR(audio->getMusicState().position, 0.5, 1e-6);
    audio->pauseBackgroundMusic();
    runFrames(60);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->getMusicState().paused);
    EXPECT_NEAR(audio->getMusicState().position, 0.5, 1e-6);
    audio->resumeBackgroundMusic();
    runFrames(15);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_NEAR(audio->getMusicState().position, 0.75, 1e-6);
    // Sound goes on while the director is paused, as it does on a phone.
    engine::Director::getInstance()->pause();
    // From 0.75 s another 15 frames reach 1.0 s, which for a looping track is the start again.
    runFrames(15);
    EXPECT_NEAR(audio->getMusicState().position, 0.0, 1e-6);
    engine::Director::getInstance()->resume();
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Resume only undoes a pause; it does not restart a track that was stopped.
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicThatFailsLeavesAStoppedTrack) {
    bnetest::writeFile(_package + "music/text.mp3", "not a sound");
    // A good looping track is started first, so a failed play has to replace it and not leave it
    // running.
    audio->playBackgroundMusic("music/one_second.mp3", true);
    struct Case {
        const char* path;
        const char* logged;
    };
    for (const Case& c : std::vector<Case>{{"music/missing.mp3", "AudioEngine: cannot read music/missing.mp3"},
                                           {"music/text.mp3", "AudioEngine: cannot decode music/text.mp3: "
                                                              "unsupported format"}}) {
        // A new capture for each case keeps the first case's message from satisfying the second.
        engine::LogCapture logs;
        audio->playBackgroundMusic(c.path, true);
        EXPECT_TRUE(logs.contains(c.logged)) << c.path;
        AudioEngine::MusicState state = audio->getMusicState();
        EXPECT_EQ(state.path, c.path);
        EXPECT_FALSE(state.playing) << c.path;
        EXPECT_EQ(state.duration, 0) << c.path;
        runFrames(2);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << c.path;
    }
}

TEST_F(AudioEngineTest, PreloadedMusicPlaysFromItsDataUntilReleased) {
    audio->preloadBackgroundMusic("music/one_second.mp3");
    // With the file gone, the plays below can only succeed from the preloaded data.
    remove("music/one_second.mp3");
    audio->playBackgroundMusic("music/one_second.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Passing false stops the track but keeps its data, so the next play works. Passing true
    // further down drops the data, and the play after it has no file to fall back on.
    audio->stopBackgroundMusic(false);
    audio->playBackgroundMusic("music/one_second.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    audio->playBackgroundMusic("music/one_second.mp3");
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreGainsBetweenZeroAndOne) {
    // One value in range and one beyond each end: 0.5 stays, 1.5 becomes 1 and -0.2 becomes 0.
    for (float v : {0.5f, 1.5f, -0.2f}) {
        audio->setBackgroundMusicVolume(v);
        audio->setEffectsVolume(v);
        float expected = std::clamp(v, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), expected);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), expected);
        EXPECT_FLOAT_EQ(audio->getMusicState().volume, expected);
    }
    audio->setEffectsVolume(0.5f);
    // The reported volume is the effect's own gain times the effects volume: 0.4 * 0.5 = 0.2.
    audio->playEffect("se/quarter.mp3", false, 1, 0, 0.4f);
    ASSERT_EQ(audio->getEffectStates().size(), 1u);
    EXPECT_FLOAT_EQ(audio->getEffectStates()[0].volume, 0.2f);
    // The effects volume reaches effects already playing.
    audio->setEffectsVolume(1);
    // The effect's own 0.4 is kept apart from the effects volume, so raising the latter to 1 gives
    // 0.4 and not a rescaled 0.2.
    EXPECT_FLOAT_EQ(audio->getEffectStates()[0].volume, 0.4f);
}

TEST_F(AudioEngineTest, EffectsHaveIdsAndEndAfterTheirLength) {
    unsigned int a = audio->playEffect("se/quarter.mp3");
    unsigned int b = audio->playEffect("se/quarter.mp3");
    unsigned int c = audio->playEffect("se/quarter.ogg", true);
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    EXPECT_EQ(playingIds(), (std::vector<unsigned int>{a, b, c}));
    AudioEngine::EffectState first = audio->getEffectStates()[0];
    EXPECT_EQ(first.path, "se/quarter.mp3");
    EXPECT_DOUBLE_EQ(first.duration, 0.25);
    // A quarter of a second is 15 frames, so after 14 all three effects are still listed.
    runFrames(14);
    EXPECT_EQ(playingIds(), (std::vector<unsigned int>{a, b, c}));
    runFrames(1);
    // The looping one stays, a quarter of a second in (so at the start again).
    EXPECT_EQ(playingIds(), (std::vector<unsigned int>{c}));
    EXPECT_NEAR(audio->getEffectStates()[0].position, 0.0, 1e-6);
    // Stopping an id a second time, or one that was never given out, has no effect.
    audio->stopEffect(c);
    audio->stopEffect(c);
    audio->stopEffect(99);
    EXPECT_TRUE(playingIds().empty());
}

TEST_F(AudioEngineTest, PitchIsTheRateOfPlay) {
    unsigned int fast = audio->playEffect("se/quarter.mp3", false, 2.0f);
    // At the kept rate of 0.5 the 0.25 s sound lasts 0.5 s, or 30 frames: the 8, 21 and 1 run
    // below.
    unsigned int slow = audio->playEffect("se/quarter.mp3", false, 0.1f); // kept at 0.5
    EXPECT_FLOAT_EQ(audio->getEffectStates()[1].pitch, 0.5f);
    // At double rate the sound lasts 0.125 s, or 7.5 frames, so it is gone by the eighth.
    runFrames(8);
    EXPECT_EQ(playingIds(), (std::vector<unsigned int>{slow}));
    runFrames(21);
    EXPECT_EQ(playingIds(), (std::vector<unsigned int>{slow}));
    runFrames(1);
    EXPECT_TRUE(playingIds().empty());
    (void)fast;
}

TEST_F(AudioEngineTest, EffectsPauseAndResumeOneByOneOrAll) {
    unsigned int a = audio->playEffect("se/quarter.mp3");
    unsigned int b = audio->playEffect("se/quarter.mp3");
    audio->pauseEffect(a);
    // Long enough for b to finish, while a is held at its start.
    runFrames(30);
    EXPECT_EQ(playingIds(), (std::vector<unsigned int>{a}));
    EXPECT_TRUE(audio->getEffectStates()[0].paused);
    audio->resumeEffect(a);
    runFrames(6);
    EXPECT_NEAR(audio->getEffectStates()[0].position, 0.1, 1e-6);
    audio->pauseAllEffects();
    runFrames(60);
    audio->resumeAllEffects();
    // Only unpaused frames count: 6 before the pause and 8 now make 14 of 15, so one more ends the
    // effect.
    runFrames(8);
    EXPECT_EQ(playingIds(), (std::vector<unsigned int>{a}));
    runFrames(1);
    EXPECT_TRUE(playingIds().empty());
    b = audio->playEffect("se/quarter.mp3");
    audio->playEffect("se/quarter.ogg", true);
    audio->stopAllEffects();
    EXPECT_TRUE(playingIds().empty());
    // A stopped effect is gone for good; resuming its old id does not bring it back.
    audio->resumeEffect(b);
    EXPECT_TRUE(playingIds().empty());
}

TEST_F(AudioEngineTest, AnEffectThatFailsHasNoId) {
    // Cutting the MP3 to 3000 bytes gives a file that can be read but not decoded, while
    // se/missing.mp3 already fails at reading.
    bnetest::writeFile(_package + "se/cut.mp3", contentpack::encodeMp3(contentpack::SoundRecipe{}).substr(0, 3000));
    for (const char* path : {"se/missing.mp3", "se/cut.mp3"}) {
        engine::LogCapture logs;
        EXPECT_EQ(audio->playEffect(path), 0u) << path;
        // Matches only the words common to the read and decode messages, plus the path.
        EXPECT_TRUE(logs.contains(std::string("AudioEngine: cannot ")) && logs.contains(path)) << path;
    }
    EXPECT_TRUE(playingIds().empty());
    // Failed plays use up no id, so the first success still gets 1.
    EXPECT_EQ(audio->playEffect("se/quarter.mp3"), 1u);
}

TEST_F(AudioEngineTest, LoadedEffectsPlayWithoutTheirFileUntilUnloaded) {
    audio->preloadEffect("se/quarter.mp3");
    // Playing an effect keeps its data just as preloading does, so both sounds survive the
    // deletion of their files.
    audio->playEffect("se/quarter.ogg");
    remove("se/quarter.mp3");
    remove("se/quarter.ogg");
    EXPECT_NE(audio->playEffect("se/quarter.mp3"), 0u);
    EXPECT_NE(audio->playEffect("se/quarter.ogg"), 0u);
    audio->unloadEffect("se/quarter.mp3");
    // Unloading a path that was not loaded is harmless, and unloading one effect leaves the
    // others' data in place.
    audio->unloadEffect("se/never.mp3");
    EXPECT_EQ(audio->playEffect("se/quarter.mp3"), 0u);
    EXPECT_NE(audio->playEffect("se/quarter.ogg"), 0u);
}

TEST_F(AudioEngineTest, EndsWithTheDirector) {
    audio->playBackgroundMusic("music/one_second.mp3", true);
    audio->playEffect("se/quarter.mp3", true);
    engine::Director::destroyInstance();
    engine::Director::getInstance();
    // The engine is fetched again because the fixture's audio pointer dates from before the
    // director was destroyed.
    AudioEngine* fresh = AudioEngine::getInstance();
    EXPECT_FALSE(fresh->isBackgroundMusicPlaying());
    EXPECT_TRUE(fresh->getEffectStates().empty());
    // Ids start again at 1, so an id kept from before the restart may now name a different effect.
    EXPECT_EQ(fresh->playEffect("se/quarter.mp3"), 1u);
}
