/*
 * Keeps the registry of parsed projects and connects them to the engine's files and textures.
 * addData reads and parses a file, loads a texture for each cell map that names an image, and then
 * stores the project as a shared pointer. Image loading asks the texture cache first and turns to
 * the decoder, or to the engine when none is set, only on a miss. The single instance is made on
 * first use and lasts until destroyInstance.
 */
#include "animkit/ResourceManager.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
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

// A later getInstance builds a new manager, with no projects and no decoder, so both must be set
// up again.
void ResourceManager::destroyInstance() {
    delete g_manager;
    g_manager = nullptr;
}

ResourceManager::~ResourceManager() {
    if (_decoder) _decoder->release();
}

std::unique_ptr<Project> ResourceManager::readProject(const std::string& projectFile) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(projectFile)) {
        engine::log("animkit: no project file %s", projectFile.c_str());
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Project> project = Project::parse(files->getStringFromFile(projectFile), projectFile, error);
    if (!project) engine::log("animkit: %s: %s", projectFile.c_str(), error.c_str());
    return project;
}

std::string ResourceManager::addData(const std::string& projectFile) {
    ENGINE_ASSERT_MAIN_THREAD();
    std::unique_ptr<Project> project = readProject(projectFile);
    if (!project) return "";
    std::string name = project->getName();
    // The name may come from inside the file, so the file is parsed before this test. Returning
    // here, ahead of the texture loading, keeps the registered project and any textures changed on
    // it.
    if (_projects.count(name)) return name;
    size_t slash = projectFile.find_last_of("/\\");
    // Images are looked up beside the project: "anim/gacha.ssbp" gives "anim", and a bare file
    // name gives "".
    std::string directory = slash == std::string::npos ? "" : projectFile.substr(0, slash);
    // A texture that fails to load leaves its cell map with null, and the project is registered
    // all the same.
    for (Project::CellMap& map : project->cellMaps())
        if (!map.image.empty()) project->setTexture(map.name, loadTexture(directory, map.image));
    _projects.emplace(name, std::shared_ptr<Project>(std::move(project)));
    return name;
}

// Drops only the registry's share; the project and its textures go when the last other holder
// does.
void ResourceManager::removeData(const std::string& projectName) { _projects.erase(projectName); }

void ResourceManager::removeAllData() { _projects.clear(); }

std::shared_ptr<Project> ResourceManager::getProject(const std::string& projectName) const {
    auto it = _projects.find(projectName);
    return it == _projects.end() ? nullptr : it->second;
}

bool ResourceManager::changeTexture(const std::string& projectName, const std::string& cellMapName,
                                    engine::Texture2D* texture) {
    ENGINE_ASSERT_MAIN_THREAD();
    // The change is made on the shared project itself, so everyone holding it sees the new
    // texture. A project already removed from the registry can no longer be reached this way.
    std::shared_ptr<Project> project = getProject(projectName);
    if (!project || !project->setTexture(cellMapName, texture)) {
        engine::log("animkit: no cell map %s in %s", cellMapName.c_str(), projectName.c_str());
        return false;
    }
    return true;
}

std::vector<UserData> ResourceManager::readUserData(const std::string& projectFile) {
    std::vector<UserData> all;
    std::unique_ptr<Project> project = readProject(projectFile);
    if (!project) return all;
    for (const Project::Pack& pack : project->packs())
        for (const Project::Animation& animation : pack.animations)
            for (const auto& frame : animation.userData) all.insert(all.end(), frame.begin(), frame.end());
    return all;
}

void ResourceManager::setImageDecoder(ImageDecoder* decoder) {
    // Setting the same decoder again must not touch its reference count.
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
    // A cached texture is returned without asking the decoder, so a decoder set later does not
    // affect images already in the cache.
    if (engine::Texture2D* cached = cache->getTextureForKey(path)) return cached;
    if (!_decoder) return cache->addImage(path);
    engine::Image* image = _decoder->decryptImageFile(path);
    engine::Texture2D* texture = image ? cache->addImage(image, path) : nullptr;
    // The image from the decoder comes with a reference that this function gives back, whether or
    // not a texture was made from it.
    if (image) image->release();
    if (!texture) engine::log("animkit: cannot load the texture %s", path.c_str());
    return texture;
}

} // namespace animkit
