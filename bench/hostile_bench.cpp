// The host's road against a hostile game server, its peak memory and longest frame beside an
// undisturbed road's, in one run:
//   BM_UndisturbedRoad       the sample pack into a fresh data folder: the yardstick
//   BM_RoadAfterDeepArchive  the road after one whose server sent an archive entry 3,000
//                            folders deep (refused, so the next road walks no such tree)
//   BM_Road100kChapters      a manifest listing 100,000 chapters under "story" (the first of
//                            them missing, so the chapter run ends in its dialog)
//   BM_Road100kResources     a manifest of 100,000 resource archives, the road stopped once
//                            2,000 of them are in: the rate of a long queue
// Counters: peak_mb, the process's peak resident memory while the road ran (the high-water
// mark is reset before it; the double's pack is in it too), road_mb, how far that peak rose
// above what was resident when the road began; longest_frame_ms, the longest frame of the road;
// archives_per_s, archives a second of the resource run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "HostilePacks.h"
#include "TempDir.h"
#include "gameserver/PackServer.h"
#include "host/Road.h"

namespace {

contentpack::Pack samplePack() {
    contentpack::Pack pack;
    std::string error;
    if (!contentpack::buildPack(contentpack::kContentDir, pack, error)) std::fprintf(stderr, "%s\n", error.c_str());
    return pack;
}

// Resets the peak resident memory to what is resident now.
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// A line of /proc/self/status in megabytes: "VmHWM:" the peak, "VmRSS:" what is resident now.
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(field.size())) / 1024;
    return 0;
}

struct RoadRun {
    int status = 0;
    double longestFrame = 0;
    double seconds = 0;
    int archives = 0;
};

// One road in the data folder against the server (the in-process double when null), stopped
// once its resource run has `stopAfter` archives in (0: never).
RoadRun runRoad(const bnetest::TempDir& data, gameserver::PackServer* server, int stopAfter = 0) {
    host::Options options;
    options.fast = true;
    options.dataDir = data.path();
    options.contentDir = contentpack::kContentDir;
    if (server) options.serverUrl = server->baseUrl();
    std::FILE* out = std::fopen("/dev/null", "w");
    RoadRun run;
    {
        host::Transcript transcript(out, false);
        host::Road road(options, transcript);
        std::atomic<bool> interrupt{false};
        std::atomic<int> archives{0};
        road.setProgressObserver([&](const std::string& label, int finished, int) {
            if (label != "resources") return;
            archives = finished;
            if (stopAfter > 0 && finished >= stopAfter) interrupt = true;
        });
        const auto start = std::chrono::steady_clock::now();
        run.status = road.run(&interrupt);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.longestFrame = road.longestFrame();
        run.archives = archives;
    }
    std::fclose(out);
    return run;
}

// Measures the road that `measured` runs, after `before` has prepared its data folder.
template <class Before, class Measured> void measure(benchmark::State& state, Before before, Measured measured) {
    // The JVM and the engine's first start are no road's: one road before any is measured.
    static const bool warm = [] {
        bnetest::TempDir data;
        return runRoad(data, nullptr).status == 0;
    }();
    if (!warm) state.SkipWithError("the undisturbed road fails");
    double peak = 0, growth = 0, longest = 0, rate = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bnetest::TempDir data;
        before(data);
        resetPeakMemory();
        const double resident = statusMegabytes("VmRSS:");
        state.ResumeTiming();
        const RoadRun run = measured(data);
        state.PauseTiming();
        peak = std::max(peak, statusMegabytes("VmHWM:"));
        growth = std::max(growth, statusMegabytes("VmHWM:") - resident);
        longest = std::max(longest, run.longestFrame);
        if (run.seconds > 0) rate = run.archives / run.seconds;
        state.ResumeTiming();
    }
    state.counters["peak_mb"] = peak;
    state.counters["road_mb"] = growth;
    state.counters["longest_frame_ms"] = 1000 * longest;
    if (rate > 0) state.counters["archives_per_s"] = rate;
}

void BM_UndisturbedRoad(benchmark::State& state) {
    measure(
        state, [](const bnetest::TempDir&) {}, [](const bnetest::TempDir& data) { return runRoad(data, nullptr); });
}
BENCHMARK(BM_UndisturbedRoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_RoadAfterDeepArchive(benchmark::State& state) {
    measure(
        state,
        [](const bnetest::TempDir& data) {
            contentpack::Pack pack = samplePack();
            pack.archives.push_back(bnetest::smallArchive("deep", "deep.zip", bnetest::folderChain(3000) + "x.txt"));
            gameserver::PackServer server(std::move(pack));
            runRoad(data, &server);
        },
        [](const bnetest::TempDir& data) { return runRoad(data, nullptr); });
}
BENCHMARK(BM_RoadAfterDeepArchive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Road100kChapters(benchmark::State& state) {
    contentpack::Pack pack = samplePack();
    bnetest::addChapters(pack, 1001, 100000);
    gameserver::PackServer server(std::move(pack));
    server.setArchiveFault("chapter_1001.zip", gameserver::FileFault::NotFound, -1);
    measure(
        state, [](const bnetest::TempDir&) {}, [&](const bnetest::TempDir& data) { return runRoad(data, &server); });
}
BENCHMARK(BM_Road100kChapters)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_Road100kResources(benchmark::State& state) {
    contentpack::Pack pack = samplePack();
    bnetest::addResources(pack, "bulk", 100000);
    gameserver::PackServer server(std::move(pack));
    measure(
        state, [](const bnetest::TempDir&) {},
        [&](const bnetest::TempDir& data) { return runRoad(data, &server, 2000); });
}
BENCHMARK(BM_Road100kResources)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace
