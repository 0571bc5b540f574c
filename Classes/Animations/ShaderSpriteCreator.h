#pragma once

// The creators every concrete shader sprite shares: an empty sprite of the look, given its
// picture, then its program, then the renderer-recreated listener. T is the concrete class,
// which has its own static create() (an empty sprite; null when it fails).

#include <new>
#include <string>

template <class T> class ShaderSpriteCreator {
public:
    ShaderSpriteCreator() {}

    // The picture through BaseSprite's file loader (texture cache, else decoded and decrypted);
    // the texture rectangle becomes the whole texture.
    static T* createSprite(const std::string& path) {
        T* sprite = T::create();
        if (!sprite) return nullptr;
        sprite->setTexture(path);
        return finish(sprite);
    }

    // The picture as a sprite-sheet frame by name.
    static T* createSpriteWithSpriteFrameName(const std::string& name) {
        T* sprite = T::create();
        if (!sprite) return nullptr;
        sprite->setSpriteFrame(name);
        return finish(sprite);
    }

protected:
    // What each T::create() does: BaseSprite's empty sprite, autoreleased.
    static T* createEmpty() {
        T* sprite = new (std::nothrow) T();
        if (sprite && sprite->init("", true, T::PixelFormat::AUTO)) {
            sprite->autorelease();
            return sprite;
        }
        delete sprite;
        return nullptr;
    }

private:
    static T* finish(T* sprite) {
        sprite->initShader();
        sprite->setBackgroundNotification();
        return sprite;
    }
};
