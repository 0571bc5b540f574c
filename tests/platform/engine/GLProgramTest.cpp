/*
 * Compiles and links real shaders through GLProgram and compares what it reports with what GL
 * itself says. The fixture's build() takes a program through the whole sequence even when a step
 * fails, so tests can inspect the state a failure leaves. Two pieces of GL state are shared by all
 * steps: the program in use, which receives uniform writes, and the error flag, which glGetError
 * reads and clears. The order of the error checks is therefore part of each test.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLProgram.h"
#include "engine/Log.h"

using engine::GLProgram;

namespace {

// A UV-offset look, as the game's scrolling backgrounds use.
const char* const kOffsetFrag = R"(#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec2 u_uvOffset;
uniform float u_unused;

void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture0, fract(v_texCoord + u_uvOffset));
}
)";

const char* const kBrokenFrag = R"(varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor
}
)";

class GLProgramTest : public bnetest::EngineTest {
protected:
    // As a shader sprite builds its program: bind, link, built-in uniforms.
    GLProgram* build(const char* fragment, bool* compiled = nullptr) {
        // autorelease() below passes on the reference made by new, so callers get a borrowed
        // pointer and must not release it.
        auto* program = new GLProgram();
        bool ok = program->initWithByteArrays(engine::positionTextureColorVert, fragment);
        // A failed compile does not stop the sequence: linking goes on, and its failure is what
        // several tests look at.
        if (compiled) *compiled = ok;
        program->autorelease();
        // GL applies attribute bindings at the next link, so these calls have to come before
        // link(); afterwards they would have no effect on this program's locations.
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, engine::gl::VERTEX_ATTRIB_POSITION);
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, engine::gl::VERTEX_ATTRIB_COLOR);
        program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, engine::gl::VERTEX_ATTRIB_TEX_COORD);
        program->link();
        // Uniform locations exist once a program is linked, hence the place after link().
        program->updateUniforms();
        return program;
    }
};

} // namespace

TEST_F(GLProgramTest, AGoodShaderLinksAndReportsItsUniforms) {
    bool compiled = false;
    GLProgram* program = build(kOffsetFrag, &compiled);
    EXPECT_TRUE(compiled);
    ASSERT_TRUE(program->isLinked()) << program->getLog();
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    // A map, because GL is free to list active uniforms in any order.
    std::map<std::string, GLenum> uniforms;
    for (const GLProgram::Uniform& u : program->getUniforms()) uniforms[u.name] = u.type;
    // The shaders' active uniforms: u_unused is declared but never read.
    EXPECT_EQ(uniforms,
              (std::map<std::string, GLenum>{
                  {"u_MVPMatrix", GL_FLOAT_MAT4}, {"u_texture0", GL_SAMPLER_2D}, {"u_uvOffset", GL_FLOAT_VEC2}}));
    EXPECT_GE(program->getUniformLocation("u_uvOffset"), 0);
    // A uniform dropped as unused and a name that was never declared look the same to the caller.
    EXPECT_EQ(program->getUniformLocation("u_unused"), -1);
    EXPECT_EQ(program->getUniformLocation("u_nothing"), -1);
    EXPECT_EQ(glGetUniformLocation(program->getProgram(), "u_uvOffset"), program->getUniformLocation("u_uvOffset"));
    EXPECT_EQ(program->getAttribLocation("a_position"), 0);
    EXPECT_EQ(program->getAttribLocation("a_color"), 1);
    EXPECT_EQ(program->getAttribLocation("a_texCoord"), 2);
    // The sampler reads texture unit 0.
    EXPECT_EQ(program->getUniformValue(program->getUniformLocation("u_texture0")), std::vector<float>{0});
}

TEST_F(GLProgramTest, ABrokenShaderFailsAtLinkWithTheCompilersMessage) {
    // Opened before build(), since the messages are logged while the program is being built.
    engine::LogCapture logs;
    // Starts as true, so the false below has to come from build().
    bool compiled = true;
    GLProgram* program = build(kBrokenFrag, &compiled);
    EXPECT_FALSE(compiled);
    EXPECT_FALSE(program->isLinked());
    EXPECT_TRUE(logs.contains("GLProgram: the fragment shader does not compile:")) << program->getLog();
    EXPECT_TRUE(logs.contains("syntax error"));
    EXPECT_TRUE(logs.contains("GLProgram: the program does not link:"));
    EXPECT_NE(program->getLog().find("0:4"), std::string::npos) << program->getLog(); // the shader's own line
    EXPECT_EQ(program->getUniformLocation("u_MVPMatrix"), -1);
    // Using the program is the GL error the engine's check then reports.
    ENGINE_CHECK_GL_ERROR();
    // 0x0502 is GL_INVALID_OPERATION. The check takes the error off GL's flag while reporting it,
    // so the next glGetError finds none.
    EXPECT_TRUE(logs.contains("OpenGL error 0x0502 in"));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
}

TEST_F(GLProgramTest, ShadersThatCompileCanStillFailToLink) {
    // GLSL compiles a shader without a main function; the missing entry point is found when the
    // program is linked. That is why compiled is true while isLinked() is false.
    struct Case {
        const char* name;
        const char* fragment;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"empty file", "", "entry point"},
             {"own main missing", "void paint() { gl_FragColor = vec4(1.0); }\n", "entry point"},
         }) {
        engine::LogCapture logs;
        bool compiled = false;
        GLProgram* program = build(c.fragment, &compiled);
        EXPECT_TRUE(compiled) << c.name;
        EXPECT_FALSE(program->isLinked()) << c.name;
        EXPECT_NE(program->getLog().find(c.message), std::string::npos) << c.name << ": " << program->getLog();
        EXPECT_TRUE(logs.contains("GLProgram: the program does not link:")) << c.name;
        // build() carries on after the failed link and leaves this error pending. Reading it also
        // clears the flag for the next case.
        EXPECT_EQ(glGetError(), GL_INVALID_OPERATION) << c.name;
    }
}

TEST_F(GLProgramTest, UniformsAreSetOnTheProgramInUse) {
    GLProgram* program = build(kOffsetFrag);
    GLint offset = program->getUniformLocation("u_uvOffset");
    program->use();
    // The values used here are sums of powers of two, so a float holds them exactly and they can
    // be compared without a tolerance.
    program->setUniformLocationWith2f(offset, 0.25f, -0.5f);
    EXPECT_EQ(program->getUniformValue(offset), (std::vector<float>{0.25f, -0.5f}));
    GLfloat both[2] = {0.75f, 0.125f};
    // The count is in vec2 values, not floats: 1 covers both array elements.
    program->setUniformLocationWith2fv(offset, both, 1);
    EXPECT_EQ(program->getUniformValue(offset), (std::vector<float>{0.75f, 0.125f}));
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    // Location -1 is ignored, as GL ignores it; a value of the wrong type is an error.
    program->setUniformLocationWith2f(-1, 1, 1);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    // One float does not fit a vec2, so GL rejects the call and the stored pair stays as it was.
    program->setUniformLocationWith1f(offset, 1);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(program->getUniformValue(offset), (std::vector<float>{0.75f, 0.125f}));
    // Another program in use takes the call.
    GLProgram* other = build(engine::positionTextureColorFrag);
    // Uniform writes go to the program in use, whatever object the method is called on. The offset
    // belongs to the first program and is no vec2 location in this one, so the write fails and 9,
    // 9 reaches neither.
    other->use();
    program->setUniformLocationWith2f(offset, 9, 9);
    EXPECT_EQ(glGetError(), GL_INVALID_OPERATION);
    EXPECT_EQ(program->getUniformValue(offset), (std::vector<float>{0.75f, 0.125f}));
}

TEST_F(GLProgramTest, BuiltInUniformsComeFromTheTransform) {
    GLProgram* program = build(engine::positionTextureColorFrag);
    program->use();
    // A node moved by (75, 67) and scaled by 2: its point (150, 300) lands at the design's
    // centre (375, 667), which projects to the middle of clip space.
    engine::AffineTransform transform(2, 0, 0, 2, 75, 67);
    // Scaling comes before the move: 2 * 150 + 75 = 375 and 2 * 300 + 67 = 667. The other way
    // round, x would be 2 * (150 + 75) = 450 and miss the centre.
    program->setUniformsForBuiltins(transform);
    std::vector<float> mvp = program->getUniformValue(program->getUniformLocation("u_MVPMatrix"));
    ASSERT_EQ(mvp.size(), 16u);
    float x = 150, y = 300;
    // The matrix is column-major, so elements 0, 4 and 12 form the row for clip x, and 1, 5 and 13
    // the row for y. Element 8 is left out because the point has z = 0.
    EXPECT_NEAR(mvp[0] * x + mvp[4] * y + mvp[12], 0, 1e-5);
    EXPECT_NEAR(mvp[1] * x + mvp[5] * y + mvp[13], 0, 1e-5);
    EXPECT_NEAR(mvp[15], 1, 1e-6);
    EXPECT_EQ(program->getModelViewTransform().tx, 75);
}

TEST_F(GLProgramTest, ARecreatedRendererLosesEveryProgram) {
    GLProgram* program = build(kOffsetFrag);
    GLuint name = program->getProgram();
    int events = 0;
    // The lambda refers to a local variable, so the listener has to be removed before the test
    // returns.
    auto* listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        engine::EVENT_RENDERER_RECREATED, [&](engine::EventCustom*) { ++events; });
    engine::Director::getInstance()->recreateRenderer();
    EXPECT_EQ(events, 1);
    EXPECT_EQ(GLProgram::forName(name), nullptr);
    EXPECT_EQ(engine::gl::currentProgram(), 0u);
    program->use();
    // GL_INVALID_VALUE means that the new context does not know the name at all; a known but
    // unlinked program would give GL_INVALID_OPERATION.
    EXPECT_EQ(glGetError(), GL_INVALID_VALUE);
    // A program built anew works in the new context.
    GLProgram* fresh = build(kOffsetFrag);
    // A reused name would let the stale object act on the new program.
    EXPECT_NE(fresh->getProgram(), name);
    EXPECT_EQ(glGetError(), GL_NO_ERROR);
    // The test never calls use() on this program; building it is enough to make it current.
    EXPECT_EQ(engine::gl::currentProgram(), fresh->getProgram());
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
}
