/*
 * Checks what the native helpers give when Java cannot be reached: a neutral value, a log line
 * naming the method, and a native estimate for the text length.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/UtilityAndroid.h"
#include "engine/Log.h"

// No JVM runs in this binary: every Java method is missing.

namespace {

class UtilityAndroidWithoutJavaTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An identifier cached earlier would be returned without trying Java, and nothing would be
        // logged.
        CommonUtility::resetCacheUUID();
    }
    void TearDown() override {
        CommonUtility::resetCacheUUID();
        EngineTest::TearDown();
    }
};

} // namespace

TEST_F(UtilityAndroidWithoutJavaTest, TextLengthFallsBackToARoughHalfWidthCount) {
    // ASCII counts one, a longer UTF-8 character two: "aあ😀" is 1 + 2 + 2 = 5. Stray continuation
    // bytes add nothing.
    const std::pair<std::string, int> cases[] = {
        {"", 0}, {"abc", 3}, {"全角", 4}, {"aあ😀", 5}, {"ｱ", 2}, {"\x80\x80", 0},
    };
    for (const auto& [text, width] : cases) EXPECT_EQ(UtilityAndroid::getStringLength(text), width) << text;
}

TEST_F(UtilityAndroidWithoutJavaTest, EveryCallGivesItsNeutralValueAndIsLogged) {
    // Has to exist before the calls, as it collects what they log.
    engine::LogCapture capture({engine::LogSink::Engine});
    EXPECT_EQ(CommonUtility::getUUID(), "");
    EXPECT_EQ(CommonUtility::getAppVersion(), "");
    EXPECT_EQ(CommonUtility::getOSVersion(), "0");
    EXPECT_EQ(CommonUtility::getCachePath(), "/");
    EXPECT_FALSE(CommonUtility::isAvailableSize(1));
    CommonUtility::copyToClipboard("x");
    CommonUtility::setCookie({{"a", "b"}}, "example.test", "/");
    CommonUtility::finishPrologue();
    EXPECT_TRUE(capture.contains("getUUID"));
    EXPECT_TRUE(capture.contains("copyToClipboard"));
    EXPECT_TRUE(capture.contains("setCookies"));
}
