#pragma once
// The bridge to the Java side's MP3 voice player, PumoMp3VoiceWrapper: one Java player object
// per bridge, made when the bridge is initialised and let go when it is destroyed. The Java
// player knows its voice handle and its delegate by their ids (ZvVoiceHandleRegistry) and
// reports through the exports of ZvVoicePlayerDelegate, which hand each report to the main
// thread; a report whose player or delegate is gone by then does nothing.
//
// Java methods called, on the main thread: the constructor
// (String code, String url, int volume, long player, long delegate), "prepare", "play", "stop",
// "unsetDelegate" ("()V"), "getStatusInt" ("()I"), and the static "fetchMultipleFiles"
// ("([Ljava/lang/String;J)V") and "clearCache" ("()V"). A missing method is logged and skipped.

#include <functional>
#include <string>
#include <vector>

#include "ZvVoiceBridge.h"
#include "jni/JniHelper.h"

class ZVVoiceDelegate;
class ZVVoicePlayer;

class ZvMp3VoiceBridge : public ZvVoiceBridge {
public:
    static constexpr const char* CLASS_NAME = "org/brivel/nativeengine/voice/PumoMp3VoiceWrapper";

    // Made with engine::createRetained by the one player that owns it.
    bool init() { return true; }

    // Makes the Java player for the voice; false when it could not be made, and every later
    // call then does nothing but log (the status is -1).
    bool initWithVoiceCodeAndUrl(const std::string& voiceCode, const std::string& url, int volume,
                                 ZVVoicePlayer* player, ZVVoiceDelegate* delegate);

    void prepare() override;
    void play() override;
    void stop() override;
    ZVVoicePlayerStatus getStatus() override;
    // 0 to 5 unchanged; anything else -1, logged.
    ZVVoicePlayerStatus translateToZVVoicePlayerStatus(int status) override;
    void unsetDelegate() override;

    // The Java side downloads the voices into its cache and runs the callback once, on its own
    // thread, with its success. Without the Java method the callback is dropped unrun.
    static void fetchMultipleFiles(const std::vector<std::string>& voiceCodes,
                                   const std::function<void(bool)>& callback);
    static void clearCache();

private:
    engine::JniGlobalRef _createJavaClass(const std::string& voiceCode, const std::string& url, int volume,
                                          ZVVoicePlayer* player, ZVVoiceDelegate* delegate);
    // Calls the "()V" method; false (logged) without a Java player.
    void _callJava(const char* methodName, const char* caller);

    engine::JniGlobalRef _javaObject;
};
