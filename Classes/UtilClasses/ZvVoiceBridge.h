#pragma once
// The link from one voice handle to the player of the Java side. Main thread.

#include "ZVVoicePlayerStatus.h"
#include "engine/Ref.h"

class ZvVoiceBridge : public engine::Ref {
public:
    ~ZvVoiceBridge() override = default;

    virtual void prepare() = 0;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual ZVVoicePlayerStatus getStatus() = 0;
    virtual ZVVoicePlayerStatus translateToZVVoicePlayerStatus(int status) = 0;
    virtual void unsetDelegate() = 0;
};
