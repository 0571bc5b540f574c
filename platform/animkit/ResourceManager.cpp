#include "animkit/ResourceManager.h"

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/TextureCache.h"

namespace animkit {

namespace {
ResourceManager* g_manager = nullptr;
}

ResourceManager* ResourceManager::getInstance() {
    if (!g_manager) g_manager = new ResourceManager();
    return g_manager;
}

void ResourceManager::destroyInstance() {
    delete g_manager;
    g_manager = nullptr;
}

ResourceManager::~ResourceManager() {
    if (_decoder) _decoder->release();
}

void ResourceManager::setImageDecoder(ImageDecoder* decoder) {
    if (decoder == _decoder) return;
    if (decoder) decoder->retain();
    if (_decoder) _decoder->release();
    _decoder = decoder;
}

std::string ResourceManager::texturePath(const std::string& directory, const std::string& file) {
    // An empty directory would otherwise name a file at the root of the file system.
    if (directory.empty()) return file;
    char last = directory.back();
    return last == '/' || last == '\\' ? directory + file : directory + "/" + file;
}

engine::Texture2D* ResourceManager::loadTexture(const std::string& directory, const std::string& file) {
    ENGINE_ASSERT_MAIN_THREAD();
    engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
    std::string path = texturePath(directory, file);
    if (engine::Texture2D* cached = cache->getTextureForKey(path)) return cached;
    if (!_decoder) return cache->addImage(path);
    engine::Image* image = _decoder->decryptImageFile(path);
    engine::Texture2D* texture = image ? cache->addImage(image, path) : nullptr;
    if (image) image->release();
    if (!texture) engine::log("animkit: cannot load the texture %s", path.c_str());
    return texture;
}

} // namespace animkit
