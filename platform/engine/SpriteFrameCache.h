#pragma once
// Sprite frames by name, and the frame-list files (plists) they come from. A frame list holds
// "frames" (name -> frame) and "metadata" ("format" 0 to 3, "textureFileName"); the texture is
// the metadata's file beside the list, else the list's name with ".png" for ".plist", loaded
// through the texture cache. A list whose texture cannot be loaded now still adds its frames;
// they load the texture when first drawn. A list already loaded is not read again.
// Main thread only.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/RefMap.h"
#include "engine/SpriteFrame.h"
#include "engine/Value.h"

namespace engine {

class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // The frames of an already parsed list on the texture (null: the texture file named in it).
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture,
                                       const std::string& textureFileName = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no frame of that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    size_t getSpriteFrameCount() const { return _frames.size(); }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    // Drops the frames nothing but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();

    // "{{x,y},{w,h}}", "{x,y}", "{w,h}"; zero for malformed text.
    static Rect rectFromString(const std::string& text);
    static Vec2 pointFromString(const std::string& text);
    static Size sizeFromString(const std::string& text);

private:
    SpriteFrameCache() = default;
    void addFrames(const ValueMap& dictionary, Texture2D* texture, const std::string& textureFileName,
                   std::vector<std::string>* names);
    void loadFile(const std::string& plist, Texture2D* texture, const std::string& textureFileName);
    void forgetName(const std::string& name);

    RefMap<std::string, SpriteFrame*> _frames;
    std::unordered_map<std::string, std::string> _aliases;                  // alias -> frame name
    std::unordered_map<std::string, std::vector<std::string>> _loadedFiles; // full path -> frame names
};

} // namespace engine
