#include <gtest/gtest.h>

#include "UtilClasses/Request.h"
#include "Values.h"

using namespace bnetest::values;
using engine::Value;

TEST(RequestTest, ItemHoldsTheActionAndACopyOfItsData) {
    engine::ValueMap data = map({{"pay_type", i(2)}, {"ids", V({i(1), s("2")})}});
    Value item = Request::getRequestParam("readMainStory", data);
    ASSERT_EQ(item.getType(), Value::Type::MAP);
    EXPECT_EQ(item.asValueMap().size(), 2u);
    EXPECT_EQ(item.asValueMap().at("action"), s("readMainStory"));
    EXPECT_EQ(item.asValueMap().at("data"), Value(data));
    data["pay_type"] = i(9);
    EXPECT_EQ(item.asValueMap().at("data").asValueMap().at("pay_type"), i(2));

    Value empty = Request::getRequestParam("status", {});
    EXPECT_EQ(empty.asValueMap().at("data").getType(), Value::Type::MAP);
    EXPECT_TRUE(empty.asValueMap().at("data").asValueMap().empty());
}
