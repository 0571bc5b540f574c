/*
 * Custom render commands are queued while the scene is visited and run later in the frame, and
 * these tests pin down what they do then. Two node classes queue a command they own from draw(),
 * with a closure for the real work: one issues raw GL calls, the other appends a label to a list.
 * The node, and whatever its closure points to, must therefore live until the renderer has run the
 * queue. The tests step the Director over a running scene and read the recorded GL calls, the
 * counters or the labels, or draw a node into a small image and compare pixels.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/ClippingNode.h"
#include "engine/CustomCommand.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// A sprite drawn with a program of its own through a custom render command, the way the
// game's shader sprites draw.
class ProgramSprite : public engine::Sprite {
public:
    // The sprite is put in the autorelease pool before its program is built, so a caller that
    // wants to keep it must add it to a parent or retain it.
    static ProgramSprite* create(engine::Texture2D* texture) {
        auto* sprite = new ProgramSprite();
        sprite->initWithTexture(texture);
        sprite->autorelease();
        auto* program = new engine::GLProgram();
        program->initWithByteArrays(engine::positionTextureColorVert, engine::positionTextureColorFrag);
        sprite->setGLProgram(program);
        // Gives up the reference that came with new. The program is still used below, so from here
        // on it lives through the reference the sprite holds.
        program->release();
        // GL applies attribute bindings at link time, so the three calls must come before link().
        // They fix the indices that onDraw() passes to glVertexAttribPointer. Uniform locations
        // exist only once the program is linked, which is why updateUniforms() comes last.
        program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_POSITION, engine::gl::VERTEX_ATTRIB_POSITION);
        program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_COLOR, engine::gl::VERTEX_ATTRIB_COLOR);
        program->bindAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD, engine::gl::VERTEX_ATTRIB_TEX_COORD);
        program->link();
        program->updateUniforms();
        return sprite;
    }

    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override {
        // Set on every draw, so a global Z changed between frames takes effect at the next visit.
        _command.init(_globalZOrder);
        // The transform is captured by value because the parameter is a reference that may be gone
        // when the closure runs. The sprite is captured as a bare pointer, which does not keep it
        // alive.
        _command.func = [this, renderer, transform] { onDraw(renderer, transform); };
        renderer->addCommand(&_command);
    }

private:
    // Runs when the renderer reaches the command, not during the visit.
    // OneFrameRecordsTheDrawCallsOfACommand compares these calls one by one, so adding, dropping
    // or moving one means changing its list. The program must be in use before its uniforms are
    // set, since glUniform calls act on the current program.
    void onDraw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
        getGLProgram()->use();
        getGLProgram()->setUniformsForBuiltins(transform);
        engine::gl::enableVertexAttribs(engine::gl::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
        engine::gl::blendFunc(_blendFunc.src, _blendFunc.dst);
        engine::gl::bindTexture2D(_texture->getName());
        // The vertex data is read straight from the sprite's own quad in client memory. The
        // attribute pointers are plain addresses, so they are right only while no array buffer is
        // bound.
        const auto* quad = reinterpret_cast<const char*>(&_quad);
        GLsizei stride = sizeof(engine::V3F_C4B_T2F);
        glVertexAttribPointer(engine::gl::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride, quad);
        // GL_TRUE scales the colour bytes from 0..255 to 0..1, so an opacity of 128 reaches the
        // shader as about 0.502.
        glVertexAttribPointer(engine::gl::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              quad + offsetof(engine::V3F_C4B_T2F, colors));
        glVertexAttribPointer(engine::gl::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              quad + offsetof(engine::V3F_C4B_T2F, texCoords));
        // Four strip vertices give two triangles, 0-1-2 and 1-2-3, so the corners are used in the
        // order they have in memory.
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // The renderer does not see a direct glDrawArrays, so the batch and its vertices are added
        // to the counters by hand.
        renderer->addDrawnBatches(1);
        renderer->addDrawnVertices(4);
        // The log line names the enclosing function, and the lost program test looks for "in
        // onDraw", so the check belongs in this method under this name.
        ENGINE_CHECK_GL_ERROR();
    }

    // A member and not a local, because its address is still queued after draw() has returned.
    engine::CustomCommand _command;
};

// A command that only says it ran.
class MarkNode : public engine::Node {
public:
    // The list is borrowed from the test and has to outlive each frame in which the node is drawn.
    static MarkNode* create(std::vector<std::string>* runs, std::string mark, float globalZ) {
        auto* node = new MarkNode();
        node->_runs = runs;
        node->_mark = std::move(mark);
        node->setGlobalZOrder(globalZ);
        node->autorelease();
        return node;
    }
    void draw(engine::Renderer* renderer, const engine::AffineTransform&) override {
        _command.init(_globalZOrder);
        // The label is added when the command runs, so the list shows the order of execution and
        // not the order of the visit.
        _command.func = [this] { _runs->push_back(_mark); };
        renderer->addCommand(&_command);
    }

private:
    std::vector<std::string>* _runs = nullptr;
    std::string _mark;
    engine::CustomCommand _command;
};

class RenderCommandTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // A 4 x 2 texture: red on the left half, blue on the right.
    static engine::Texture2D* halves() {
        // Pixels are written as 0xRRGGBBAA: columns 0 and 1 are opaque red, 2 and 3 opaque blue.
        bnetest::Pixels p = bnetest::makePixels(4, 2, [](int x, int) { return x < 2 ? 0xFF0000FFu : 0x0000FFFFu; });
        auto* texture = new engine::Texture2D();
        texture->initWithData(p.rgba.data(), ptrdiff_t(p.rgba.size()), engine::PixelFormat::RGBA8888, 4, 2,
                              engine::Size(4, 2));
        texture->autorelease();
        return texture;
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(RenderCommandTest, OneFrameRecordsTheDrawCallsOfACommand) {
    engine::Texture2D* texture = halves();
    ProgramSprite* sprite = ProgramSprite::create(texture);
    scene->addChild(sprite);
    GLuint program = sprite->getGLProgram()->getProgram();
    runFrames(1);
    // Some entries come in groups from one call in onDraw(): enableVertexAttribs gives the three
    // enables, one per attribute, and bindTexture2D gives glActiveTexture and glBindTexture. The
    // list is exact, so an extra call from the scene itself would fail the test too.
    const std::vector<std::string> frame{"glUseProgram",
                                         "glUniformMatrix4fv",
                                         "glEnableVertexAttribArray",
                                         "glEnableVertexAttribArray",
                                         "glEnableVertexAttribArray",
                                         "glBlendFunc",
                                         "glActiveTexture",
                                         "glBindTexture",
                                         "glVertexAttribPointer",
                                         "glVertexAttribPointer",
                                         "glVertexAttribPointer",
                                         "glDrawArrays",
                                         "glGetError"};
    EXPECT_EQ(engine::gl::recordedFunctions(), frame);
    const std::vector<engine::GLCall>& calls = engine::gl::recordedCalls();
    // Stops the test here on a mismatch, because the checks below index up to calls[12].
    ASSERT_EQ(calls.size(), frame.size());
    EXPECT_EQ(calls[0].text(), "glUseProgram(" + std::to_string(program) + ")");
    EXPECT_EQ(calls[5].args, (std::vector<double>{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}));
    EXPECT_EQ(calls[7].args, (std::vector<double>{GL_TEXTURE_2D, double(texture->getName())}));
    // The position pointer is the start of the quad, which is also where its top left vertex
    // begins.
    EXPECT_EQ(calls[8].pointer, &sprite->getQuad().tl.vertices);
    // The arguments are attribute index 1, 4 components, the type, 1 for GL_TRUE and the stride.
    // The address is kept apart, in the pointer field.
    EXPECT_EQ(calls[9].args, (std::vector<double>{1, 4, GL_UNSIGNED_BYTE, 1, sizeof(engine::V3F_C4B_T2F)}));
    // 5 is the value of GL_TRIANGLE_STRIP.
    EXPECT_EQ(calls[11].text(), "glDrawArrays(5, 0, 4)");
    EXPECT_EQ(calls[12].args, std::vector<double>{GL_NO_ERROR});
    auto* renderer = engine::Director::getInstance()->getRenderer();
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    EXPECT_EQ(renderer->getDrawnVertices(), 4);
    // Every frame the same, and a frame without the sprite records nothing and counts nothing.
    runFrames(1);
    // Equal to the list of one frame, not two in a row: the recording starts afresh with each
    // frame.
    EXPECT_EQ(engine::gl::recordedFunctions(), frame);
    EXPECT_EQ(renderer->getDrawnBatches(), 1);
    sprite->setVisible(false);
    runFrames(1);
    EXPECT_TRUE(engine::gl::recordedCalls().empty());
    EXPECT_EQ(renderer->getDrawnBatches(), 0);
}

TEST_F(RenderCommandTest, CommandsRunInGlobalZOrderAfterTheVisit) {
    std::vector<std::string> runs;
    scene->addChild(MarkNode::create(&runs, "a 2", 2));
    scene->addChild(MarkNode::create(&runs, "b 0", 0));
    auto* parent = MarkNode::create(&runs, "c -1", -1);
    parent->addChild(MarkNode::create(&runs, "d 0", 0));
    parent->addChild(MarkNode::create(&runs, "e -1", -1));
    scene->addChild(parent);
    runFrames(1);
    // Lower global Z runs first, and equal values keep the visit order: "c -1" before its child "e
    // -1", "b 0" before "d 0". A child does not take over its parent's value, so "d 0" runs after
    // "b 0" although its parent ran first of all.
    EXPECT_EQ(runs, (std::vector<std::string>{"c -1", "e -1", "b 0", "d 0", "a 2"}));
    EXPECT_EQ(engine::Director::getInstance()->getRenderer()->getQueuedCommandCount(), 0u);
    // Paused, the scene is drawn all the same.
    runs.clear();
    engine::Director::getInstance()->pause();
    runFrames(1);
    EXPECT_EQ(runs.size(), 5u);
}

TEST_F(RenderCommandTest, DrawArraysPaintsTheTexturedStripIntoARenderTexture) {
    ProgramSprite* sprite = ProgramSprite::create(halves());
    // With the anchor in the corner the scaled sprite fills the 8 x 4 image exactly. Each texel
    // covers 2 x 2 pixels, so the colours meet at x = 4.
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(2); // 8 x 4 pixels
    bnetest::Pixels p = bnetest::drawNode(sprite, 8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(p.at(x, y), x < 4 ? 0xFF0000FFu : 0x0000FFFFu) << x << "," << y;
    // Its colour tints it as the vertex colour does (green on red and blue: black); opacity
    // blends it, the alpha too (half of half over clear).
    sprite->setColor(engine::Color3B(0, 255, 0));
    sprite->setOpacity(128);
    p = bnetest::drawNode(sprite, 8, 4);
    // The alpha is weighted by itself: 128 x 128 / 255 is about 64, or 0x40, over a clear
    // background.
    EXPECT_EQ(p.at(1, 1), 0x00000040u);
    EXPECT_EQ(p.at(6, 2), 0x00000040u);
    // Tint and opacity stay on the sprite between draws, so both are reset before the flip is
    // checked with full colours.
    sprite->setColor(engine::Color3B::WHITE);
    sprite->setOpacity(255);
    sprite->setFlippedX(true);
    p = bnetest::drawNode(sprite, 8, 4);
    EXPECT_EQ(p.at(0, 0), 0x0000FFFFu);
    EXPECT_EQ(p.at(7, 3), 0xFF0000FFu);
}

TEST_F(RenderCommandTest, ACommandKeepsTheClipsOfItsNode) {
    // A 2 x 4 stencil over the left of an 8 x 4 sprite.
    auto* stencil = engine::Sprite::create();
    stencil->setTextureRect(engine::Rect(0, 0, 2, 4));
    stencil->setAnchorPoint(Vec2::ZERO);
    auto* clip = engine::ClippingNode::create(stencil);
    ProgramSprite* sprite = ProgramSprite::create(halves());
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setScale(2);
    clip->addChild(sprite);
    bnetest::Pixels p = bnetest::drawNode(clip, 8, 4);
    EXPECT_EQ(p.at(1, 1), 0xFF0000FFu);
    // Unclipped, x = 3 would be red and x = 6 blue. Both are clear, so the stencil was still in
    // force when the deferred command ran.
    EXPECT_EQ(p.at(3, 1), 0u);
    EXPECT_EQ(p.at(6, 1), 0u);
}

TEST_F(RenderCommandTest, DrawingWithALostProgramIsAGlError) {
    ProgramSprite* sprite = ProgramSprite::create(halves());
    scene->addChild(sprite);
    // The sprite has to be made first, so that its program belongs to the renderer that is thrown
    // away. Using the stale name then raises 0x0501, GL_INVALID_VALUE.
    engine::Director::getInstance()->recreateRenderer();
    engine::LogCapture logs;
    runFrames(1);
    EXPECT_TRUE(logs.contains("OpenGL error 0x0501 in onDraw"));
}
