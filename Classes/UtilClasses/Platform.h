#pragma once
// Platform queries: installed applications and this application's version. The answers for
// another platform's tablet and phone are fixed.

#include <string>

class Platform {
public:
    // The Android application ids that the names "LINE" and "Twitter" stand for.
    static constexpr const char* LINE_APPLICATION_ID = "jp.naver.line.android";
    static constexpr const char* TWITTER_APPLICATION_ID = "com.twitter.android";

    virtual ~Platform() = default;

    static bool isIPad() { return false; }
    static bool isIPhone() { return false; }
    // "LINE" and "Twitter" (exactly so) name those applications; any other name is taken as an
    // application id itself. False when the Java side cannot tell.
    static bool isAppInstalled(const std::string& name);
    static std::string getAppVersion();
    static std::string getAppVersionCode();
};
