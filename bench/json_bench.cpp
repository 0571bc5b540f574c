// JSON into values and back: a 5 MB master-data document read into a ValueMap, against
// RapidJSON's own DOM parse of the same bytes with the same reading of numbers (each to its
// nearest double); a 1 MB value map written as JSON text, against RapidJSON's writer over the
// same data held in a document.
//
// The read also reports the allocations a row of the document costs, and the memory the value
// tree holds and takes at its peak, as multiples of the text.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "UtilClasses/JsonUtils.h"

// Every operator new of the process (the library's too), counted with the bytes it holds while
// g_counting is set; timed loops run with it off.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<size_t> g_allocations{0};
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};

void* counted(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (!g_counting.load(std::memory_order_relaxed)) return p;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto bytes = static_cast<long long>(malloc_usable_size(p));
    long long live = g_liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long peak = g_peakBytes.load(std::memory_order_relaxed);
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return p;
}
void uncounted(void* p) {
    if (p && g_counting.load(std::memory_order_relaxed))
        g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    std::free(p);
}
} // namespace

void* operator new(size_t size) { return counted(size); }
void* operator new[](size_t size) { return counted(size); }
void operator delete(void* p) noexcept { uncounted(p); }
void operator delete[](void* p) noexcept { uncounted(p); }
void operator delete(void* p, size_t) noexcept { uncounted(p); }
void operator delete[](void* p, size_t) noexcept { uncounted(p); }

namespace {

constexpr unsigned kSameNumbers = rapidjson::kParseFullPrecisionFlag;

// Rows as master data and server replies hold them: numbers, short texts in two scripts,
// flags, a small list and a nested object.
std::string makeDocument(size_t targetBytes) {
    std::string text = "{\"version\":3,\"rows\":[";
    for (int row = 0; text.size() < targetBytes; ++row) {
        if (row) text += ',';
        std::string n = std::to_string(row);
        text += "{\"id\":" + n + ",\"chara_mst_id\":" + std::to_string(row % 40) + ",\"name\":\"キャラクター" + n +
                "\",\"file_name\":\"chara/image/chara_" + n + ".png\",\"rate\":" + std::to_string(row % 1000) +
                ".25,\"is_available\":" + (row % 3 ? "true" : "false") + ",\"start_at\":1700000000,\"end_at\":null," +
                "\"tags\":[1,2,3,\"story\"],\"voice\":{\"cd\":\"v" + n + "\",\"volume\":0.8}}";
    }
    return text + "]}";
}

const std::string& document5MB() {
    static const std::string text = makeDocument(5 * 1024 * 1024);
    return text;
}

size_t rows5MB() {
    static const size_t rows = JsonUtils::getMapFromJsonString(document5MB())["rows"].asValueVector().size();
    return rows;
}

// The bytes malloc hands out, overhead included.
size_t heapInUse() {
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_RapidJsonDomParse5MB(benchmark::State& state) {
    const std::string& text = document5MB();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<kSameNumbers>(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDomParse5MB)->Unit(benchmark::kMillisecond);

// The parse JsonUtils makes: iterative, for deep documents.
void BM_RapidJsonDomParseIterative5MB(benchmark::State& state) {
    const std::string& text = document5MB();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag | kSameNumbers>(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDomParseIterative5MB)->Unit(benchmark::kMillisecond);

// The conversion alone: a parsed document into a new ValueMap (freeing it is not counted).
void BM_DocumentToValueMap5MB(benchmark::State& state) {
    const std::string& text = document5MB();
    rapidjson::Document document;
    document.Parse<kSameNumbers>(text.data(), text.size());
    for (auto _ : state) {
        auto* map = new engine::ValueMap;
        JsonUtils::getMapFromDocument(&document, map);
        benchmark::DoNotOptimize(map->size());
        state.PauseTiming();
        delete map;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DocumentToValueMap5MB)->Unit(benchmark::kMillisecond);

// What a caller pays: read the text into a map, and free the map again.
void BM_JsonStringToValueMap5MB(benchmark::State& state) {
    const std::string& text = document5MB();
    rows5MB();
    for (auto _ : state) {
        engine::ValueMap map = JsonUtils::getMapFromJsonString(text);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));

    // One more read, counted: its allocations a row; the tree as it stays (what malloc holds for
    // it, overhead included) and the peak of the read (what operator new held at most, the copy
    // of the text included), over the text's size.
    size_t heapBefore = heapInUse();
    g_allocations.store(0);
    g_liveBytes.store(0);
    g_peakBytes.store(0);
    g_counting.store(true);
    auto* map = new engine::ValueMap(JsonUtils::getMapFromJsonString(text));
    g_counting.store(false);
    state.counters["allocs_per_row"] = double(g_allocations.load()) / double(rows5MB());
    state.counters["tree_per_text"] = double(heapInUse() - heapBefore) / double(text.size());
    state.counters["peak_per_text"] = double(g_peakBytes.load()) / double(text.size());
    delete map;
}
BENCHMARK(BM_JsonStringToValueMap5MB)->Unit(benchmark::kMillisecond);

const engine::ValueMap& valueMap1MB() {
    static const engine::ValueMap map = JsonUtils::getMapFromJsonString(makeDocument(1024 * 1024));
    return map;
}

void BM_ValueMapToJson1MB(benchmark::State& state) {
    const engine::ValueMap& map = valueMap1MB();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JsonUtils::getJsonStringFromMap(&map);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ValueMapToJson1MB)->Unit(benchmark::kMillisecond);

const rapidjson::Document& document1MB() {
    static const rapidjson::Document* document = [] {
        auto* d = new rapidjson::Document;
        d->SetObject();
        JsonUtils::getRapidValueFromMap(d, d, &valueMap1MB());
        return d;
    }();
    return *document;
}

// Both sides of the writing are made before anything else runs, in the same fresh heap.
const bool g_writingMadeFirst = (document1MB(), true);

// The baseline: RapidJSON's stock writer over the same data already in a document.
void BM_RapidJsonWrite1MB(benchmark::State& state) {
    const rapidjson::Document& document = document1MB();
    size_t bytes = 0;
    for (auto _ : state) {
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        document.Accept(writer);
        std::string text(buffer.GetString(), buffer.GetSize());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_RapidJsonWrite1MB)->Unit(benchmark::kMillisecond);

} // namespace
