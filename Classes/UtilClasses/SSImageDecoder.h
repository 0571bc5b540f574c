#pragma once

// The animation kit's image decoder: every texture file of the kit's projects is decrypted with
// the resource key and IV, whatever its path, then decoded. Keeps no state, so the kit may call
// it on any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "animkit/ImageDecoder.h"

class SSImageDecoder : public animkit::ImageDecoder {
public:
    static SSImageDecoder* create();
    bool init() override;

    // A new engine image with one reference for the caller; null when the file cannot be
    // decrypted or the plain bytes do not decode.
    engine::Image* decryptImageFile(std::string path) override;
    std::vector<uint8_t> getFileContent(const std::string& path);
};
