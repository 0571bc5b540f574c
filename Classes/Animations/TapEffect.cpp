/*
 * Plays a short frame animation once, at a random angle, and then removes itself from its parent.
 * The atlas texture is kept in a map shared by all effects, so only the first effect of a type has
 * to load it. init does all the preparation and starts the animation; setParent records the parent
 * that the final step needs.
 */
#include "TapEffect.h"

#include <cstdio>
#include <cstdlib>

#include "UtilClasses/BaseImage.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/RefVector.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

std::string frameName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, TapEffect::FRAME_NAME_FORMAT, number);
    return name;
}

} // namespace

engine::RefMap<int, engine::Texture2D*>& TapEffect::_textures() {
    // Created on first use and never deleted, so no destructor touches the textures at process
    // exit; releaseTextures only empties the map.
    static auto* textures = new engine::RefMap<int, engine::Texture2D*>();
    return *textures;
}

TapEffect* TapEffect::create(TapEffectType type) {
    auto* effect = new (std::nothrow) TapEffect();
    if (effect && effect->init(type)) {
        effect->autorelease();
        return effect;
    }
    delete effect;
    return nullptr;
}

TapEffect::TapEffect() = default;
TapEffect::~TapEffect() = default;

bool TapEffect::init(TapEffectType type) {
    if (!_textures().at(type)) {
        auto* image = new (std::nothrow) BaseImage();
        if (!image) return false;
        image->initWithImageFile(ATLAS_IMAGE);
        // A picture that does not decode gives no texture: the frames below then are not
        // registered, and the effect is not made.
        engine::Texture2D* texture = engine::Director::getInstance()->getTextureCache()->addImage(image, ATLAS_IMAGE);
        if (texture) _textures().insert(type, texture);
        // Balances the new above; the image is needed only until the texture has been made.
        image->release();
    }
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile(ATLAS_PLIST, _textures().at(type));
    // Shows the first frame from the start and fails when the atlas did not provide it, in which
    // case create returns null.
    if (!initWithSpriteFrameName(frameName(1))) return false;

    // A whole degree from 0 to 359.
    setRotation(static_cast<float>(std::rand() % 360));

    engine::RefVector<engine::SpriteFrame*> sequence;
    // Frame numbers start at 1. A frame that is not found is left out, which shortens the
    // animation by one FRAME_DELAY.
    for (int number = 1; number <= FRAME_COUNT; ++number)
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName(number))) sequence.pushBack(frame);
    auto* animation = engine::Animation::createWithSpriteFrames(sequence, FRAME_DELAY);
    // The callback is an action of this same sprite, so the captured this exists when it runs.
    // Removal may drop the last reference, so nothing may use the sprite after it.
    runAction(engine::Sequence::create(engine::Animate::create(animation), engine::CallFunc::create([this] {
                                           if (_recordedParent) _recordedParent->removeChild(this, true);
                                       })));
    return true;
}

// Being detached sets a null parent, which clears the record as well, so the last step does not
// reach for a parent the sprite has left.
void TapEffect::setParent(engine::Node* parent) {
    BaseSprite::setParent(parent);
    _recordedParent = parent;
}

// Null until an effect of this type has loaded its texture, and again after releaseTextures.
engine::Texture2D* TapEffect::textureForType(TapEffectType type) { return _textures().at(type); }

// The next effect of each type goes through the loading branch of init again.
void TapEffect::releaseTextures() { _textures().clear(); }
