#include "ResponseItems.h"

#include <gtest/gtest.h>

#include "UtilClasses/JsonUtils.h"

namespace bnetest {

engine::ValueMap jsonMap(const std::string& json) { return JsonUtils::getMapFromJsonString(json); }

engine::ValueMap responseItem(const std::string& action, const std::string& dataJson) {
    engine::ValueMap item = jsonMap(R"({"action":")" + action + R"(","data":)" + dataJson + "}");
    // A fixture that does not parse would otherwise pass as an item the models ignore.
    EXPECT_EQ(item.size(), 2u) << "data is not JSON: " << dataJson;
    return item;
}

} // namespace bnetest
