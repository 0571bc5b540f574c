#pragma once

// One of a few fixed animation effects with the sound effect that goes with it: made by type,
// placed over a node, and started together with its sound by play. Main thread only.

#include <functional>

#include "engine/Geometry.h"
#include "engine/Node.h"

class SSEffect;

class SSEffectBgmSe : public engine::Node {
public:
    // The sound-effect and animation-effect ids each type selects.
    enum SSEffectBgmSeType : int {
        SE_204_EFFECT_105 = 0,
        SE_204_EFFECT_104 = 1,
        SE_204_EFFECT_103 = 2,
        SE_204_EFFECT_103_B = 3,
        SE_101_EFFECT_101 = 4,
        SE_204_EFFECT_103_C = 5,
    };

    // Null when the effect master yields no effect for the type's id.
    static SSEffectBgmSe* createWithType(SSEffectBgmSeType type);

    SSEffectBgmSe();
    ~SSEffectBgmSe() override;

    using engine::Node::init;
    // A type outside the table keeps both ids at 0.
    virtual bool initWithType(SSEffectBgmSeType type);

    // After the node has been added to a parent: moves to the position, or to the parent's
    // centre for (0, 0), then starts the effect's own animation and the sound with the loop
    // count of its master row.
    void play(const engine::Vec2& position);
    // Run when the effect's tap button is released.
    void setButtonTouchEndCallback(const std::function<void()>& callback);

    SSEffect* getEffect() const { return _effect; }
    int getSeId() const { return _seId; }
    int getEffectId() const { return _effectId; }

private:
    SSEffect* _effect = nullptr; // a child
    int _seId = 0;
    int _effectId = 0;
};
