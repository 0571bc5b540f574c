/*
 * Drives one Java voice player through JNI and carries its reports back to C++. Outgoing calls use
 * a global reference made by initWithVoiceCodeAndUrl, which has to succeed before prepare, play,
 * stop or getStatus can reach Java. Ids from ZvVoiceHandleRegistry go out with the constructor and
 * with fetchMultipleFiles, and come back as arguments of the exported functions. Playback reports
 * are posted to the main thread and resolved there, while a download result runs at once on the
 * thread that delivers it. The decrypt export shares none of this state and turns one Java byte
 * array into another.
 */
#include "ZvMp3VoiceBridge.h"

#include <jni.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CommonUtility.h"
#include "Print.h"
#include "YfSecurity.h"
#include "ZVVoiceDelegate.h"
#include "ZVVoicePlayer.h"
#include "ZvVoiceHandleRegistry.h"
#include "engine/MainThread.h"

using engine::JniHelper;

namespace {

// Code, URL, volume as a Java int, then the player and delegate ids as Java longs. The arguments
// given to newObject have to keep this order and these widths.
constexpr const char* kConstructorSignature = "(Ljava/lang/String;Ljava/lang/String;IJJ)V";
constexpr const char* kVoidSignature = "()V";

} // namespace

bool ZvMp3VoiceBridge::initWithVoiceCodeAndUrl(const std::string& voiceCode, const std::string& url, int volume,
                                               ZVVoicePlayer* player, ZVVoiceDelegate* delegate) {
    _javaObject = _createJavaClass(voiceCode, url, volume, player, delegate);
    return static_cast<bool>(_javaObject);
}

engine::JniGlobalRef ZvMp3VoiceBridge::_createJavaClass(const std::string& voiceCode, const std::string& url,
                                                        int volume, ZVVoicePlayer* player, ZVVoiceDelegate* delegate) {
    engine::JniMethodInfo info;
    // Looked up first so that a missing constructor is logged apart from a construction that
    // failed.
    if (!JniHelper::getMethodInfo(info, CLASS_NAME, "<init>", kConstructorSignature)) {
        Print::error("%s / PumoMp3VoiceWrapper のコンストラクタがありません", __PRETTY_FUNCTION__);
        return {};
    }
    // The Java side names the player and its delegate by id, never by address.
    const int64_t playerId = player ? player->getHandle() : 0;
    // A delegate without a player is sent as 0, and deliver drops reports carrying 0. The id is
    // read once, here, so the player's delegate handle has to exist before the bridge is
    // initialised.
    const int64_t delegateId = player && delegate ? player->getDelegateHandle() : 0;
    engine::JniLocalRef<jobject> object =
        JniHelper::newObject(CLASS_NAME, kConstructorSignature, voiceCode, url, volume, playerId, delegateId);
    if (!object) {
        Print::error("%s / PumoMp3VoiceWrapper を生成できません", __PRETTY_FUNCTION__);
        return {};
    }
    // A JNI local reference ends with the current native call, but the bridge uses the object in
    // later ones, so it is promoted to a global reference.
    return engine::JniGlobalRef(JniHelper::getEnv(), object.get());
}

// The caller passes its own __PRETTY_FUNCTION__, so the log names the public method that was used
// and not this helper.
void ZvMp3VoiceBridge::_callJava(const char* methodName, const char* caller) {
    if (!_javaObject) {
        Print::error("%s / Java のプレイヤーがありません", caller);
        return;
    }
    JniHelper::callMethod(_javaObject.get(), CLASS_NAME, methodName, kVoidSignature);
}

void ZvMp3VoiceBridge::prepare() { _callJava("prepare", __PRETTY_FUNCTION__); }

void ZvMp3VoiceBridge::play() { _callJava("play", __PRETTY_FUNCTION__); }

void ZvMp3VoiceBridge::stop() { _callJava("stop", __PRETTY_FUNCTION__); }

void ZvMp3VoiceBridge::unsetDelegate() {
    // Without a Java player there is nobody to forget the delegate: nothing to report.
    if (_javaObject) JniHelper::callMethod(_javaObject.get(), CLASS_NAME, "unsetDelegate", kVoidSignature);
}

ZVVoicePlayerStatus ZvMp3VoiceBridge::getStatus() {
    if (!_javaObject) {
        Print::error("%s / Java のプレイヤーがありません", __PRETTY_FUNCTION__);
        return ZV_VOICE_PLAYER_STATUS_NONE;
    }
    engine::JniMethodInfo info;
    // A missing method ends here, so the result of a call that never took place is not read as a
    // status.
    if (!JniHelper::getMethodInfo(info, CLASS_NAME, "getStatusInt", "()I")) return ZV_VOICE_PLAYER_STATUS_NONE;
    return translateToZVVoicePlayerStatus(
        JniHelper::callMethod<int32_t>(_javaObject.get(), CLASS_NAME, "getStatusInt", "()I"));
}

ZVVoicePlayerStatus ZvMp3VoiceBridge::translateToZVVoicePlayerStatus(int status) {
    // For example, 5 passes through, while 6 is logged and becomes ZV_VOICE_PLAYER_STATUS_NONE,
    // the value getStatus also returns without a Java player. Callers cannot tell the two cases
    // apart by the value.
    if (status >= 0 && status <= 5) return status;
    Print::error("%s / 不明な VoicePlayerStatus です: %d", __PRETTY_FUNCTION__, status);
    return ZV_VOICE_PLAYER_STATUS_NONE;
}

void ZvMp3VoiceBridge::fetchMultipleFiles(const std::vector<std::string>& voiceCodes,
                                          const std::function<void(bool)>& callback) {
    constexpr const char* kSignature = "([Ljava/lang/String;J)V";
    engine::JniMethodInfo info;
    // Checked before the callback is registered: without the Java method nobody would hand the id
    // back, and the entry would stay in the registry for good.
    if (!JniHelper::getStaticMethodInfo(info, CLASS_NAME, "fetchMultipleFiles", kSignature)) {
        Print::error("%s / fetchMultipleFiles がありません", __PRETTY_FUNCTION__);
        return;
    }
    // Owned by the registry until the Java side hands the id back once.
    const int64_t id = ZvVoiceHandleRegistry::addCallback(callback);
    // The same id returns through onDownloadFinishedNative, which takes the callback out and runs
    // it.
    JniHelper::callStaticMethod(CLASS_NAME, "fetchMultipleFiles", kSignature, voiceCodes, id);
}

void ZvMp3VoiceBridge::clearCache() {
    engine::JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, CLASS_NAME, "clearCache", kVoidSignature)) {
        Print::error("%s / clearCache がありません", __PRETTY_FUNCTION__);
        return;
    }
    JniHelper::callStaticMethod(CLASS_NAME, "clearCache", kVoidSignature);
}

// ---- Exports of ZvVoicePlayerDelegate and ZvVoiceDecryptor, on the Java side's threads ----

namespace {

// The report goes to the main thread with the two ids; there the player and its delegate are
// looked up, so one released, discarded or detached meanwhile hears nothing.
template <class Report> void deliver(jlong playerId, jlong delegateId, Report report) {
    // Ids start at 1, so 0 means that no delegate was given; nothing is posted for it.
    if (delegateId == 0) return;
    // Only the ids and the report are captured. A pointer looked up on the Java thread could be
    // stale by the time the main thread runs this.
    engine::postToMainThread([playerId, delegateId, report] {
        ZVVoicePlayer* player = ZvVoiceHandleRegistry::findPlayer(playerId);
        // The delegate has to be filed under this very player: a delegate registered for player 3
        // is not found with player 4.
        ZVVoiceDelegate* delegate = player ? ZvVoiceHandleRegistry::findDelegate(delegateId, playerId) : nullptr;
        if (!delegate) return;
        // A delegate may release the handle inside its callback: the player lasts the frame.
        player->retain();
        // Balances the retain above once the autorelease pool drains, so the reference count ends
        // where it began.
        player->autorelease();
        report(delegate, player);
    });
}

} // namespace

extern "C" {

// The exported names follow the JNI scheme of Java_, package, class and method joined by
// underscores, by which the JVM links native methods. They have to change together with the Java
// declarations.
JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_onReadyToPlayNative(JNIEnv*, jclass,
                                                                                                    jlong player,
                                                                                                    jlong delegate,
                                                                                                    jboolean ready) {
    const bool isReady = ready == 1;
    deliver(player, delegate,
            [isReady](ZVVoiceDelegate* d, ZVVoicePlayer* p) { d->voicePlayerGetReadyToPlay(p, isReady); });
}

JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_willStartPlayingNative(JNIEnv*, jclass,
                                                                                                       jlong player,
                                                                                                       jlong delegate) {
    deliver(player, delegate, [](ZVVoiceDelegate* d, ZVVoicePlayer* p) { d->voicePlayerWillStartPlaying(p); });
}

JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_onPlaybackFinishedNative(
    JNIEnv*, jclass, jlong player, jlong delegate) {
    deliver(player, delegate, [](ZVVoiceDelegate* d, ZVVoicePlayer* p) { d->voicePlayerDidFinishPlaying(p); });
}

JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_didFailToPrepareNative(JNIEnv*, jclass,
                                                                                                       jlong player,
                                                                                                       jlong delegate) {
    deliver(player, delegate, [](ZVVoiceDelegate* d, ZVVoicePlayer* p) { d->voicePlayerDidFailToPrepare(p); });
}

// Runs on the calling Java thread, as the callers of the pre-download expect; an id handed back
// a second time finds nothing.
JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoicePlayerDelegate_onDownloadFinishedNative(JNIEnv*,
                                                                                                         jclass,
                                                                                                         jlong callback,
                                                                                                         jboolean ok) {
    // 0 is never issued as an id and is ignored without a log, unlike an unknown id below.
    if (callback == 0) return;
    // The registry's lock is already released when this returns, so the callback may itself start
    // another fetch. It is destroyed on this thread when the function ends.
    std::unique_ptr<ZvVoiceHandleRegistry::FetchCallback> run = ZvVoiceHandleRegistry::takeCallback(callback);
    if (!run) {
        Print::error("%s / 不明なコールバックです: %lld", __PRETTY_FUNCTION__, static_cast<long long>(callback));
        return;
    }
    // fetchMultipleFiles accepts an empty function too, and calling one would throw
    // std::bad_function_call out of a JNI export.
    if (*run) (*run)(ok == 1);
}

// Decrypts size bytes of source into destination under the resource key and IV. The size is
// kept within both arrays and must then be a positive multiple of 16; when it is not, or the
// decryption fails, nothing is written. The block padding is written with the data.
JNIEXPORT void JNICALL Java_org_brivel_nativeengine_voice_ZvVoiceDecryptor_decrypt(JNIEnv* env, jclass,
                                                                                   jbyteArray source,
                                                                                   jbyteArray destination, jint size) {
    if (!source || !destination) {
        Print::error("%s / 配列がありません", __PRETTY_FUNCTION__);
        return;
    }
    // With size 40, a source of 48 and a destination of 32 bytes the length is 32, two whole
    // blocks. With 48 bytes on both sides it is 40, which leaves a remainder of 8 and is refused
    // below.
    const jint length = std::min({size, env->GetArrayLength(source), env->GetArrayLength(destination)});
    if (length <= 0 || length % 16 != 0) {
        // Logs the size as requested, not the length after limiting it to the arrays.
        Print::error("%s / 復号できない長さです: %d", __PRETTY_FUNCTION__, static_cast<int>(size));
        return;
    }
    std::vector<char> input(static_cast<size_t>(length));
    // Works on a copy, so source and destination may be the same Java array.
    env->GetByteArrayRegion(source, 0, length, reinterpret_cast<jbyte*>(input.data()));
    if (JniHelper::clearException(env, "ZvVoiceDecryptor.decrypt")) return;
    char* output = nullptr;
    // The function sets output to a buffer that this code then owns. Its return value serves only
    // to detect failure; a negative value or a null buffer leaves the destination as it was.
    const int plain = CommonUtility::decryptByAES(YfSecurity::getResourceEncryptKey(),
                                                  YfSecurity::getResourceEncryptIV(), length, input.data(), output);
    if (plain < 0 || !output) {
        Print::error("%s / 復号に失敗しました", __PRETTY_FUNCTION__);
        return;
    }
    // Copies length bytes and not plain, so the buffer has to hold the full length even where
    // plain is smaller.
    env->SetByteArrayRegion(destination, 0, length, reinterpret_cast<const jbyte*>(output));
    // Released with free and not delete, so decryptByAES has to allocate the buffer with malloc or
    // its kin. This comes before the exception check, so the buffer goes whether or not the copy
    // failed.
    std::free(output);
    JniHelper::clearException(env, "ZvVoiceDecryptor.decrypt");
}

} // extern "C"
