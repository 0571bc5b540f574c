// JSON text into value maps and vectors and back into text.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "FuzzTarget.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Whether JsonUtils takes a parsed document: what it reads (a repeated member name only the
// first time, names ending at a NUL) nested no deeper than its limit, and every number in it
// within the double range (RapidJSON reads some larger ones as infinity). Walked without
// recursion, as the input may nest deeply.
// infinite tells whether a number read as infinity stopped the walk: RapidJSON reads some numbers
// near the largest double as infinity that JsonUtils, reading them exactly, takes.
bool readable(const rapidjson::Value& root, bool& infinite) {
    struct Frame {
        const rapidjson::Value* json;
        unsigned depth;
    };
    std::vector<Frame> stack{{&root, 1}};
    while (!stack.empty()) {
        Frame frame = stack.back();
        stack.pop_back();
        if (frame.json->IsNumber() && !std::isfinite(frame.json->GetDouble())) {
            infinite = true;
            return false;
        }
        if (!frame.json->IsObject() && !frame.json->IsArray()) continue;
        if (frame.depth > JsonUtils::kMaxDepth) return false;
        if (frame.json->IsObject()) {
            std::set<std::string> names;
            for (const auto& member : frame.json->GetObject()) {
                if (names.insert(member.name.GetString()).second) stack.push_back({&member.value, frame.depth + 1});
            }
        } else {
            for (const auto& element : frame.json->GetArray()) stack.push_back({&element, frame.depth + 1});
        }
    }
    return true;
}

// Equal but for numbers, which written text keeps to six significant digits.
bool closeEnough(const Value& a, const Value& b) {
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
    case Value::Type::DOUBLE: {
        const double x = a.asDouble(), y = b.asDouble();
        return x == y || std::fabs(x - y) <= 5e-6 * std::fabs(x);
    }
    case Value::Type::VECTOR: {
        const ValueVector& va = a.asValueVector();
        const ValueVector& vb = b.asValueVector();
        if (va.size() != vb.size()) return false;
        for (size_t i = 0; i < va.size(); ++i) {
            if (!closeEnough(va[i], vb[i])) return false;
        }
        return true;
    }
    case Value::Type::MAP: {
        const ValueMap& ma = a.asValueMap();
        const ValueMap& mb = b.asValueMap();
        if (ma.size() != mb.size()) return false;
        for (const auto& [key, value] : ma) {
            auto it = mb.find(key);
            if (it == mb.end() || !closeEnough(value, it->second)) return false;
        }
        return true;
    }
    default: return a == b;
    }
}

// Written text reads back as what it was written from; written twice it holds exactly.
void checkRoundTrip(const Value& read) {
    const bool isMap = read.getType() == Value::Type::MAP;
    auto write = [isMap](const Value& value) {
        return isMap ? JsonUtils::getJsonStringFromMap(&value.asValueMap())
                     : JsonUtils::getJsonStringFromVector(&value.asValueVector());
    };
    auto parse = [isMap](const std::string& text) {
        return isMap ? Value(JsonUtils::getMapFromJsonString(text)) : Value(JsonUtils::getVectorFromJsonString(text));
    };
    const std::string once = write(read);
    FUZZ_CHECK(!once.empty());
    const Value again = parse(once);
    FUZZ_CHECK(closeEnough(read, again));
    FUZZ_CHECK(again == parse(write(again)));
}

} // namespace

BNE_FUZZ_TARGET(json, nullptr) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ValueMap map = JsonUtils::getMapFromJsonString(text);
    const ValueVector vector = JsonUtils::getVectorFromJsonString(text);

    // What RapidJSON itself makes of the text decides the shape of the results.
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    bool infinite = false;
    const bool taken = !document.HasParseError() && readable(document, infinite);
    if (!infinite && (!taken || !document.IsObject())) FUZZ_CHECK(map.empty());
    if (!infinite && (!taken || !document.IsArray())) FUZZ_CHECK(vector.empty());
    if (taken && document.IsObject()) {
        FUZZ_CHECK(map.size() <= document.MemberCount());
        FUZZ_CHECK(map.empty() == (document.MemberCount() == 0));
    }
    if (taken && document.IsArray()) FUZZ_CHECK(vector.size() == document.Size());

    checkRoundTrip(Value(map));
    checkRoundTrip(Value(vector));
}
