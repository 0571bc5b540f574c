#pragma once
// The Java side's URL opener for sharing (UtilityAndroid.openURL).

#include <string>

class AndroidShareManager {
public:
    AndroidShareManager() = delete;

    // True when the call was made; false when the Java side lacks the method.
    static bool openURL(const std::string& url, const std::string& failureMessage);
};
