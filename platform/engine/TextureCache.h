#pragma once
// The textures of the running engine by key. addImage(path) decodes a file with the engine's own
// image decoding (no decryption) and keys it by the file's full path; addImage(image, key) keys
// a decoded image by the key as given. A lookup finds a key as given, then as a file name through
// the search paths. The cache holds one reference to each texture.
//
// Main thread only, except isTextureResident, which worker threads may ask while the main
// thread changes the cache.

#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/Texture2D.h"

namespace engine {

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Null (and a log line) when the file is missing or does not decode.
    Texture2D* addImage(const std::string& path);
    // A texture already under the key is returned as it is.
    Texture2D* addImage(Image* image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key of a cached texture, "" for one that is not cached.
    std::string getTextureFilePath(Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const;

    // One line per texture, by key, then the totals.
    std::string getCachedTextureInfo() const;
    std::string getDescription() const;

    // Thread-safe: whether a texture is held under the key (as given, or as a file's full path).
    bool isTextureResident(const std::string& key) const;

private:
    std::string resolveKey(const std::string& key) const;
    void insert(const std::string& key, Texture2D* texture);

    mutable std::mutex _mutex; // guards the map's shape for isTextureResident
    std::unordered_map<std::string, Texture2D*> _textures;
};

} // namespace engine
