#pragma once
// Plays a movie file full screen in the Java side's movie activity, which runs over the game
// while the game goes on behind it, and tells its delegate how the movie ended. One player per
// movie, a child of the screen that plays it; the last one that started is the one the end
// reaches, and none is reached once destroyed. Main thread.

#include <string>

#include "VideoPlayerAndroid.h"
#include "VideoPlayerDelegate.h"
#include "VideoPlayerDelegateAndroid.h"
#include "engine/Node.h"

class VideoPlayer : public engine::Node, public VideoPlayerDelegateAndroid {
public:
    // The delegate is not owned.
    static VideoPlayer* create(const std::string& path, VideoPlayerDelegate* delegate);
    using engine::Node::init;
    bool init(const std::string& path, VideoPlayerDelegate* delegate);
    ~VideoPlayer() override;

    // Makes the platform player, becomes the receiver of the movie end and starts the movie.
    void play();
    void showSkipButton();
    void hideSkipButton();

    void onFinishMovie(VideoPlayerStatus::PlayedStatus status) override;

private:
    std::string _path;
    VideoPlayerDelegate* _delegate = nullptr;
    VideoPlayerAndroid* _player = nullptr; // one reference
};
