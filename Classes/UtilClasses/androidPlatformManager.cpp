/*
 * Each query is one static Java call through JniHelper. The signature string names the Java
 * parameter and result types and has to agree with the template argument. isAppInstalled asks
 * UtilityAndroid, the two version queries ask AppActivityAndroid.
 */
#include "androidPlatformManager.h"

#include "AppActivityAndroid.h"
#include "UtilityAndroid.h"
#include "jni/JniHelper.h"

using engine::JniHelper;

bool androidPlatformManager::isAppInstalled(const std::string& applicationId) {
    return JniHelper::callStaticMethod<bool>(UtilityAndroid::CLASS_NAME, "appInstalledOrNot", "(Ljava/lang/String;)Z",
                                             applicationId);
}

std::string androidPlatformManager::getAppVersion() {
    return JniHelper::callStaticMethod<std::string>(AppActivityAndroid::CLASS_NAME, "getAppVersion",
                                                    "()Ljava/lang/String;");
}

std::string androidPlatformManager::getAppVersionCode() {
    return JniHelper::callStaticMethod<std::string>(AppActivityAndroid::CLASS_NAME, "getAppVersionCode",
                                                    "()Ljava/lang/String;");
}
