#pragma once
// The animation kit's resource manager: the projects registered by their names, the
// image-decoder hook and the loading of the textures of the projects' cell maps. One decoder is
// handed over at start-up; the manager retains it and releases the one set before. Project
// files are read through the engine's file utilities; a cell map's image lies beside its
// project file and is loaded when the project is registered. Players keep the project they
// play, so removing it leaves a playing player as it was. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animkit/ImageDecoder.h"
#include "animkit/Project.h"

namespace engine {
class Texture2D;
}

namespace animkit {

class ResourceManager {
public:
    static ResourceManager* getInstance();
    static void destroyInstance();

    // Registers the project file and gives its name; a project of that name already there is
    // kept as it is. "" (and a log line) when the file is missing or is no project.
    std::string addData(const std::string& projectFile);
    // Unknown names are ignored.
    void removeData(const std::string& projectName);
    void removeAllData();
    std::shared_ptr<Project> getProject(const std::string& projectName) const;
    // The cell map of that registered project draws from the texture from now on (retained).
    // False (and a log line) for an unknown project or cell map.
    bool changeTexture(const std::string& projectName, const std::string& cellMapName, engine::Texture2D* texture);
    // Every user-data entry of every frame of every animation of the file, in file order,
    // without registering it; empty when the file is missing or is no project.
    static std::vector<UserData> readUserData(const std::string& projectFile);

    void setImageDecoder(ImageDecoder* decoder);
    ImageDecoder* getImageDecoder() const { return _decoder; }

    // The texture of one cell-map image, from the engine's texture cache under its path, else
    // made from what the decoder gives for the path (the engine's own decoding without a
    // decoder) and added to the cache under the path. Null, and a log line, when that fails.
    engine::Texture2D* loadTexture(const std::string& directory, const std::string& file);

    // The directory, a "/" unless it already ends in "/" or "\", and the file; a file of an
    // empty directory is the file alone.
    static std::string texturePath(const std::string& directory, const std::string& file);

private:
    ResourceManager() = default;
    ~ResourceManager();

    // The project of the file, parsed; null (logged) when it is none.
    static std::unique_ptr<Project> readProject(const std::string& projectFile);

    ImageDecoder* _decoder = nullptr; // retained
    std::map<std::string, std::shared_ptr<Project>> _projects;
};

} // namespace animkit
