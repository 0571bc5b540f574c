#pragma once
// An off-screen picture to draw nodes into: begin(), visit() the nodes, end(). Its texture's
// pixels are stored upside down (the bottom row first, as a GL frame buffer keeps them), so a
// sprite showing the texture as it is shows the drawing upside down; the render texture's own
// sprite is flipped to show it upright. newImage gives the drawing upright. Main thread only.

#include <memory>

#include "engine/Image.h"
#include "engine/Node.h"

namespace engine {

class Renderer;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
public:
    // Null for a size below one pixel.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    RenderTexture();
    ~RenderTexture() override;
    bool initWithWidthAndHeight(int width, int height, PixelFormat format);

    // Between begin and end, Node::visit() draws into this texture; begins nest.
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    Texture2D* getTexture() const { return _texture; }

    // A new image of the drawing with its top row first (flipImage false: as stored); the
    // caller releases it.
    Image* newImage(bool flipImage = true) const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    Texture2D* _texture = nullptr; // retained
    Sprite* _sprite = nullptr;     // retained, not a child
    std::unique_ptr<Renderer> _renderer;
    int _depth = 0;
};

} // namespace engine
