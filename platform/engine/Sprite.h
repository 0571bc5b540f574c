#pragma once
// A node that shows a rectangle of a texture (or, without a texture, a rectangle in its colour).
//
// The texture rectangle is in texture pixels from the top-left; a rotated rectangle is stored
// turned a quarter clockwise in the texture (its size is the upright picture's). The content
// size is the untrimmed size; the quad sits at the offset of a trimmed frame, mirrored by the
// flips. The quad's colours are the displayed colour and opacity (textures are not
// premultiplied, so the default blend function is source alpha, one minus source alpha).
// An empty sprite has no texture and a content size of zero.

#include <string>

#include "engine/GL.h"
#include "engine/Node.h"
#include "engine/Quad.h"

namespace engine {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    // Null when the file yields no texture.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null when the sprite-frame cache has no frame of that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;
    bool init() override;
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // A new texture keeps the rectangle unless the sprite had none, which then becomes the
    // whole texture. The file form loads through the texture cache and changes nothing when
    // the file yields no texture.
    virtual void setTexture(Texture2D* texture);
    virtual void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }

    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    virtual void setSpriteFrame(SpriteFrame* frame);
    // Logs and changes nothing when the cache has no frame of that name.
    virtual void setSpriteFrame(const std::string& name);
    // A new frame of what the sprite shows now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // The sprite's own shader program, retained (null: the engine draws it). Drawing with it is
    // the sprite's business (a custom render command).
    void setGLProgram(GLProgram* program);
    GLProgram* getGLProgram() const { return _glProgram; }

    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The four vertices: positions in node space, colours, texture coordinates (0..1, v from
    // the top of the texture).
    const V3F_C4B_T2F_Quad& getQuad() const { return _quad; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    void appendDumpFields(std::string& line) const override;
    void updateQuadVertices();
    void updateQuadColor();
    void updateQuadTexCoords();

    Texture2D* _texture = nullptr;   // retained
    GLProgram* _glProgram = nullptr; // retained
    // The last frame set, retained: a frame on show stays in the frame cache's unused sweep.
    SpriteFrame* _spriteFrame = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffsetFromCenter;
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    V3F_C4B_T2F_Quad _quad;
};

} // namespace engine
