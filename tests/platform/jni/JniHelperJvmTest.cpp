#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <climits>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "JvmTest.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "jni/JniHelper.h"

using bnetest::JavaCall;
using bnetest::JavaValue;
using bnetest::StandIns;
using engine::JniHelper;
using engine::JniLocalRef;
using engine::test::runFrames;

namespace {

// These slash-separated names also appear word for word in the helper's log lines, so the expected
// messages further down depend on this form. Java's own exception texts use dots instead.
constexpr const char* kUtility = "org/brivel/nativeengine/UtilityAndroid";
constexpr const char* kActivity = "org/brivel/nativeengine/AppActivity";
constexpr const char* kVoice = "org/brivel/nativeengine/voice/PumoMp3VoiceWrapper";
constexpr const char* kVoiceReports = "org/brivel/nativeengine/voice/ZvVoicePlayerDelegate";
constexpr const char* kStringSig = "()Ljava/lang/String;";
constexpr const char* kTakesString = "(Ljava/lang/String;)V";

// The helpers are static so that lambdas running on other threads can call them without capturing
// the fixture.
class JniHelperJvmTest : public bnetest::JvmTest {
protected:
    // A JNIEnv belongs to one thread, so it is asked for at each use instead of being stored. The
    // same helper then works on the main thread and on workers.
    static JNIEnv* env() { return JniHelper::getEnv(); }
    // While an exception is pending, JNI permits only a few calls, mostly ones that inspect or
    // clear it. Checking this after a failure shows that the next call starts from a usable state.
    static bool exceptionPending() { return env()->ExceptionCheck(); }
    static uint64_t frame() { return engine::Director::getInstance()->getTotalFrames(); }

    // The result is a local reference, usable only on the thread that asked for it. To look at the
    // Thread object from elsewhere, turn it into a JniGlobalRef before this thread ends.
    static JniLocalRef<jobject> currentJavaThread() {
        return JniHelper::callStaticMethod<JniLocalRef<jobject>>("java/lang/Thread", "currentThread",
                                                                 "()Ljava/lang/Thread;");
    }
    static std::string threadName(jobject thread) {
        return JniHelper::callMethod<std::string>(thread, "java/lang/Thread", "getName", kStringSig);
    }
    static void clip(const std::string& text) {
        JniHelper::callStaticMethod(kUtility, "copyToClipboard", kTakesString, text);
    }
};

// Linux accepts at most 15 characters plus the terminating NUL here and leaves the name unchanged
// when given more; the result is not checked, so keep names short. Callers set the name before the
// thread's first JNI call, because the tests expect Java to know the thread by it.
void nameThisThread(const char* name) { pthread_setname_np(pthread_self(), name); }

} // namespace

TEST_F(JniHelperJvmTest, ProgrammedAnswersComeBackAndCallsAreRecordedWithTheirThread) {
    StandIns::answer("UtilityAndroid.getUUID", "abc");
    StandIns::answer("UtilityAndroid.getOSVersion", 33);
    // Five billion does not fit in 32 bits: cut to its low half it would come back as 705,032,704,
    // so the comparison below also proves that a long keeps its full width.
    StandIns::answer("UtilityAndroid.getFreeSize", int64_t{5'000'000'000});
    StandIns::answer("UtilityAndroid.getLength", 7);
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "getUUID", kStringSig), "abc");
    EXPECT_EQ(JniHelper::callStaticMethod<int32_t>(kUtility, "getOSVersion", "()I"), 33);
    EXPECT_EQ(JniHelper::callStaticMethod<int64_t>(kUtility, "getFreeSize", "()J"), 5'000'000'000);
    // The 7 is the programmed answer, not something computed from the text. What matters about the
    // argument is that it arrives intact, which the recorded call is asked about further down.
    EXPECT_EQ(JniHelper::callStaticMethod<int32_t>(kUtility, "getLength", "(Ljava/lang/String;)I", "全角abc"), 7);
    // Nothing programmed: the neutral value.
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "getAppVersion", kStringSig), "");

    clip("from main");
    std::thread worker([] {
        nameThisThread("bne-worker");
        clip("from worker");
    });
    // Joining here fixes the order of the record: the main thread's call is entry 0 and the
    // worker's is entry 1.
    worker.join();
    JniHelper::callStaticMethod(kUtility, "showRetryAndCancelDialog",
                                "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                                "發生連線錯誤", "請在良好的連線環境下\n再試一次", "取消", "重試");

    auto clips = StandIns::calls("UtilityAndroid.copyToClipboard");
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].thread, "main");
    EXPECT_EQ(clips[0].args, std::vector<JavaValue>{"from main"});
    EXPECT_EQ(clips[1].thread, "bne-worker");
    EXPECT_EQ(clips[1].args, std::vector<JavaValue>{"from worker"});
    auto dialogs = StandIns::calls("UtilityAndroid.showRetryAndCancelDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].args,
              (std::vector<JavaValue>{"發生連線錯誤", "請在良好的連線環境下\n再試一次", "取消", "重試"}));
    EXPECT_EQ(StandIns::calls("UtilityAndroid.getLength")[0].args, std::vector<JavaValue>{"全角abc"});
    EXPECT_EQ(StandIns::calls("UtilityAndroid.getAppVersion").size(), 1u);
    // A method that was not called has an empty list of calls, unlike getAppVersion, which had no
    // programmed answer but was called and so has one entry.
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.hideNavigationBar").empty());
}

TEST_F(JniHelperJvmTest, TheStandInsHaveEveryMethodWithItsExactSignature) {
    struct Method {
        const char* className;
        const char* name;
        const char* signature;
        bool isStatic;
    };
    // JNI matches the whole signature, return type included, and looks up static and instance
    // methods separately. A row therefore fails if a parameter, the result or the static flag
    // differs from the Java side. Constructors are looked up as the instance method "<init>" with
    // result V. When a Java method changes its signature, its row here and the C++ callers have to
    // change together.
    const Method methods[] = {
        {kUtility, "copyToClipboard", "(Ljava/lang/String;)V", true},
        {kUtility, "encode", "(Ljava/lang/String;)Ljava/lang/String;", true},
        {kUtility, "finishPrologue", "()V", true},
        {kUtility, "getApiUrl", "()Ljava/lang/String;", true},
        {kUtility, "getAppVersion", "()Ljava/lang/String;", true},
        {kUtility, "getCachePath", "()Ljava/lang/String;", true},
        {kUtility, "getDeviceName", "()Ljava/lang/String;", true},
        {kUtility, "getFreeSize", "()J", true},
        {kUtility, "getUUID", "()Ljava/lang/String;", true},
        {kUtility, "getOSVersion", "()I", true},
        {kUtility, "getLength", "(Ljava/lang/String;)I", true},
        {kUtility, "getWebUrl", "()Ljava/lang/String;", true},
        {kUtility, "hideNavigationBar", "()V", true},
        {kUtility, "openSystemBrowser", "(Ljava/lang/String;)V", true},
        {kUtility, "setCookies", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true},
        {kUtility, "showAppListView", "()V", true},
        {kUtility, "urlDecode", "(Ljava/lang/String;)Ljava/lang/String;", true},
        {kUtility, "showDialog", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true},
        {kUtility, "showRetryDialog", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true},
        {kUtility, "showRetryAndCancelDialog",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", true},
        {kUtility, "onDialogButton", "(I)V", true},
        {kActivity, "getInstance", "()Lorg/brivel/nativeengine/AppActivity;", true},
        {kActivity, "showAgreementDialog", "(J)V", true},
        {kActivity, "nativeAgreementCallback", "(JZ)V", true},
        {kActivity, "sendGoogleAnalytics", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", false},
        {kVoice, "<init>", "(Ljava/lang/String;Ljava/lang/String;IJJ)V", false},
        {kVoice, "prepare", "()V", false},
        {kVoice, "play", "()V", false},
        {kVoice, "stop", "()V", false},
        {kVoice, "unsetDelegate", "()V", false},
        {kVoice, "getStatusInt", "()I", false},
        {kVoice, "fetchMultipleFiles", "([Ljava/lang/String;J)V", true},
        {kVoice, "clearCache", "()V", true},
        {kVoiceReports, "onReadyToPlayNative", "(JJZ)V", true},
        {kVoiceReports, "willStartPlayingNative", "(JJ)V", true},
        {kVoiceReports, "onPlaybackFinishedNative", "(JJ)V", true},
        {kVoiceReports, "didFailToPrepareNative", "(JJ)V", true},
        {kVoiceReports, "onDownloadFinishedNative", "(JZ)V", true},
        {"org/brivel/nativeengine/voice/ZvUrlProvider", "getUrlByVoiceCode",
         "(Ljava/lang/String;Lorg/brivel/nativeengine/voice/ZvUrlProviderResult;)Ljava/lang/String;", true},
        {"org/brivel/nativeengine/voice/ZvUrlProvider", "getUrlsByVoiceCodes",
         "([Ljava/lang/String;Lorg/brivel/nativeengine/voice/ZvUrlProviderResult;)Ljava/util/HashMap;", true},
        {"org/brivel/nativeengine/voice/ZvVoiceDecryptor", "decrypt", "([B[BI)V", true},
    };
    // One capture spans the whole loop, so a single failed lookup would leave a line and break the
    // empty check at the end, even if the helper still returned true.
    engine::LogCapture log;
    for (const auto& m : methods) {
        engine::JniMethodInfo info;
        bool found = m.isStatic ? JniHelper::getStaticMethodInfo(info, m.className, m.name, m.signature)
                                : JniHelper::getMethodInfo(info, m.className, m.name, m.signature);
        EXPECT_TRUE(found) << m.className << "." << m.name << " " << m.signature;
        EXPECT_EQ(info.env, env()) << m.name;
        EXPECT_NE(info.methodID, nullptr) << m.name;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JniHelperJvmTest, MissingClassesAndMethodsAreReportedAndTheNextCallWorks) {
    struct Lookup {
        const char* what;
        const char* className;
        const char* name;
        const char* signature;
        bool isStatic;
        const char* logged;
    };
    // Each row gives the start of the message it must produce, long enough to tell a missing class
    // from a missing method and to show whether the static or the instance lookup was tried. A
    // null class name must be handled as well and is printed as "(null)".
    const Lookup lookups[] = {
        {"missing class", "org/brivel/nativeengine/Nope", "getUUID", kStringSig, true,
         "class missing: org/brivel/nativeengine/Nope (java.lang.ClassNotFoundException"},
        {"missing method", kUtility, "getUUIDs", kStringSig, true,
         "method missing: static org/brivel/nativeengine/UtilityAndroid.getUUIDs ()Ljava/lang/String; "
         "(java.lang.NoSuchMethodError"},
        {"wrong signature", kUtility, "getUUID", "()I", true,
         "method missing: static org/brivel/nativeengine/UtilityAndroid.getUUID ()I"},
        {"malformed signature", kUtility, "copyToClipboard", "(Ljava/lang/String)V", true,
         "method missing: static org/brivel/nativeengine/UtilityAndroid.copyToClipboard"},
        {"static method looked up as an instance one", kUtility, "getUUID", kStringSig, false,
         "method missing: org/brivel/nativeengine/UtilityAndroid.getUUID"},
        {"instance method looked up as a static one", kActivity, "sendGoogleAnalytics",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", true,
         "method missing: static org/brivel/nativeengine/AppActivity.sendGoogleAnalytics"},
        {"no class name", nullptr, "getUUID", kStringSig, true, "method missing: static (null).getUUID"},
    };
    // One programmed answer serves repeated calls, so it is set once and read after each of the
    // seven failed lookups.
    StandIns::answer("UtilityAndroid.getUUID", "still here");
    for (const auto& l : lookups) {
        engine::LogCapture log;
        engine::JniMethodInfo info;
        bool found = l.isStatic ? JniHelper::getStaticMethodInfo(info, l.className, l.name, l.signature)
                                : JniHelper::getMethodInfo(info, l.className, l.name, l.signature);
        EXPECT_FALSE(found) << l.what;
        // The first captured line is printed only if there is one, since indexing an empty list
        // would be undefined.
        EXPECT_TRUE(log.contains(l.logged)) << l.what << ": " << (log.lines().empty() ? "" : log.lines()[0].message);
        EXPECT_FALSE(exceptionPending()) << l.what;
        // A failed JNI lookup leaves a Java exception pending. This call can succeed only if the
        // helper has cleared it, so the check covers recovery as well as the error report.
        EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "getUUID", kStringSig), "still here") << l.what;
    }
}

TEST_F(JniHelperJvmTest, CallsThatDoNotFitTheirSignatureAreRefusedUnmade) {
    // These two objects are captured by reference in the cases below, so they have to stay alive
    // until the loop has run.
    JniLocalRef<jbyteArray> bytes = JniHelper::newByteArray(env(), {1, 2});
    JniLocalRef<jstring> text = JniHelper::newString(env(), "x");
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* logged;
    };
    // The helper builds a signature from the C++ argument and result types and compares it with
    // the one given: passing 5 yields (I)V, which is no match for (Ljava/lang/String;)V. A
    // reference argument such as the byte array gets past that comparison and is caught by looking
    // at the object's actual class. The same goes for the receiver of an instance method, which
    // must be neither null nor of another class.
    const Case cases[] = {
        {"int result from a String method",
         [] { EXPECT_EQ(JniHelper::callStaticMethod<int32_t>(kUtility, "getUUID", kStringSig), 0); },
         "signature ()Ljava/lang/String; of org/brivel/nativeengine/UtilityAndroid.getUUID does not fit the C++ "
         "types ()I"},
        {"int for a String", [] { JniHelper::callStaticMethod(kUtility, "copyToClipboard", kTakesString, 5); },
         "does not fit the C++ types (I)V"},
        {"argument missing", [] { JniHelper::callStaticMethod(kUtility, "copyToClipboard", kTakesString); },
         "does not fit the C++ types ()V"},
        {"argument too many", [] { JniHelper::callStaticMethod(kUtility, "copyToClipboard", kTakesString, "a", "b"); },
         "does not fit the C++ types (Ljava/lang/String;Ljava/lang/String;)V"},
        {"malformed signature",
         [] { JniHelper::callStaticMethod(kUtility, "copyToClipboard", "(Ljava/lang/String)V", "a"); },
         "signature (Ljava/lang/String)V"},
        {"no signature", [] { JniHelper::callStaticMethod(kUtility, "copyToClipboard", nullptr, "a"); },
         "signature (null)"},
        {"byte array for a String",
         [&] { JniHelper::callStaticMethod(kUtility, "copyToClipboard", kTakesString, bytes); },
         "argument 1 is no java/lang/String"},
        {"instance method on null",
         [] {
             JniHelper::callMethod(nullptr, kActivity, "sendGoogleAnalytics",
                                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "a", "b", "c", 1);
         },
         "null object, org/brivel/nativeengine/AppActivity.sendGoogleAnalytics"},
        {"instance method on an object of another class",
         [&] {
             JniHelper::callMethod(text.get(), kActivity, "sendGoogleAnalytics",
                                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "a", "b", "c", 1);
         },
         "the object is no org/brivel/nativeengine/AppActivity"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        c.call();
        EXPECT_TRUE(log.contains(c.logged)) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0].message);
        EXPECT_FALSE(exceptionPending()) << c.what;
    }
    // The empty records prove that the refusal came before the call. A mismatched argument list
    // that reached JNI would be undefined behaviour, not a Java exception.
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.getUUID").empty());
    EXPECT_TRUE(StandIns::calls("UtilityAndroid.copyToClipboard").empty());
    EXPECT_TRUE(StandIns::calls("AppActivity.sendGoogleAnalytics").empty());
}

TEST_F(JniHelperJvmTest, JavaExceptionsAreLoggedAndClearedAndTheCallGivesTheNeutralValue) {
    engine::LogCapture log;
    StandIns::fail("UtilityAndroid.getUUID", "device locked");
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "getUUID", kStringSig), "");
    EXPECT_TRUE(log.contains("Java exception in org/brivel/nativeengine/UtilityAndroid.getUUID: "
                             "java.lang.IllegalStateException: device locked"));
    EXPECT_FALSE(exceptionPending());

    // An answer is not checked against the method's return type when it is programmed, only when
    // the method is called. A String for an int method therefore ends up in the log and as 0.
    StandIns::answer("UtilityAndroid.getOSVersion", "thirty");
    EXPECT_EQ(JniHelper::callStaticMethod<int32_t>(kUtility, "getOSVersion", "()I"), 0);
    EXPECT_TRUE(log.contains("UtilityAndroid.getOSVersion answers a java.lang.String, not a Integer"));

    EXPECT_EQ(JniHelper::callStaticMethod<int32_t>("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", "x"), 0);
    EXPECT_TRUE(log.contains("Java exception in java/lang/Integer.parseInt: java.lang.NumberFormatException"));
    EXPECT_FALSE(exceptionPending());

    // A raw JNI caller's leftover exception does not poison the next lookup.
    StandIns::answer("UtilityAndroid.getUUID", "abc");
    // The class is found before the throw, as a lookup is not allowed with an exception pending.
    // ThrowNew then leaves the exception pending with no Java frame to catch it, so the following
    // call has to log and clear it first. That call returns "abc" because the answer programmed
    // just above replaced the earlier failure.
    env()->ThrowNew(JniHelper::findClass("java/lang/IllegalStateException"), "left over");
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "getUUID", kStringSig), "abc");
    EXPECT_TRUE(log.contains("java.lang.IllegalStateException: left over"));
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHelperJvmTest, CommonReturnTypesFromRealJavaCode) {
    EXPECT_TRUE(
        JniHelper::callStaticMethod<bool>("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z", "TRUE"));
    EXPECT_FALSE(
        JniHelper::callStaticMethod<bool>("java/lang/Boolean", "parseBoolean", "(Ljava/lang/String;)Z", "yes"));
    EXPECT_EQ(JniHelper::callStaticMethod<int32_t>("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I", "-42"),
              -42);
    // This is 2^53 + 1, the first positive integer a double cannot hold. Passing through a double
    // anywhere would turn it into 9007199254740992.
    EXPECT_EQ(JniHelper::callStaticMethod<int64_t>("java/lang/Long", "parseLong", "(Ljava/lang/String;)J",
                                                   "9007199254740993"),
              9007199254740993);
    EXPECT_EQ(JniHelper::callStaticMethod<float>("java/lang/Float", "parseFloat", "(Ljava/lang/String;)F", "0.1"),
              0.1f);
    EXPECT_EQ(JniHelper::callStaticMethod<double>("java/lang/Double", "parseDouble", "(Ljava/lang/String;)D", "0.1"),
              0.1);
    EXPECT_EQ(JniHelper::callStaticMethod<double>("java/lang/Math", "max", "(DD)D", 2.5, -1.0), 2.5);
    EXPECT_EQ(JniHelper::callStaticMethod<float>("java/lang/Math", "abs", "(F)F", -1.5f), 1.5f);
    // The sum has bits in both halves of the long: bit 40 and bit 0. Losing the upper half of the
    // first argument or of the result would give 1.
    EXPECT_EQ(JniHelper::callStaticMethod<int64_t>("java/lang/Math", "addExact", "(JJ)J", int64_t{1} << 40, int64_t{1}),
              (int64_t{1} << 40) + 1);
    // Swapped arguments would give -1, so the result checks their order as well as how booleans
    // are passed.
    EXPECT_EQ(JniHelper::callStaticMethod<int32_t>("java/lang/Boolean", "compare", "(ZZ)I", true, false), 1);
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>("java/lang/String", "valueOf", "(I)Ljava/lang/String;", 123),
              "123");
    // The signature picks the Object overload of valueOf, and nullptr crosses as a Java null. Java
    // then answers with the four-letter text "null", which is a real string, unlike the null
    // reference returned in the next check.
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>("java/lang/String", "valueOf",
                                                       "(Ljava/lang/Object;)Ljava/lang/String;", nullptr),
              "null");
    // A null String reads as "".
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>("java/lang/System", "getProperty",
                                                       "(Ljava/lang/String;)Ljava/lang/String;", "bne.unset"),
              "");

    // Instance methods of a Java object the test made.
    JniLocalRef<jstring> csv = JniHelper::newString(env(), "a,繁體,,😀");
    // Java's split drops empty strings at the end but keeps those in between, so the gap between
    // the two commas has to come back as an empty element.
    EXPECT_EQ(JniHelper::callMethod<std::vector<std::string>>(csv.get(), "java/lang/String", "split",
                                                              "(Ljava/lang/String;)[Ljava/lang/String;", ","),
              (std::vector<std::string>{"a", "繁體", "", "😀"}));
    // Java counts UTF-16 units: one for "a", three for the commas, two for the Chinese characters
    // and two for the emoji, which is a surrogate pair. That makes 8, while the UTF-8 form checked
    // next has 14 bytes.
    EXPECT_EQ(JniHelper::callMethod<int32_t>(csv.get(), "java/lang/String", "length", "()I"), 8);
    EXPECT_EQ(JniHelper::callMethod<std::vector<uint8_t>>(csv.get(), "java/lang/String", "getBytes",
                                                          "(Ljava/lang/String;)[B", "UTF-8"),
              (std::vector<uint8_t>{'a', ',', 0xE7, 0xB9, 0x81, 0xE9, 0xAB, 0x94, ',', ',', 0xF0, 0x9F, 0x98, 0x80}));
}

TEST_F(JniHelperJvmTest, InstanceMethodsOfTheActivity) {
    auto activity = JniHelper::callStaticMethod<JniLocalRef<jobject>>(kActivity, "getInstance",
                                                                      "()Lorg/brivel/nativeengine/AppActivity;");
    // The fatal form is needed, because the instance call below has no object to work on without
    // the activity.
    ASSERT_TRUE(activity);
    JniHelper::callMethod(activity.get(), kActivity, "sendGoogleAnalytics",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "story", "read", "chapter 1",
                          3);
    // The value needs 47 bits. A handle cut to 32 bits would be recorded as 0xdeadbeef and fail
    // the comparison below.
    JniHelper::callStaticMethod(kActivity, "showAgreementDialog", "(J)V", int64_t{0x7f00deadbeef});
    auto sent = StandIns::calls("AppActivity.sendGoogleAnalytics");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].args, (std::vector<JavaValue>{"story", "read", "chapter 1", 3}));
    auto shown = StandIns::calls("AppActivity.showAgreementDialog");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args, std::vector<JavaValue>{int64_t{0x7f00deadbeef}});
}

TEST_F(JniHelperJvmTest, ANativeMethodCalledFromAJavaThreadRunsThereAndPostsToTheMainThread) {
    const auto mainId = std::this_thread::get_id();
    std::thread::id ranOn;
    std::string javaName;
    uint64_t postedIn = 0, ranIn = 0;
    bool ranOnMain = false;
    // The function runs on the Java thread but writes to locals of this test by reference. They
    // may be read only after wait() has returned, and the test must not leave the scope earlier.
    auto call = bnetest::runOnJavaThread("bne-java-1", [&] {
        ranOn = std::this_thread::get_id();
        javaName = threadName(currentJavaThread().get());
        clip("from a Java thread"); // class lookup from a Java thread
        postedIn = frame();
        // Posting only queues the function. It refers to this test's locals too, so the frame that
        // runs it must come before they go out of scope.
        engine::Director::getInstance()->getScheduler()->performOnMainThread([&] {
            ranOnMain = engine::isMainThread();
            ranIn = frame();
        });
    });
    call.wait();
    ASSERT_TRUE(call.done());
    EXPECT_EQ(call.error(), "");
    EXPECT_NE(ranOn, mainId);
    EXPECT_EQ(javaName, "bne-java-1");
    auto clips = StandIns::calls("UtilityAndroid.copyToClipboard");
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].thread, "bne-java-1");

    // The Java thread has ended, yet the posted function has not run, since waiting for the thread
    // does not drive the engine's frames.
    EXPECT_FALSE(ranOnMain);
    runFrames(1);
    EXPECT_TRUE(ranOnMain);
    // The frame counter has already moved on when posted functions run: posted while it reads 0,
    // the function sees 1. The subtraction-free form works for whatever count the engine starts
    // with.
    EXPECT_EQ(ranIn, postedIn + 1);
}

TEST_F(JniHelperJvmTest, AJavaThreadCanWaitForTheMainThread) {
    // As the voice URL lookup does: the Java thread blocks until the main thread has answered.
    std::promise<void> posted;
    // Written on the Java thread and read here after wait(), which orders the two accesses.
    std::string answer;
    auto call = bnetest::runOnJavaThread("bne-java-2", [&] {
        // This promise lives on the Java thread's stack while the main thread fulfils it through a
        // reference. It stays valid because the thread blocks on the future until the value has
        // been set.
        std::promise<std::string> fromMain;
        auto result = fromMain.get_future();
        engine::Director::getInstance()->getScheduler()->performOnMainThread(
            [&] { fromMain.set_value(engine::isMainThread() ? "main" : "other"); });
        posted.set_value();
        answer = result.get();
    });
    // The frame must not run before the function is queued. If it did, nothing would run the
    // function afterwards, the Java thread would block on its future and call.wait() would hang.
    posted.get_future().wait();
    // This cannot race with the thread finishing: the thread needs the answer from the main
    // thread, and the main thread has not run a frame yet.
    EXPECT_FALSE(call.done());
    runFrames(1);
    call.wait();
    EXPECT_EQ(call.error(), "");
    EXPECT_EQ(answer, "main");
}

TEST_F(JniHelperJvmTest, JavaThreadCallsReportWhatWentWrong) {
    engine::LogCapture log;
    // The method is looked up before a thread is started, so the call counts as done at once and
    // its error says that it could not start. There is no need to wait for it.
    auto missing = bnetest::JavaThreadCall::start("bne-java-3", kUtility, "noSuchMethod");
    EXPECT_TRUE(missing.done());
    EXPECT_NE(missing.error().find("could not start"), std::string::npos);
    EXPECT_TRUE(log.contains("java.lang.NoSuchMethodException: org.brivel.nativeengine.UtilityAndroid.noSuchMethod"));

    // A native method without a native side.
    auto unbound = bnetest::JavaThreadCall::start("bne-java-4", "org/brivel/nativeengine/NativeProbe", "unbound");
    // Here the thread does start, and the failure occurs inside it when the method is invoked. The
    // error can therefore be read only after waiting.
    unbound.wait();
    EXPECT_NE(unbound.error().find("UnsatisfiedLinkError"), std::string::npos) << unbound.error();

    StandIns::answer("UtilityAndroid.getDeviceName", "Pixel 9");
    auto ok = bnetest::JavaThreadCall::start("bne-java-5", kUtility, "getDeviceName");
    ok.wait();
    EXPECT_EQ(ok.error(), "");
    // A call started by class and method name also keeps the method's return value, and the record
    // shows that it ran on the named thread and not on the caller's.
    EXPECT_EQ(ok.result(), JavaValue{"Pixel 9"});
    EXPECT_EQ(StandIns::calls("UtilityAndroid.getDeviceName")[0].thread, "bne-java-5");
}

TEST_F(JniHelperJvmTest, NativeThreadsAreAttachedUnderTheirNameAndDetachedWhenTheyEnd) {
    // Declared outside the worker because it has to outlive it. The worker's local references
    // become invalid when it detaches from the JVM, whereas a global reference can be used from
    // the main thread afterwards.
    engine::JniGlobalRef javaThread;
    std::string name;
    bool aliveInside = false;
    std::thread worker([&] {
        nameThisThread("bne-native");
        auto current = currentJavaThread();
        javaThread = engine::JniGlobalRef(JniHelper::getEnv(), current.get());
        name = threadName(current.get());
        aliveInside = JniHelper::callMethod<bool>(current.get(), "java/lang/Thread", "isAlive", "()Z");
    });
    worker.join();
    EXPECT_EQ(name, "bne-native");
    EXPECT_TRUE(aliveInside);
    ASSERT_TRUE(javaThread);
    // Java considers an attached native thread alive until it detaches. A dead Thread object right
    // after the join therefore shows that the detach happened as part of the thread's exit,
    // without the worker asking for it.
    EXPECT_FALSE(JniHelper::callMethod<bool>(javaThread.get(), "java/lang/Thread", "isAlive", "()Z"));

    // The main thread, which made the JVM, stays attached.
    EXPECT_EQ(threadName(currentJavaThread().get()), "main");
}

TEST_F(JniHelperJvmTest, ManyNativeThreadsCallAtOnce) {
    constexpr int kThreads = 4, kCalls = 250;
    StandIns::answer("UtilityAndroid.getWebUrl", "https://web.example/");
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock or atomic is needed. The threads are
    // joined before the vector is compared.
    std::vector<int> right(kThreads, 0);
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop variable changes while the threads
        // start. The vector is shared by reference.
        threads.emplace_back([t, &right] {
            nameThisThread(("bne-many-" + std::to_string(t)).c_str());
            for (int i = 0; i < kCalls; ++i) {
                clip(std::to_string(t));
                if (JniHelper::callStaticMethod<std::string>(kUtility, "getWebUrl", kStringSig) ==
                    "https://web.example/")
                    ++right[t];
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(right, std::vector<int>(kThreads, kCalls));
    std::map<std::string, int> byThread;
    for (const auto& c : StandIns::calls("UtilityAndroid.copyToClipboard")) {
        // The prefix "bne-many-" has 9 characters, so "bne-many-2" leaves "2", the text that
        // thread sent. This ties each argument to the thread recorded with it and would expose two
        // calls whose records got mixed up.
        EXPECT_EQ(c.args, std::vector<JavaValue>{c.thread.substr(9)}) << c.thread;
        ++byThread[c.thread];
    }
    // Each thread must have exactly 250 entries, 1,000 in total, so a call lost or counted twice
    // under contention shows up here.
    EXPECT_EQ(byThread,
              (std::map<std::string, int>{
                  {"bne-many-0", kCalls}, {"bne-many-1", kCalls}, {"bne-many-2", kCalls}, {"bne-many-3", kCalls}}));
}

TEST_F(JniHelperJvmTest, WellFormedStringsCrossExactlyBothWays) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    };
    // JNI's own UTF functions use a modified encoding, which writes NUL as two bytes and a
    // character beyond U+FFFF as two three-byte surrogates. The NUL and emoji rows come out right
    // only if the helper converts between standard UTF-8 and UTF-16 itself. Strings holding a NUL
    // are built with an explicit length, as the constructor would otherwise stop at it; the three
    // emoji code points are 12 bytes here and 6 units in Java.
    const Case cases[] = {
        {"empty", "", u""},
        {"ascii", "NativeEngine", u"NativeEngine"},
        {"traditional chinese", "發生連線錯誤", u"發生連線錯誤"},
        {"japanese", "画像読み込み: %s", u"画像読み込み: %s"},
        {"line break", "請在良好的連線環境下\n再試一次", u"請在良好的連線環境下\n再試一次"},
        {"emoji, four bytes each", "😀👍🏻", u"\U0001F600\U0001F44D\U0001F3FB"},
        {"embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"NUL at both ends", std::string("\0x\0", 3), std::u16string(u"\0x\0", 3)},
        {"last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    };
    engine::LogCapture log;
    // The index also picks the recorded call, so each case must call clip exactly once and nothing
    // else in this test may use the clipboard.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        clip(c.utf8);
        EXPECT_EQ(StandIns::argumentUtf16("UtilityAndroid.copyToClipboard", i, 0), c.utf16) << c.name;
        // The two directions are checked separately against the UTF-16 units. A round trip alone
        // could pass with two conversion errors that cancel each other out.
        StandIns::answerUtf16("UtilityAndroid.encode", c.utf16);
        EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "encode", "(Ljava/lang/String;)Ljava/lang/String;",
                                                           c.utf8),
                  c.utf8)
            << c.name;
        auto s = JniHelper::newString(env(), c.utf8);
        EXPECT_EQ(JniHelper::toStdString(env(), s.get()), c.utf8) << c.name;
    }
    // A long mixed text, byte for byte.
    std::string longText;
    // Characters of three, two times one, and four bytes alternate, giving 59,999 bytes or 33,333
    // UTF-16 units. Such a length catches conversions that work only within a small buffer or stop
    // at the first NUL.
    for (int i = 0; i < 20000; ++i) longText += i % 3 == 0 ? "繁" : i % 3 == 1 ? std::string("\0a", 2) : "😀";
    auto s = JniHelper::newString(env(), longText);
    EXPECT_EQ(JniHelper::toStdString(env(), s.get()), longText);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JniHelperJvmTest, IllFormedStringsAreReplacedAndLoggedWithoutACrash) {
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string seenByJava;
    };
    // One U+FFFD stands for each longest piece that could begin a valid character. E6 97 is a
    // correct start that was cut off, so it gives one. ED may not be followed by A0, so ED, A0 and
    // 80 give one each, and the z survives. F4 may not be followed by 90, as that would pass
    // U+10FFFF, so those four bytes give four.
    const Case cases[] = {
        {"lone 0xFF", "ab\xFF", u"ab\uFFFD"},
        {"the JVM's own NUL form", "\xC0\x80", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80z", u"\uFFFD\uFFFD\uFFFDz"},
        {"truncated character", "\xE6\x97", u"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // A fresh capture per case makes sure that the expected line comes from this string and not
    // from an earlier one.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        engine::LogCapture log;
        clip(c.utf8);
        EXPECT_EQ(StandIns::argumentUtf16("UtilityAndroid.copyToClipboard", i, 0), c.seenByJava) << c.name;
        EXPECT_TRUE(log.contains("ill-formed UTF-8 sequence(s) replaced by U+FFFD in a string for Java")) << c.name;
    }
    engine::LogCapture log;
    // D800 is the first half of a surrogate pair with no second half after it. Units are counted
    // from 0, so it is unit 2 of the 3 in "id" plus the surrogate, and it becomes the three bytes
    // EF BF BD.
    StandIns::answerUtf16("UtilityAndroid.getUUID", u"id\xD800");
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>(kUtility, "getUUID", kStringSig), "id\xEF\xBF\xBD");
    EXPECT_TRUE(
        log.contains("1 unpaired surrogate(s) replaced by U+FFFD in a string from Java (first at unit 2 of 3)"));
}

TEST_F(JniHelperJvmTest, ByteAndStringArraysCrossExactly) {
    const std::vector<uint8_t> byteCases[] = {
        {}, {0x00}, {0x00, 0x7F, 0x80, 0xFF, 0x00}, std::vector<uint8_t>(70000, 0xA5)};
    // Java bytes are signed, so 0x80 and 0xFF are negative over there and must come back as the
    // same bit patterns. The empty array and one of 70,000 elements cover both ends of the size
    // range.
    for (const auto& bytes : byteCases) {
        auto copy = JniHelper::callStaticMethod<std::vector<uint8_t>>("java/util/Arrays", "copyOf", "([BI)[B", bytes,
                                                                      static_cast<int32_t>(bytes.size()));
        EXPECT_EQ(copy, bytes) << bytes.size() << " bytes";
    }
    // Asking for more elements than the source has makes copyOf fill up with zeros, which shows
    // that the length is taken from the Java result and not from the argument.
    EXPECT_EQ(JniHelper::callStaticMethod<std::vector<uint8_t>>("java/util/Arrays", "copyOf", "([BI)[B",
                                                                std::vector<uint8_t>{0xFF}, 3),
              (std::vector<uint8_t>{0xFF, 0, 0}));

    // No elements and one empty element join to the same empty text, so only the round trip
    // through newStringArray and toStrings below tells these two cases apart.
    const std::vector<std::string> stringCases[] = {{}, {""}, {"a", "繁體", "", "😀", std::string("n\0l", 3)}};
    for (const auto& strings : stringCases) {
        // The helper passes a String array where the signature names CharSequence[]. Java allows
        // this, since String implements CharSequence and arrays of references follow their element
        // types.
        auto joined = JniHelper::callStaticMethod<std::string>(
            "java/lang/String", "join", "(Ljava/lang/CharSequence;[Ljava/lang/CharSequence;)Ljava/lang/String;", "|",
            strings);
        std::string expected;
        for (size_t i = 0; i < strings.size(); ++i) expected += (i ? "|" : "") + strings[i];
        EXPECT_EQ(joined, expected);
        auto array = JniHelper::newStringArray(env(), strings);
        EXPECT_EQ(JniHelper::toStrings(env(), array.get()), strings);
    }

    // Null elements read as "", elements that are no strings too (logged).
    JniLocalRef<jobjectArray> mixed(env(), env()->NewObjectArray(3, JniHelper::findClass("java/lang/Object"), nullptr));
    auto x = JniHelper::newString(env(), "x");
    auto bytes = JniHelper::newByteArray(env(), {1});
    env()->SetObjectArrayElement(mixed.get(), 0, x.get());
    // An Object array accepts a byte array as an element, which a String array would refuse with
    // an ArrayStoreException. Index 1 is left at the null it was created with, so one array covers
    // a string, a null and a foreign object.
    env()->SetObjectArrayElement(mixed.get(), 2, bytes.get());
    engine::LogCapture log;
    EXPECT_EQ(JniHelper::toStrings(env(), mixed.get()), (std::vector<std::string>{"x", "", ""}));
    EXPECT_TRUE(log.contains("element 2 of a string array is no string"));
}

TEST_F(JniHelperJvmTest, LongArraysCrossExactlyAndOnlyWhereTheSignatureTakesOne) {
    // The extremes of the 64-bit range stand next to -1, 0 and 1, so both a lost upper half and a
    // wrong sign would change the result.
    const std::vector<int64_t> cases[] = {{}, {0}, {INT64_MIN, -1, 0, 1, INT64_MAX}, std::vector<int64_t>(5000, 450)};
    for (const auto& values : cases) {
        auto array = JniHelper::newLongArray(env(), values);
        ASSERT_TRUE(array) << values.size() << " values";
        EXPECT_EQ(JniHelper::toLongs(env(), array.get()), values);
        // Java's hash depends on each value and on their order. Equal hashes show that passing a
        // vector directly builds the same array as creating it with newLongArray first.
        EXPECT_EQ(JniHelper::callStaticMethod<int32_t>("java/util/Arrays", "hashCode", "([J)I", values),
                  JniHelper::callStaticMethod<int32_t>("java/util/Arrays", "hashCode", "([J)I", array))
            << values.size() << " values";
    }
    EXPECT_EQ(JniHelper::callStaticMethod<std::string>("java/util/Arrays", "toString", "([J)Ljava/lang/String;",
                                                       std::vector<int64_t>{0, 450, -7, INT64_MAX}),
              "[0, 450, -7, 9223372036854775807]");
    // A null array is a permitted input and reads as empty.
    EXPECT_TRUE(JniHelper::toLongs(env(), nullptr).empty());

    engine::LogCapture log;
    JniHelper::callStaticMethod(kUtility, "copyToClipboard", kTakesString, std::vector<int64_t>{1});
    EXPECT_TRUE(log.contains("does not fit the C++ types ([J)V"));
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHelperJvmTest, ObjectsAreMadeThroughTheirConstructors) {
    auto map = JniHelper::newObject("java/util/HashMap", "()V");
    ASSERT_TRUE(map);
    constexpr const char* kPut = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";
    // The result type has to be named even though the value is ignored, because put returns an
    // Object and a void call would not fit its signature. The returned reference, null for a new
    // key, is released by the temporary.
    JniHelper::callMethod<JniLocalRef<jobject>>(map.get(), "java/util/HashMap", "put", kPut, "繁體", "😀");
    EXPECT_EQ(JniHelper::callMethod<std::string>(map.get(), "java/util/HashMap", "toString", kStringSig), "{繁體=😀}");

    // Arguments as for calls.
    auto text = JniHelper::newObject("java/lang/StringBuilder", "(Ljava/lang/String;)V", "ab");
    EXPECT_EQ(JniHelper::callMethod<std::string>(text.get(), "java/lang/StringBuilder", "toString", kStringSig), "ab");
    // The magnitude is again 2^53 + 1, now negative, so neither a trip through a double nor a lost
    // upper half could go unnoticed.
    auto number = JniHelper::newObject("java/lang/Long", "(J)V", int64_t{-9007199254740993});
    EXPECT_EQ(JniHelper::callMethod<int64_t>(number.get(), "java/lang/Long", "longValue", "()J"), -9007199254740993);

    // The rows fail at different stages. An interface has no constructor to find, the second class
    // does not exist, and a constructor signature must end in V. AbstractMap does have a matching
    // constructor, since JNI lookup ignores access, and fails only when the object of an abstract
    // class is about to be made.
    const struct {
        const char* className;
        const char* signature;
        const char* logged;
    } failures[] = {
        {"java/lang/Runnable", "()V", "method missing: java/lang/Runnable.<init>"},
        {"org/brivel/NoSuchClass", "()V", "class missing"},
        {"java/util/HashMap", "()I", "does not fit the C++ types"},
        {"java/util/AbstractMap", "()V", "java.lang.InstantiationException"},
    };
    for (const auto& f : failures) {
        engine::LogCapture log;
        EXPECT_FALSE(JniHelper::newObject(f.className, f.signature)) << f.className << " " << f.signature;
        EXPECT_TRUE(log.contains(f.logged)) << f.logged;
        EXPECT_FALSE(exceptionPending());
    }
    // A constructor that throws.
    engine::LogCapture log;
    // Lookup and signature are both fine here; the constructor itself throws. The half-made object
    // must not reach the caller, so the result is empty as in the cases above.
    EXPECT_FALSE(JniHelper::newObject("java/lang/Integer", "(Ljava/lang/String;)V", "not a number"));
    EXPECT_TRUE(log.contains("java.lang.NumberFormatException"));
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHelperJvmTest, FieldsAreSetByNameOnTheObjectsOwnClass) {
    constexpr const char* kResult = "org/brivel/nativeengine/voice/ZvUrlProviderResult";
    auto result = JniHelper::newObject(kResult, "()V");
    ASSERT_TRUE(result);
    // Reads go through raw JNI field ids instead of the helper, so a setter that wrote to the
    // wrong field could not be hidden by a matching getter.
    auto read = [&](const char* name, const char* type) {
        JniLocalRef<jclass> c(env(), env()->GetObjectClass(result.get()));
        return env()->GetFieldID(c.get(), name, type);
    };
    EXPECT_TRUE(JniHelper::setBooleanField(result.get(), "isSuccess", true));
    EXPECT_TRUE(JniHelper::setStringField(result.get(), "errorMessage", "ボイス 😀"));
    EXPECT_EQ(env()->GetBooleanField(result.get(), read("isSuccess", "Z")), JNI_TRUE);
    JniLocalRef<jstring> message(
        env(), static_cast<jstring>(env()->GetObjectField(result.get(), read("errorMessage", "Ljava/lang/String;"))));
    EXPECT_EQ(JniHelper::toStdString(env(), message.get()), "ボイス 😀");
    // Setting the field back matters because false is also a boolean's initial value: only after
    // it has been true does reading false prove a write.
    EXPECT_TRUE(JniHelper::setBooleanField(result.get(), "isSuccess", false));
    EXPECT_EQ(env()->GetBooleanField(result.get(), read("isSuccess", "Z")), JNI_FALSE);

    // A missing field, one of another type, a null object: refused, logged, nothing pending.
    engine::LogCapture log;
    EXPECT_FALSE(JniHelper::setBooleanField(result.get(), "missing", true));
    // The type is part of a field lookup. isSuccess exists as a boolean, but a String field of
    // that name does not, so this is reported as a missing field and the boolean stays untouched.
    EXPECT_FALSE(JniHelper::setStringField(result.get(), "isSuccess", "x"));
    EXPECT_FALSE(JniHelper::setBooleanField(result.get(), "errorMessage", true));
    EXPECT_FALSE(JniHelper::setBooleanField(nullptr, "isSuccess", true));
    EXPECT_TRUE(log.contains("field missing: missing Z"));
    EXPECT_TRUE(log.contains("field missing: isSuccess Ljava/lang/String;"));
    EXPECT_TRUE(log.contains("on a null object"));
    EXPECT_FALSE(exceptionPending());
}

TEST_F(JniHelperJvmTest, LocalReferencesStayFlatOver100000Calls) {
    // Checked JNI reports a frame whose live local references outgrow its capacity. First show
    // that a leak is caught: 100 references kept in a frame of capacity 16.
    {
        // Leaving this scope pops the frame and frees the 100 references, so the deliberate leak
        // does not carry over into the measurement that follows.
        engine::JniLocalFrame frame(env(), 16);
        ASSERT_TRUE(frame.ok());
        for (int i = 0; i < 100; ++i) env()->NewStringUTF("leak");
    }
    bool caught = false;
    for (const auto& line : jvmOutputOfTest()) caught = caught || line.find("JNI local refs") != std::string::npos;
    // The final check looks for the absence of a warning, which means something only if the JVM
    // gives one for a real leak. Without checked JNI the test has to stop here instead of passing.
    ASSERT_TRUE(caught) << "checked JNI did not report a leak; the measure below would prove nothing";
    // The warning just provoked is taken off the output of this test. If it stayed there, the loop
    // at the end would find it and report a leak.
    acceptJvmOutput();

    // Then every kind of call, 100,000 times on the main thread's own frame, which nothing frees.
    StandIns::answer("UtilityAndroid.getUUID", "繁體😀");
    StandIns::answer("UtilityAndroid.getFreeSize", int64_t{1});
    // The shared objects are made once, outside the loop, so the number of references held stays
    // constant while the calls repeat.
    auto activity = JniHelper::callStaticMethod<JniLocalRef<jobject>>(kActivity, "getInstance",
                                                                      "()Lorg/brivel/nativeengine/AppActivity;");
    const std::vector<std::string> strings = {"a", "b"};
    const std::vector<uint8_t> bytes = {1, 2, 3};
    auto words = JniHelper::newString(env(), "p q");
    engine::LogCapture log; // the failing lookups' lines
    // Each pass adds exactly one when its result is right, so the total has to equal the number of
    // passes. A wrong answer in a single branch leaves it short.
    size_t right = 0;
    for (int i = 0; i < 100000; ++i) {
        // Each of the eight branches runs 12,500 times. They cover string, number, array, void and
        // instance calls, whose temporary references are created in different places inside the
        // helper.
        switch (i % 8) {
        case 0: right += JniHelper::callStaticMethod<std::string>(kUtility, "getUUID", kStringSig) == "繁體😀"; break;
        case 1: clip("text"), ++right; break;
        case 2: right += JniHelper::callStaticMethod<int64_t>(kUtility, "getFreeSize", "()J") == 1; break;
        case 3:
            right +=
                JniHelper::callStaticMethod<std::string>(
                    "java/lang/String", "join", "(Ljava/lang/CharSequence;[Ljava/lang/CharSequence;)Ljava/lang/String;",
                    ",", strings) == "a,b";
            break;
        case 4:
            right += JniHelper::callStaticMethod<std::vector<uint8_t>>("java/util/Arrays", "copyOf", "([BI)[B", bytes,
                                                                       3) == bytes;
            break;
        case 5:
            JniHelper::callMethod(activity.get(), kActivity, "sendGoogleAnalytics",
                                  "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "a", "b", "c", i);
            ++right;
            break;
        case 6:
            right += JniHelper::callMethod<std::vector<std::string>>(words.get(), "java/lang/String", "split",
                                                                     "(Ljava/lang/String;)[Ljava/lang/String;", " ")
                         .size() == 2;
            break;
        case 7:
            // Of the 12,500 passes through this branch, 125 take the failing path: i = 7, 807,
            // 1607 and so on. A failed lookup creates an exception object as well, and the
            // reference used to log it must be released too.
            if (i % 800 == 7) {
                // Failed lookups make exception objects.
                engine::JniMethodInfo info;
                right += !JniHelper::getStaticMethodInfo(info, kUtility, "missing", "()V");
                EXPECT_EQ(JniHelper::findClass("org/brivel/nativeengine/Missing"), nullptr);
            } else {
                right += JniHelper::callStaticMethod<std::string>(kUtility, "getCachePath", kStringSig).empty();
            }
            break;
        }
    }
    EXPECT_EQ(right, 100000u);
    // No frame is popped during the loop, so references forgotten by the helper would pile up on
    // the main thread's frame and bring back the warning seen above.
    for (const auto& line : jvmOutputOfTest()) EXPECT_EQ(line.find("JNI local refs"), std::string::npos) << line;
}

TEST_F(JniHelperJvmTest, JniOnLoadStoresTheVmAndAsksForJni16) {
    JavaVM* vm = JniHelper::getJavaVM();
    ASSERT_NE(vm, nullptr);
    // The load hook is called by hand although the VM is already stored. A repeated call must
    // return the version again and leave the same VM in place, and the class loader can be cached
    // again from this thread.
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(JniHelper::getJavaVM(), vm);
    EXPECT_TRUE(JniHelper::cacheClassLoader(env()));
}

// A method is looked up once by class, name, signature and kind, and its id serves every thread
// after; overloads and a static and an instance method of one name stay apart, and a method
// that is missing is reported on every call.
TEST_F(JniHelperJvmTest, MethodIdsFoundOnceServeEveryThread) {
    auto valueOfInt = [] {
        return JniHelper::callStaticMethod<std::string>("java/lang/String", "valueOf", "(I)Ljava/lang/String;", 7);
    };
    auto valueOfBool = [] {
        return JniHelper::callStaticMethod<std::string>("java/lang/String", "valueOf", "(Z)Ljava/lang/String;", true);
    };
    auto staticToString = [] {
        return JniHelper::callStaticMethod<std::string>("java/lang/Integer", "toString", "(I)Ljava/lang/String;", 42);
    };
    // By the second round the methods have been found before, so it shows that a remembered id
    // still leads to the right overload. A key without the signature would mix up the two valueOf
    // calls, and one without the class would mix up the toString of Integer and of Thread.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(valueOfInt(), "7");
        EXPECT_EQ(valueOfBool(), "true");
        EXPECT_EQ(staticToString(), "42");
        JniLocalRef<jobject> thread = currentJavaThread();
        EXPECT_FALSE(
            JniHelper::callMethod<std::string>(thread.get(), "java/lang/Thread", "toString", kStringSig).empty());
    }
    std::vector<std::thread> threads;
    threads.reserve(4);
    // Four threads share this counter, hence the atomic. Together they make 2,400 calls with ids
    // that the main thread has already used.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int n = 0; n < 200; ++n) {
                if (valueOfInt() != "7" || valueOfBool() != "true" || staticToString() != "42") ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    for (int round = 0; round < 2; ++round) {
        engine::LogCapture log;
        engine::JniMethodInfo info;
        EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "java/lang/String", "valueOf", "(J)I"));
        EXPECT_TRUE(log.contains("method missing: static java/lang/String.valueOf (J)I")) << round;
    }
}
