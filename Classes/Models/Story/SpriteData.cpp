#include "SpriteData.h"

SpriteData* SpriteData::create(const std::string& plistFileName, const std::string& texFileName) {
    return engine::createAutoreleased<SpriteData>(plistFileName, texFileName);
}

bool SpriteData::init(const std::string& plistFileName, const std::string& texFileName) {
    _plistFileName = plistFileName;
    _texFileName = texFileName;
    return true;
}
