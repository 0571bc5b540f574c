#pragma once
// Hears how a VideoPlayer's movie ended, on the main thread.

#include "VideoPlayerStatus.h"

class VideoPlayerDelegate {
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void didFinishVideo(VideoPlayerStatus::PlayedStatus) {}
};
