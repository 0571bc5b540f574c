#pragma once
// The handle of one voice, made and listed by ZVVoiceManager, which holds its only reference.
// It owns the bridge to its Java player and carries the ids that name it and its delegate to
// the Java side and to web pages (ZvVoiceHandleRegistry). Main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ZVVoicePlayerStatus.h"
#include "engine/Ref.h"

class ZVVoiceDelegate;
class ZvMp3VoiceBridge;

class ZVVoicePlayer : public engine::Ref {
public:
    // Selects nothing: every player uses the MP3 bridge.
    enum PlayerType : int { MP3 = 0 };

    ZVVoicePlayer() = default;
    ~ZVVoicePlayer() override;

    // Makes the bridge and its Java player; false when the Java player could not be made. A
    // reserved handle (ZvVoiceHandleRegistry::reservePlayer) names it in place of a new one; one
    // that cannot be bound fails the player.
    bool initWithVoiceCodeAndUrl(const std::string& voiceCode, const std::string& url, int volume, PlayerType type,
                                 ZVVoiceDelegate* delegate, int64_t reservedHandle = 0);

    void prepare();
    void play();
    void stop();
    // -1 without a bridge.
    ZVVoicePlayerStatus getStatus();
    // The Java player forgets its delegate and no report reaches the delegate any more.
    void unsetDelegate();
    ZVVoiceDelegate* getDelegate() const { return _delegate; }

    void delegateGetReadyToPlay(bool ready);
    void delegateDidFinishPlaying();

    static void fetchMultipleFiles(const std::vector<std::string>& voiceCodes,
                                   const std::function<void(bool)>& callback);
    static void clearCache();

    // The id that names this player outside the native side; never 0 once initialised.
    int64_t getHandle() const { return _handle; }
    // The id of its delegate; 0 without one.
    int64_t getDelegateHandle() const { return _delegateHandle; }
    // The live player of a handle; null for 0, or once the player is released or discarded.
    static ZVVoicePlayer* getPlayerByHandle(int64_t handle);
    // The ids name nothing from now on, although the player may last to the end of the frame:
    // the manager calls it as the player leaves its list.
    void unregisterHandles();

private:
    void _forgetDelegate();

    ZvMp3VoiceBridge* _bridge = nullptr; // owned
    ZVVoiceDelegate* _delegate = nullptr;
    int64_t _handle = 0;
    int64_t _delegateHandle = 0;
};
