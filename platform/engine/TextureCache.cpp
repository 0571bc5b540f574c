#include "engine/TextureCache.h"

#include <algorithm>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace engine {

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() { removeAllTextures(); }

std::string TextureCache::resolveKey(const std::string& key) const {
    if (key.empty()) return key;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_textures.count(key)) return key;
    }
    // A miss is no error: asking is how callers learn that a picture still has to be decoded.
    FileUtils* files = FileUtils::getInstance();
    if (FileUtils::isAbsolutePath(key) || !files->isFileExist(key)) return key;
    return files->fullPathForFilename(key);
}

void TextureCache::insert(const std::string& key, Texture2D* texture) {
    texture->setCacheKey(key);
    std::lock_guard<std::mutex> lock(_mutex);
    _textures[key] = texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (path.empty()) return nullptr;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) return nullptr;
    if (Texture2D* cached = getTextureForKey(fullPath)) return cached;
    auto* image = new (std::nothrow) Image();
    auto* texture = image && image->initWithImageFile(fullPath) ? new (std::nothrow) Texture2D() : nullptr;
    if (texture && !texture->initWithImage(image)) {
        texture->release();
        texture = nullptr;
    }
    if (image) image->release();
    if (!texture) {
        log("TextureCache: cannot load %s", path.c_str());
        return nullptr;
    }
    insert(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!image) return nullptr;
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture || !texture->initWithImage(image)) {
        if (texture) texture->release();
        log("TextureCache: cannot make a texture for %s", key.c_str());
        return nullptr;
    }
    insert(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    std::string resolved = resolveKey(key);
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _textures.find(resolved);
    return it == _textures.end() ? nullptr : it->second;
}

std::string TextureCache::getTextureFilePath(Texture2D* texture) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& [key, value] : _textures)
        if (value == texture) return key;
    return {};
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    removeTextureForKey(getTextureFilePath(texture));
}

void TextureCache::removeTextureForKey(const std::string& key) {
    ENGINE_ASSERT_MAIN_THREAD();
    std::string resolved = resolveKey(key);
    Texture2D* texture = nullptr;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _textures.find(resolved);
        if (it == _textures.end()) return;
        texture = it->second;
        _textures.erase(it);
    }
    texture->setCacheKey("");
    texture->release();
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (auto it = _textures.begin(); it != _textures.end();) {
            if (it->second->getReferenceCount() == 1) {
                unused.push_back(it->second);
                it = _textures.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Texture2D* texture : unused) {
        texture->setCacheKey("");
        texture->release();
    }
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture2D*> all;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        all.swap(_textures);
    }
    for (auto& [key, texture] : all) {
        texture->setCacheKey("");
        texture->release();
    }
}

size_t TextureCache::getTextureCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _textures.size();
}

std::string TextureCache::getCachedTextureInfo() const {
    std::vector<std::pair<std::string, Texture2D*>> sorted;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        sorted.assign(_textures.begin(), _textures.end());
    }
    std::sort(sorted.begin(), sorted.end());
    std::string out;
    size_t totalBytes = 0;
    for (const auto& [key, texture] : sorted) {
        size_t bytes =
            size_t(texture->getPixelsWide()) * texture->getPixelsHigh() * texture->getBitsPerPixelForFormat() / 8;
        totalBytes += bytes;
        out += format("\"%s\" rc=%u id=%u %d x %d %s => %zu KB\n", key.c_str(), texture->getReferenceCount(),
                      texture->getName(), texture->getPixelsWide(), texture->getPixelsHigh(),
                      texture->getStringForFormat(), bytes / 1024);
    }
    out += format("TextureCache: %zu textures, %zu KB (%.2f MB)\n", sorted.size(), totalBytes / 1024,
                  static_cast<double>(totalBytes) / (1024.0 * 1024.0));
    return out;
}

std::string TextureCache::getDescription() const {
    return format("<TextureCache | Number of textures = %zu>", getTextureCount());
}

bool TextureCache::isTextureResident(const std::string& key) const {
    if (key.empty()) return false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_textures.count(key)) return true;
    }
    FileUtils* files = FileUtils::getInstance();
    if (FileUtils::isAbsolutePath(key) || !files->isFileExist(key)) return false;
    std::string full = files->fullPathForFilename(key);
    std::lock_guard<std::mutex> lock(_mutex);
    return _textures.count(full) != 0;
}

} // namespace engine
