/*
 * Makes an effect record and fills it from one row through the setters.
 */
#include "SSEffectInfo.h"

#include <new>

SSEffectInfo* SSEffectInfo::create() {
    auto* info = new (std::nothrow) SSEffectInfo();
    if (info && info->init()) {
        info->autorelease();
        return info;
    }
    // Serves both failures: a null from the nothrow new, where delete does nothing, and a refused
    // init.
    delete info;
    return nullptr;
}

void SSEffectInfo::setDataFromMap(const engine::ValueMap& map) {
    // A missing key turns the default -1 into 0.
    setEffectId(map.at(KEY_SS_EFFECT_ID).asInt());
    setEffectCd(map.at(KEY_SPRITE_STUDIO_CD).asString());
    setDirectoryPath(map.at(KEY_DIRECTORY_PATH).asString());
    setFileName(map.at(KEY_FILE_NAME).asString());
    setFileNameExt(map.at(KEY_FILE_NAME_EXT).asString());
    setLoopCount(map.at(KEY_LOOP_COUNT).asInt());
    setAnimationName(map.at(KEY_ANIMATION_NAME).asString());
}
