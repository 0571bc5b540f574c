#pragma once
// The animation kit's resource manager: here, the image-decoder hook and the loading of the
// textures of the kit's cell maps. One decoder is handed over at start-up; the manager retains
// it and releases the one set before. Main thread only.

#include <string>

#include "animkit/ImageDecoder.h"

namespace engine {
class Texture2D;
}

namespace animkit {

class ResourceManager {
public:
    static ResourceManager* getInstance();
    static void destroyInstance();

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

    ImageDecoder* _decoder = nullptr; // retained
};

} // namespace animkit
