#include "LocalNotificationData.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Print.h"

namespace {

// As atoi reads it (leading blanks and a sign, 0 without a digit), out-of-range values held at
// the ends of int instead of undefined.
int toInt(const std::string& text) {
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX || (errno == ERANGE && value > 0)) return INT_MAX;
    if (value < INT_MIN || (errno == ERANGE && value < 0)) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

LocalNotificationData* LocalNotificationData::create(const std::vector<std::vector<std::string>>& params) {
    auto* data = new LocalNotificationData();
    data->init(params);
    return data;
}

LocalNotificationData* LocalNotificationData::createDummy() {
    auto* data = new LocalNotificationData();
    data->_interval = 5;
    data->_message = "テスト";
    return data;
}

void LocalNotificationData::init(const std::vector<std::vector<std::string>>& params) {
    if (params.empty()) {
        Print::error("%s / 引数で渡された要素が空のようです。", __PRETTY_FUNCTION__);
        return;
    }
    bool hasInterval = false;
    bool hasSentence = false;
    for (const std::vector<std::string>& pair : params) {
        if (pair.size() < 2) continue;
        const std::string& key = pair[0];
        const std::string& value = pair[1];
        if (key == "interval") {
            _interval = toInt(value);
            hasInterval = true;
        } else if (key == "sentence") {
            _message = value;
            hasSentence = true;
        } else if (key == "type") {
            _type = stringToLocalNotificationType(value);
        } else if (key == "title") {
            _title = value;
        }
    }
    if (!hasInterval) Print::error("%s / intervalが設定されていません。", __PRETTY_FUNCTION__);
    if (!hasSentence) Print::error("%s / messageが設定されていません。", __PRETTY_FUNCTION__);
}
