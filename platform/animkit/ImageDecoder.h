#pragma once
// The animation kit's image-decoder hook: the one object the kit asks to turn each texture file
// of its projects into an image (the game decrypts them on the way).

#include <string>

#include "engine/Ref.h"

namespace engine {
class Image;
}

namespace animkit {

class ImageDecoder : public engine::Ref {
public:
    ~ImageDecoder() override = default;
    // A new image holding one reference, which the kit releases; null when the file yields none.
    virtual engine::Image* decryptImageFile(std::string path) = 0;
    virtual bool init() = 0;
};

} // namespace animkit
