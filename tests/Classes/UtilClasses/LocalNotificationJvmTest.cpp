// Local notifications: the record a page's parameters make, and the manager that schedules it
// with the activity only while its kind is switched on, and cancels by kind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/LocalNotificationData.h"
#include "UtilClasses/LocalNotificationManager.h"
#include "UtilClasses/UserConfig.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using Params = std::vector<std::vector<std::string>>;

namespace {

class LocalNotificationJvmTest : public bnetest::JvmTest {
protected:
    static std::vector<std::vector<JavaValue>> javaCalls(const std::string& method) {
        std::vector<std::vector<JavaValue>> out;
        for (const auto& call : StandIns::calls("AppActivity." + method)) out.push_back(call.args);
        return out;
    }
    // As the page's application function does it: cancel the kind, schedule if on, delete.
    static void request(const Params& params) {
        LocalNotificationData* data = LocalNotificationData::create(params);
        LocalNotificationManager::getInstance()->cancelLocalNotification(data->getType());
        LocalNotificationManager::getInstance()->setLocalNotificationIfEnabled(data);
        data->suicide();
    }
};

} // namespace

TEST_F(LocalNotificationJvmTest, ParametersFillTheRecord) {
    const struct {
        Params params;
        int interval;
        const char* message;
        const char* type;
        const char* title;
    } cases[] = {
        {{{"interval", "3600"}, {"sentence", "體力已回復"}, {"type", "default"}},
         3600,
         "體力已回復",
         "default",
         "ルヴァテ"},
        {{{"interval", "abc"}, {"sentence", "x"}}, 0, "x", "default", "ルヴァテ"},
        {{{"interval", "  -15s"}}, -15, "", "default", "ルヴァテ"},
        {{{"interval", "99999999999"}}, 2147483647, "", "default", "ルヴァテ"},
        {{{"type", "event"}, {"type", "stamina"}, {"title", "通知"}, {"title", "新"}}, 0, "", "stamina", "新"},
        {{{"sentence"}, {"interval"}, {"colour", "red"}, {"sentence", "a", "b"}}, 0, "a", "default", "ルヴァテ"},
        {{}, 0, "", "default", "ルヴァテ"},
    };
    for (const auto& c : cases) {
        LocalNotificationData* data = LocalNotificationData::create(c.params);
        EXPECT_EQ(data->getIntervalSecond(), c.interval);
        EXPECT_EQ(data->getMessage(), c.message);
        EXPECT_EQ(data->getType(), c.type);
        EXPECT_EQ(data->getTitle(), c.title);
        data->suicide();
    }
    LocalNotificationData* dummy = LocalNotificationData::createDummy();
    EXPECT_EQ(dummy->getIntervalSecond(), 5);
    EXPECT_EQ(dummy->getMessage(), "テスト");
    EXPECT_EQ(dummy->getType(), "default");
    dummy->suicide();
}

TEST_F(LocalNotificationJvmTest, AKindSwitchedOnOrNeverSetIsScheduledAndOffOnlyCancelled) {
    request({{"interval", "3600"}, {"sentence", "體力已回復"}, {"type", "default"}});
    EXPECT_EQ(javaCalls("cancelLocalNotification"), (std::vector<std::vector<JavaValue>>{{"default"}}));
    EXPECT_EQ(javaCalls("setLocalNotification"),
              (std::vector<std::vector<JavaValue>>{{int32_t{3600}, "體力已回復", "default", "ルヴァテ"}}));

    UserConfig::getInstance()->setLocalNotificationEnabled(false, "stamina");
    request({{"interval", "60"}, {"sentence", "x"}, {"type", "stamina"}});
    EXPECT_EQ(javaCalls("cancelLocalNotification").size(), 2u);
    EXPECT_EQ(javaCalls("setLocalNotification").size(), 1u);

    UserConfig::getInstance()->setLocalNotificationEnabled(true, "stamina");
    request({{"interval", "60"}, {"sentence", "x"}, {"type", "stamina"}, {"title", "新"}});
    EXPECT_EQ(javaCalls("setLocalNotification").back(), (std::vector<JavaValue>{int32_t{60}, "x", "stamina", "新"}));
}
