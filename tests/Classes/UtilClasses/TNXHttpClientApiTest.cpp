#include <gtest/gtest.h>

#include "EngineTest.h"
#include "Layers/SceneMain.h"
#include "ResponseItems.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/Director.h"
#include "engine/Log.h"

using bnetest::jsonMap;
using engine::Value;
using engine::ValueMap;

TEST(TNXHttpClientApiTest, SchemaTypeNamesMapToValueKinds) {
    const std::pair<const char*, Value::Type> cases[] = {
        {"int", Value::Type::DOUBLE}, {"text", Value::Type::STRING}, {"array", Value::Type::VECTOR},
        {"Int", Value::Type::NONE},   {"map", Value::Type::NONE},    {"", Value::Type::NONE},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(TNXHttpClientApi::getType(name), kind) << name;
}

class TNXHttpClientApiSchemaTest : public bnetest::EngineTest {};

TEST_F(TNXHttpClientApiSchemaTest, MissingRequiredKeysAreReportedAndNothingChanges) {
    ValueMap schema = jsonMap(R"({
        "nickname": {"require": true},
        "gold": {"type": "int", "require": true},
        "comment": {"require": false},
        "missions": {"value": {"mission_id": {"require": true}, "route": {"type": "text"}}}})");
    struct Case {
        const char* data;
        std::vector<std::string> missing;
    };
    const Case cases[] = {
        {R"({"nickname": "ミナ", "gold": 1, "missions": []})", {}},
        {R"({"gold": "not a number"})", {"nickname"}},
        {R"({"nickname": "a", "missions": [{"mission_id": 1, "route": 5}, {"route": "a"}, 7]})",
         {"mission_id", "mission_id"}},
        {R"({"nickname": "a", "missions": {"mission_id": 1}})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        ValueMap data = jsonMap(c.data);
        const ValueMap before = data;
        const ValueMap schemaBefore = schema;
        engine::LogCapture capture({engine::LogSink::Assert});
        TNXHttpClientApi::validate(&schema, &data);
        std::vector<std::string> reported;
        for (const engine::LogLine& line : capture.lines()) reported.push_back(line.message);
        std::vector<std::string> expected;
        for (const std::string& key : c.missing) expected.push_back(key + " キーが存在しません");
        std::sort(reported.begin(), reported.end());
        EXPECT_EQ(reported, expected);
        EXPECT_EQ(data, before);
        EXPECT_EQ(schema, schemaBefore);
    }
    TNXHttpClientApi::validate(nullptr, nullptr);
}

class TNXHttpClientApiLayerTest : public bnetest::EngineTest {};

TEST_F(TNXHttpClientApiLayerTest, LayerTypeIsTheRunningScreensOrAny) {
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    EXPECT_EQ(client->getHttpRequestLayerType(), TNXHttpClientApi::ANY_LAYER_TYPE);
    client->setHttpRequestLayerType();
    EXPECT_EQ(client->getHttpRequestLayerType(), TNXHttpClientApi::ANY_LAYER_TYPE);
    engine::Director::getInstance()->runWithScene(SceneMain::create(332, {}));
    client->setHttpRequestLayerType();
    EXPECT_EQ(client->getHttpRequestLayerType(), 332);
}
