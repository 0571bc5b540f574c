#include "VideoPlayer.h"

VideoPlayer* VideoPlayer::create(const std::string& path, VideoPlayerDelegate* delegate) {
    return engine::createAutoreleased<VideoPlayer>(path, delegate);
}

bool VideoPlayer::init(const std::string& path, VideoPlayerDelegate* delegate) {
    if (!Node::init()) return false;
    _path = path;
    _delegate = delegate;
    return true;
}

VideoPlayer::~VideoPlayer() {
    if (VideoPlayerAndroid::getDelegate() == this) VideoPlayerAndroid::setDelegate(nullptr);
    if (_player) _player->release();
}

void VideoPlayer::play() {
    VideoPlayerAndroid* player = VideoPlayerAndroid::create(_path);
    if (!player) return;
    player->retain();
    if (_player) _player->release();
    _player = player;
    VideoPlayerAndroid::setDelegate(this);
    _player->play();
}

void VideoPlayer::showSkipButton() {
    if (_player) _player->showSkipButton();
}

void VideoPlayer::hideSkipButton() {
    if (_player) _player->hideSkipButton();
}

void VideoPlayer::onFinishMovie(VideoPlayerStatus::PlayedStatus status) {
    if (_delegate) _delegate->didFinishVideo(status);
}
