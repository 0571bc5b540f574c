#pragma once

// The short burst that marks where the player touched: 14 frames of the tap atlas in 0.28 s at
// a random whole angle, played once; then the node the effect was added to removes it. A parent
// removed earlier takes the effect and its actions with it. Main thread only.

#include "BaseClasses/BaseSprite.h"
#include "engine/RefMap.h"

namespace engine {
class Texture2D;
}

class TapEffect : public BaseSprite {
public:
    // Both types play the same animation from the same atlas; the type keys the texture table.
    enum TapEffectType : int {
        COMMON = 0,            // every screen's tap feedback, the loading layer outside its character
        LOADING_CHARACTER = 1, // a touch on the loading layer's character button
    };

    static constexpr const char* ATLAS_IMAGE = "common/tap/tap_effect_atlas.png";
    static constexpr const char* ATLAS_PLIST = "common/tap/tap_effect_atlas.plist";
    static constexpr const char* FRAME_NAME_FORMAT = "tap_ef_%02d.png";
    static constexpr int FRAME_COUNT = 14;
    static constexpr float FRAME_DELAY = 0.02f;

    // Null when the atlas's frame list (or its first frame) is missing.
    static TapEffect* create(TapEffectType type);

    TapEffect();
    ~TapEffect() override;

    using BaseSprite::init;
    // Loads the atlas once per type, then starts the animation at once.
    virtual bool init(TapEffectType type);

    // The node the effect was added to, recorded by the engine's parent setter.
    engine::Node* getParent() const { return _recordedParent; }
    void setParent(engine::Node* parent) override;

    // The texture loaded for the type, or null; kept for the life of the process.
    static engine::Texture2D* textureForType(TapEffectType type);
    // Forgets every texture (tests: the engine they came from is gone).
    static void releaseTextures();

private:
    // Never destroyed: the textures outlive every effect, to the end of the process.
    static engine::RefMap<int, engine::Texture2D*>& _textures();
    engine::Node* _recordedParent = nullptr; // not retained
};
