#include "LocalNotificationUtilAndroid.h"

#include <cstdint>

#include "AppActivityAndroid.h"

LocalNotificationUtilAndroid* LocalNotificationUtilAndroid::getInstance() {
    static auto* instance = new LocalNotificationUtilAndroid();
    return instance;
}

void LocalNotificationUtilAndroid::setLocalNotification(int interval, const std::string& message,
                                                        const std::string& type, const std::string& title) {
    AppActivityAndroid::callMethod("setLocalNotification", "(ILjava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                   static_cast<int32_t>(interval), message, type, title);
}

void LocalNotificationUtilAndroid::cancelLocalNotification(const std::string& type) {
    AppActivityAndroid::callMethod("cancelLocalNotification", "(Ljava/lang/String;)V", type);
}
