/*
 * Turns two short application names into Android ids and passes the queries on to
 * androidPlatformManager, which supplies the answers.
 */
#include "Platform.h"

#include "androidPlatformManager.h"

bool Platform::isAppInstalled(const std::string& name) {
    std::string id = name;
    if (name == "LINE") id = LINE_APPLICATION_ID;
    if (name == "Twitter") id = TWITTER_APPLICATION_ID;
    return androidPlatformManager::isAppInstalled(id);
}

std::string Platform::getAppVersion() { return androidPlatformManager::getAppVersion(); }

std::string Platform::getAppVersionCode() { return androidPlatformManager::getAppVersionCode(); }
