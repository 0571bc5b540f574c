// The thin bridges to the Java side, over the stand-ins: each wrapper reaches exactly one Java
// method (class, name and signature), passes its arguments in order from the calling thread
// and returns the Java side's answer; a Java method that throws gives the neutral result.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "JvmTest.h"
#include "UtilClasses/AdSDKSender.h"
#include "UtilClasses/AndroidShareManager.h"
#include "UtilClasses/AndroidVibration.h"
#include "UtilClasses/Platform.h"
#include "UtilClasses/RQRoundAndroidManager.h"
#include "UtilClasses/UtilityAndroid.h"
#include "UtilClasses/Vibration.h"
#include "UtilClasses/androidPlatformManager.h"
#include "UtilClasses/androidPushManager.h"
#include "jni/JniHelper.h"

using bnetest::JavaCall;
using bnetest::JavaValue;
using bnetest::StandIns;
using Args = std::vector<JavaValue>;

namespace {

// The trailing slash lets split() append a key's class name directly, which gives the
// slash-separated form that JNI class lookups take.
constexpr const char* kPackage = "org/brivel/nativeengine/";
constexpr const char* kTakesNothing = "()V";
constexpr const char* kGivesString = "()Ljava/lang/String;";
constexpr const char* kThreeStrings = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";

// One row of the table that both table-driven tests walk: what to program on the Java side, which
// wrapper to run, and what must come out at both ends. Fields are filled by position in bridges(),
// so their order here is also the order of the values in a row.
struct Bridge {
    const char* key; // "<Java class>.<method>"
    const char* signature;
    bool isStatic;
    JavaValue answer; // programmed when not null
    std::function<JavaValue()> call;
    Args args;
    // It is what the C++ wrapper returns, which can differ from the Java method's own result:
    // openURL's signature ends in V, yet its row expects true.
    JavaValue result; // null for a void wrapper
};

// Gives void wrappers the same shape as the value-returning ones. The monostate it returns equals
// the {} written as such a row's result, so one comparison serves both kinds of row.
JavaValue none(const std::function<void()>& fn) {
    fn();
    return std::monostate{};
}

// The wrapper receives a bare pointer with no length, so the extra 999 is what shows where it
// stops reading: the row expects 0, 200, 100, 300. The array sits at namespace scope, so the row's
// lambda can use it without a capture.
const long long kPattern[] = {0, 200, 100, 300, 999}; // the fifth value is not sent

std::vector<Bridge> bridges() {
    return {
        {"UtilityAndroid.sendMail",
         "(Ljava/lang/String;)V",
         true,
         {},
         [] { return none([] { UtilityAndroid::sendMail("招待コード ABC&x=1"); }); },
         {"招待コード ABC&x=1"},
         {}},
        {"UtilityAndroid.getAndroidID",
         kGivesString,
         true,
         "a1b2c3",
         [] { return JavaValue(UtilityAndroid::getAndroidID()); },
         {},
         "a1b2c3"},
        {"UtilityAndroid.getMacAddress",
         kGivesString,
         true,
         "02:00:00:00:00:00",
         [] { return JavaValue(UtilityAndroid::getMacAddress()); },
         {},
         "02:00:00:00:00:00"},
        {"UtilityAndroid.getICCID",
         kGivesString,
         true,
         "8988",
         [] { return JavaValue(UtilityAndroid::getICCID()); },
         {},
         "8988"},
        {"UtilityAndroid.getIMSI",
         kGivesString,
         true,
         "44010",
         [] { return JavaValue(UtilityAndroid::getIMSI()); },
         {},
         "44010"},
        {"UtilityAndroid.encryptByAES",
         kThreeStrings,
         true,
         "c2VjcmV0",
         [] { return JavaValue(UtilityAndroid::encryptByAES("key-16-bytes-abc", "iv-16-bytes-0123", "秘密")); },
         {"key-16-bytes-abc", "iv-16-bytes-0123", "秘密"},
         "c2VjcmV0"},
        {"UtilityAndroid.decryptByAES",
         kThreeStrings,
         true,
         "秘密",
         [] { return JavaValue(UtilityAndroid::decryptByAES("k", "i", "c2VjcmV0")); },
         {"k", "i", "c2VjcmV0"},
         "秘密"},
        {"UtilityAndroid.generateMd5HexDigest",
         "(Ljava/lang/String;)Ljava/lang/String;",
         true,
         "900150983cd24fb0d6963f7d28e17f72",
         [] { return JavaValue(UtilityAndroid::generateMd5HexDigest("abc")); },
         {"abc"},
         "900150983cd24fb0d6963f7d28e17f72"},
        {"UtilityAndroid.vibrate",
         "(J)V",
         true,
         {},
         [] { return none([] { AndroidVibration::vibrateJNI(1234); }); },
         {int64_t{1234}},
         {}},
        {"UtilityAndroid.vibrateWithPattern",
         "([JI)V",
         true,
         {},
         [] { return none([] { AndroidVibration::vibrateWithPatternJNI(kPattern, -1); }); },
         {std::vector<int64_t>{0, 200, 100, 300}, int32_t{-1}},
         {}},
        {"UtilityAndroid.cancelVibrate",
         kTakesNothing,
         true,
         {},
         [] { return none([] { AndroidVibration::cancelVibrateJNI(); }); },
         {},
         {}},
        {"UtilityAndroid.appInstalledOrNot",
         "(Ljava/lang/String;)Z",
         true,
         true,
         [] { return JavaValue(androidPlatformManager::isAppInstalled("com.example.app")); },
         {"com.example.app"},
         true},
        {"UtilityAndroid.openURL",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         true,
         {},
         [] { return JavaValue(AndroidShareManager::openURL("line://msg/text/hi", "失敗")); },
         {"line://msg/text/hi", "失敗"},
         true},
        {"AppActivity.getAppVersion",
         kGivesString,
         true,
         "3.1.0",
         [] { return JavaValue(Platform::getAppVersion()); },
         {},
         "3.1.0"},
        {"AppActivity.getAppVersionCode",
         kGivesString,
         true,
         "310",
         [] { return JavaValue(Platform::getAppVersionCode()); },
         {},
         "310"},
        {"AppActivity.sendGoogleAnalytics",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
         false,
         {},
         [] { return none([] { AdSDKSender::sendGoogleAnalytics("story", "read", "第3話", 7); }); },
         {"story", "read", "第3話", int32_t{7}},
         {}},
        {"AppActivity.showPushAgreementDialog",
         kTakesNothing,
         false,
         {},
         [] { return none([] { androidPushManager::showPushAgreementDialog(); }); },
         {},
         {}},
        {"AppActivity.changePushStatus",
         kTakesNothing,
         false,
         {},
         [] { return none([] { androidPushManager::changePushStatus(); }); },
         {},
         {}},
        {"AppActivity.createRQID",
         kTakesNothing,
         false,
         {},
         [] { return none([] { RQRoundAndroidManager::createRQID(); }); },
         {},
         {}},
    };
}

// The JNI name of the class and the method of a key.
std::pair<std::string, std::string> split(const std::string& key) {
    // Cuts at the first dot: "UtilityAndroid.sendMail" becomes
    // "org/brivel/nativeengine/UtilityAndroid" and "sendMail". A key must contain a dot; without
    // one, both halves would be built from the whole key.
    size_t dot = key.find('.');
    return {kPackage + key.substr(0, dot), key.substr(dot + 1)};
}

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class AndroidBridgesJvmTest : public bnetest::JvmTest {};

} // namespace

// Runs every row against a working Java side and checks both directions: the value handed back to
// C++, and the single recorded call with its arguments and thread.
TEST_F(AndroidBridgesJvmTest, EachWrapperReachesItsJavaMethodWithItsArgumentsInOrder) {
    for (const Bridge& b : bridges()) {
        SCOPED_TRACE(b.key);
        // Starting each row from a clean record means the count of one below belongs to this row's
        // wrapper alone. Several rows share a Java class, and earlier rows would otherwise still
        // be on record.
        StandIns::reset();
        auto [className, method] = split(b.key);
        engine::JniMethodInfo info;
        // This lookup is where the row's signature is checked, since the recorded calls are
        // compared by arguments and thread only. Static and instance methods have separate lookups
        // in JNI, so isStatic has to pick the right one. A failed lookup is reported, and the row
        // still goes on to its call.
        EXPECT_TRUE(b.isStatic
                        ? engine::JniHelper::getStaticMethodInfo(info, className.c_str(), method.c_str(), b.signature)
                        : engine::JniHelper::getMethodInfo(info, className.c_str(), method.c_str(), b.signature))
            << "the stand-in lacks " << b.signature;
        if (!std::holds_alternative<std::monostate>(b.answer)) StandIns::answer(b.key, b.answer);

        // The wrapper has to run before the calls are read in the next statement. The comparison
        // covers type and value, so a wrapper that returned a string where the row holds a bool
        // would fail.
        EXPECT_EQ(b.call(), b.result);
        std::vector<JavaCall> calls = StandIns::calls(b.key);
        // ASSERT rather than EXPECT, because calls[0] is read next and an empty vector has no
        // first element. A failure here leaves the test, so the rows after it are not run.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args, b.args);
        EXPECT_EQ(calls[0].thread, "main");
    }
}

// Uses the same table, but makes each Java method throw. The wrapper must still have reached Java
// once, must return a plain default, and must leave no exception behind.
TEST_F(AndroidBridgesJvmTest, AJavaMethodThatThrowsGivesTheNeutralResult) {
    for (const Bridge& b : bridges()) {
        SCOPED_TRACE(b.key);
        StandIns::reset();
        // This has to follow the reset, which would otherwise discard the programmed failure.
        StandIns::fail(b.key, "not now");
        JavaValue result = b.call();
        EXPECT_EQ(StandIns::calls(b.key).size(), 1u);
        // Starts from the row's normal result and changes it where a throw makes a difference.
        // Void rows stay null and openURL stays true, while getAndroidID's "a1b2c3" becomes "" and
        // appInstalledOrNot's true becomes false. A new row whose wrapper returns a bool or a
        // number needs its own case here if a throw changes its result.
        JavaValue neutral = b.result;
        if (std::holds_alternative<std::string>(b.result)) neutral = std::string();
        // The share opener reports that the call was made: whether the URL opened is the Java
        // side's business.
        if (std::string(b.key) == "UtilityAndroid.appInstalledOrNot") neutral = false;
        EXPECT_EQ(result, neutral);
        // A Java exception stays pending on the thread until it is cleared, and most JNI functions
        // must not be called while one is. A wrapper that left it pending would disturb whichever
        // Java call came next.
        EXPECT_FALSE(engine::JniHelper::getEnv()->ExceptionCheck());
    }
}

// Two display names are translated to application ids and other names pass through unchanged. The
// match is exact: "LINE" is translated, whereas "line" reaches Java as "line", and so does the
// empty name.
TEST_F(AndroidBridgesJvmTest, InstalledAppsAreAskedByApplicationId) {
    const std::pair<std::string, std::string> cases[] = {
        {"LINE", Platform::LINE_APPLICATION_ID},
        {"Twitter", Platform::TWITTER_APPLICATION_ID},
        {"line", "line"},
        {"twitter", "twitter"},
        {"com.example.reader", "com.example.reader"},
        {"", ""},
    };
    StandIns::answer("UtilityAndroid.appInstalledOrNot", true);
    for (const auto& [name, id] : cases) {
        StandIns::reset();
        // The reset drops programmed answers along with recorded calls, so the answer has to be
        // given again for each name.
        StandIns::answer("UtilityAndroid.appInstalledOrNot", true);
        EXPECT_TRUE(Platform::isAppInstalled(name)) << name;
        auto calls = StandIns::calls("UtilityAndroid.appInstalledOrNot");
        ASSERT_EQ(calls.size(), 1u) << name;
        EXPECT_EQ(calls[0].args, Args{id}) << name;
    }
    // With no answer programmed, the query comes back false. This shows that the true results
    // above came from the Java side and were not fixed in the wrapper.
    StandIns::reset();
    EXPECT_FALSE(Platform::isAppInstalled("LINE"));
    EXPECT_FALSE(Platform::isIPad());
    EXPECT_FALSE(Platform::isIPhone());
}

// Vibrates twice to show that repeated requests are neither merged nor dropped, and that both pass
// the same duration as a 64-bit value, matching the J in the method's signature.
TEST_F(AndroidBridgesJvmTest, EachVibrationIs450Milliseconds) {
    Vibration::vibrate();
    Vibration::vibrate();
    auto calls = StandIns::calls("UtilityAndroid.vibrate");
    ASSERT_EQ(calls.size(), 2u);
    for (const auto& call : calls) EXPECT_EQ(call.args, Args{int64_t{450}});
}
