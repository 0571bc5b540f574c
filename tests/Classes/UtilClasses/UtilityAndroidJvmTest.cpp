/*
 * Checks the native helpers that hand their work to Java, with a JVM running. StandIns takes the
 * place of the Java class: a test programs an answer under "UtilityAndroid." and the method name,
 * calls CommonUtility, StrUtils or UtilityAndroid, and compares the result and the recorded
 * arguments. An answer stays in force until another replaces it, and recorded calls add up within
 * a test. CommonUtility keeps the device identifier once it has one, so the fixture and several
 * tests have to reset it before a new answer can be seen.
 */
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BaseClasses/Popup.h"
#include "JvmTest.h"
#include "UiFixtures.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/StrUtilsAndroid.h"
#include "UtilClasses/UtilityAndroid.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "jni/JniHelper.h"

using bnetest::JavaCall;
using bnetest::JavaValue;
using bnetest::StandIns;
using Args = std::vector<JavaValue>;

namespace {

class UtilityAndroidJvmTest : public bnetest::JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        // The identifier is cached outside the fixture, so one read by an earlier test would keep
        // the Java side from being asked.
        CommonUtility::resetCacheUUID();
    }
    void TearDown() override {
        CommonUtility::resetCacheUUID();
        JvmTest::TearDown();
    }

    static size_t callCount(const std::string& key) { return StandIns::calls(key).size(); }
    // Gives empty arguments when no call was made, so a comparison with expected arguments fails
    // cleanly. For a method without arguments that looks the same as a call, so check the number
    // of calls there.
    static Args lastArgs(const std::string& key) {
        auto calls = StandIns::calls(key);
        return calls.empty() ? Args{} : calls.back().args;
    }
};

} // namespace

TEST_F(UtilityAndroidJvmTest, DeviceFactsComeFromTheJavaSide) {
    StandIns::answer("UtilityAndroid.getAppVersion", "2.4.1");
    StandIns::answer("UtilityAndroid.getDeviceName", "Pixel 8 「テスト」");
    StandIns::answer("UtilityAndroid.getOSVersion", 34);
    StandIns::answer("UtilityAndroid.getApiUrl", "https://api.example.test/");
    StandIns::answer("UtilityAndroid.getWebUrl", "https://web.example.test/");
    StandIns::answer("UtilityAndroid.getUUID", "8f14e45f-ceea-467f-a0e6-1b2c3d4e5f60");
    StandIns::answer("UtilityAndroid.encode", "YWJj");

    EXPECT_EQ(CommonUtility::getAppVersion(), "2.4.1");
    EXPECT_EQ(CommonUtility::getDeviceName(), "Pixel 8 「テスト」");
    EXPECT_EQ(CommonUtility::getOSVersion(), "34");
    // Java answers with a number. UtilityAndroid passes it on as one, and CommonUtility turns it
    // into the text "34".
    EXPECT_EQ(UtilityAndroid::getOSVersion(), 34);
    EXPECT_EQ(CommonUtility::getRerarDID(), "8f14e45f-ceea-467f-a0e6-1b2c3d4e5f60");
    EXPECT_EQ(CommonUtility::encode("abc"), "YWJj");
    EXPECT_EQ(lastArgs("UtilityAndroid.encode"), Args{"abc"});
    // No answer was programmed for this call or the two after it; their values do not depend on
    // the ones set above.
    EXPECT_EQ(CommonUtility::getPlatform(), "Google");
    EXPECT_EQ(CommonUtility::getFixedUUID(), "");
    EXPECT_EQ(CommonUtility::getAdvertisingID(), "");

    // The server bases are asked for at every call: the Java side may change them.
    EXPECT_EQ(CommonUtility::getApiUrl(), "https://api.example.test/");
    StandIns::answer("UtilityAndroid.getApiUrl", "https://other.example.test/");
    EXPECT_EQ(CommonUtility::getApiUrl(), "https://other.example.test/");
    EXPECT_EQ(callCount("UtilityAndroid.getApiUrl"), 2u);
    EXPECT_EQ(CommonUtility::getWebUrl(), "https://web.example.test/");
    // The same answer twice, but the count below has to be 2: an unchanged result alone would not
    // show whether the base is cached.
    EXPECT_EQ(CommonUtility::getWebUrl(), "https://web.example.test/");
    EXPECT_EQ(callCount("UtilityAndroid.getWebUrl"), 2u);
}

// The slash is added without looking at how the path ends. One that already has it gets a second,
// and an empty path becomes "/".
TEST_F(UtilityAndroidJvmTest, CachePathGetsOneSlashAppended) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/user/0/app/cache", "/data/user/0/app/cache/"},
        {"/data/user/0/app/cache/", "/data/user/0/app/cache//"},
        {"", "/"},
    };
    for (const auto& [java, path] : cases) {
        StandIns::answer("UtilityAndroid.getCachePath", java);
        EXPECT_EQ(CommonUtility::getCachePath(), path) << java;
    }
}

TEST_F(UtilityAndroidJvmTest, FreeSpaceIsComparedIn64Bits) {
    struct Case {
        int64_t free;
        int needed;
        bool enough;
    };
    // 4'294'967'296 + 10 is 2^32 + 10: cut to 32 bits it would be 10, less than the 100 needed,
    // and the answer would turn to false. Equal sizes are enough, and -1 is less than 0, so the
    // comparison has to be signed.
    const Case cases[] = {
        {5'000'000'000, INT_MAX, true},
        {4'294'967'296 + 10, 100, true},
        {100, 100, true},
        {99, 100, false},
        {0, 0, true},
        {0, 1, false},
        {-1, 0, false},
    };
    for (const auto& c : cases) {
        StandIns::answer("UtilityAndroid.getFreeSize", c.free);
        EXPECT_EQ(CommonUtility::isAvailableSize(c.needed), c.enough) << c.free << " for " << c.needed;
    }
    // The last case's answer is still programmed, and UtilityAndroid hands on the -1 unchanged.
    EXPECT_EQ(UtilityAndroid::getFreeSize(), -1);
}

TEST_F(UtilityAndroidJvmTest, IdentifierIsAskedOnceUntilResetOrSet) {
    StandIns::answer("UtilityAndroid.getUUID", "device-1");
    EXPECT_EQ(CommonUtility::getUUID(), "device-1");
    StandIns::answer("UtilityAndroid.getUUID", "device-2");
    // The new answer is not seen yet: the first identifier is held until resetCacheUUID() or
    // setUUID().
    EXPECT_EQ(CommonUtility::getUUID(), "device-1");
    EXPECT_EQ(callCount("UtilityAndroid.getUUID"), 1u);

    CommonUtility::resetCacheUUID();
    EXPECT_EQ(CommonUtility::getUUID(), "device-2");
    EXPECT_EQ(callCount("UtilityAndroid.getUUID"), 2u);

    CommonUtility::setUUID("set-by-hand");
    EXPECT_EQ(CommonUtility::getUUID(), "set-by-hand");
    // Still 2, as setUUID() fills the cache itself and Java is not asked again.
    EXPECT_EQ(callCount("UtilityAndroid.getUUID"), 2u);
}

// An empty result is not kept as the identifier. After a failure and an answer without a value,
// the third call still goes to Java and gets "device-3", which makes three calls.
TEST_F(UtilityAndroidJvmTest, AnIdentifierTheJavaSideCannotGiveIsAskedForAgain) {
    StandIns::fail("UtilityAndroid.getUUID", "no identifier yet");
    EXPECT_EQ(CommonUtility::getUUID(), "");
    StandIns::answer("UtilityAndroid.getUUID", std::monostate{});
    EXPECT_EQ(CommonUtility::getUUID(), "");
    StandIns::answer("UtilityAndroid.getUUID", "device-3");
    EXPECT_EQ(CommonUtility::getUUID(), "device-3");
    EXPECT_EQ(callCount("UtilityAndroid.getUUID"), 3u);
}

TEST_F(UtilityAndroidJvmTest, IdentifierFromManyThreadsAtOnce) {
    StandIns::answer("UtilityAndroid.getUUID", "shared-device");
    // Sized before the threads start. Each thread writes its own element, so the vector needs no
    // lock as long as it is not resized.
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t) {
        threads.emplace_back([&seen, t] {
            for (int i = 0; i < 20; ++i) {
                seen[t] = CommonUtility::getUUID();
                // Empties the cache halfway while other threads read it; the remaining nine rounds
                // fill it again. No reader may end with an empty or half-written text.
                if (i == 10) CommonUtility::resetCacheUUID();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& uuid : seen) EXPECT_EQ(uuid, "shared-device");
}

TEST_F(UtilityAndroidJvmTest, DebugUserOverrideReplacesOnlyTheOverridableIdentifier) {
    StandIns::answer("UtilityAndroid.getUUID", "real-device");
    auto* settings = engine::Settings::getInstance();
    struct Case {
        const char* stored; // null: never stored
        const char* uuid;
    };
#if defined(BNE_DEBUG_TOOLS)
    // With BNE_DEBUG_TOOLS a stored "debugUserUUID" replaces the identifier. "0" counts as no
    // override, the same as a key that was never stored.
    const Case cases[] = {{nullptr, "real-device"}, {"0", "real-device"}, {"debug-user-7", "debug-user-7"}, {"", ""}};
#else
    // Without the debug tools the stored value has no effect, so "debug-user-7" still gives the
    // device's own identifier.
    const Case cases[] = {{nullptr, "real-device"}, {"0", "real-device"}, {"debug-user-7", "real-device"}};
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(never stored)");
        if (c.stored) {
            settings->setStringForKey("debugUserUUID", c.stored);
        } else {
            // Deleting is different from storing an empty text: the case is about a key that does
            // not exist.
            settings->deleteValueForKey("debugUserUUID");
        }
        EXPECT_EQ(UtilityAndroid::getUUID(), c.uuid);
        // getRerarDID() passes over the override in both builds.
        EXPECT_EQ(UtilityAndroid::getRerarDID(), "real-device");
        EXPECT_EQ(CommonUtility::getRerarDID(), "real-device");
        // Without this, CommonUtility would go on giving the identifier cached in an earlier case.
        CommonUtility::resetCacheUUID();
        EXPECT_EQ(CommonUtility::getUUID(), c.uuid);
    }
}

TEST_F(UtilityAndroidJvmTest, CopyingToTheClipboardShowsThePrompt) {
    // The package and a running scene have to be in place before the copy, since the prompt is
    // looked for as the scene's child.
    bnetest::writeUiPackage(_package);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    CommonUtility::copyToClipboard("ABC-123");
    EXPECT_EQ(lastArgs("UtilityAndroid.copyToClipboard"), Args{"ABC-123"});
    // An ASSERT, because the next line reads the first child and must not run on an empty scene.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* prompt = dynamic_cast<Popup*>(scene->getChildren()[0]);
    ASSERT_NE(prompt, nullptr);
    // The label is found by its tag inside the prompt's frame node. The cast gives null for a
    // missing node or another type, which the ASSERT below catches.
    auto* message = dynamic_cast<engine::Label*>(prompt->getFrameNode()->getChildByTag(1100));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "已被複製到剪貼板");
}

TEST_F(UtilityAndroidJvmTest, PlatformActionsReachTheirJavaMethods) {
    CommonUtility::copyToClipboard("招待コード ABC-123");
    CommonUtility::openURLWithBrowser("https://example.test/help?a=1&b=2");
    CommonUtility::showAppListView();
    CommonUtility::hideNavigationBar();
    CommonUtility::finishPrologue();
    EXPECT_EQ(StandIns::calls("UtilityAndroid.copyToClipboard").size(), 1u);
    EXPECT_EQ(lastArgs("UtilityAndroid.copyToClipboard"), Args{"招待コード ABC-123"});
    // The Java method has another name than the native one, and the address arrives whole, with
    // its query.
    EXPECT_EQ(lastArgs("UtilityAndroid.openSystemBrowser"), Args{"https://example.test/help?a=1&b=2"});
    for (const char* key :
         {"UtilityAndroid.showAppListView", "UtilityAndroid.hideNavigationBar", "UtilityAndroid.finishPrologue"}) {
        auto calls = StandIns::calls(key);
        // Asserts the count first: it makes calls[0] valid and tells a call without arguments from
        // no call.
        ASSERT_EQ(calls.size(), 1u) << key;
        EXPECT_TRUE(calls[0].args.empty()) << key;
    }
}

TEST_F(UtilityAndroidJvmTest, CookiesTravelAsOneJsonObject) {
    const std::map<std::string, std::string> cookies = {
        {"session", "s3cr\"et"}, {"lang", "zh-TW"}, {"empty", ""}, {"名前", "花子"}};
    CommonUtility::setCookie(cookies, ".example.test", "/");
    auto calls = StandIns::calls("UtilityAndroid.setCookies");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 3u);
    const auto* json = std::get_if<std::string>(&calls[0].args[0]);
    ASSERT_NE(json, nullptr);
    // The JSON is parsed again instead of compared as text, so the order of the members does not
    // matter. The quote in the session value and the Japanese name have to come through the
    // escaping unchanged.
    const engine::ValueMap parsed = JsonUtils::getMapFromJsonString(*json);
    ASSERT_EQ(parsed.size(), cookies.size()) << *json;
    for (const auto& [name, value] : cookies) {
        // Must hold before the at() calls below, which throw on a missing name.
        ASSERT_EQ(parsed.count(name), 1u) << name;
        EXPECT_EQ(parsed.at(name).getType(), engine::Value::Type::STRING) << name;
        EXPECT_EQ(parsed.at(name).asString(), value) << name;
    }
    EXPECT_EQ(calls[0].args[1], JavaValue(".example.test"));
    EXPECT_EQ(calls[0].args[2], JavaValue("/"));

    CommonUtility::setCookie({}, "example.test", "/path");
    calls = StandIns::calls("UtilityAndroid.setCookies");
    // Calls add up, so the second one is at index 1. No cookies still make a call, with "{}" as
    // the object.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args, (Args{"{}", "example.test", "/path"}));
}

TEST_F(UtilityAndroidJvmTest, UrlDecodingIsTheJavaSidesAndTextsCrossWhole) {
    StandIns::answer("UtilityAndroid.urlDecode", "維修中 😀 a+b");
    EXPECT_EQ(StrUtils::urlDecode("%E7%B6%AD%E4%BF%AE%E4%B8%AD%20%F0%9F%98%80%20a%2Bb"), "維修中 😀 a+b");
    // The programmed answer comes back whatever is passed in, which shows that the native side
    // does no decoding of its own.
    EXPECT_EQ(StrUtilsAndroid::urlDecode("x"), "維修中 😀 a+b");
    auto calls = StandIns::calls("UtilityAndroid.urlDecode");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, Args{"%E7%B6%AD%E4%BF%AE%E4%B8%AD%20%F0%9F%98%80%20a%2Bb"});
    // The emoji reached Java as one surrogate pair.
    StandIns::answer("UtilityAndroid.urlDecode", "ok");
    StrUtils::urlDecode("😀");
    // Index 2 is the third call of this test, 0 its first argument. One character outside the
    // 16-bit range makes two UTF-16 units.
    EXPECT_EQ(StandIns::argumentUtf16("UtilityAndroid.urlDecode", 2, 0), u"\U0001F600");

    // A Java failure gives the empty text, with nothing left pending.
    StandIns::fail("UtilityAndroid.urlDecode", "malformed escape");
    EXPECT_EQ(StrUtils::urlDecode("%zz"), "");
}

TEST_F(UtilityAndroidJvmTest, WithoutAProgrammedAnswerTheJavaSideDecodesForReal) {
    struct Case {
        const char* text;
        const char* decoded;
    };
    // With no answer programmed the text is decoded as form data: a plus becomes a space and %2B a
    // plus, so "a+b%2Bc" gives "a b+c". A malformed escape comes back as it was, unlike a call
    // that fails, which gives the empty text.
    const Case cases[] = {
        {"%E7%B6%AD%E4%BF%AE%E4%B8%AD", "維修中"},
        {"a+b%2Bc", "a b+c"},
        {"plain", "plain"},
        {"", ""},
        {"%zz", "%zz"}, // malformed: as it came
    };
    for (const Case& c : cases) EXPECT_EQ(StrUtils::urlDecode(c.text), c.decoded) << c.text;
}

TEST_F(UtilityAndroidJvmTest, TextLengthIsTheJavaSidesCount) {
    StandIns::answer("UtilityAndroid.getLength", 14);
    // Seven full-width characters at two each would make 14, but the number here is the programmed
    // one, passed on as it is.
    EXPECT_EQ(UtilityAndroid::getStringLength("全角六文字です"), 14);
    EXPECT_EQ(lastArgs("UtilityAndroid.getLength"), Args{"全角六文字です"});
}

TEST_F(UtilityAndroidJvmTest, UnprogrammedTheJavaSideMeasuresFullWidthAsTwo) {
    // "全角abc" is 2 * 2 + 3 = 7. Half-width katakana count one each, which the native fallback
    // without Java does not tell apart.
    const std::pair<const char*, int> cases[] = {
        {"abc", 3}, {"全角abc", 7}, {"ｱｲｳ", 3}, {"😀", 2}, {"", 0},
    };
    for (const auto& [text, width] : cases) EXPECT_EQ(UtilityAndroid::getStringLength(text), width) << text;
}

TEST_F(UtilityAndroidJvmTest, OnlyTheFlagOneIsTrue) {
    JNIEnv* env = engine::JniHelper::getEnv();
    // The text is compared as a whole: "01" is not read as a number and the space in "1 " is not
    // trimmed.
    const std::pair<const char*, bool> cases[] = {
        {"1", true}, {"0", false}, {"true", false}, {"", false}, {"01", false}, {"1 ", false}, {"２", false},
    };
    for (const auto& [text, flag] : cases) {
        // Held in a variable so that the Java string lives through the call; get() only lends it.
        auto java = engine::JniHelper::newString(env, text);
        EXPECT_EQ(UtilityAndroid::convertJStringFlgToBool(env, java.get()), flag) << text;
    }
    // A null reference reads false as well.
    EXPECT_FALSE(UtilityAndroid::convertJStringFlgToBool(env, nullptr));
}
