/*
 * Turns voice codes into URLs with a call that blocks a worker thread while the request runs on
 * the main thread. getUrlsByVoiceCodes posts send and sleeps on a WaitState until the completion,
 * the timer or the destruction of the last Unanswered guard finishes it. Each of them calls
 * finish, and the first one decides the result. The main thread has to stay free to run the
 * request, so it may not be the waiting thread. The JNI exports wrap the same calls, filling a
 * Java result object beside the returned value.
 */
#include "ZvVoiceUrlProvider.h"

#include <jni.h>

#include <condition_variable>
#include <memory>
#include <mutex>

#include "Print.h"
#include "Request.h"
#include "RequestError.h"
#include "TNXHttpClientApi.h"
#include "engine/Director.h"
#include "engine/MainThread.h"
#include "engine/Scheduler.h"
#include "engine/Settings.h"
#include "jni/JniHelper.h"

namespace {

using UrlMap = std::unordered_map<std::string, std::string>;

// The defaults describe a failure without a message; success is set only after a whole response
// was read.
struct Answer {
    bool success = false;
    std::string errorMessage;
    UrlMap urls;
};

// One call's wait, shared by the waiting thread, the request posted to the main thread, its
// completion and its time-out. The first finish wins; a later one writes nothing.
struct WaitState {
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    Answer answer;
    // The API client of the call, held until the call is over. Main thread only.
    TNXHttpClientApi* client = nullptr;

    // done changes under the mutex, so the waiting thread cannot miss it between its test and its
    // sleep. Notifying after the unlock lets that thread take the mutex at once.
    void finish(Answer result) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (done) return;
            done = true;
            answer = std::move(result);
        }
        condition.notify_one();
    }
};

Answer timedOut() {
    Answer answer;
    answer.errorMessage = ZvVoiceUrlProvider::ERROR_TIMEOUT;
    return answer;
}

// Ends the wait with the time-out once nothing can answer any more: the posted request and the
// timer hold it, so it also ends a wait whose request or timer the engine dropped unrun.
struct Unanswered {
    std::shared_ptr<WaitState> state;
    // Runs after normal answers too, where finish sees done and returns. A copy of this struct
    // would end the wait as soon as it was destroyed, so it is shared only by pointer.
    ~Unanswered() { state->finish(timedOut()); }
};

// The answer to a completion, read on the main thread into plain values.
Answer evaluate(TNXHttpClientApi::UpdateType type, RequestError* error, const engine::ValueVector& responses) {
    Answer answer;
    if (type == TNXHttpClientApi::UPDATE_TYPE_FAILURE) {
        // Without an error object the message stays empty and the status is logged as -1.
        if (error) answer.errorMessage = error->getErrorMessage();
        Print::log("%s / ボイスURL問い合わせエラー(%d)：%s", __PRETTY_FUNCTION__, error ? error->getStatus() : -1,
                   answer.errorMessage.c_str());
        return answer;
    }
    auto malformed = [] {
        Print::error("%s / %s", __PRETTY_FUNCTION__, ZvVoiceUrlProvider::ERROR_MALFORMED);
        // A fresh answer, so URLs gathered before a bad element are not returned with the failure.
        Answer bad;
        bad.errorMessage = ZvVoiceUrlProvider::ERROR_MALFORMED;
        return bad;
    };
    if (responses.empty() || responses.front().getType() != engine::Value::Type::MAP) return malformed();
    const engine::ValueMap& item = responses.front().asValueMap();
    auto data = item.find("data");
    if (data == item.end() || data->second.getType() != engine::Value::Type::MAP) return malformed();
    const engine::ValueMap& body = data->second.asValueMap();
    auto voices = body.find("voices");
    if (voices == body.end() || voices->second.getType() != engine::Value::Type::VECTOR) return malformed();
    for (const engine::Value& element : voices->second.asValueVector()) {
        if (element.getType() != engine::Value::Type::MAP) return malformed();
        const engine::ValueMap& voice = element.asValueMap();
        auto code = voice.find("cd");
        auto url = voice.find("url");
        // A code that occurs twice keeps its last URL. A missing code is filed under the empty
        // string, and a missing URL becomes an empty one.
        answer.urls[code != voice.end() ? code->second.asString() : ""] =
            url != voice.end() ? url->second.asString() : "";
    }
    answer.success = true;
    return answer;
}

// Lets go of the call's API client, on the main thread (at the end of the frame: the client
// may be inside its own callback).
void dropClient(WaitState& state) {
    if (!state.client) return;
    state.client->autorelease();
    // Cleared so that a completion after the time-out, or the reverse, does not release the client
    // twice.
    state.client = nullptr;
}

constexpr const char* kTimerKey = "ZvVoiceUrlProvider.timeout";

// The posted part, on the main thread.
void send(const std::shared_ptr<WaitState>& state, const std::shared_ptr<Unanswered>& guard,
          engine::ValueVector requests, float timeout) {
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    // Leaving here lets the posted closure and its guard go, so the caller gets the time-out
    // answer at once instead of waiting it out.
    if (!client) return;
    // This hold is given back by dropClient.
    client->retain();
    state->client = client;
    client->setIsAutoRetry(true);
    // Scheduled before the post, so a completion that runs inside post still finds a timer to
    // cancel. The state's address is the timer's target, which keeps simultaneous calls with the
    // same key apart.
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [state, guard](float) {
            Print::error("%s / ボイス URL の問い合わせが時間切れです", __PRETTY_FUNCTION__);
            state->finish(timedOut());
            dropClient(*state);
        },
        state.get(), timeout, kTimerKey);
    client->post(
        requests,
        [state, client](TNXHttpClientApi::UpdateType type, RequestError* error) {
            state->finish(evaluate(type, error, client->getResponses()));
            dropClient(*state);
            // Has to follow finish: cancelling the timer can release the last guard, whose
            // destructor would otherwise answer with the time-out first.
            engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, state.get());
        },
        false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
}

float timeoutSeconds() {
    const double seconds = engine::Settings::getInstance()->getDoubleForKey(ZvVoiceUrlProvider::SETTING_TIMEOUT, 0);
    // A setting of 2.5 is used as it is; a missing, zero or negative one gives DEFAULT_TIMEOUT.
    return static_cast<float>(seconds > 0 ? seconds : ZvVoiceUrlProvider::DEFAULT_TIMEOUT);
}

} // namespace

UrlMap ZvVoiceUrlProvider::getUrlsByVoiceCodes(const std::vector<std::string>& voiceCodes, bool* success,
                                               std::string* errorMessage) {
    if (success) *success = false;
    if (errorMessage) errorMessage->clear();
    // An empty list succeeds without a request, on the main thread as well, since this test comes
    // before the thread check.
    if (voiceCodes.empty()) {
        if (success) *success = true;
        return {};
    }
    engine::ValueVector codes;
    for (const std::string& code : voiceCodes) {
        if (code.empty()) {
            Print::log("%s / 空のボイスコードを除きます", __PRETTY_FUNCTION__);
            continue;
        }
        codes.emplace_back(code);
    }
    // Only empty codes were given: unlike an empty list this reports no success, and the message
    // stays empty. From {"", "a"} the request would go out with "a" alone.
    if (codes.empty()) return {};
    // The request and its timer both run on the main thread, so waiting there would block the very
    // work that ends the wait.
    if (engine::isMainThread()) {
        Print::error("%s / メインスレッドからは呼べません", __PRETTY_FUNCTION__);
        if (errorMessage) *errorMessage = ERROR_MAIN_THREAD;
        return {};
    }

    auto state = std::make_shared<WaitState>();
    engine::ValueVector requests{Request::getRequestParam("voiceurl", {{"codes", engine::Value(std::move(codes))}})};
    {
        // The inner scope drops this thread's guard before the wait; held any longer, it would
        // keep the destructor from ending a wait whose closures were dropped.
        std::shared_ptr<Unanswered> guard(new Unanswered{state});
        const float timeout = timeoutSeconds();
        // Dropped unrun (no director), the closure's guard ends the wait at once.
        engine::postToMainThread([state, guard, requests = std::move(requests), timeout]() mutable {
            send(state, guard, std::move(requests), timeout);
        });
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    // The predicate covers an answer that arrived before the wait began, as well as spurious
    // wake-ups.
    state->condition.wait(lock, [&] { return state->done; });
    if (success) *success = state->answer.success;
    if (errorMessage) *errorMessage = state->answer.errorMessage;
    // Moving the map out is possible because done is set: a later finish no longer touches the
    // answer.
    return std::move(state->answer.urls);
}

std::string ZvVoiceUrlProvider::getUrlByVoiceCode(const std::string& voiceCode, bool* success,
                                                  std::string* errorMessage) {
    UrlMap urls = getUrlsByVoiceCodes({voiceCode}, success, errorMessage);
    auto it = urls.find(voiceCode);
    // success describes the request, not this code: a valid response that lacks the code gives an
    // empty string with success true.
    return it != urls.end() ? it->second : std::string();
}

// ---- Exports of ZvUrlProvider, on the Java side's threads ----

namespace {

constexpr const char* kHashMap = "java/util/HashMap";

void setResult(jobject result, bool success, const std::string& errorMessage) {
    // A missing result object costs only the details; the exports still return their URL or map.
    if (!result) {
        Print::error("%s / 結果のオブジェクトがありません", __PRETTY_FUNCTION__);
        return;
    }
    engine::JniHelper::setBooleanField(result, "isSuccess", success);
    engine::JniHelper::setStringField(result, "errorMessage", errorMessage);
}

} // namespace

extern "C" {

JNIEXPORT jstring JNICALL Java_org_brivel_nativeengine_voice_ZvUrlProvider_getUrlByVoiceCode(JNIEnv* env, jclass,
                                                                                             jstring code,
                                                                                             jobject result) {
    bool success = false;
    std::string errorMessage;
    const std::string url =
        ZvVoiceUrlProvider::getUrlByVoiceCode(engine::JniHelper::toStdString(env, code), &success, &errorMessage);
    setResult(result, success, errorMessage);
    // release gives up the wrapper's hold, so the local reference stays valid as the return value.
    return engine::JniHelper::newString(env, url).release();
}

JNIEXPORT jobject JNICALL Java_org_brivel_nativeengine_voice_ZvUrlProvider_getUrlsByVoiceCodes(JNIEnv* env, jclass,
                                                                                               jobjectArray codes,
                                                                                               jobject result) {
    bool success = false;
    std::string errorMessage;
    const UrlMap urls =
        ZvVoiceUrlProvider::getUrlsByVoiceCodes(engine::JniHelper::toStrings(env, codes), &success, &errorMessage);
    setResult(result, success, errorMessage);
    engine::JniLocalRef<jobject> map = engine::JniHelper::newObject(kHashMap, "()V");
    if (!map) {
        Print::error("%s / HashMap を作れません", __PRETTY_FUNCTION__);
        return nullptr;
    }
    constexpr const char* kPut = "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";
    engine::JniMethodInfo info;
    // With no URLs put is not needed, so its absence matters only when there is something to
    // store.
    if (!urls.empty() && !engine::JniHelper::getMethodInfo(info, kHashMap, "put", kPut)) {
        Print::error("%s / HashMap.put がありません", __PRETTY_FUNCTION__);
        return nullptr;
    }
    for (const auto& [code, url] : urls)
        engine::JniHelper::callMethod<engine::JniLocalRef<jobject>>(map.get(), kHashMap, "put", kPut, code, url);
    return map.release();
}

} // extern "C"
