#pragma once

// The node that plays one animation of one animation-kit project under "spritestudio/": it
// registers the project file when it is made and removes the project again when it goes, plays
// the named animation with its loop count, and handles taps. While skipping is allowed a tap
// jumps the animation to its end; at the end it runs the play-end callback or, without one,
// shows a blinking tap button and hands the taps from then on (after 0.5 s) to the
// button-touch-end callback. Main thread only.

#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace animkit {
class Player;
}
namespace engine {
class Event;
class Touch;
} // namespace engine

class SSEffect : public engine::Layer {
public:
    static constexpr const char* DIRECTORY = "spritestudio";
    static constexpr const char* DEFAULT_ANIMATION_NAME = "anime_1";
    static constexpr const char* TAP_BUTTON_IMAGE = "common/button/common_button_tap.png";

    // Null when init fails.
    static SSEffect* create(const std::string& filePath, const std::string& projectName,
                            const std::string& animationName, int loopCount, bool allowSkip,
                            const std::string& charaCode);

    SSEffect();
    ~SSEffect() override;

    using engine::Layer::init;
    // filePath is relative to "spritestudio/"; loopCount n > 0 plays the animation n times, 0
    // without end.
    virtual bool init(const std::string& filePath, const std::string& projectName, const std::string& animationName,
                      int loopCount, bool allowSkip, const std::string& charaCode);

    // From frame 0: the argument, else the effect's own animation, else "anime_1".
    void play(const std::string& animationName);
    bool isPlayEnd() const { return _isPlayEnd; }

    animkit::Player* getPlayer() const { return _player; }
    const std::string& getEffectName() const { return _projectName; }
    const std::string& getAnimationName() const { return _animationName; }
    int getLoopCount() const { return _loopCount; }

    void setStopCallback(const std::function<void()>& callback) { _stopCallback = callback; }
    void setPlayEndCallback(const std::function<void()>& callback) { _playEndCallback = callback; }
    void setButtonTouchEndCallback(const std::function<void()>& callback) { _buttonTouchEndCallback = callback; }
    void setTapEnable(bool enable) { _tapEnable = enable; }
    bool getTapEnable() const { return _tapEnable; }
    // (0, 0): the default place, at the bottom right of a centred effect.
    void setButtonPosition(const engine::Vec2& position) { _buttonPosition = position; }
    const engine::Vec2& getButtonPosition() const { return _buttonPosition; }

    virtual bool getShouldReleaseOnDestroy() const { return _shouldReleaseOnDestroy; }
    virtual void setShouldReleaseOnDestroy(bool release) { _shouldReleaseOnDestroy = release; }
    virtual bool getIsAllowSkip() const { return _isAllowSkip; }
    virtual void setIsAllowSkip(bool allowSkip) { _isAllowSkip = allowSkip; }

protected:
    void loadEffectFile();
    void addPlayer();
    void setPlayer(animkit::Player* player);
    void setListener();
    void playEnd();
    void tapEnabled(float dt);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    animkit::Player* _player = nullptr; // retained, and a child
    std::string _filePath;
    std::string _projectName;
    std::string _animationName;
    int _loopCount = 0;
    std::function<void()> _stopCallback;
    std::function<void()> _playEndCallback;
    std::function<void()> _buttonTouchEndCallback;
    bool _tapEnable = false;
    engine::Vec2 _buttonPosition;
    bool _isPlayEnd = false;
    std::string _charaCode;
    bool _shouldReleaseOnDestroy = true;
    bool _isAllowSkip = true;
};
