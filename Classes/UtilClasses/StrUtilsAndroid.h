#pragma once

// The Java side's URL decoder (UtilityAndroid.urlDecode), through the engine's JNI helper.

#include <string>

class StrUtilsAndroid {
public:
    // "" when the Java side cannot answer (logged by the helper).
    static std::string urlDecode(const std::string& text);
};
