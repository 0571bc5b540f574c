#pragma once
// An analytics event, handed to the platform's sender. Nothing in the game sends one yet.

#include <string>

class AdSDKSender {
public:
    AdSDKSender() = delete;

    static void sendGoogleAnalytics(const std::string& category, const std::string& action, const std::string& label,
                                    int value);
};
