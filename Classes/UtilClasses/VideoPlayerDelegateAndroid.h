#pragma once
// The receiver of the Java side's movie end (AppActivity.videoFinished), on the main thread.

#include "VideoPlayerStatus.h"

class VideoPlayerDelegateAndroid {
public:
    virtual ~VideoPlayerDelegateAndroid() = default;
    virtual void onFinishMovie(VideoPlayerStatus::PlayedStatus) {}
};
