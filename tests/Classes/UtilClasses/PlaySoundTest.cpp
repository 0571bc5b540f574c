/*
 * Plays encrypted sample sounds through PlaySound and reads the outcome back from AudioEngine, the
 * temp_sound folder and the scheduler keys. Fades, ramps and delayed changes move only while
 * frames run, so the tests alternate a call on the sound object with a counted number of frames.
 * Music is decoded to a temporary file, handed to the engine and the file removed, which is why
 * the expected music path is the temporary one and not the source. The volume read back is the
 * engine's own, the track's share multiplied by the master volume.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "SoundFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "contentpack/Manifest.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

using engine::AudioEngine;
using engine::test::runFrames;

namespace {

const char* const kTheme = "sound/bgm/YF_MAIN_THEME.mp3";
const char* const kStory = "sound/bgm/yf_BGM2001_story.mp3";
const char* const kOk = "sound/se/se_ok.mp3";
const char* const kTab = "sound/se/se_tab.mp3";

// One tick of the fades and ramps: 0.05 s is three frames.
constexpr int kTick = 3;

// Holds the two singletons the tests work on. The tests steer PlaySound and use the engine mostly
// to observe; where one sets the engine's volume directly, it does so to give a ramp a chosen
// starting point.
class PlaySoundTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePackSounds(_package);
        sound = PlaySound::getInstance();
        audio = AudioEngine::getInstance();
        // Both masters start at 1, so an expected volume equals the track volume unless the test
        // sets a master itself.
        sound->setBgmVolume(1);
        sound->setEffectsVolume(1);
    }
    void TearDown() override {
        // One test sets the status to 0. Setting it back here, and not at the end of that test,
        // also covers a test body left early by a failed ASSERT.
        PlaySound::setPlaySoundStatus(1);
        EngineTest::TearDown();
    }

    // Keeps the file name with its extension and appends the suffix: "sound/bgm/a.mp3" becomes
    // "temp_sound/a.mp3decy". Without a slash rfind gives npos, and npos + 1 wraps to 0, so the
    // whole string is kept. The folder is lost, so two sources with the same file name share one
    // temporary path.
    std::string tempOf(const std::string& path) {
        return _writable + "temp_sound/" + path.substr(path.rfind('/') + 1) + "decy";
    }
    // The path is compared too, because after a change of music the playing flag alone would not
    // tell the new track from the old one.
    bool playing(const std::string& path) {
        AudioEngine::MusicState music = audio->getMusicState();
        return music.playing && music.path == tempOf(path);
    }
    float volume() { return audio->getBackgroundMusicVolume(); }
    // An empty list after a play call means the decoded copy has been removed again.
    std::vector<std::string> tempFiles() {
        return engine::FileUtils::getInstance()->listFiles(_writable + "temp_sound/");
    }
    // The music volume after each of n ticks.
    std::vector<float> ticks(int n) {
        std::vector<float> seen;
        // The volume is read after the frames have run, so the starting volume is not in the
        // result and n values take 3n frames.
        for (int i = 0; i < n; ++i) {
            runFrames(kTick);
            seen.push_back(volume());
        }
        return seen;
    }

    PlaySound* sound = nullptr;
    AudioEngine* audio = nullptr;
};

void expectVolumes(const std::vector<float>& seen, const std::vector<float>& expected) {
    // A failed ASSERT leaves only this helper, not the calling test; it keeps the loop from
    // indexing past the shorter vector.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5) << "tick " << i + 1;
}

} // namespace

TEST_F(PlaySoundTest, MusicIsDecryptedIntoATemporaryFileThatIsGoneOncePlaying) {
    sound->playBgm(kTheme, 0.8f, -1);
    AudioEngine::MusicState music = audio->getMusicState();
    EXPECT_TRUE(music.playing);
    EXPECT_TRUE(music.loop);
    EXPECT_EQ(music.path, _writable + "temp_sound/YF_MAIN_THEME.mp3decy");
    EXPECT_NEAR(music.duration, 3.0, 0.05);
    EXPECT_NEAR(volume(), 0.8f, 1e-6);
    EXPECT_TRUE(tempFiles().empty());

    // Any loop but -1 plays once.
    sound->playBgm(kStory, 1, 0);
    EXPECT_TRUE(playing(kStory));
    EXPECT_FALSE(audio->getMusicState().loop);
    // At three frames to 0.05 s these 185 frames are about 3.08 s, enough for the unlooped track
    // to run out, where a looping one would still be playing.
    runFrames(3 * 60 + 5);
    EXPECT_FALSE(audio->getMusicState().playing);
}

TEST_F(PlaySoundTest, OnlyWholeMusicPathsUnderSoundBgmAreDecrypted) {
    const std::string plain = "ID3 not really music, but bytes to compare";
    // The same cipher bytes are written for each path, so the decoded file shows which way was
    // taken: the plain text if decrypted, the untouched cipher if merely copied.
    const std::string cipher = contentpack::encryptResource(plain);
    const struct {
        const char* path;
        bool decrypted;
    } cases[] = {
        {"sound/bgm/a.mp3", true},         {"sound/bgm/deeper/b.mp3", true},
        {"common/sound/BGM/c.mp3", false}, {"sound/BGM/d.mp3", false},
        {"Sound/bgm/e.mp3", false},        {"md/sound/bgm/f.mp3", false},
        {"sound/se/g.mp3", false},         {"h.mp3", false},
    };
    // The prefix has to stand at the very start and in this exact case: "md/sound/bgm/f.mp3"
    // contains it further in and is copied as it is, as is "sound/BGM/d.mp3".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        bnetest::writeFile(_package + c.path, cipher);
        const std::string temp = sound->getDecodeFilePath(c.path);
        EXPECT_EQ(temp, tempOf(c.path));
        ASSERT_TRUE(sound->decodeFile(c.path, temp));
        EXPECT_EQ(bnetest::readFile(temp), c.decrypted ? plain : cipher);
        EXPECT_TRUE(sound->deleteFile(temp));
    }
    // The loop has already deleted this copy, so a second delete finds no file and reports false.
    EXPECT_FALSE(sound->deleteFile(tempOf("a.mp3")));
    EXPECT_EQ(sound->getDecodeFileName("sound/bgm/b.ogg"), "b.oggdecy");
    EXPECT_EQ(sound->getDecodeFileName("b.ogg"), "b.oggdecy");
}

TEST_F(PlaySoundTest, AFailedDecodeLeavesNothingToPlay) {
    // The empty file lies outside "sound/bgm/", where nothing is decrypted, so it is the lack of
    // bytes itself that fails. The padding case decrypts properly but to nothing, and counts as a
    // failure as well.
    const struct {
        const char* name;
        const char* path;
        bool exists;
        std::string bytes;
    } cases[] = {
        {"missing", "sound/bgm/missing.mp3", false, ""},
        {"empty", "common/sound/BGM/empty.mp3", true, ""},
        {"not whole blocks", "sound/bgm/torn.mp3", true, contentpack::encryptResource("music").substr(0, 10)},
        {"all padding", "sound/bgm/pad.mp3", true, contentpack::encryptResource("")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Music is started afresh in each round, so the later check that nothing plays also proves
        // that a failed playBgm stops what was running.
        sound->playBgm(kTheme, 1, -1);
        if (c.exists) bnetest::writeFile(_package + c.path, c.bytes);
        // Left by an earlier run: it must not be played in place of the source.
        bnetest::writeFile(tempOf(c.path), bnetest::readFile(_package + "sound/se/se_ok.mp3"));
        EXPECT_FALSE(sound->decodeFile(c.path, tempOf(c.path)));
        EXPECT_FALSE(std::filesystem::exists(tempOf(c.path)));

        // The stale file is put back because the failed decodeFile above has just removed it;
        // playBgm has to get past the same trap on its own.
        bnetest::writeFile(tempOf(c.path), bnetest::readFile(_package + "sound/se/se_ok.mp3"));
        sound->playBgm(c.path, 1, -1);
        EXPECT_FALSE(audio->getMusicState().playing);
        EXPECT_TRUE(tempFiles().empty());
    }
    // Plain music where cipher belongs decrypts to noise, which the audio engine refuses.
    bnetest::writeFile(_package + "sound/bgm/plain.mp3", bnetest::readFile(_package + "sound/se/se_ok.mp3"));
    sound->playBgm("sound/bgm/plain.mp3", 1, -1);
    EXPECT_FALSE(audio->getMusicState().playing);
    EXPECT_TRUE(tempFiles().empty());
}

TEST_F(PlaySoundTest, FadeInRisesEveryTickToTheTrackVolume) {
    sound->fadeInBgm(kTheme, 0.8f, -1);
    EXPECT_TRUE(playing(kTheme));
    EXPECT_EQ(volume(), 0);
    EXPECT_TRUE(tempFiles().empty());
    // The default fade lasts 0.5 s, ten ticks, so each step is 0.8 / 10 = 0.08. The eleventh value
    // shows that the volume then stays put.
    expectVolumes(ticks(11), {0.08f, 0.16f, 0.24f, 0.32f, 0.4f, 0.48f, 0.56f, 0.64f, 0.72f, 0.8f, 0.8f});
    EXPECT_FALSE(sound->isScheduled("PlaySound::fadeIn"));

    // With the master at 0 it ends on its first tick.
    sound->setBgmVolume(0);
    sound->fadeInBgm(kStory, 0.8f, -1);
    runFrames(kTick);
    EXPECT_EQ(volume(), 0);
    EXPECT_FALSE(sound->isScheduled("PlaySound::fadeIn"));
}

TEST_F(PlaySoundTest, FadeOutFallsEveryTickThenStops) {
    sound->playBgm(kTheme, 0.8f, -1);
    sound->fadeOutBgm();
    // The steps are a tenth of the starting volume, and the music stops on the same tick that
    // reaches 0.
    expectVolumes(ticks(10), {0.72f, 0.64f, 0.56f, 0.48f, 0.4f, 0.32f, 0.24f, 0.16f, 0.08f, 0});
    EXPECT_FALSE(audio->getMusicState().playing);
    EXPECT_FALSE(sound->isScheduled("PlaySound::fadeOut"));
}

TEST_F(PlaySoundTest, AChangeWaitsOneFadeOutEvenInSilence) {
    sound->changeToBgm(kTheme, 0.8f, -1);
    // These 29 frames are one short of the ten ticks of a fade-out, and the next single frame
    // starts the music. The wait applies although nothing was playing.
    runFrames(10 * kTick - 1);
    EXPECT_FALSE(audio->getMusicState().playing);
    runFrames(1);
    EXPECT_TRUE(playing(kTheme));
    EXPECT_NEAR(volume(), 0.8f, 1e-6);
    EXPECT_TRUE(tempFiles().empty());

    // With a fade-in the new music then rises from 0.
    sound->changeToFadeInBgm(kStory, 0.5f, -1);
    runFrames(10 * kTick);
    EXPECT_TRUE(playing(kStory));
    // The tenth tick ends the old track and starts the new one at 0; the first rise, 0.5 / 10 =
    // 0.05, comes on the tick after.
    EXPECT_EQ(volume(), 0);
    expectVolumes(ticks(2), {0.05f, 0.1f});
}

TEST_F(PlaySoundTest, TwoChangesWithinOneFadeStartOnlyTheSecond) {
    sound->playBgm(kTheme, 1, -1);
    sound->changeToBgm(kStory, 1, -1);
    expectVolumes(ticks(5), {0.9f, 0.8f, 0.7f, 0.6f, 0.5f});
    sound->changeToBgm("sound/bgm/yf_BGM1011_vantrel.mp3", 0.8f, -1);
    // The fade starts again from 0.5 and lasts a whole span.
    expectVolumes(ticks(10), {0.45f, 0.4f, 0.35f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f, 0.8f});
    EXPECT_TRUE(playing("sound/bgm/yf_BGM1011_vantrel.mp3"));
    // A further second shows that the first change is not still waiting to put its own track on.
    runFrames(60);
    EXPECT_TRUE(playing("sound/bgm/yf_BGM1011_vantrel.mp3"));
}

TEST_F(PlaySoundTest, FadeSpansCanBeChangedAndReset) {
    // The first span is for fading in, 1 s or 20 ticks, the second for fading out, 2 s or 40
    // ticks.
    sound->setBgmFadeSpan(1.0f, 2.0f);
    sound->fadeInBgm(kTheme, 1, -1);
    runFrames(19 * kTick);
    EXPECT_LT(volume(), 1);
    runFrames(kTick);
    EXPECT_NEAR(volume(), 1, 1e-6);
    sound->fadeOutBgm();
    runFrames(39 * kTick);
    EXPECT_TRUE(audio->getMusicState().playing);
    // Forty steps of 0.05 s summed in float fall just short of 2 s: the next one ends it.
    runFrames(2 * kTick);
    EXPECT_FALSE(audio->getMusicState().playing);

    sound->resetBgmFadeSpan();
    sound->changeToBgm(kTheme, 1, -1);
    // The music has stopped by now, so the wait before the change measures the reset fade-out
    // span: ten ticks again.
    runFrames(10 * kTick);
    EXPECT_TRUE(playing(kTheme));

    // A span of 0 ends at the first tick.
    sound->setBgmFadeSpan(0, 0);
    sound->fadeInBgm(kStory, 0.6f, -1);
    runFrames(kTick);
    EXPECT_NEAR(volume(), 0.6f, 1e-6);
    EXPECT_FALSE(sound->isScheduled("PlaySound::fadeIn"));
}

TEST_F(PlaySoundTest, ARampStepsByFixedAmountsAndMayPassItsTarget) {
    sound->playBgm(kTheme, 1, -1);
    audio->setBackgroundMusicVolume(0.02f);
    sound->volumeBgm(0.5f);
    // A step is 0.05 whatever the distance. At 0.47 the target of 0.5 is not reached, so one more
    // step goes to 0.52, where the ramp ends without being pulled back.
    expectVolumes(ticks(11), {0.07f, 0.12f, 0.17f, 0.22f, 0.27f, 0.32f, 0.37f, 0.42f, 0.47f, 0.52f, 0.52f});

    // Down to 0.3: 0.47 ... 0.27, at or below the target.
    sound->volumeBgm(0.3f);
    expectVolumes(ticks(6), {0.47f, 0.42f, 0.37f, 0.32f, 0.27f, 0.27f});

    // A target equal to the present volume starts nothing.
    audio->setBackgroundMusicVolume(0.25f);
    sound->volumeBgm(0.25f);
    EXPECT_FALSE(sound->isScheduled("PlaySound::volumeUp"));
    EXPECT_FALSE(sound->isScheduled("PlaySound::volumeDown"));

    // The target is the master's share.
    sound->setBgmVolume(0.5f);
    // The engine volume is set after the master, since setting the master writes the engine volume
    // anew. The target is 0.5 * 0.5 = 0.25, so the ramp ends at 0.27.
    audio->setBackgroundMusicVolume(0.12f);
    sound->volumeBgm(0.5f);
    expectVolumes(ticks(4), {0.17f, 0.22f, 0.27f, 0.27f});
}

TEST_F(PlaySoundTest, ARampTheOtherWayCancelsTheRunningOne) {
    sound->playBgm(kTheme, 1, -1);
    audio->setBackgroundMusicVolume(0.02f);
    sound->volumeBgm(0.5f);
    expectVolumes(ticks(4), {0.07f, 0.12f, 0.17f, 0.22f});
    // A voice starts: the music turns down to 0.1 while the turn-up is still running.
    sound->volumeBgm(0.1f);
    // The ramp falls from 0.22 to the first value not above 0.1. Were the turn-up still running,
    // its steps would cancel these.
    expectVolumes(ticks(4), {0.17f, 0.12f, 0.07f, 0.07f});
    runFrames(60);
    EXPECT_NEAR(volume(), 0.07f, 1e-5);
    EXPECT_FALSE(sound->isScheduled("PlaySound::volumeUp"));

    // And back up during the turn-down.
    audio->setBackgroundMusicVolume(0.5f);
    sound->volumeBgm(0.1f);
    expectVolumes(ticks(2), {0.45f, 0.4f});
    sound->volumeBgm(0.48f);
    expectVolumes(ticks(3), {0.45f, 0.5f, 0.5f});
    runFrames(60);
    EXPECT_NEAR(volume(), 0.5f, 1e-5);

    // The same way replaces the running ramp.
    audio->setBackgroundMusicVolume(0.1f);
    sound->volumeUpBgm(0.9f);
    // Two ticks bring the volume to 0.2. The new target of 0.23 then ends the ramp at 0.25, where
    // the first one would have climbed on towards 0.9.
    ticks(2);
    sound->volumeUpBgm(0.23f);
    expectVolumes(ticks(3), {0.25f, 0.25f, 0.25f});
}

TEST_F(PlaySoundTest, MasterVolumesScaleWhatPlays) {
    sound->changeToBgm(kTheme, 0.8f, -1);
    runFrames(10 * kTick);
    sound->setBgmVolume(0.5f);
    EXPECT_NEAR(volume(), 0.4f, 1e-6);
    EXPECT_NEAR(sound->getBgmVolume(), 0.4f, 1e-6);
    sound->setBgmVolume(0);
    EXPECT_EQ(volume(), 0);
    // The 0.8 comes back although the engine volume was 0 in between, so the track volume has to
    // be kept apart from the product with the master.
    sound->setBgmVolume(1);
    EXPECT_NEAR(volume(), 0.8f, 1e-6);

    sound->playEffect(kTab, 0.5f, 0);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 1e-6);
    sound->setEffectsVolume(0);
    EXPECT_EQ(audio->getEffectsVolume(), 0);
    sound->setEffectsVolume(1);
    EXPECT_NEAR(audio->getEffectsVolume(), 0.5f, 1e-6);

    sound->setAudioEngineBgmVolume(0.3f, 0.5f);
    // The second argument is a delay of 0.5 s, 30 frames. At 29 frames the volume has not moved at
    // all, so this is a jump and not a ramp.
    runFrames(29);
    EXPECT_NEAR(volume(), 0.8f, 1e-6);
    runFrames(3);
    EXPECT_NEAR(volume(), 0.3f, 1e-6);
}

TEST_F(PlaySoundTest, StatusZeroPlaysEverythingSilently) {
    PlaySound::setPlaySoundStatus(0);
    sound->playBgm(kTheme, 1, -1);
    EXPECT_TRUE(playing(kTheme));
    EXPECT_EQ(volume(), 0);
    sound->fadeInBgm(kStory, 1, -1);
    EXPECT_TRUE(playing(kStory));
    // With the status at 0 the music starts, but no fade or ramp is scheduled that could raise its
    // volume.
    EXPECT_FALSE(sound->isScheduled("PlaySound::fadeIn"));
    sound->volumeUpBgm(1);
    EXPECT_FALSE(sound->isScheduled("PlaySound::volumeUp"));
    EXPECT_NE(sound->playEffect(kOk, 1, 0), 0);
    EXPECT_EQ(audio->getEffectsVolume(), 0);
}

TEST_F(PlaySoundTest, EffectsRecordTheirPlayIdsByPath) {
    const int first = sound->playEffect(kOk, 1, 0);
    const int second = sound->playEffect(kOk, 1, -1);
    // As with music, only -1 loops: a count of 3 plays once.
    const int tab = sound->playEffect(kTab, 0.5f, 3);
    EXPECT_NE(first, 0);
    EXPECT_NE(first, second);
    std::vector<AudioEngine::EffectState> states = audio->getEffectStates();
    ASSERT_EQ(states.size(), 3u);
    EXPECT_FALSE(states[0].loop);
    EXPECT_TRUE(states[1].loop);
    EXPECT_FALSE(states[2].loop);
    EXPECT_FLOAT_EQ(states[2].gain, 0.5f);
    EXPECT_FLOAT_EQ(states[2].pitch, 1);
    EXPECT_FLOAT_EQ(states[2].pan, 0);
    EXPECT_TRUE(tempFiles().empty());

    // One stopped by id; an effect played by other means is not stopped with the rest.
    sound->stopEffect(tab);
    // Played on the engine directly, so PlaySound never records its id and stopAllEffects cannot
    // reach it.
    const unsigned int other = audio->playEffect(kTab, true);
    sound->stopAllEffects();
    states = audio->getEffectStates();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].id, other);
    // Forgotten: stopping all again stops nothing.
    sound->stopAllEffects();
    EXPECT_EQ(audio->getEffectStates().size(), 1u);
}

TEST_F(PlaySoundTest, PreloadedEffectsAreKeptOnceAndUnloaded) {
    sound->preloadEffect(kOk);
    sound->preloadEffect(kOk);
    sound->preloadEffect(kTab);
    // The list keeps the order of first loading, and the repeated path appears once.
    EXPECT_EQ(sound->getEffectFiles(), (std::vector<std::string>{kOk, kTab}));
    EXPECT_TRUE(tempFiles().empty());
    sound->playEffect(kOk, 1, -1);
    sound->unloadEffect(kOk);
    EXPECT_EQ(sound->getEffectFiles(), (std::vector<std::string>{kTab}));
    // Its play ids went with it.
    sound->stopAllEffects();
    // The looping effect plays on after its unload: unloadEffect dropped the recorded id without
    // stopping the sound, which leaves stopAllEffects nothing to stop.
    EXPECT_EQ(audio->getEffectStates().size(), 1u);
    sound->unloadAllEffects();
    EXPECT_TRUE(sound->getEffectFiles().empty());
}
