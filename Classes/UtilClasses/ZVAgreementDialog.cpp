/*
 * Keeps a callback under a number while Java shows a dialog, then hands it the answer.
 * showAgreementDialog files the callback and sends only its id to Java; the native method called
 * back from there takes the entry out and posts it to the main thread. The mutex guards the id
 * counter and the map, which both sides use.
 */
#include "ZVAgreementDialog.h"

#include <jni.h>

#include <mutex>
#include <unordered_map>

#include "AppActivityAndroid.h"
#include "Print.h"
#include "engine/MainThread.h"
#include "jni/JniHelper.h"

namespace {

struct Registry {
    std::mutex mutex;
    int64_t lastId = 0; // 0 names no callback
    std::unordered_map<int64_t, std::unique_ptr<ZVAgreementDialog::Callback>> callbacks;
};

// Never destroyed: a Java thread may answer while the process exits.
Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

constexpr const char* kShow = "showAgreementDialog";
constexpr const char* kShowSignature = "(J)V";

} // namespace

void ZVAgreementDialog::showAgreementDialog(std::unique_ptr<Callback> callback) {
    engine::JniMethodInfo info;
    // The method is looked up before anything is stored, since a callback filed for a dialog that
    // cannot open would stay in the map unanswered.
    if (!callback ||
        !engine::JniHelper::getStaticMethodInfo(info, AppActivityAndroid::CLASS_NAME, kShow, kShowSignature)) {
        return;
    }
    Registry& r = registry();
    int64_t id;
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        // Incremented before use, so ids start at 1 and 0 stays free.
        id = ++r.lastId;
        r.callbacks.emplace(id, std::move(callback));
    }
    // Called after the lock's block has ended: takeCallback locks the same mutex, which is not
    // recursive, so an answer given during this call would otherwise hang.
    engine::JniHelper::callStaticMethod(AppActivityAndroid::CLASS_NAME, kShow, kShowSignature, id);
}

std::unique_ptr<ZVAgreementDialog::Callback> ZVAgreementDialog::takeCallback(int64_t id) {
    if (id == 0) return nullptr;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.callbacks.find(id);
    if (it == r.callbacks.end()) return nullptr;
    std::unique_ptr<Callback> callback = std::move(it->second);
    r.callbacks.erase(it);
    return callback;
}

// AppActivity.nativeAgreementCallback, on a Java thread. The callback is taken out here, so a
// second answer finds nothing; it runs on the main thread, where the title screen lives.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_nativeAgreementCallback(JNIEnv*, jclass,
                                                                                                   jlong id,
                                                                                                   jboolean agreed) {
    // Shared rather than unique ownership lets the lambda below be copied.
    std::shared_ptr<ZVAgreementDialog::Callback> callback = ZVAgreementDialog::takeCallback(id);
    if (!callback) {
        if (id != 0) Print::error("%s / 不明なコールバックです: %lld", __PRETTY_FUNCTION__, static_cast<long long>(id));
        return;
    }
    const bool yes = agreed == 1;
    engine::postToMainThread([callback, yes] { (*callback)(yes); });
}
