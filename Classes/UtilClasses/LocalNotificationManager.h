#pragma once

// Schedules a page's reminder only while the player has its kind switched on, and cancels
// pending reminders by kind. Stateless; main thread, and the Java side's threads for cancelling
// when a page switches a kind off.

#include <string>

#include "LocalNotificationData.h"

class LocalNotificationManager {
public:
    static LocalNotificationManager* getInstance();

    void setLocalNotificationIfEnabled(LocalNotificationData* data);
    void setLocalNotification(LocalNotificationData* data);
    void cancelLocalNotification(const std::string& type);

private:
    LocalNotificationManager() = default;
};
