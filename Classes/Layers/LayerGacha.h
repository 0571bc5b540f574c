#pragma once

// The card draw shown natively (LayerType 141), from the rarity of every drawn card: once the
// voices have been fetched under the loading overlay, a first animation loops until a tap, a
// second one's door hints at the best card (its true rarity or one less, by a coin toss), a
// third shows the cards with their rarity pictures, and a tap after it leaves for the page
// route "#gachaResult". The skip button goes straight to the cards' last frame. Main thread,
// but for the voice fetch's end, which comes on the voice side's thread.

#include <memory>
#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "engine/RefVector.h"

class GachaSSEffect;
class TNXButton;

namespace engine {
class Texture2D;
}

class LayerGacha : public BaseLayerMain {
public:
    static constexpr const char* KEY_RARITY = "rarity";
    static constexpr const char* EFFECT_FILE = "gacha/gacha.ssbp";
    static constexpr const char* EFFECT_PROJECT = "gacha";
    static constexpr const char* SKIP_BUTTON_IMAGE = "common/button/btn_skip.png";
    static constexpr const char* CARD_IMAGE = "spritestudio/gacha/image/rare%d_card.png";
    static constexpr const char* DOOR_IMAGE = "spritestudio/gacha/image/rare%d_door.png";
    static constexpr const char* RESULT_ROUTE = "#gachaResult";
    static constexpr int LAST_STEP = 3;

    // Null when it cannot be made.
    static LayerGacha* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    using BaseLayerMain::initWithArguments;
    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    // Arriving, both fetch the voices under the overlay and then play; leaving, nothing.
    void transitionLayerAnimationWillStart(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;

    // Any thread: the rest goes to the main thread, to this screen while it lives and is current.
    void onVoiceFetchFinished(bool result);
    // The next step's animation; false after the last.
    bool playNextAnimation();
    void changeRareCardTextures();
    void changeDoorTextures();
    std::string getCurrentAnimeName() const;

    // The rarity the door shows, from the draw count, the best rarity and the coin toss.
    static int doorRarity(int drawCount, int bestRarity, bool doorFlag);

    GachaSSEffect* getEffect() const { return _effect; }
    TNXButton* getSkipButton() const { return _skipButton; }
    int getAnimationStep() const { return _animationStep; }
    int getDrawCount() const { return _drawCount; }
    int getBestRarity() const { return _bestRarity; }
    bool getDoorFlag() const { return _doorFlag; }
    const engine::RefVector<engine::Texture2D*>& getTextures() const { return _textures; }

private:
    void _startVoiceFetch();
    // The end of the fetch, posted from any thread; nothing when the token has died with the
    // screen or the screen is no longer current.
    static void _postFetchEnd(const std::weak_ptr<void>& token, LayerGacha* screen);
    void _onStepEnd();
    void _onTap();
    void _onSkip();
    void _leave();
    void _showDoorEffects();
    void _showCardTopEffects();
    // The picture at path (decrypted as its path says) into the cell map; a picture that does
    // not load leaves the project's own texture.
    void _changeTexture(const std::string& path, const std::string& cellMap);

    GachaSSEffect* _effect = nullptr; // a child
    TNXButton* _skipButton = nullptr; // a child until step 3
    int _animationStep = 0;
    int _drawCount = 0;
    int _bestRarity = -1;
    bool _doorFlag = false;
    engine::RefVector<engine::Texture2D*> _textures;
    // Dies with the screen; the voice fetch's end holds it weakly.
    std::shared_ptr<void> _lifetime = std::make_shared<char>();
};
