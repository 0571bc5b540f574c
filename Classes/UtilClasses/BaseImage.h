#pragma once

// The image the game's textures are built from: files whose path matches one of the encrypted
// path patterns are decrypted with the resource key and IV before they are decoded; all other
// files and all byte buffers are decoded as they are. Safe on any thread: each call works on
// its own buffers, and the patterns are compiled once and only read.

#include <string>
#include <vector>

#include "engine/Image.h"

namespace engine {
class Texture2D;
}

class BaseImage : public engine::Image {
public:
    BaseImage();
    ~BaseImage() override;

    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* bytes, int length);

    // The file decoded (and decrypted when its path asks for it) into a texture of the running
    // engine, kept in the texture cache under the path; null when it does not decode. Main
    // thread.
    static engine::Texture2D* addTexture(const std::string& path);

    // The encrypted path patterns (ECMAScript), in order; a new list on each call.
    static std::vector<std::string> getEncryptDataRegexList();
    // Whether any pattern is found anywhere in the path, as the caller gives it.
    static bool isEncryptedPath(const std::string& path);
};
