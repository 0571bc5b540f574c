#include "DebugUserConfig.h"

#if defined(BNE_DEBUG_TOOLS)

#include "engine/Settings.h"

DebugUserConfig* DebugUserConfig::getInstance() {
    static auto* instance = new DebugUserConfig();
    return instance;
}

int DebugUserConfig::getDebugUserIndex() {
    return engine::Settings::getInstance()->getIntegerForKey(KEY_DEBUG_USER_INDEX, 0);
}

void DebugUserConfig::setDebugUserIndex(int index) {
    auto* settings = engine::Settings::getInstance();
    settings->setIntegerForKey(KEY_DEBUG_USER_INDEX, index);
    settings->flush();
}

std::string DebugUserConfig::getDebugUserUUID() {
    return engine::Settings::getInstance()->getStringForKey(KEY_DEBUG_USER_UUID, "0");
}

void DebugUserConfig::setDebugUserUUID(const std::string& uuid) {
    auto* settings = engine::Settings::getInstance();
    settings->setStringForKey(KEY_DEBUG_USER_UUID, uuid);
    settings->flush();
}

#endif
