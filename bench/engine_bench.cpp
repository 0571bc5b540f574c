// The engine core: value maps and the settings store.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Settings.h"
#include "engine/Value.h"

namespace {

// Times filling a map, reading it back and flushing a settings file. The lookup and settings runs
// prepare their data before the timed loop; the build run has the making of the keys and the map's
// destruction in each pass.
void BM_ValueMapBuild100k(benchmark::State& state) {
    for (auto _ : state) {
        engine::ValueMap map;
        map.reserve(100000);
        for (int i = 0; i < 100000; ++i) map["key" + std::to_string(i)] = engine::Value(i);
        benchmark::DoNotOptimize(map);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ValueMapBuild100k)->Unit(benchmark::kMillisecond);

void BM_ValueMapLookup100k(benchmark::State& state) {
    engine::ValueMap map;
    std::vector<std::string> keys;
    for (int i = 0; i < 100000; ++i) {
        keys.push_back("key" + std::to_string(i));
        map[keys.back()] = engine::Value(i);
    }
    const engine::ValueMap& read = map;
    for (auto _ : state) {
        // The values 0 to 99,999 add up to 4,999,950,000, too much for a 32-bit int.
        long long sum = 0;
        for (const auto& k : keys) sum += read.at(k).asInt();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ValueMapLookup100k)->Unit(benchmark::kMillisecond);

void BM_SettingsFlush1000Keys(benchmark::State& state) {
    // mkdtemp writes the folder's name over the six X's, so this must be a writable array.
    char dir[] = "/tmp/bne-bench-XXXXXX";
    if (!::mkdtemp(dir)) {
        state.SkipWithError("mkdtemp");
        return;
    }
    engine::Settings::setFilePath(std::string(dir) + "/settings.prefs");
    auto* settings = engine::Settings::getInstance();
    for (int i = 0; i < 1000; ++i) settings->setStringForKey("key" + std::to_string(i), "value" + std::to_string(i));
    int generation = 0;
    for (auto _ : state) {
        // A new number each pass, so no flush finds the same contents as the one before.
        settings->setIntegerForKey("generation", ++generation);
        benchmark::DoNotOptimize(settings->flush());
    }
    // The instance goes before its folder does, and the next call of this function starts with a
    // new one on a new path.
    engine::Settings::destroyInstance();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsFlush1000Keys)->Unit(benchmark::kMillisecond);

} // namespace
