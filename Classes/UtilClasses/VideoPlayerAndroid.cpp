#include "VideoPlayerAndroid.h"

#include "AppActivityAndroid.h"
#include "Print.h"
#include "engine/MainThread.h"

using engine::JniHelper;
using engine::JniLocalRef;

namespace {

// Main thread only.
VideoPlayerDelegateAndroid* g_delegate = nullptr;

} // namespace

VideoPlayerAndroid* VideoPlayerAndroid::create(const std::string& path) {
    return engine::createAutoreleased<VideoPlayerAndroid>(path);
}

bool VideoPlayerAndroid::init(const std::string& path) {
    if (!Node::init()) return false;
    _path = path;
    return true;
}

void VideoPlayerAndroid::setDelegate(VideoPlayerDelegateAndroid* delegate) { g_delegate = delegate; }

VideoPlayerDelegateAndroid* VideoPlayerAndroid::getDelegate() { return g_delegate; }

JniLocalRef<jobject> VideoPlayerAndroid::getAppActivityInstance() {
    engine::JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, AppActivityAndroid::CLASS_NAME, "getInstance",
                                        "()Lorg/brivel/nativeengine/AppActivity;")) {
        Print::error("%s / AppActivity.java:getInstance() が存在しません。", __PRETTY_FUNCTION__);
        return {};
    }
    return AppActivityAndroid::getInstance();
}

bool VideoPlayerAndroid::_callActivity(const char* method, const char* missing) {
    JniLocalRef<jobject> activity = getAppActivityInstance();
    if (!activity) return false;
    if (!AppActivityAndroid::hasMethod(method, "()V")) {
        Print::error("%s / %s", __PRETTY_FUNCTION__, missing);
        return false;
    }
    JniHelper::callMethod(activity.get(), AppActivityAndroid::CLASS_NAME, method, "()V");
    return true;
}

void VideoPlayerAndroid::play() {
    constexpr const char* signature = "(Ljava/lang/String;)V";
    JniLocalRef<jobject> activity = getAppActivityInstance();
    if (!activity) return;
    if (!AppActivityAndroid::hasMethod("startVideoPlayerActivity", signature)) {
        Print::error("%s / AppActivity.java:startVideoPlayerActivity() が存在しません。", __PRETTY_FUNCTION__);
        return;
    }
    JniHelper::callMethod(activity.get(), AppActivityAndroid::CLASS_NAME, "startVideoPlayerActivity", signature, _path);
}

void VideoPlayerAndroid::showSkipButton() {
    _callActivity("showSkipButtonOnMovie", "AppActivity.java:showSkipButtonOnMovie() が存在しません。");
}

void VideoPlayerAndroid::hideSkipButton() {
    _callActivity("hideSkipButtonOnMovie", "AppActivity.java:java:hideSkipButtonOnMovie() が存在しません。");
}

VideoPlayerStatus::PlayedStatus VideoPlayerAndroid::toPlayedStatus(const std::string& result) {
    return result == "success" ? VideoPlayerStatus::SUCCESS : VideoPlayerStatus::FAILED;
}

void VideoPlayerAndroid::finish(const std::string& result) {
    VideoPlayerDelegateAndroid* receiver = getDelegate();
    if (!receiver) return;
    Print::log("%s / result: %s", __PRETTY_FUNCTION__, result.c_str());
    receiver->onFinishMovie(toPlayedStatus(result));
}

// AppActivity.videoFinished, on a Java thread: the receiver (the splash screen's music,
// settings and start-up steps) belongs to the main thread, and is looked up only there, so a
// player destroyed meanwhile is not reached.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_videoFinished(JNIEnv* env, jobject,
                                                                                         jstring result) {
    std::string text = JniHelper::toStdString(env, result);
    engine::postToMainThread([text = std::move(text)] { VideoPlayerAndroid::finish(text); });
}
