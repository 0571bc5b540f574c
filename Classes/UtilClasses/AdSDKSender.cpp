/*
 * Static entry point for analytics events that passes its arguments unchanged to the Android
 * singleton.
 */
#include "AdSDKSender.h"

#include "AdSDKSenderAndroid.h"

void AdSDKSender::sendGoogleAnalytics(const std::string& category, const std::string& action, const std::string& label,
                                      int value) {
    AdSDKSenderAndroid::singleton()->sendGoogleAnalytics(category, action, label, value);
}
