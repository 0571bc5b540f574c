// Without a JVM (this binary never starts one) the helper reports every lookup missing and
// every call returns the neutral value of its type.

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "jni/JniHelper.h"
#include "jni/JvmLauncher.h"

using engine::JniHelper;

namespace {

// Class names take the slash form of JNI here, and the log messages checked below repeat that form
// unchanged.
constexpr const char* kUtility = "org/brivel/nativeengine/UtilityAndroid";

} // namespace

TEST(JniHelperTest, WithoutAJvmEveryLookupReportsTheMethodMissing) {
    engine::LogCapture log;
    EXPECT_EQ(JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(JniHelper::getEnv(), nullptr);

    // One info object goes through both failed lookups, so the null env checked after them shows
    // that neither lookup filled it in.
    engine::JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, kUtility, "getUUID", "()Ljava/lang/String;"));
    EXPECT_TRUE(log.contains("method missing: static org/brivel/nativeengine/UtilityAndroid.getUUID "
                             "()Ljava/lang/String; (no JVM)"));
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "org/brivel/nativeengine/AppActivity", "sendGoogleAnalytics",
                                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"));
    // A static lookup has "static " after the colon, so this text can match only the message of
    // the instance lookup.
    EXPECT_TRUE(log.contains("method missing: org/brivel/nativeengine/AppActivity.sendGoogleAnalytics"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(JniHelper::findClass(kUtility), nullptr);
    EXPECT_TRUE(log.contains("class missing: org/brivel/nativeengine/UtilityAndroid (no JVM)"));
}

TEST(JniHelperTest, WithoutAJvmCallsReturnNeutralValues) {
    engine::LogCapture log;
    // The void form has no result to compare; its one trace is the log line counted at the end.
    JniHelper::callStaticMethod(kUtility, "copyToClipboard", "(Ljava/lang/String;)V", "text");
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "getUUID", "()Ljava/lang/String;"), "");
    EXPECT_EQ(JniHelper::callStaticMethod<int32_t>(kUtility, "getOSVersion", "()I"), 0);
    EXPECT_EQ(JniHelper::callStaticMethod<int64_t>(kUtility, "getFreeSize", "()J"), 0);
    // With a JVM this call would give true, and the two parse calls below would give 1, so false
    // and 0 can only be the neutral values.
    EXPECT_FALSE(
        JniHelper::callStaticMethod<bool>("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z", "true"));
    EXPECT_EQ(JniHelper::callStaticMethod<float>("java/lang/Float", "parseFloat", "(Ljava/lang/String;)F", "1"), 0);
    EXPECT_EQ(JniHelper::callStaticMethod<double>("java/lang/Double", "parseDouble", "(Ljava/lang/String;)D", "1"), 0);
    // The arguments fit the signature ([BI)[B, a byte array and an int; the empty result shows
    // that the input bytes aren't handed back.
    EXPECT_TRUE((JniHelper::callStaticMethod<std::vector<uint8_t>>("java/util/Arrays", "copyOf", "([BI)[B",
                                                                   std::vector<uint8_t>{1, 2}, 2)
                     .empty()));
    EXPECT_TRUE(
        (JniHelper::callStaticMethod<std::vector<std::string>>(kUtility, "names", "()[Ljava/lang/String;").empty()));
    EXPECT_FALSE(JniHelper::callStaticMethod<engine::JniLocalRef<jobject>>(
        "org/brivel/nativeengine/AppActivity", "getInstance", "()Lorg/brivel/nativeengine/AppActivity;"));
    // Ten calls were made above, the void one included, and each must log exactly one line. A call
    // added before this check raises the count.
    EXPECT_EQ(log.lines().size(), 10u);
    for (const auto& line : log.lines()) EXPECT_NE(line.message.find("(no JVM)"), std::string::npos) << line.message;

    // These three checks stay below the count, so whatever they log doesn't enter it.
    EXPECT_EQ(engine::JvmLauncher::version(), "");
    EXPECT_FALSE(JniHelper::newString(nullptr, "x"));
    EXPECT_EQ(JniHelper::toStdString(nullptr, nullptr), "");
}
