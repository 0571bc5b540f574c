/*
 * Forwards an event to the Java activity, which AppActivityAndroid fetches anew for each call.
 */
#include "AdSDKSenderAndroid.h"

#include <cstdint>

#include "AppActivityAndroid.h"

AdSDKSenderAndroid* AdSDKSenderAndroid::singleton() {
    static AdSDKSenderAndroid instance;
    return &instance;
}

void AdSDKSenderAndroid::sendGoogleAnalytics(const std::string& category, const std::string& action,
                                             const std::string& label, int value) {
    // The signature must match the arguments in order: three strings, then a 32-bit int.
    AppActivityAndroid::callMethod("sendGoogleAnalytics", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                                   category, action, label, static_cast<int32_t>(value));
}
