/*
 * Pairs an animation effect with a sound and starts both together. The type picks the two ids from
 * a fixed table while the node is made, and the effect becomes a child at once. play then places
 * the node relative to its parent and starts the animation and the sound.
 */
#include "SSEffectBgmSe.h"

#include <iterator>
#include <new>

#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "UtilClasses/SoundManager.h"
#include "engine/Log.h"

namespace {

struct Pair {
    int seId;
    int effectId;
};

// Indexed by the enum's value, so the order of rows must follow the enum. Types 2, 3 and 5 select
// the same pair.
constexpr Pair kPairs[] = {{204, 105}, {204, 104}, {204, 103}, {204, 103}, {101, 101}, {204, 103}};

} // namespace

SSEffectBgmSe* SSEffectBgmSe::createWithType(SSEffectBgmSeType type) {
    auto* node = new (std::nothrow) SSEffectBgmSe();
    if (node && node->initWithType(type)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SSEffectBgmSe::SSEffectBgmSe() = default;
SSEffectBgmSe::~SSEffectBgmSe() = default;

bool SSEffectBgmSe::initWithType(SSEffectBgmSeType type) {
    if (!engine::Node::init()) return false;
    if (type >= 0 && type < static_cast<int>(std::size(kPairs))) {
        _seId = kPairs[type].seId;
        _effectId = kPairs[type].effectId;
    } else {
        Print::error("%s / type err!", __PRETTY_FUNCTION__);
    }
    _effect = SSEffectManager::getInstance()->getEffect(_effectId, true);
    // A node without an effect is never handed out, which is why play and
    // setButtonTouchEndCallback use _effect unchecked.
    if (!_effect) return false;
    addChild(_effect);
    return true;
}

void SSEffectBgmSe::play(const engine::Vec2& position) {
    engine::Node* parent = getParent();
    ENGINE_ASSERT(parent != nullptr, "parent is null");
    // (0, 0) stands for "centre": in a parent of 400 x 200 it places the node at (200, 100), so
    // the parent's exact origin cannot be asked for.
    if (position != engine::Vec2::ZERO) {
        setPosition(position);
    } else if (parent) {
        const engine::Size& size = parent->getContentSize();
        setPosition(engine::Vec2(size.width / 2, size.height / 2));
    }
    _effect->play("");
    SoundManager::getInstance()->playEffect(_seId, -2);
}

void SSEffectBgmSe::setButtonTouchEndCallback(const std::function<void()>& callback) {
    _effect->setButtonTouchEndCallback(callback);
}
