#pragma once

// The Java side's static utility class UtilityAndroid, called through the engine's JNI helper:
// device facts, server bases, clipboard, browser, mail, cookies, navigation bar, text width,
// the Java side's AES and MD5. Runs on the caller's thread. A Java method that is missing or
// throws is logged by the helper and gives "" / 0 / nothing.

#include <jni.h>

#include <cstdint>
#include <map>
#include <string>

class UtilityAndroid {
public:
    // The Java class, by its JNI name.
    static constexpr const char* CLASS_NAME = "org/brivel/nativeengine/UtilityAndroid";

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
    static std::string getAndroidID();
    static std::string getMacAddress();
    static std::string getICCID();
    static std::string getIMSI();

    static std::string encode(const std::string& text);
    // Half-width units as the Java side counts them. Without the Java method: each ASCII
    // character 1, any other 2.
    static int getStringLength(const std::string& text);
    // A flag as the web pages send it: "1" is true; "0" and anything else (reported) false.
    static bool convertJStringFlgToBool(JNIEnv* env, jstring flag);
    // The Java side's AES and MD5, the strings passed in order.
    static std::string encryptByAES(const std::string& key, const std::string& iv, const std::string& text);
    static std::string decryptByAES(const std::string& key, const std::string& iv, const std::string& text);
    static std::string generateMd5HexDigest(const std::string& text);

    static void copyToClipboard(const std::string& text);
    static void openURLWithBrowser(const std::string& url);
    // Hands the text to the Java side's mail function.
    static void sendMail(const std::string& text);
    // The cookies as one JSON object text (name -> value); nothing when Java lacks setCookies.
    static void setCookie(const std::map<std::string, std::string>& cookies, const std::string& domain,
                          const std::string& path);
    static void hideNavigationBar();
    static void showAppListView();
    static void finishPrologue();
};
