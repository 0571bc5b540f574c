/*
 * Passes a request for an identifier to Java and hands the answer to the delegate once the JNI
 * export has moved it to the main thread.
 */
#include "RQRound.h"

#include <jni.h>

#include "RQRoundAndroidManager.h"
#include "engine/MainThread.h"
#include "jni/JniHelper.h"

RQRound* RQRound::getInstance() {
    static RQRound* instance = new RQRound();
    return instance;
}

void RQRound::createRQID(RQRoundDelegate* delegate) {
    // Set before the Java call, so that an answer to this request finds this delegate.
    _delegate = delegate;
    RQRoundAndroidManager::createRQID();
}

void RQRound::didCompleteLoadingForRQID(const std::string& rqid) {
    if (_delegate) _delegate->didCompleteLoadingForRQID(rqid);
}

// AppActivity.didCompleteLoadingForRQID, on a Java thread: a copy of the identifier goes to the
// main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_didCompleteLoadingForRQID(JNIEnv* env,
                                                                                                     jobject,
                                                                                                     jstring rqid) {
    // Converted before posting, because env and the local reference rqid are valid only on this
    // thread and during this call.
    std::string text = engine::JniHelper::toStdString(env, rqid);
    engine::postToMainThread([text = std::move(text)] { RQRound::getInstance()->didCompleteLoadingForRQID(text); });
}
