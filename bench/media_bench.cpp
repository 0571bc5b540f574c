// Media of the platform layer. Decoding a 3-minute stereo MP3 (44.1 kHz, 64 kbit/s, LAME with
// its Info header) with the audio engine's decoder against a bare libmpg123 feed-and-read loop
// over the same bytes: compare BM_AudioDecoderMp3 with BM_BareMpg123 in one run. And an
// animation-kit player over a project of 50 parts stepping 1,000 frames of an animation whose
// every part carries user data every 10 frames (5,000 deliveries), BM_PlayerSteps1000Frames.

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "contentpack/Sounds.h"
#include "engine/AudioDecoder.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {

const std::string& threeMinuteMp3() {
    // Encoded once, on the first call. Both decoders ask for it before their loops, so encoding is
    // not timed and they get the same bytes.
    static const std::string* mp3 = [] {
        contentpack::SoundRecipe recipe;
        recipe.seconds = 180;
        recipe.notes = {261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25};
        return new std::string(contentpack::encodeMp3(recipe));
    }();
    return *mp3;
}

void BM_AudioDecoderMp3(benchmark::State& state) {
    const std::string& mp3 = threeMinuteMp3();
    for (auto _ : state) {
        engine::DecodedAudio audio;
        std::string error;
        bool ok = engine::AudioDecoder::decode(reinterpret_cast<const uint8_t*>(mp3.data()), mp3.size(), audio, error);
        // 180 s at 44,100 frames per second make 7,938,000. An encoder pads the sound at both
        // ends, so the exact figure also shows that the padding was cut off.
        if (!ok || audio.frames != 180u * 44100u) state.SkipWithError("the MP3 did not decode to its length");
        benchmark::DoNotOptimize(audio.frames);
    }
    // Counts the compressed input, as the bare loop does, so the two throughputs have the same
    // base.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(mp3.size()));
}
BENCHMARK(BM_AudioDecoderMp3)->Unit(benchmark::kMillisecond);

void BM_BareMpg123(benchmark::State& state) {
    const std::string& mp3 = threeMinuteMp3();
    // Allocated once and overwritten by each read; the bare loop keeps no samples, just their
    // total size.
    std::vector<unsigned char> scratch(64 * 1024);
    for (auto _ : state) {
        int status = MPG123_OK;
        // A new handle per iteration, so that setting up and deleting the decoder are part of the
        // time.
        mpg123_handle* mh = mpg123_new(nullptr, &status);
        mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_open_feed(mh);
        mpg123_feed(mh, reinterpret_cast<const unsigned char*>(mp3.data()), mp3.size());
        size_t bytes = 0;
        for (;;) {
            size_t done = 0;
            status = mpg123_read(mh, scratch.data(), scratch.size(), &done);
            // Added before the status is tested, because a read can hand over bytes along with a
            // status that ends the loop.
            bytes += done;
            // MPG123_NEW_FORMAT announces the sample format and audio follows it, so reading goes
            // on. Other statuses end the loop, such as MPG123_NEED_MORE once the fed bytes are
            // used up.
            if (status != MPG123_OK && status != MPG123_NEW_FORMAT) break;
        }
        mpg123_delete(mh);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(mp3.size()));
}
BENCHMARK(BM_BareMpg123)->Unit(benchmark::kMillisecond);

// 50 parts, one animation of 1,000 frames at 60 fps; part i has user data on the frames
// i mod 10, i mod 10 + 10, ...
std::string fiftyPartProject() {
    std::string parts, userData;
    for (int i = 0; i < 50; ++i) {
        std::string name = "part" + std::to_string(i);
        parts += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "visible": true})";
        // Part 13 starts at frame 3 and goes on to 993, which is 100 entries; 50 parts make 5,000,
        // five on each frame. They are listed part by part, not in frame order.
        for (int frame = i % 10; frame < 1000; frame += 10)
            userData += std::string(userData.empty() ? "" : ",") + R"({"frame": )" + std::to_string(frame) +
                        R"(, "part": ")" + name + R"(", "integer": )" + std::to_string(frame) +
                        R"(, "string": "{\"se\": 101}"})";
    }
    return R"({"name": "bench", "packs": [{"name": "bench", "parts": [)" + parts +
           R"(], "animations": [{"name": "anime_1", "fps": 60, "frames": 1000, "userdata": [)" + userData + "]}]}]}";
}

void BM_PlayerSteps1000Frames(benchmark::State& state) {
    bnetest::TempDir temp;
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(temp.path());
    // The project has to be on disk before addData is given its path.
    bnetest::writeFile(temp / "spritestudio/bench/bench.ssbp", fiftyPartProject());
    engine::Director::getInstance();
    animkit::ResourceManager::getInstance()->addData("spritestudio/bench/bench.ssbp");
    animkit::Player* player = animkit::Player::create();
    // Holds the player for the whole benchmark. The matching release comes before the resource
    // manager and the Director are destroyed.
    player->retain();
    player->setData("bench");
    size_t delivered = 0;
    player->setUserDataCallback(
        [&](animkit::Player*, const animkit::UserData* data) { delivered += data->integer >= 0; });
    for (auto _ : state) {
        // Starts the animation over in each iteration; 1,000 updates of 1/60 s then cover its
        // 1,000 frames at 60 fps.
        player->play("bench/anime_1", 1, 0);
        for (int i = 0; i < 1000; ++i) player->update(1.0f / 60);
    }
    // An exact count, so one delivery missed or made twice fails the benchmark. Frames 0 and 999
    // both carry user data, which puts the two ends of the animation under the check.
    if (delivered != 5000u * size_t(state.iterations())) state.SkipWithError("not every user data was delivered");
    // Reported per second: 5,000 deliveries in 2 ms show as 2.5 million.
    state.counters["deliveries"] = benchmark::Counter(double(delivered), benchmark::Counter::kIsRate);
    player->release();
    animkit::ResourceManager::destroyInstance();
    engine::Director::destroyInstance();
}
BENCHMARK(BM_PlayerSteps1000Frames)->Unit(benchmark::kMillisecond);

} // namespace
