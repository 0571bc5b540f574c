#pragma once

// The Java half of the local notifications: the activity schedules, shows and cancels them by
// type. Nothing is called when the activity lacks the method. Any thread.

#include <string>

class LocalNotificationUtilAndroid {
public:
    static LocalNotificationUtilAndroid* getInstance();

    void setLocalNotification(int interval, const std::string& message, const std::string& type,
                              const std::string& title);
    void cancelLocalNotification(const std::string& type);

private:
    LocalNotificationUtilAndroid() = default;
};
