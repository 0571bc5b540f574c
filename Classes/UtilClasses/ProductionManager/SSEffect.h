#pragma once

// The node that plays one animation of one animation-kit project under "spritestudio/": it
// registers the project file when it is made and removes the project again when it goes, plays
// the named animation with its loop count, runs the commands its frames carry and handles taps.
//
// A frame's command is a string user datum holding one JSON object, trimmed of spaces,
// ideographic spaces and line breaks first; its keys run in this order:
//   "voice"        {slot: code or [codes]}: each slot the voice map holds plays its voice;
//   "bgm"          "id", [id, ...] or {"code", "fade_out", "fade_in"}: the music changes,
//                  fading when a span above 0 is given (the spans are reset otherwise);
//   "se"           id or [ids]: played once;   "se_loop": played endlessly;
//   "se_loop_stop" id or [ids]: the last play of each id stops.
// The voice map (slot to code) comes from preloadAllVoice, which reads the codes of every
// command of the file, picks one of a slot's codes at random, puts the character code in for
// "{chara}" and has the voices downloaded before the caller plays.
//
// Taps: while skipping is allowed a tap jumps the animation to its end; at the end the
// play-end callback runs or, without one, a blinking tap button shows and the taps from then
// on (after 0.5 s) go to the button-touch-end callback; they do at once with tap enabled.
// Main thread only, but for preloadAllVoice's callback, which the voice side calls on its own
// thread.

#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Layer.h"
#include "engine/Value.h"

namespace animkit {
class Player;
struct UserData;
} // namespace animkit
namespace engine {
class Event;
class Texture2D;
class Touch;
} // namespace engine

class SSEffect : public engine::Layer {
public:
    static constexpr const char* DIRECTORY = "spritestudio";
    static constexpr const char* DEFAULT_ANIMATION_NAME = "anime_1";
    static constexpr const char* TAP_BUTTON_IMAGE = "common/button/common_button_tap.png";
    static constexpr const char* VOICE_PREFIX = "voice_";
    static constexpr const char* VOICE_PLACEHOLDER = "{chara}";

    static constexpr const char* KEY_VOICE = "voice";
    static constexpr const char* KEY_BGM = "bgm";
    static constexpr const char* KEY_BGM_CODE = "code";
    static constexpr const char* KEY_BGM_FADE_OUT = "fade_out";
    static constexpr const char* KEY_BGM_FADE_IN = "fade_in";
    static constexpr const char* KEY_SE = "se";
    static constexpr const char* KEY_SE_LOOP = "se_loop";
    static constexpr const char* KEY_SE_LOOP_STOP = "se_loop_stop";

    using VoiceMap = std::unordered_map<std::string, std::string>;
    // Placeholders of voice codes and what stands in for each, replaced in this order.
    using VoicePlaceholders = std::vector<std::pair<std::string, std::string>>;

    // Null when init fails.
    static SSEffect* create(const std::string& filePath, const std::string& projectName, int loopCount, bool allowSkip,
                            const std::string& charaCode);
    static SSEffect* create(const std::string& filePath, const std::string& projectName,
                            const std::string& animationName, int loopCount, bool allowSkip,
                            const std::string& charaCode);

    SSEffect();
    ~SSEffect() override;

    using engine::Layer::init;
    // filePath is relative to "spritestudio/"; loopCount n > 0 plays the animation n times, 0
    // without end.
    virtual bool init(const std::string& filePath, const std::string& projectName, int loopCount, bool allowSkip,
                      const std::string& charaCode);
    virtual bool init(const std::string& filePath, const std::string& projectName, const std::string& animationName,
                      int loopCount, bool allowSkip, const std::string& charaCode);
    // Fills the voice map from the file and downloads its voices; the callback hears the
    // download's result on the voice side's thread.
    virtual void preloadAllVoice(const std::function<void(bool)>& callback);
    // Runs the command of one user datum.
    virtual void userDataCallback(animkit::Player* player, const animkit::UserData* data, const std::string& charaCode);
    virtual bool getShouldReleaseOnDestroy() const { return _shouldReleaseOnDestroy; }
    virtual void setShouldReleaseOnDestroy(bool release) { _shouldReleaseOnDestroy = release; }
    virtual bool getIsAllowSkip() const { return _isAllowSkip; }
    virtual void setIsAllowSkip(bool allowSkip) { _isAllowSkip = allowSkip; }

    // From frame 0: the argument, else the effect's own animation, else "anime_1".
    void play(const std::string& animationName);
    // A running animation jumps to its last frame and goes on from there: it ends in its last
    // loop and wraps in an earlier one.
    void skip();
    // The player stops where it is; the stop callback runs. Play has not ended.
    void stop();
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
    void setVoiceMap(const VoiceMap& voiceMap) { _voiceMap = voiceMap; }
    const VoiceMap& getVoiceMap() const { return _voiceMap; }

    // The voice map the commands of the project file at path define ("spritestudio/..."): a
    // later command's slot overwrites an earlier one's.
    static VoiceMap getVoiceCodes(const std::string& path, const std::string& charaCode);
    // As above, with the first occurrence of each placeholder in a code replaced.
    static VoiceMap getVoiceCodes(const std::string& path, const VoicePlaceholders& placeholders);
    // The codes of the file's user data strings "voice_<code>", sorted, each once.
    static std::vector<std::string> readVoiceCodes(const std::string& path);

    // value: one id (a number or digits) or an array of them.
    void playSe(const engine::Value& value, bool loop);
    void stopSe(const engine::Value& value);
    void stopAllSe();
    void stopBgm();

    // The picture at path (decrypted as its path says), through the texture cache, into the
    // project's cell map; null, leaving the project's own texture, when it does not load.
    engine::Texture2D* changeTexture(const std::string& path, const std::string& cellMap);

protected:
    // Has every code of the voice map downloaded; the callback hears the result on the voice
    // side's thread.
    void fetchVoiceMap(const std::function<void(bool)>& callback);
    // The command of a user datum carrying a string, trimmed and parsed; empty when it is none.
    static engine::ValueMap parseCommand(const animkit::UserData* data);
    // Runs the keys of a parsed command in their order.
    void runCommand(const engine::ValueMap& command);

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
    VoiceMap _voiceMap;
    bool _shouldReleaseOnDestroy = true;
    bool _isAllowSkip = true;
};
