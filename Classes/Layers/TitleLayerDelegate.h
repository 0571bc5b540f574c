#pragma once

// What the title's taps ask of the top screen.

namespace engine {
class Ref;
}

class TitleLayerDelegate {
public:
    virtual ~TitleLayerDelegate() = default;
    virtual void onStartTapped(engine::Ref* sender) = 0;
    virtual void onHandoffTapped(engine::Ref* sender) = 0;
    virtual void onContactUsTapped(engine::Ref* sender) = 0;
    virtual void onCacheClearTapped(engine::Ref* sender) = 0;
};
