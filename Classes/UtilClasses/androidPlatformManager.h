#pragma once
// The Java half of Platform. False or "" when the Java side lacks the method.

#include <string>

class androidPlatformManager {
public:
    androidPlatformManager() = delete;

    static bool isAppInstalled(const std::string& applicationId);
    static std::string getAppVersion();
    static std::string getAppVersionCode();
};
