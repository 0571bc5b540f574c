#include "UtilityAndroid.h"

#include "JsonUtils.h"
#include "Print.h"
#include "engine/Settings.h"
#include "engine/Value.h"
#include "jni/JniHelper.h"

using engine::JniHelper;

namespace {

constexpr const char* kClass = UtilityAndroid::CLASS_NAME;
constexpr const char* kString = "()Ljava/lang/String;";
constexpr const char* kStringToString = "(Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kTakesString = "(Ljava/lang/String;)V";
constexpr const char* kThreeStringsToString =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
constexpr const char* kCookies = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

std::string callString(const char* method) { return JniHelper::callStaticMethod<std::string>(kClass, method, kString); }

void callVoid(const char* method) { JniHelper::callStaticMethod(kClass, method, "()V"); }

bool hasMethod(const char* method, const char* signature) {
    engine::JniMethodInfo info;
    return JniHelper::getStaticMethodInfo(info, kClass, method, signature);
}

} // namespace

std::string UtilityAndroid::getUUID() {
    std::string uuid = callString("getUUID");
#if defined(BNE_DEBUG_TOOLS)
    // The debug user switch plays as another player by this identifier.
    std::string debugUuid = engine::Settings::getInstance()->getStringForKey("debugUserUUID", "0");
    if (debugUuid != "0") return debugUuid;
#endif
    return uuid;
}

std::string UtilityAndroid::getRerarDID() { return callString("getUUID"); }

std::string UtilityAndroid::getAppVersion() { return callString("getAppVersion"); }

std::string UtilityAndroid::getDeviceName() { return callString("getDeviceName"); }

int UtilityAndroid::getOSVersion() { return JniHelper::callStaticMethod<int32_t>(kClass, "getOSVersion", "()I"); }

int64_t UtilityAndroid::getFreeSize() { return JniHelper::callStaticMethod<int64_t>(kClass, "getFreeSize", "()J"); }

std::string UtilityAndroid::getCachePath() {
    Print::log("%s / ccc13", __PRETTY_FUNCTION__);
    return callString("getCachePath") + "/";
}

std::string UtilityAndroid::getApiUrl() {
    Print::log("%s / getAu", __PRETTY_FUNCTION__);
    return callString("getApiUrl");
}

std::string UtilityAndroid::getWebUrl() {
    Print::log("%s / getWu", __PRETTY_FUNCTION__);
    return callString("getWebUrl");
}

std::string UtilityAndroid::getAndroidID() { return callString("getAndroidID"); }

std::string UtilityAndroid::getMacAddress() { return callString("getMacAddress"); }

std::string UtilityAndroid::getICCID() { return callString("getICCID"); }

std::string UtilityAndroid::getIMSI() { return callString("getIMSI"); }

std::string UtilityAndroid::encode(const std::string& text) {
    Print::log("%s / ccc9", __PRETTY_FUNCTION__);
    return JniHelper::callStaticMethod<std::string>(kClass, "encode", kStringToString, text);
}

int UtilityAndroid::getStringLength(const std::string& text) {
    constexpr const char* signature = "(Ljava/lang/String;)I";
    if (hasMethod("getLength", signature)) {
        return JniHelper::callStaticMethod<int32_t>(kClass, "getLength", signature, text);
    }
    Print::log("%s / JNI: This fuction does not exist", __PRETTY_FUNCTION__);
    // A rough measure, so that the name check still limits the length: every lead byte
    // counts, two for a character beyond ASCII.
    int width = 0;
    for (unsigned char c : text) {
        if (c < 0x80) {
            width += 1;
        } else if ((c & 0xC0) != 0x80) {
            width += 2;
        }
    }
    return width;
}

bool UtilityAndroid::convertJStringFlgToBool(JNIEnv* env, jstring flag) {
    const std::string text = JniHelper::toStdString(env, flag);
    if (text == "1") return true;
    if (text != "0") Print::error("%s / フラグが不正です: %s", __PRETTY_FUNCTION__, text.c_str());
    return false;
}

std::string UtilityAndroid::encryptByAES(const std::string& key, const std::string& iv, const std::string& text) {
    return JniHelper::callStaticMethod<std::string>(kClass, "encryptByAES", kThreeStringsToString, key, iv, text);
}

std::string UtilityAndroid::decryptByAES(const std::string& key, const std::string& iv, const std::string& text) {
    return JniHelper::callStaticMethod<std::string>(kClass, "decryptByAES", kThreeStringsToString, key, iv, text);
}

std::string UtilityAndroid::generateMd5HexDigest(const std::string& text) {
    return JniHelper::callStaticMethod<std::string>(kClass, "generateMd5HexDigest", kStringToString, text);
}

void UtilityAndroid::copyToClipboard(const std::string& text) {
    JniHelper::callStaticMethod(kClass, "copyToClipboard", kTakesString, text);
}

void UtilityAndroid::openURLWithBrowser(const std::string& url) {
    JniHelper::callStaticMethod(kClass, "openSystemBrowser", kTakesString, url);
}

void UtilityAndroid::sendMail(const std::string& text) {
    JniHelper::callStaticMethod(kClass, "sendMail", kTakesString, text);
}

void UtilityAndroid::setCookie(const std::map<std::string, std::string>& cookies, const std::string& domain,
                               const std::string& path) {
    if (!hasMethod("setCookies", kCookies)) return;
    engine::ValueMap map;
    for (const auto& [name, value] : cookies) map[name] = engine::Value(value);
    const std::string json = JsonUtils::getJsonStringFromMap(&map);
    JniHelper::callStaticMethod(kClass, "setCookies", kCookies, json, domain, path);
}

void UtilityAndroid::hideNavigationBar() { callVoid("hideNavigationBar"); }

void UtilityAndroid::showAppListView() { callVoid("showAppListView"); }

void UtilityAndroid::finishPrologue() { callVoid("finishPrologue"); }
