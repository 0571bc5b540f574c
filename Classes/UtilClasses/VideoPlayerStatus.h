#pragma once
// How a movie ended, as the Java side reports it.

class VideoPlayerStatus {
public:
    enum PlayedStatus : int {
        FAILED = -1, // any report but "success"
        SUCCESS = 1, // exactly "success"
    };
};
