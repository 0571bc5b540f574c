#pragma once
// The nine-patch sprite: a picture cut into nine slices by cap insets, drawn so that the corners
// keep their size, the edges stretch along one axis and the centre along both. The cap insets
// are a rectangle in the picture (points from its top-left): its origin is the left and top
// inset, its size the stretched centre; a zero rectangle cuts the picture in thirds. A content
// size smaller than two corners shrinks the corners in proportion and leaves no centre.
//
// The picture is held as a source sprite that is no child of the nine-patch, so initialising
// again from another picture leaves the children alone.

#include <array>
#include <string>

#include "engine/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;
class Texture2D;

class Scale9Sprite : public Node {
public:
    // One slice: the part of the upright picture (points from its top-left) and where it is
    // drawn in node space (y up).
    struct Slice {
        Rect source;
        Rect dest;
    };
    // Top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
    using Slices = std::array<Slice, 9>;

    static Scale9Sprite* create();
    // Null when the file yields no texture.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& file);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    Scale9Sprite();
    ~Scale9Sprite() override;
    bool init() override;
    // A zero rect is the whole texture. Keeps the content size when one was set.
    virtual bool initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets);
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const Rect& capInsets, const std::string& file);
    virtual bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    virtual bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const;
    const Size& getOriginalSize() const { return _originalSize; }

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);
    float getInsetLeft() const { return _insetLeft; }
    float getInsetTop() const { return _insetTop; }
    float getInsetRight() const { return _insetRight; }
    float getInsetBottom() const { return _insetBottom; }

    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& size) override;

    const Slices& getSlices() const { return _slices; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    void appendDumpFields(std::string& line) const override;

private:
    bool adopt(Sprite* sprite, const Rect& capInsets);
    void updateSlices();

    Sprite* _sprite = nullptr; // retained, not a child
    Size _originalSize;
    Rect _capInsets;
    float _insetLeft = 0, _insetTop = 0, _insetRight = 0, _insetBottom = 0;
    bool _contentSizeSet = false;
    Slices _slices{};
};

} // namespace engine
