#ifndef __UTILITY_ANDROID_H__
#define __UTILITY_ANDROID_H__

// The Java side's static utility class UtilityAndroid, called through the engine's JNI helper:
// device facts, server bases, clipboard, browser, cookies, navigation bar, text width. Runs on
// the caller's thread. A Java method that is missing or throws is logged by the helper and
// gives "" / 0 / nothing.

#include <cstdint>
#include <map>
#include <string>

class UtilityAndroid {
public:
    // The Java UUID; in builds with the debug tools, the settings text "debugUserUUID" instead
    // when it is not "0".
    static std::string getUUID();
    // The Java UUID, never overridden.
    static std::string getRerarDID();
    static std::string getAppVersion();
    static std::string getDeviceName();
    static int getOSVersion();
    static int64_t getFreeSize();
    // The Java cache directory with "/" appended.
    static std::string getCachePath();
    static std::string getApiUrl();
    static std::string getWebUrl();

    static std::string encode(const std::string& text);
    // Half-width units as the Java side counts them. Without the Java method: each ASCII
    // character 1, any other 2.
    static int getStringLength(const std::string& text);

    static void copyToClipboard(const std::string& text);
    static void openURLWithBrowser(const std::string& url);
    // The cookies as one JSON object text (name -> value); nothing when Java lacks setCookies.
    static void setCookie(const std::map<std::string, std::string>& cookies, const std::string& domain,
                          const std::string& path);
    static void hideNavigationBar();
    static void showAppListView();
    static void finishPrologue();
};

#endif
