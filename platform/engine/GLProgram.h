#pragma once
// A shader program: a vertex and a fragment shader in GLSL ES 1.00, as on the phone, compiled
// and linked for real with glslang, so a broken shader fails with the compiler's own messages
// (logged, and kept in getLog()). Uniform locations come from the linked program's active
// uniforms (a declared uniform the shaders never read has none: -1, as a driver reports it);
// attributes bound before linking keep their index.
//
// The engine declares its built-in uniforms in front of every shader (shaders use them and do
// not declare them again): u_PMatrix, u_MVMatrix, u_MVPMatrix (mat4, vertex shader), u_time
// (vec4: t / 10, t, t * 2, t * 4 in seconds) and u_texture0 (the sampler of texture unit 0); a
// fragment shader has a default float precision of mediump. The standard position-texture-
// colour vertex shader (positionTextureColorVert) reads a_position, a_color and a_texCoord and
// hands v_fragmentColor and v_texCoord to the fragment shader.
//
// A program belongs to the GL context it was made in: when the renderer is recreated
// (Director::recreateRenderer) its GL name is gone, and using it is a GL error. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/GL.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

// The engine's standard vertex shader for textured, coloured quads.
extern const char* const positionTextureColorVert;
// Its fragment shader: the texture at v_texCoord times v_fragmentColor.
extern const char* const positionTextureColorFrag;

class GLProgram : public Ref {
public:
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_NAME_P_MATRIX = "u_PMatrix";
    static constexpr const char* UNIFORM_NAME_MV_MATRIX = "u_MVMatrix";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_TIME = "u_time";
    static constexpr const char* UNIFORM_NAME_SAMPLER0 = "u_texture0";

    struct Uniform {
        std::string name;
        GLenum type = 0; // GL_FLOAT_VEC2, GL_SAMPLER_2D, ...
        int size = 1;    // array length
        GLint location = -1;
    };

    // Autoreleased; null when either shader does not compile.
    static GLProgram* createWithByteArrays(const char* vertexSource, const char* fragmentSource);

    GLProgram();
    ~GLProgram() override;
    // Compiles both shaders; a shader that does not compile is logged
    //   "GLProgram: the fragment shader does not compile:\n<compiler messages>"
    // and false is returned. The program can still be linked, which then fails.
    bool initWithByteArrays(const char* vertexSource, const char* fragmentSource);

    // Before link: the attribute of that name gets that index (GL_INVALID_VALUE past 15).
    void bindAttribLocation(const std::string& attributeName, GLuint index);
    // -1 unless linked with such an active attribute.
    GLint getAttribLocation(const std::string& attributeName) const;
    // Links both shaders; false, logged "GLProgram: the program does not link:\n<messages>",
    // when a shader did not compile or the two do not link.
    bool link();
    bool isLinked() const { return _linked; }
    // The locations of the built-in uniforms; uses the program (so a program that did not
    // link leaves GL_INVALID_OPERATION pending).
    void updateUniforms();

    // glUseProgram with this program.
    void use();
    // Sets the built-in uniforms of the program in use from a node-to-world transform: the
    // projection of the design resolution, the transform, their product, the time.
    void setUniformsForBuiltins(const AffineTransform& modelView);
    void setUniformsForBuiltins();
    // The model-view transform of the last setUniformsForBuiltins (what glDrawArrays applies).
    const AffineTransform& getModelViewTransform() const { return _modelView; }

    GLint getUniformLocation(const std::string& name) const;
    GLint getUniformLocationForName(const char* name) const { return getUniformLocation(name); }
    // The calls on the program in use: these set uniforms of the current program, as GL does.
    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray, unsigned int numberOfMatrices);

    // The active uniforms of the linked program, in location order.
    const std::vector<Uniform>& getUniforms() const { return _uniforms; }
    // The value last set at a location (empty when none was set).
    std::vector<float> getUniformValue(GLint location) const;
    // The GL name; 0 before init. A name of an earlier context no longer names the program.
    GLuint getProgram() const { return _program; }
    // The compiler's and linker's messages so far.
    const std::string& getLog() const { return _log; }

    // The live program of that name in the current context, or null.
    static GLProgram* forName(GLuint program);
    // Every program's name is lost (a new GL context).
    static void loseContext();
    // Sets a uniform of this program from a glUniform* call: false when the type does not
    // fit the uniform (the caller raises GL_INVALID_OPERATION).
    bool storeUniform(GLint location, GLenum type, const float* values, size_t count);

private:
    struct Compiler; // glslang's shaders and program
    void appendLog(const std::string& text);

    std::unique_ptr<Compiler> _compiler;
    GLuint _program = 0;
    bool _linked = false;
    bool _compiled = false;
    std::string _log;
    std::unordered_map<std::string, GLuint> _boundAttributes;
    std::unordered_map<std::string, GLint> _attributes;
    std::vector<Uniform> _uniforms;
    std::unordered_map<std::string, GLint> _uniformLocations;
    std::unordered_map<GLint, std::vector<float>> _uniformValues;
    GLint _builtinP = -1, _builtinMV = -1, _builtinMVP = -1, _builtinTime = -1, _builtinSampler = -1;
    AffineTransform _modelView;
};

} // namespace engine
