/*
 * Turns frame lists into SpriteFrame objects held by name, and drops them again by name, by list
 * or for lack of other users. The file overloads go through loadFile, which resolves the path,
 * parses the list, picks the texture and hands the frames to addFrames; the dictionary entry point
 * joins at addFrames and leaves no record of a loaded list. Frames, aliases and loaded lists are
 * three maps that have to agree, so removing a single name goes through forgetName, which works on
 * all three.
 */
#include "engine/SpriteFrameCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Plist.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

SpriteFrameCache* g_cache = nullptr;

// The numbers of a text such as "{{1,2},{3,4}}", in order.
std::vector<float> numbersIn(const std::string& text) {
    std::vector<float> out;
    const char* p = text.c_str();
    while (*p) {
        // A sign or a point can start a number as well as a digit, so "{-3,.5}" gives -3 and 0.5;
        // braces, commas and spaces are stepped over.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '+' || *p == '.') {
            char* end = nullptr;
            float v = std::strtof(p, &end);
            // strtof leaves end at p when a lone sign or point starts no number; without the step
            // forward the loop would stay on that character for good.
            if (end == p) {
                ++p;
                continue;
            }
            out.push_back(v);
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// The trailing slash is kept so that a file name can be appended directly: "ui/hero.plist" gives
// "ui/", and a path without a slash gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string textureFileForList(const std::string& plist, const ValueMap& dictionary) {
    const ValueMap& metadata = dictionary.at("metadata").asValueMap();
    std::string name = metadata.at("textureFileName").asString();
    if (name.empty()) name = metadata.at("realTextureFileName").asString();
    if (!name.empty()) return directoryOf(plist) + name;
    std::string png = plist;
    size_t dot = png.rfind(".plist");
    // Only an ending is replaced: in "hero.plist" dot is 4 and 4 + 6 is the length 10, giving
    // "hero.png", while "hero.plist.bak" becomes "hero.plist.bak.png".
    if (dot != std::string::npos && dot + 6 == png.size())
        png.replace(dot, 6, ".png");
    else
        png += ".png";
    return png;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!g_cache) g_cache = new SpriteFrameCache();
    return g_cache;
}

// The next getInstance call makes a new, empty cache, so a pointer to the old instance must not be
// kept across this.
void SpriteFrameCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

// The count of numbers alone decides: "{{1,2},{3,4}}" gives origin (1,2) and size (3,4), and "1 2
// 3 4" reads the same because the braces are not checked.
Rect SpriteFrameCache::rectFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() == 4 ? Rect(n[0], n[1], n[2], n[3]) : Rect::ZERO;
}

Vec2 SpriteFrameCache::pointFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() == 2 ? Vec2(n[0], n[1]) : Vec2::ZERO;
}

Size SpriteFrameCache::sizeFromString(const std::string& text) {
    std::vector<float> n = numbersIn(text);
    return n.size() == 2 ? Size(n[0], n[1]) : Size::ZERO;
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { loadFile(plist, nullptr, ""); }

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    loadFile(plist, nullptr, textureFileName.empty() ? "-" : textureFileName);
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    if (!texture) {
        log("SpriteFrameCache: no texture for %s", plist.c_str());
        return;
    }
    loadFile(plist, texture, "");
}

// Lists are keyed by full path, so two spellings that resolve to one file count as the same list.
// The answer turns false again once one of the list's recorded frames is forgotten.
bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    return !full.empty() && _loadedFiles.count(full) != 0;
}

void SpriteFrameCache::loadFile(const std::string& plist, Texture2D* texture, const std::string& textureFileName) {
    ENGINE_ASSERT_MAIN_THREAD();
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    if (full.empty() || _loadedFiles.count(full)) return;
    ValueMap dictionary = Plist::readDictionaryFromFile(full);
    if (dictionary.at("frames").getType() != Value::Type::MAP) {
        log("SpriteFrameCache: %s holds no frames", plist.c_str());
        return;
    }
    std::string textureFile = textureFileName;
    if (textureFile.empty() || textureFile == "-") textureFile = textureFileForList(plist, dictionary);
    // A texture passed in is used as it is. The file name matters to the frames only if texture is
    // still null after this block, because they are then created from the name.
    if (!texture) {
        texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
        if (!texture)
            log("SpriteFrameCache: the texture %s of %s is not loaded yet", textureFile.c_str(), plist.c_str());
    }
    // Collects just the frames this list adds itself, so removing the list later does not take
    // frames that were already there when it was loaded.
    std::vector<std::string> names;
    addFrames(dictionary, texture, textureFile, &names);
    _loadedFiles[full] = std::move(names);
}

void SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                                     const std::string& textureFileName) {
    addFrames(dictionary, texture, textureFileName, nullptr);
}

void SpriteFrameCache::addFrames(const ValueMap& dictionary, Texture2D* texture, const std::string& textureFileName,
                                 std::vector<std::string>* names) {
    int format = dictionary.at("metadata").asValueMap().at("format").asInt();
    if (format < 0 || format > 3) {
        log("SpriteFrameCache: frame-list format %d is not supported", format);
        return;
    }
    for (const auto& [name, value] : dictionary.at("frames").asValueMap()) {
        // The first frame under a name stays; a later one is skipped together with its aliases.
        if (_frames.contains(name)) continue;
        const ValueMap& f = value.asValueMap();
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        if (format == 0) {
            rect = Rect(f.at("x").asFloat(), f.at("y").asFloat(), f.at("width").asFloat(), f.at("height").asFloat());
            offset = Vec2(f.at("offsetX").asFloat(), f.at("offsetY").asFloat());
            original = Size(std::abs(f.at("originalWidth").asFloat()), std::abs(f.at("originalHeight").asFloat()));
        } else if (format == 3) {
            Size spriteSize = sizeFromString(f.at("spriteSize").asString());
            // Only the origin of textureRect is used: "{{5,6},{40,30}}" with a spriteSize of
            // "{30,40}" gives a rectangle at (5,6) of size 30 by 40.
            Vec2 origin = rectFromString(f.at("textureRect").asString()).origin;
            rect = Rect(origin, spriteSize);
            rotated = f.at("textureRotated").asBool();
            offset = pointFromString(f.at("spriteOffset").asString());
            original = sizeFromString(f.at("spriteSourceSize").asString());
            for (const Value& alias : f.at("aliases").asValueVector()) _aliases[alias.asString()] = name;
        } else {
            rect = rectFromString(f.at("frame").asString());
            // Format 1 never reads a rotation, so its frames count as upright.
            rotated = format == 2 && f.at("rotated").asBool();
            offset = pointFromString(f.at("offset").asString());
            original = sizeFromString(f.at("sourceSize").asString());
        }
        // A malformed source size reads as zero; the frame then counts as untrimmed, with its
        // rectangle's size as the original.
        if (original.width <= 0 || original.height <= 0) original = rect.size;
        SpriteFrame* frame = texture ? SpriteFrame::createWithTexture(texture, rect, rotated, offset, original)
                                     : SpriteFrame::create(textureFileName, rect, rotated, offset, original);
        if (!frame) continue;
        _frames.insert(name, frame);
        if (names) names->push_back(name);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) _frames.insert(name, frame);
}

// A real frame name wins over an alias, and an alias is followed one step only.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    if (SpriteFrame* frame = _frames.at(name)) return frame;
    auto alias = _aliases.find(name);
    return alias == _aliases.end() ? nullptr : _frames.at(alias->second);
}

void SpriteFrameCache::forgetName(const std::string& name) {
    _frames.erase(name);
    for (auto it = _aliases.begin(); it != _aliases.end();)
        it = it->second == name ? _aliases.erase(it) : std::next(it);
    // A list with a frame gone may be loaded again.
    for (auto it = _loadedFiles.begin(); it != _loadedFiles.end();) {
        bool holds = std::find(it->second.begin(), it->second.end(), name) != it->second.end();
        it = holds ? _loadedFiles.erase(it) : std::next(it);
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto alias = _aliases.find(name);
    forgetName(alias == _aliases.end() ? name : alias->second);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(plist);
    auto it = _loadedFiles.find(full);
    if (it == _loadedFiles.end()) return;
    // The names are moved out before the entry is erased, because forgetName itself walks
    // _loadedFiles and may erase from it.
    std::vector<std::string> names = std::move(it->second);
    _loadedFiles.erase(it);
    for (const std::string& name : names) forgetName(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    // Names are gathered first because forgetName erases from _frames, which must not happen
    // during the loop over it. A count of 1 is the cache's own reference.
    std::vector<std::string> unused;
    for (const auto& [name, frame] : _frames)
        if (frame->getReferenceCount() == 1) unused.push_back(name);
    for (const std::string& name : unused) forgetName(name);
}

// The loaded lists go too: with an entry left behind, loadFile would return early and that list's
// frames could not come back.
void SpriteFrameCache::removeSpriteFrames() {
    _frames.clear();
    _aliases.clear();
    _loadedFiles.clear();
}

} // namespace engine
