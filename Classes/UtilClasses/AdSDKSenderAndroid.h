#pragma once
// The Android half of AdSDKSender: the activity's sendGoogleAnalytics. Stateless; nothing is
// sent when the Java side lacks the activity or the method.

#include <string>

class AdSDKSenderAndroid {
public:
    static AdSDKSenderAndroid* singleton();

    void sendGoogleAnalytics(const std::string& category, const std::string& action, const std::string& label,
                             int value);
};
