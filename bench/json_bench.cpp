// JSON into values and back: a 5 MB master-data document read into a ValueMap, against
// RapidJSON's own DOM parse of the same bytes; a 1 MB value map written as JSON text, against
// RapidJSON's writer over the same data held in a document.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>

#include "UtilClasses/JsonUtils.h"

namespace {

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

void BM_RapidJsonDomParse5MB(benchmark::State& state) {
    const std::string& text = document5MB();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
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
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RapidJsonDomParseIterative5MB)->Unit(benchmark::kMillisecond);

// The conversion alone: a parsed document into a new ValueMap (freeing it is not counted).
void BM_DocumentToValueMap5MB(benchmark::State& state) {
    const std::string& text = document5MB();
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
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

// What a caller pays: parse, convert, and free the map again.
void BM_JsonStringToValueMap5MB(benchmark::State& state) {
    const std::string& text = document5MB();
    for (auto _ : state) {
        engine::ValueMap map = JsonUtils::getMapFromJsonString(text);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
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

// The baseline: RapidJSON's stock writer over the same data already in a document.
void BM_RapidJsonWrite1MB(benchmark::State& state) {
    rapidjson::Document document;
    document.SetObject();
    JsonUtils::getRapidValueFromMap(&document, &document, &valueMap1MB());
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
