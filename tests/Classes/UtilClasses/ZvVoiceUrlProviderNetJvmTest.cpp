// The voice URL lookup against the game-server double, called as the Java voice player calls
// it: from Java threads that wait while the main loop sends "voiceurl" and reads the answer.

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "ApiServerJvmTest.h"
#include "GameServerTest.h"
#include "UtilClasses/YfSecurity.h"
#include "UtilClasses/ZvVoiceUrlProvider.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/SampleApi.h"
#include "jni/JniHelper.h"

using bnetest::JavaThreadCall;
using bnetest::StandIns;
using engine::JniHelper;
using engine::JniLocalRef;
using gameserver::ActionAnswer;
using gameserver::ApiEnvelope;

namespace {

using UrlMap = std::unordered_map<std::string, std::string>;

struct Outcome {
    UrlMap urls;
    bool success = false;
    std::string message = "unset";
};

// An answer script that holds every answer back until released.
class HeldApi : public gameserver::ApiScript {
public:
    gameserver::ActionAnswer answer(const std::string&, const std::string&) override {
        std::unique_lock<std::mutex> lock(_mutex);
        ++_waiting;
        _condition.notify_all();
        _condition.wait(lock, [this] { return _released; });
        return ActionAnswer::withData(R"({"voices": [{"cd": "late", "url": "u"}]})");
    }
    bool waitUntilHeld() {
        std::unique_lock<std::mutex> lock(_mutex);
        return _condition.wait_for(lock, std::chrono::seconds(30), [this] { return _waiting > 0; });
    }
    void release() {
        std::lock_guard<std::mutex> lock(_mutex);
        _released = true;
        _condition.notify_all();
    }

private:
    std::mutex _mutex;
    std::condition_variable _condition;
    int _waiting = 0;
    bool _released = false;
};

class ZvVoiceUrlProviderNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        if (HasFatalFailure()) return;
        serveScript(_script);
    }
    void TearDown() override {
        bnetest::drainHttpWorker();
        ApiServerJvmTest::TearDown();
    }

    void serveScript(std::shared_ptr<gameserver::ApiScript> script) {
        ApiEnvelope::Options options;
        options.paramKey = YfSecurity::getParamEncryptKey();
        _api.reset();
        _api = std::make_unique<ApiEnvelope>(*s_server, options, std::move(script));
    }

    // The lookup on a Java thread of its own; the outcome is written there.
    static JavaThreadCall lookUpOnJavaThread(const std::vector<std::string>& codes, Outcome& outcome) {
        return bnetest::runOnJavaThread("voice-player", [codes, &outcome] {
            outcome.urls = ZvVoiceUrlProvider::getUrlsByVoiceCodes(codes, &outcome.success, &outcome.message);
            bnetest::wakeMainLoop();
        });
    }
    // Runs the main loop until the Java thread is done.
    static bool answered(const JavaThreadCall& call, double maxSeconds = 30) {
        return bnetest::runUntilAnswered([&] { return call.done(); }, maxSeconds);
    }
    static Outcome lookUp(const std::vector<std::string>& codes) {
        Outcome outcome;
        JavaThreadCall call = lookUpOnJavaThread(codes, outcome);
        EXPECT_TRUE(answered(call));
        call.wait();
        return outcome;
    }
    // The "data" of each "voiceurl" request the double received.
    std::vector<std::string> voiceRequests() const {
        std::vector<std::string> data;
        for (const gameserver::ApiCall& call : _api->calls())
            for (const auto& item : call.requests)
                if (item.action == "voiceurl") data.push_back(item.dataJson);
        return data;
    }
};

} // namespace

TEST_F(ZvVoiceUrlProviderNetJvmTest, AJavaThreadWaitsUntilTheMainLoopHasTheAnswer) {
    _script->set("voiceurl", ActionAnswer::withData(
                                 R"({"voices": [{"cd": "a", "url": "https://v.example/a.mp3"},
                                                {"cd": "b", "url": "https://v.example/b.mp3"}]})"));
    Outcome outcome;
    JavaThreadCall call = lookUpOnJavaThread({"a", "", "b"}, outcome);
    // The request waits for the main loop; so does the Java thread.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    ASSERT_TRUE(scheduler->waitForMainThreadFunctions(std::chrono::seconds(30)));
    EXPECT_FALSE(call.done());
    EXPECT_EQ(s_server->requestCount(), 0u);

    ASSERT_TRUE(answered(call));
    call.wait();
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(outcome.urls, (UrlMap{{"a", "https://v.example/a.mp3"}, {"b", "https://v.example/b.mp3"}}));
    // The empty code was left out; the order kept.
    EXPECT_EQ(voiceRequests(), std::vector<std::string>{R"({"codes":["a","b"]})"});
}

TEST_F(ZvVoiceUrlProviderNetJvmTest, TwoJavaCallersAtOnceGetTheirOwnAnswers) {
    serveScript(std::make_shared<gameserver::SampleApi>(std::map<std::string, std::string>{}, "http://voices",
                                                        std::set<std::string>{"a", "b", "c"}));
    Outcome first, second;
    JavaThreadCall one = lookUpOnJavaThread({"a"}, first);
    JavaThreadCall two = lookUpOnJavaThread({"c", "x", "b"}, second);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return one.done() && two.done(); }));
    one.wait();
    two.wait();
    EXPECT_TRUE(first.success);
    EXPECT_TRUE(second.success);
    EXPECT_EQ(first.urls, (UrlMap{{"a", "http://voices/voice/a.mp3"}}));
    EXPECT_EQ(second.urls, (UrlMap{{"c", "http://voices/voice/c.mp3"}, {"b", "http://voices/voice/b.mp3"}}));
    EXPECT_EQ(voiceRequests().size(), 2u);
}

TEST_F(ZvVoiceUrlProviderNetJvmTest, AServerThatNeverAnswersEndsInTheTimeOutAndItsLateAnswerDoesNoHarm) {
    auto held = std::make_shared<HeldApi>();
    serveScript(held);
    engine::Settings::getInstance()->setDoubleForKey(ZvVoiceUrlProvider::SETTING_TIMEOUT, 2.0);
    Outcome outcome;
    JavaThreadCall call = lookUpOnJavaThread({"a"}, outcome);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return s_server->requestCount() > 0; }));
    ASSERT_TRUE(held->waitUntilHeld());
    const double asked = engine::Director::getInstance()->getTotalTime();
    ASSERT_TRUE(answered(call, 10));
    call.wait();
    EXPECT_GE(engine::Director::getInstance()->getTotalTime() - asked, 2.0 - 0.1);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.message, ZvVoiceUrlProvider::ERROR_TIMEOUT);
    EXPECT_TRUE(outcome.urls.empty());

    // The answer comes after all: its completion finds the call over and writes nothing.
    held->release();
    ASSERT_TRUE(bnetest::drainHttpWorker());
    engine::test::runFrames(2);
    EXPECT_EQ(outcome.message, ZvVoiceUrlProvider::ERROR_TIMEOUT);
    EXPECT_TRUE(outcome.urls.empty());

    // The next call is answered as usual.
    serveScript(_script);
    _script->set("voiceurl", ActionAnswer::withData(R"({"voices": [{"cd": "a", "url": "u"}]})"));
    EXPECT_EQ(lookUp({"a"}).urls, (UrlMap{{"a", "u"}}));
}

TEST_F(ZvVoiceUrlProviderNetJvmTest, AnswersAreReadAsTheServerSendsThem) {
    const std::string malformed = ZvVoiceUrlProvider::ERROR_MALFORMED;
    const struct {
        const char* what;
        ActionAnswer answer;
        std::vector<std::string> codes;
        bool success;
        std::string message;
        UrlMap urls;
    } cases[] = {
        {"a later element of a code wins",
         ActionAnswer::withData(R"({"voices": [{"cd": "a", "url": "u1"}, {"cd": "a", "url": "u2"}]})"),
         {"a"},
         true,
         "",
         {{"a", "u2"}}},
        {"a missing url is empty",
         ActionAnswer::withData(R"({"voices": [{"cd": "a"}]})"),
         {"a"},
         true,
         "",
         {{"a", ""}}},
        {"codes not asked for are kept",
         ActionAnswer::withData(R"({"voices": [{"cd": "z", "url": "uz"}]})"),
         {"a"},
         true,
         "",
         {{"z", "uz"}}},
        {"no voices at all", ActionAnswer::withData(R"({"voices": []})"), {"a"}, true, "", {}},
        {"no data",
         [] {
             ActionAnswer a;
             a.data.reset();
             return a;
         }(),
         {"a"},
         false,
         malformed,
         {}},
        {"data that is no map", ActionAnswer::withData(R"([1])"), {"a"}, false, malformed, {}},
        {"no voices", ActionAnswer::withData(R"({"other": 1})"), {"a"}, false, malformed, {}},
        {"voices that are no list", ActionAnswer::withData(R"({"voices": {"cd": "a"}})"), {"a"}, false, malformed, {}},
        {"an element that is no map",
         ActionAnswer::withData(R"({"voices": [{"cd": "a", "url": "u"}, 3]})"),
         {"a"},
         false,
         malformed,
         {}},
        {"no response item",
         [] {
             ActionAnswer a;
             a.answered = false;
             return a;
         }(),
         {"a"},
         false,
         malformed,
         {}},
    };
    for (const auto& c : cases) {
        _script->set("voiceurl", c.answer);
        Outcome o = lookUp(c.codes);
        EXPECT_EQ(o.success, c.success) << c.what;
        EXPECT_EQ(o.message, c.message) << c.what;
        EXPECT_EQ(o.urls, c.urls) << c.what;
    }

    // One code: its URL, or "" with success when the answer does not list it.
    _script->set("voiceurl", ActionAnswer::withData(R"({"voices": [{"cd": "a", "url": "ua"}]})"));
    std::string urlA, urlB, messageB = "unset";
    bool successB = false;
    bnetest::JavaThreadCall call = bnetest::runOnJavaThread("voice-player", [&] {
        urlA = ZvVoiceUrlProvider::getUrlByVoiceCode("a", nullptr, nullptr);
        urlB = ZvVoiceUrlProvider::getUrlByVoiceCode("b", &successB, &messageB);
        bnetest::wakeMainLoop();
    });
    ASSERT_TRUE(answered(call));
    call.wait();
    EXPECT_EQ(urlA, "ua");
    EXPECT_EQ(urlB, "");
    EXPECT_TRUE(successB);
    EXPECT_EQ(messageB, "");
}

TEST_F(ZvVoiceUrlProviderNetJvmTest, AFailedRequestGivesItsErrorAndNoUrls) {
    StandIns::answer("UtilityAndroid.getApiUrl", s_server->refusedUrl());
    Outcome o = lookUp({"a"});
    EXPECT_FALSE(o.success);
    EXPECT_NE(o.message, ZvVoiceUrlProvider::ERROR_TIMEOUT) << "the completion, not the time-out";
    EXPECT_TRUE(o.urls.empty());
}

TEST_F(ZvVoiceUrlProviderNetJvmTest, TheJavaExportsFillTheResultAndAHashMap) {
    constexpr const char* kProvider = "org/brivel/nativeengine/voice/ZvUrlProvider";
    constexpr const char* kResult = "org/brivel/nativeengine/voice/ZvUrlProviderResult";
    constexpr const char* kMapSig =
        "([Ljava/lang/String;Lorg/brivel/nativeengine/voice/ZvUrlProviderResult;)Ljava/util/HashMap;";
    constexpr const char* kUrlSig =
        "(Ljava/lang/String;Lorg/brivel/nativeengine/voice/ZvUrlProviderResult;)Ljava/lang/String;";
    _script->set("voiceurl",
                 ActionAnswer::withData(R"({"voices": [{"cd": "a", "url": "ua"}, {"cd": "b", "url": "ub"}]})"));

    struct Seen {
        bool success = false;
        std::string message = "unset";
        std::string map;
        int size = -1;
        std::string url;
    };
    // Reads what a call left in its result object and map.
    auto read = [](jobject result, jobject map, Seen& seen) {
        JNIEnv* env = JniHelper::getEnv();
        JniLocalRef<jclass> c(env, env->GetObjectClass(result));
        seen.success = env->GetBooleanField(result, env->GetFieldID(c.get(), "isSuccess", "Z")) == JNI_TRUE;
        JniLocalRef<jstring> message(env, static_cast<jstring>(env->GetObjectField(
                                              result, env->GetFieldID(c.get(), "errorMessage", "Ljava/lang/String;"))));
        seen.message = JniHelper::toStdString(env, message.get());
        if (map) {
            seen.size = JniHelper::callMethod<int32_t>(map, "java/util/HashMap", "size", "()I");
            auto value = JniHelper::callMethod<JniLocalRef<jobject>>(map, "java/util/HashMap", "get",
                                                                     "(Ljava/lang/Object;)Ljava/lang/Object;", "b");
            seen.map = JniHelper::toStdString(env, static_cast<jstring>(value.get()));
        }
    };
    Seen both, none, one;
    bnetest::JavaThreadCall call = bnetest::runOnJavaThread("voice-player", [&] {
        for (auto [codes, seen] :
             {std::pair{std::vector<std::string>{"a", "b"}, &both}, std::pair{std::vector<std::string>{}, &none}}) {
            auto result = JniHelper::newObject(kResult, "()V");
            auto map = JniHelper::callStaticMethod<JniLocalRef<jobject>>(kProvider, "getUrlsByVoiceCodes", kMapSig,
                                                                         codes, result);
            read(result.get(), map.get(), *seen);
        }
        auto result = JniHelper::newObject(kResult, "()V");
        one.url = JniHelper::callStaticMethod<std::string>(kProvider, "getUrlByVoiceCode", kUrlSig, "a", result);
        read(result.get(), nullptr, one);
        bnetest::wakeMainLoop();
    });
    ASSERT_TRUE(answered(call));
    call.wait();
    EXPECT_EQ(call.error(), "");
    EXPECT_TRUE(both.success);
    EXPECT_EQ(both.message, "");
    EXPECT_EQ(both.size, 2);
    EXPECT_EQ(both.map, "ub");
    // No codes: success, an empty map, and no request.
    EXPECT_TRUE(none.success);
    EXPECT_EQ(none.size, 0);
    EXPECT_TRUE(one.success);
    EXPECT_EQ(one.url, "ua");
    EXPECT_EQ(voiceRequests().size(), 2u);
}
