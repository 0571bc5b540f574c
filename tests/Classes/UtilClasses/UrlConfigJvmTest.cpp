#include <gtest/gtest.h>

#include "JvmTest.h"
#include "UtilClasses/UrlConfig.h"
#include "engine/Settings.h"

using bnetest::StandIns;

namespace {

using UrlConfigJvmTest = bnetest::JvmTest;

// One base: how to read it, reset it and set it, the Java method that gives it and its key.
struct Base {
    const char* name;
    std::string (UrlConfig::*get)();
    std::string (UrlConfig::*reset)();
    void (UrlConfig::*set)(const std::string&);
    const char* javaKey;
    const char* settingsKey;
};

const Base kBases[] = {
    {"web", &UrlConfig::getJsUrl, &UrlConfig::reset, &UrlConfig::setJsUrl, "UtilityAndroid.getWebUrl", "UserJsUrlKey"},
    {"api", &UrlConfig::getApiUrl, &UrlConfig::apiUrlReset, &UrlConfig::setApiUrl, "UtilityAndroid.getApiUrl",
     "UserApiUrlKey"},
};

} // namespace

TEST_F(UrlConfigJvmTest, BasesAreAskedOfThePlatformOnEveryCall) {
    UrlConfig* config = UrlConfig::getInstance();
    ASSERT_EQ(config, UrlConfig::getInstance());
    for (const Base& base : kBases) {
        SCOPED_TRACE(base.name);
        StandIns::answer(base.javaKey, "https://one.example/");
        EXPECT_EQ((config->*base.get)(), "https://one.example/");
        StandIns::answer(base.javaKey, "http://127.0.0.1:8080/plain"); // plain HTTP stays possible
        EXPECT_EQ((config->*base.get)(), "http://127.0.0.1:8080/plain");
        (config->*base.set)("https://ignored.example/");
        EXPECT_EQ((config->*base.get)(), "http://127.0.0.1:8080/plain");
        EXPECT_EQ(StandIns::calls(base.javaKey).size(), 3u);
        // Reading alone records nothing.
        EXPECT_FALSE(engine::Settings::getInstance()->hasKey(base.settingsKey));
    }
}

TEST_F(UrlConfigJvmTest, ResetRecordsTheBaseUnderItsKey) {
    UrlConfig* config = UrlConfig::getInstance();
    for (const Base& base : kBases) {
        SCOPED_TRACE(base.name);
        StandIns::answer(base.javaKey, std::string("https://") + base.name + ".example/v2");
        EXPECT_EQ((config->*base.reset)(), std::string("https://") + base.name + ".example/v2");
    }
    // Stored: a fresh settings store reads both back from its file.
    engine::Settings::destroyInstance();
    auto* settings = engine::Settings::getInstance();
    EXPECT_EQ(settings->getStringForKey("UserJsUrlKey"), "https://web.example/v2");
    EXPECT_EQ(settings->getStringForKey("UserApiUrlKey"), "https://api.example/v2");
}
