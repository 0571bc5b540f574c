#include "LocalNotificationManager.h"

#include "LocalNotificationUtilAndroid.h"
#include "UserConfig.h"

LocalNotificationManager* LocalNotificationManager::getInstance() {
    static auto* instance = new LocalNotificationManager();
    return instance;
}

void LocalNotificationManager::setLocalNotificationIfEnabled(LocalNotificationData* data) {
    if (UserConfig::getInstance()->getLocalNotificationEnabled(data->getType())) setLocalNotification(data);
}

void LocalNotificationManager::setLocalNotification(LocalNotificationData* data) {
    LocalNotificationUtilAndroid::getInstance()->setLocalNotification(data->getIntervalSecond(), data->getMessage(),
                                                                      data->getType(), data->getTitle());
}

void LocalNotificationManager::cancelLocalNotification(const std::string& type) {
    LocalNotificationUtilAndroid::getInstance()->cancelLocalNotification(type);
}
