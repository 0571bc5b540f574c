/*
 * Checks the tinted and scrolling sprite classes by the GL calls they make, not by pixels. The
 * fixture puts shaders and one picture in a temporary package and starts a scene; a test then
 * creates a sprite, steps frames with runFrames and reads the calls recorded for the latest frame.
 * Because that recording is global, a sprite left in the scene would show up in the next case's
 * calls, so loops remove theirs before going on. Later tests cover the program's life: a recreated
 * renderer, a shader that is absent or does not compile, and sprites made with no picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Animations/GreyScaleSprite.h"
#include "Animations/ScrollColorSprite.h"
#include "Animations/ScrollGreyScaleSprite.h"
#include "Animations/ScrollSepiaSprite.h"
#include "Animations/SepiaSprite.h"
#include "EngineTest.h"
#include "PackFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

using engine::GLProgram;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Relative to the package, so the same string serves the fixture that writes the picture and the
// create calls that load it.
const char* const kPicture = "story_image/image/bg/bg_test.png";

// The sample pack's shaders in the package, a 40 x 30 story picture (stored encrypted) and a
// running scene.
class ShaderSpriteTest : public bnetest::EngineTest {
protected:
    // The files go in after the base set-up and before a sprite asks for them. Tests that
    // overwrite or delete a shader change this test's copy in _package.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePackageFiles(_package, "shader/");
        bnetest::writeGamePicture(_package, kPicture, 40, 30);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // Counts exact name matches in the recorded frame, so a frame without the call gives 0.
    static size_t count(const std::string& function) {
        auto calls = engine::gl::recordedFunctions();
        return size_t(std::count(calls.begin(), calls.end(), function));
    }
    // The uniform values uploaded this frame, as glUniform2f saw them.
    static std::vector<std::vector<double>> uploads() {
        // An entry keeps the argument order of the call: [0] is the uniform location, [1] is x and
        // [2] is y.
        std::vector<std::vector<double>> values;
        for (const engine::GLCall& call : engine::gl::recordedCalls())
            if (call.function == "glUniform2f") values.push_back(call.args);
        return values;
    }
    engine::Scene* scene = nullptr;
};

// One row of the table that the compile test and the draw test both walk, so a new row is covered
// by both.
struct Look {
    const char* name;
    // std::function gives rows that create different classes one common type; the derived pointer
    // converts to ShaderSprite*.
    std::function<ShaderSprite*(const std::string&)> create;
    const char* shader;
    // True when the shader has u_uvOffset, which also means one extra glUniform2f in the drawn
    // frame.
    bool scrolls;
};

// The name goes into the failure messages: an EXPECT that fails does not stop the loop, and
// without it the failing look could not be told.
const Look kLooks[] = {
    {"grey", [](const std::string& p) { return GreyScaleSprite::createSprite(p); }, "shader/greyScale.fsh", false},
    {"sepia", [](const std::string& p) { return SepiaSprite::createSprite(p); }, "shader/sepia.fsh", false},
    {"scroll colour", [](const std::string& p) { return ScrollColorSprite::createSprite(p); },
     "shader/texUvOffsetCol.fsh", true},
    {"scroll grey", [](const std::string& p) { return ScrollGreyScaleSprite::createSprite(p); },
     "shader/texUvOffsetGreyScale.fsh", true},
    {"scroll sepia", [](const std::string& p) { return ScrollSepiaSprite::createSprite(p); },
     "shader/texUvOffsetSepia.fsh", true},
};

} // namespace

TEST_F(ShaderSpriteTest, ThePackagesShadersCompileAndLinkForEveryLook) {
    for (const Look& look : kLooks) {
        // Captured afresh for each look, so an error logged for one is not blamed on the next.
        engine::LogCapture logs;
        ShaderSprite* sprite = look.create(kPicture);
        ASSERT_NE(sprite, nullptr) << look.name;
        EXPECT_EQ(sprite->getFragmentShaderPath(), look.shader) << look.name;
        GLProgram* program = sprite->getGLProgram();
        ASSERT_NE(program, nullptr) << look.name;
        EXPECT_TRUE(program->isLinked()) << look.name << ": " << program->getLog();
        EXPECT_FALSE(logs.contains("OpenGL error")) << look.name;
        // The three built-in attributes must sit at 0, 1 and 2 in whichever program is used. A
        // linker left to choose could number them differently from one shader to the next.
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION), 0) << look.name;
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR), 1) << look.name;
        EXPECT_EQ(program->getAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD), 2) << look.name;
        // Checked in both directions: a scrolling look must have the uniform, and a still look
        // must report -1 for it.
        EXPECT_EQ(program->getUniformLocation("u_uvOffset") >= 0, look.scrolls) << look.name;
        // The picture is the whole texture.
        EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 40, 30)) << look.name;
        EXPECT_EQ(sprite->getContentSize(), engine::Size(40, 30)) << look.name;
    }
}

TEST_F(ShaderSpriteTest, EachSpriteDrawsItselfOnceAFrameWithItsProgram) {
    for (const Look& look : kLooks) {
        ShaderSprite* sprite = look.create(kPicture);
        scene->addChild(sprite);
        // The recording covers the latest frame alone, so after two frames the list below still
        // holds one draw, not two.
        runFrames(2);
        // The program comes first because uniforms are set on the program in use. The draw comes
        // last, once blending, texture and vertex pointers are in place.
        const std::vector<std::string> expected{"glUseProgram",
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
                                                "glDrawArrays"};
        std::vector<std::string> calls = engine::gl::recordedFunctions();
        // The scrolling looks upload their offset after the built-in uniforms; the still ones
        // nothing of their own.
        if (look.scrolls) {
            // Guards the index and the erase below. The offset is expected at index 2, after
            // glUseProgram and glUniformMatrix4fv; with it taken out, one expected list fits both
            // kinds of look.
            ASSERT_GT(calls.size(), 2u);
            EXPECT_EQ(calls[2], "glUniform2f") << look.name;
            calls.erase(calls.begin() + 2);
        }
        EXPECT_EQ(calls, expected) << look.name;
        const std::vector<engine::GLCall>& recorded = engine::gl::recordedCalls();
        // glUseProgram has the program name as its only argument; the recorder keeps arguments as
        // doubles, hence the cast.
        EXPECT_EQ(recorded.front().args, std::vector<double>{double(sprite->getGLProgram()->getProgram())});
        // Mode 5 is GL_TRIANGLE_STRIP: starting at vertex 0, four vertices form the two triangles
        // of the picture.
        EXPECT_EQ(recorded.back().text(), "glDrawArrays(5, 0, 4)");
        EXPECT_EQ(engine::gl::boundTexture2D(0), sprite->getTexture()->getName());
        EXPECT_EQ(engine::gl::currentBlendFunc(), sprite->getBlendFunc());
        auto* renderer = engine::Director::getInstance()->getRenderer();
        EXPECT_EQ(renderer->getDrawnBatches(), 1) << look.name;
        EXPECT_EQ(renderer->getDrawnVertices(), 4) << look.name;
        // Not culled: off screen it is drawn all the same.
        sprite->setPosition(Vec2(-5000, -5000));
        runFrames(1);
        EXPECT_EQ(count("glDrawArrays"), 1u) << look.name;
        // Without the removal the next look's frame would contain this sprite's calls too. The
        // frame after it proves that drawing stops with the removal.
        sprite->removeFromParent();
        runFrames(1);
        EXPECT_EQ(count("glDrawArrays"), 0u) << look.name;
    }
}

// Pins the wrap rule: the offset returns to 0 when its size reaches 1, and a negative speed stays
// on the negative side instead of jumping to the positive one.
TEST_F(ShaderSpriteTest, TheOffsetAdvancesBySpeedAndKeepsItsSign) {
    struct Case {
        float speed;
        std::vector<std::pair<int, float>> at; // seconds, offset
    };
    // At 0.5 a second the offset reaches 1 after two seconds and is back at 0, so second 3 gives
    // 0.5 again. At -0.25 it goes -0.25, -0.5, -0.75 and wraps in second 4.
    for (const Case& c : std::vector<Case>{
             {0.5f, {{1, 0.5f}, {2, 0.0f}, {3, 0.5f}}},
             {-0.25f, {{1, -0.25f}, {2, -0.5f}, {3, -0.75f}, {4, 0.0f}}},
             {0.0f, {{1, 0.0f}}},
         }) {
        // Each case needs a new sprite, since the expected values count from an offset of zero.
        auto* sprite = ScrollColorSprite::createSprite(kPicture);
        sprite->setScrollSpeed(Vec2(c.speed, 0));
        scene->addChild(sprite);
        int second = 0;
        for (auto [at, offset] : c.at) {
            // The counter lives outside the checkpoint loop, so only the seconds still lacking are
            // run: moving from checkpoint 2 to 3 runs 60 frames, not 180.
            for (; second < at; ++second) {
                for (int frame = 0; frame < 60; ++frame) {
                    runFrames(1);
                    float x = sprite->getUvOffset().x;
                    // The range is half open: 0 is allowed for either sign, but a full 1 or -1
                    // must already have wrapped.
                    bool inRange = c.speed >= 0 ? x >= 0 && x < 1 : x <= 0 && x > -1;
                    EXPECT_TRUE(inRange) << c.speed << ": " << x;
                    // What is drawn is the offset of this frame.
                    auto values = uploads();
                    // Stops before values[0] is read from an empty list; exactly one upload is
                    // due, as one scrolling sprite is in the scene.
                    ASSERT_EQ(values.size(), 1u);
                    EXPECT_EQ(values[0][1], x);
                    EXPECT_EQ(values[0][2], 0.0);
                }
            }
            // Near the wrap the sum of 60 steps lands just below or just above it.
            float x = sprite->getUvOffset().x;
            float distance = std::fabs(x - offset);
            // Measures the distance around the circle. If x is 0.99999 where 0 is expected, the
            // plain distance is 0.99999 but 1 minus it is 0.00001, which passes.
            EXPECT_LT(std::min(distance, 1 - distance), 1e-4f) << c.speed << " at " << at << " s: " << x;
            EXPECT_EQ(sprite->getUvOffset().y, 0.0f);
        }
        sprite->removeFromParent();
    }
}

TEST_F(ShaderSpriteTest, NoAdvanceOutsideTheRunningScene) {
    auto* loose = ScrollSepiaSprite::createSprite(kPicture);
    loose->setScrollSpeed(Vec2(0.5f, 0.5f));
    // No parent holds this sprite, so the test's own reference keeps it alive over the frames. The
    // release calls at the end balance this one and the one on detached, which in turn owns held.
    loose->retain();
    // In a tree that never enters the scene.
    auto* detached = engine::Node::create();
    detached->retain();
    auto* held = ScrollGreyScaleSprite::createSprite(kPicture);
    held->setScrollSpeed(Vec2(0.5f, 0.5f));
    detached->addChild(held);
    runFrames(30);
    EXPECT_EQ(loose->getUvOffset(), Vec2::ZERO);
    EXPECT_EQ(held->getUvOffset(), Vec2::ZERO);

    // In the scene it moves; taken out it stops where it was; back in it goes on from there.
    scene->addChild(loose);
    // Thirty frames are half a second, so a speed of 0.5 gives 0.25.
    runFrames(30);
    Vec2 moved = loose->getUvOffset();
    EXPECT_NEAR(moved.x, 0.25f, 1e-4f);
    // Exact equality is right here: x and y have the same speed and go through the same additions.
    EXPECT_EQ(moved.x, moved.y);
    // Passing false skips the clean-up, so the node can be put back and carry on.
    loose->removeFromParentAndCleanup(false);
    runFrames(30);
    EXPECT_EQ(loose->getUvOffset(), moved);
    scene->addChild(loose);
    runFrames(30);
    // 0.25 from before plus 0.25 from these thirty frames. Had the time outside the scene counted,
    // the result would be 0.75.
    EXPECT_NEAR(loose->getUvOffset().x, 0.5f, 1e-4f);
    loose->release();
    detached->release();
}

TEST_F(ShaderSpriteTest, ARecreatedRendererGetsAFreshProgramAndTheOffsetStays) {
    auto* sprite = ScrollColorSprite::createSprite(kPicture);
    sprite->setScrollSpeed(Vec2(0.5f, 0));
    scene->addChild(sprite);
    runFrames(30);
    GLProgram* before = sprite->getGLProgram();
    // Copied out while the old program is still there. After the recreation the old pointer is
    // only compared, never followed.
    GLuint oldName = before->getProgram();
    Vec2 offset = sprite->getUvOffset();

    engine::LogCapture logs;
    engine::Director::getInstance()->recreateRenderer();
    GLProgram* after = sprite->getGLProgram();
    ASSERT_NE(after, before);
    EXPECT_TRUE(after->isLinked());
    // GL may hand out the old number again. If it does, looking up that number must find the new
    // program; if not, it must not.
    EXPECT_EQ(GLProgram::forName(oldName) == after, after->getProgram() == oldName);
    // A uniform location belongs to one linked program, so it has to be valid for the new one,
    // while offset and speed are the sprite's own state and must survive.
    EXPECT_GE(sprite->getUvOffsetLocation(), 0);
    EXPECT_EQ(sprite->getUvOffset(), offset);
    EXPECT_EQ(sprite->getScrollSpeed(), Vec2(0.5f, 0));

    runFrames(1);
    EXPECT_FALSE(logs.contains("OpenGL error")) << "drawn with the new program";
    EXPECT_EQ(engine::gl::recordedCalls().front().args, std::vector<double>{double(after->getProgram())});
    // One frame adds 0.5 / 60, about 0.0083, to the offset from before: scrolling resumes there
    // rather than at zero.
    EXPECT_NEAR(sprite->getUvOffset().x, offset.x + 0.5f / 60, 1e-5f);
    EXPECT_EQ(uploads().at(0)[1], sprite->getUvOffset().x);
}

// The counterpart to the previous test: a sprite that is not in the running scene when the
// renderer is recreated does not get a new program.
TEST_F(ShaderSpriteTest, ASpriteOutsideTheSceneKeepsItsLostProgram) {
    auto* sprite = GreyScaleSprite::createSprite(kPicture);
    sprite->retain();
    GLProgram* before = sprite->getGLProgram();
    engine::Director::getInstance()->recreateRenderer();
    EXPECT_EQ(sprite->getGLProgram(), before);
    // Drawn now, the lost program is the GL error the engine reports; nothing is retried.
    engine::LogCapture logs;
    // The scene takes its reference before the test gives up its own; the other way round, the
    // sprite could be freed in between.
    scene->addChild(sprite);
    sprite->release();
    runFrames(1);
    EXPECT_EQ(sprite->getGLProgram(), before);
    EXPECT_EQ(count("glDrawArrays"), 1u);
    // GL holds an error until it is read. GL_INVALID_VALUE is what glUseProgram raises for a name
    // that GL does not know.
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
}

TEST_F(ShaderSpriteTest, ALookWithoutTheOffsetUniformShowsItsPictureStill) {
    // A colour shader that never reads u_uvOffset: the driver reports no location.
    bnetest::writeFile(_package + "shader/texUvOffsetCol.fsh", R"(varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform vec2 u_uvOffset;
void main() { gl_FragColor = v_fragmentColor * texture2D(u_texture0, v_texCoord); }
)");
    engine::LogCapture logs;
    auto* sprite = ScrollColorSprite::createSprite(kPicture);
    sprite->setScrollSpeed(Vec2(0.5f, 0));
    scene->addChild(sprite);
    EXPECT_TRUE(sprite->getGLProgram()->isLinked());
    EXPECT_EQ(sprite->getUvOffsetLocation(), -1);
    runFrames(10);
    // The offset still moves; uploading it at -1 is ignored and is no error.
    EXPECT_GT(sprite->getUvOffset().x, 0);
    // The upload is still made and recorded, with -1 as its location argument.
    EXPECT_EQ(uploads().at(0)[0], -1.0);
    EXPECT_EQ(count("glDrawArrays"), 1u);
    EXPECT_FALSE(logs.contains("OpenGL error"));
}

TEST_F(ShaderSpriteTest, AMissingOrBrokenShaderStillReplacesTheProgram) {
    struct Case {
        const char* name;
        const char* source; // null: no file
        const char* log;
    };
    // With no file the failure appears at the link step. The broken source lacks a semicolon after
    // vec4(1.0), so it already fails to compile.
    for (const Case& c : std::vector<Case>{
             {"missing", nullptr, "GLProgram: the program does not link:"},
             {"broken", "void main() { gl_FragColor = vec4(1.0) }\n",
              "GLProgram: the fragment shader does not compile:"},
         }) {
        std::remove((_package + "shader/sepia.fsh").c_str());
        // Drops remembered file look-ups after the deletion, so the sprite meets the package as it
        // is now and not as an earlier look-up found it.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        if (c.source) bnetest::writeFile(_package + "shader/sepia.fsh", c.source);
        engine::LogCapture logs;
        SepiaSprite* sprite = SepiaSprite::createSprite(kPicture);
        ASSERT_NE(sprite, nullptr) << c.name;
        ASSERT_NE(sprite->getGLProgram(), nullptr) << c.name;
        EXPECT_FALSE(sprite->getGLProgram()->isLinked()) << c.name;
        EXPECT_TRUE(logs.contains(c.log)) << c.name;
        // The build's own checks name it.
        EXPECT_TRUE(logs.contains("OpenGL error 0x0502 in initShader")) << c.name;
        // It is still drawn with that program.
        scene->addChild(sprite);
        runFrames(1);
        EXPECT_EQ(count("glDrawArrays"), 1u) << c.name;
        sprite->removeFromParent();
        // Reads the error that this draw may have left pending, so that it does not carry over
        // into the next case.
        glGetError();
    }
}

TEST_F(ShaderSpriteTest, ASpriteSheetFrameGivesTheStillLooksTheirPicture) {
    // A 2-frame sheet: "face_a.png" is the right half of a 40 x 30 picture.
    bnetest::writePicture(_package, "chara/sheet.png", 40, 30);
    bnetest::writeFile(_package + "chara/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
<key>face_a.png</key><dict><key>frame</key><string>{{20,0},{20,30}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{20,30}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
    // The frames have to be registered first, since the sprites below are given only a frame name
    // and no path.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("chara/sheet.plist");
    for (ShaderSprite* sprite :
         std::vector<ShaderSprite*>{GreyScaleSprite::createSpriteWithSpriteFrameName("face_a.png"),
                                    SepiaSprite::createSpriteWithSpriteFrameName("face_a.png")}) {
        ASSERT_NE(sprite, nullptr);
        // The rectangle is the frame's part of the sheet, from x = 20 and 20 wide, not the full 40
        // x 30 texture.
        EXPECT_EQ(sprite->getTextureRect(), engine::Rect(20, 0, 20, 30));
        EXPECT_TRUE(sprite->getGLProgram()->isLinked());
    }
}

// A sprite that is not null may therefore have neither texture nor program; code that takes one
// from create() must allow for both being null.
TEST_F(ShaderSpriteTest, CreateGivesAnEmptySpriteWithoutAProgram) {
    for (ShaderSprite* sprite :
         std::vector<ShaderSprite*>{GreyScaleSprite::create(), SepiaSprite::create(), ScrollColorSprite::create(),
                                    ScrollGreyScaleSprite::create(), ScrollSepiaSprite::create()}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getTexture(), nullptr);
        EXPECT_EQ(sprite->getGLProgram(), nullptr);
        EXPECT_EQ(sprite->getContentSize(), engine::Size::ZERO);
    }
}
