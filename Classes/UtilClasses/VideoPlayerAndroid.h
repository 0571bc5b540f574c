#pragma once
// The Java half of VideoPlayer: the activity's movie activity and its skip button. The end of
// the movie comes back through the export AppActivity.videoFinished, which hands it to the main
// thread and there to the class-wide receiver. Main thread.

#include <string>

#include "VideoPlayerDelegateAndroid.h"
#include "engine/Node.h"
#include "jni/JniHelper.h"

class VideoPlayerAndroid : public engine::Node {
public:
    static VideoPlayerAndroid* create(const std::string& path);
    using engine::Node::init;
    bool init(const std::string& path);

    // The class-wide receiver of the movie end; null for none.
    static void setDelegate(VideoPlayerDelegateAndroid* delegate);
    static VideoPlayerDelegateAndroid* getDelegate();

    // Starts the movie activity with the path.
    void play();
    void showSkipButton();
    void hideSkipButton();

    // Null, reported, when the Java side has no activity.
    static engine::JniLocalRef<jobject> getAppActivityInstance();

    // "success" gives SUCCESS, any other report FAILED.
    static VideoPlayerStatus::PlayedStatus toPlayedStatus(const std::string& result);
    // The report on the main thread: to the receiver, when there is one.
    static void finish(const std::string& result);

private:
    // Calls the activity's method of no arguments; reports (message) when it cannot.
    static bool _callActivity(const char* method, const char* missing);

    std::string _path;
};
