// Unpacking with ZipClient beside Debian's `unzip -o -q` of the same archive into an empty
// folder, in the same run: one archive holding a single 100 MB entry and one holding 2,000 small
// entries in 40 folders. Rates are uncompressed bytes per second; "vs_unzip" is ZipClient's rate
// over unzip's (run first).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "UtilClasses/ZipClient.h"
#include "ZipWriter.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kLargeEntry = 100u * 1000 * 1000;
constexpr int kSmallEntries = 2000;

// Resource-like bytes: runs of noise (as in compressed images) between runs of text.
std::string resourceBytes(size_t size, uint64_t seed) {
    std::string out;
    out.reserve(size);
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    static const char* words[] = {"story", "chapter", "voice", "\"zip_url\": ", "sound", "chara", "{\n", "},\n"};
    while (out.size() < size) {
        size_t run = 256 + next() % 4096;
        if (next() % 2) {
            for (size_t i = 0; i < run && out.size() < size; ++i) out.push_back(static_cast<char>(next()));
        } else {
            while (run > 0 && out.size() < size) {
                std::string word = words[next() % 8];
                word.push_back(' ');
                out.append(word, 0, std::min(word.size(), size - out.size()));
                run = run > word.size() ? run - word.size() : 0;
            }
        }
    }
    return out;
}

struct Archive {
    std::string path;
    size_t bytes = 0; // uncompressed
};

struct Setup {
    bnetest::TempDir dir;
    Archive large;
    Archive small;

    Setup() {
        large.path = dir / "large.zip";
        large.bytes = kLargeEntry;
        bnetest::writeZip(large.path, {{"bgm/large.bin", resourceBytes(kLargeEntry, 1)}});

        std::vector<bnetest::ZipMember> entries;
        for (int i = 0; i < kSmallEntries; ++i) {
            std::string data = resourceBytes(512 + (i * 7919) % 16384, 100 + i);
            small.bytes += data.size();
            entries.emplace_back("img/folder" + std::to_string(i % 40) + "/file" + std::to_string(i) + ".png",
                                 std::move(data));
        }
        small.path = dir / "small.zip";
        bnetest::writeZip(small.path, entries);
    }
};

Setup& setup() {
    static Setup* s = new Setup();
    return *s;
}

double g_unzipRate[2] = {0, 0};

// Times `unpack` into a fresh empty folder per iteration; the folder is removed untimed.
template <class Unpack> double timeUnpacking(benchmark::State& state, const Archive& archive, Unpack unpack) {
    std::string destination = setup().dir / "out";
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(destination);
        fs::create_directories(destination);
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        if (!unpack(archive, destination)) state.SkipWithError("unpacking failed");
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    fs::remove_all(destination);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(archive.bytes));
    return double(state.iterations()) * double(archive.bytes) / seconds;
}

bool withUnzip(const Archive& archive, const std::string& destination) {
    return bnetest::runProgram({"unzip", "-o", "-q", archive.path, "-d", destination}, "/") == 0;
}

bool withZipClient(const Archive& archive, const std::string& destination) {
    // ZipClient deletes what it unpacked: it gets a second name of the same file.
    std::string copy = archive.path + ".work";
    ::unlink(copy.c_str());
    if (::link(archive.path.c_str(), copy.c_str()) != 0) return false;
    return ZipClient::create()->unzip(copy.c_str(), destination.c_str());
}

void BM_Unzip_OneLargeEntry(benchmark::State& state) {
    g_unzipRate[0] = timeUnpacking(state, setup().large, withUnzip);
}

void BM_ZipClient_OneLargeEntry(benchmark::State& state) {
    double rate = timeUnpacking(state, setup().large, withZipClient);
    if (g_unzipRate[0] > 0) state.counters["vs_unzip"] = rate / g_unzipRate[0];
}

void BM_Unzip_SmallEntries(benchmark::State& state) { g_unzipRate[1] = timeUnpacking(state, setup().small, withUnzip); }

void BM_ZipClient_SmallEntries(benchmark::State& state) {
    double rate = timeUnpacking(state, setup().small, withZipClient);
    if (g_unzipRate[1] > 0) state.counters["vs_unzip"] = rate / g_unzipRate[1];
}

} // namespace

BENCHMARK(BM_Unzip_OneLargeEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipClient_OneLargeEntry)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Unzip_SmallEntries)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ZipClient_SmallEntries)->Unit(benchmark::kMillisecond)->UseRealTime();
