#pragma once

// One reminder a web page asks for: shown after interval seconds, with its text, kind and
// title. The kind is the page's own name; it is also the settings key of the kind's on/off
// switch and what cancels a pending reminder. A plain heap object, deleted by its user
// through suicide.

#include <string>
#include <vector>

class LocalNotificationData {
public:
    // The parsed query of the page's call: [key, value] pairs in URL order.
    static LocalNotificationData* create(const std::vector<std::vector<std::string>>& params);
    // Five seconds, "テスト", the default kind and title.
    static LocalNotificationData* createDummy();
    // The kind's name as the page gives it.
    static std::string stringToLocalNotificationType(const std::string& type) { return type; }

    LocalNotificationData() = default;
    virtual ~LocalNotificationData() = default;

    // Reads "interval", "sentence", "type" and "title"; a later pair wins, a pair without a
    // value and any other key are ignored. A missing interval or sentence keeps its default.
    void init(const std::vector<std::vector<std::string>>& params);

    int getIntervalSecond() const { return _interval; }
    std::string getMessage() const { return _message; }
    std::string getType() const { return _type; }
    std::string getTitle() const { return _title; }

    void suicide() { delete this; }

private:
    int _interval = 0;
    std::string _message;
    std::string _type = "default";
    std::string _title = "ルヴァテ";
};
