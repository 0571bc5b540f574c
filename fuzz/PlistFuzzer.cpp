// A frame-list property list (XML) into a value map, and through the sprite-frame cache as a
// frame-list file.

#include <cmath>
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "Sandbox.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

const char* const kListName = "frames/list.plist";

void setUp() {
    bnefuzz::Sandbox::get();
    engine::Director::getInstance();
    // A real texture beside the list, for lists that name it.
    const char* const png = "/usr/share/gitweb/static/git-logo.png";
    if (FILE* in = std::fopen(png, "rb")) {
        std::string bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
        std::fclose(in);
        bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + "frames/sheet.png", bytes);
    }
}

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The value as the plist text it was read from, by the kinds the reader makes.
void write(const Value& value, std::string& out) {
    switch (value.getType()) {
    case Value::Type::MAP:
        out += "<dict>";
        for (const auto& [key, item] : value.asValueMap()) {
            out += "<key>" + escaped(key) + "</key>";
            write(item, out);
        }
        out += "</dict>";
        break;
    case Value::Type::VECTOR:
        out += "<array>";
        for (const Value& item : value.asValueVector()) write(item, out);
        out += "</array>";
        break;
    case Value::Type::INTEGER: out += "<integer>" + std::to_string(value.asInt()) + "</integer>"; break;
    case Value::Type::DOUBLE: {
        char number[64];
        std::snprintf(number, sizeof number, "%.17g", value.asDouble());
        out += std::string("<real>") + number + "</real>";
        break;
    }
    case Value::Type::BOOLEAN: out += value.asBool() ? "<true/>" : "<false/>"; break;
    case Value::Type::STRING: out += "<string>" + escaped(value.asString()) + "</string>"; break;
    default: FUZZ_CHECK(!"a kind the reader never makes");
    }
}

// Equal, with NaN equal to itself ("nan" is a real the reader accepts).
bool same(const Value& a, const Value& b) {
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
    case Value::Type::DOUBLE:
        return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
    case Value::Type::VECTOR: {
        const ValueVector& va = a.asValueVector();
        const ValueVector& vb = b.asValueVector();
        if (va.size() != vb.size()) return false;
        for (size_t i = 0; i < va.size(); ++i) {
            if (!same(va[i], vb[i])) return false;
        }
        return true;
    }
    case Value::Type::MAP: {
        const ValueMap& ma = a.asValueMap();
        const ValueMap& mb = b.asValueMap();
        if (ma.size() != mb.size()) return false;
        for (const auto& [key, item] : ma) {
            auto it = mb.find(key);
            if (it == mb.end() || !same(item, it->second)) return false;
        }
        return true;
    }
    default: return a == b;
    }
}

} // namespace

BNE_FUZZ_TARGET(plist, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string error;
    const ValueMap map = engine::Plist::parseDictionary(text, &error);
    if (!map.empty()) FUZZ_CHECK(error.empty());
    if (error.empty()) {
        // What was read is written back and read again unchanged.
        std::string again = "<plist version=\"1.0\">";
        write(Value(map), again);
        again += "</plist>";
        std::string againError;
        FUZZ_CHECK(same(Value(engine::Plist::parseDictionary(again, &againError)), Value(map)));
        FUZZ_CHECK(againError.empty());
    }

    // As a frame-list file: every frame it adds goes again with the file.
    auto* cache = engine::SpriteFrameCache::getInstance();
    bnefuzz::writeFile(bnefuzz::Sandbox::get().writable() + kListName, text);
    cache->addSpriteFramesWithFile(kListName);
    cache->removeSpriteFramesFromFile(kListName);
    FUZZ_CHECK(cache->getSpriteFrameCount() == 0);
    FUZZ_CHECK(!cache->isSpriteFramesWithFileLoaded(kListName));
    cache->removeSpriteFrames();
    // The caches keep what each texture name resolved to, and the fuzzer invents many names.
    engine::Director::getInstance()->getTextureCache()->removeAllTextures();
    engine::FileUtils::getInstance()->purgeCachedEntries();
    engine::AutoreleasePool::getInstance()->clear();
}
