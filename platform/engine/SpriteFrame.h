#pragma once
// One picture inside a texture: its rectangle in the texture (pixels, origin at the top-left),
// whether it is stored turned a quarter clockwise (the rectangle's size is then the upright
// picture's), its offset from the centre of the untrimmed picture (points, y up) and the
// untrimmed size. A frame made from a file name loads its texture through the texture cache on
// first use.

#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    SpriteFrame();
    ~SpriteFrame() override;
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);
    bool initWithTextureFilename(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize);

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    // Null when the frame's file cannot be loaded.
    Texture2D* getTexture();
    void setTexture(Texture2D* texture);
    const std::string& getTextureFilename() const { return _textureFilename; }

    SpriteFrame* clone() const;

private:
    Texture2D* _texture = nullptr; // retained
    std::string _textureFilename;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
