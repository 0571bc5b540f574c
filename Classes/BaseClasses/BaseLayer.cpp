/*
 * Sets up a black layer sized from the visible screen and can put a picture behind its content.
 * init stores the reduced size in _adjustedSize, which setBackground needs for centring, so init
 * has to run first.
 */
#include "BaseLayer.h"

#include "BaseClasses/BaseSprite.h"
#include "UtilClasses/Coord.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"
#include "engine/Texture2D.h"

namespace {

// The design size a repeated background covers.
const engine::Rect kBackgroundRect(0, 0, 750, 1334);

// A power of two has a single bit set: 8 & 7 is 0, while 6 & 5 is 4. Zero would pass the bit test,
// hence n > 0.
bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

} // namespace

bool BaseLayer::init() {
    if (!LayerColor::initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
    _adjustedSize = engine::Director::getInstance()->getVisibleSize() - engine::Size(0, 20);
    setContentSize(_adjustedSize);
    return true;
}

void BaseLayer::onBackReleased() { Print::log("%s / Released back button", __PRETTY_FUNCTION__); }

void BaseLayer::setBackground(const std::string& path, const engine::Vec2& offset) {
    BaseSprite* background = BaseSprite::create(path, true);
    if (!background) return;
    if (engine::Texture2D* texture = background->getTexture();
        texture && isPowerOfTwo(texture->getPixelsWide()) && isPowerOfTwo(texture->getPixelsHigh())) {
        // The rectangle set next may reach past the texture's edges, and GL_REPEAT fills that part
        // with copies. OpenGL ES 2 repeats only textures whose sides are powers of two.
        texture->setTexParameters({GL_LINEAR, GL_LINEAR, GL_REPEAT, GL_REPEAT});
        background->setTextureRect(kBackgroundRect, true, background->getContentSize());
    }
    background->setPosition(Coord::centerOf(_adjustedSize) + offset);
    addChild(background, 0);
}
