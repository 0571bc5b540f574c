#pragma once
// The OpenGL ES 2.0 surface the engine and custom drawing code speak, headless: the numbers
// (texture parameters, blend factors, types, errors), and the calls shader programs and custom
// render commands make. The calls keep GL's state (the program in use, enabled attributes and
// their pointers, the blend function, the texture of each unit, the pending error) and are
// recorded: gl::recordedCalls() holds those of the frame being run (the director starts a new
// list with every frame). glDrawArrays draws a triangle strip or triangles from the attribute
// pointers, with the texture of unit 0 and the program's built-in transform, into the
// renderer drawn into now (Renderer.h), as the engine's position-texture-colour fragment
// shader would: a program's own fragment shader is compiled and linked (GLProgram.h) but not
// run. Errors follow GL: the first one is kept until glGetError reads it. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

using GLenum = uint32_t;
using GLuint = uint32_t;
using GLint = int32_t;
using GLsizei = int32_t;
using GLfloat = float;
using GLboolean = uint8_t;
using GLvoid = void;

inline constexpr GLboolean GL_FALSE = 0;
inline constexpr GLboolean GL_TRUE = 1;

inline constexpr GLenum GL_NO_ERROR = 0;
inline constexpr GLenum GL_INVALID_ENUM = 0x0500;
inline constexpr GLenum GL_INVALID_VALUE = 0x0501;
inline constexpr GLenum GL_INVALID_OPERATION = 0x0502;

inline constexpr GLenum GL_POINTS = 0x0000;
inline constexpr GLenum GL_LINES = 0x0001;
inline constexpr GLenum GL_TRIANGLES = 0x0004;
inline constexpr GLenum GL_TRIANGLE_STRIP = 0x0005;
inline constexpr GLenum GL_TRIANGLE_FAN = 0x0006;

inline constexpr GLenum GL_BYTE = 0x1400;
inline constexpr GLenum GL_UNSIGNED_BYTE = 0x1401;
inline constexpr GLenum GL_SHORT = 0x1402;
inline constexpr GLenum GL_UNSIGNED_SHORT = 0x1403;
inline constexpr GLenum GL_FLOAT = 0x1406;

inline constexpr GLenum GL_FLOAT_VEC2 = 0x8B50;
inline constexpr GLenum GL_FLOAT_VEC3 = 0x8B51;
inline constexpr GLenum GL_FLOAT_VEC4 = 0x8B52;
inline constexpr GLenum GL_INT = 0x1404;
inline constexpr GLenum GL_FLOAT_MAT4 = 0x8B5C;
inline constexpr GLenum GL_SAMPLER_2D = 0x8B5E;

inline constexpr GLenum GL_TEXTURE_2D = 0x0DE1;
inline constexpr GLenum GL_TEXTURE0 = 0x84C0;

inline constexpr GLenum GL_ZERO = 0;
inline constexpr GLenum GL_ONE = 1;
inline constexpr GLenum GL_SRC_COLOR = 0x0300;
inline constexpr GLenum GL_ONE_MINUS_SRC_COLOR = 0x0301;
inline constexpr GLenum GL_SRC_ALPHA = 0x0302;
inline constexpr GLenum GL_ONE_MINUS_SRC_ALPHA = 0x0303;
inline constexpr GLenum GL_DST_ALPHA = 0x0304;
inline constexpr GLenum GL_ONE_MINUS_DST_ALPHA = 0x0305;
inline constexpr GLenum GL_DST_COLOR = 0x0306;
inline constexpr GLenum GL_ONE_MINUS_DST_COLOR = 0x0307;
inline constexpr GLenum GL_SRC_ALPHA_SATURATE = 0x0308;

inline constexpr GLenum GL_NEAREST = 0x2600;
inline constexpr GLenum GL_LINEAR = 0x2601;
inline constexpr GLenum GL_NEAREST_MIPMAP_NEAREST = 0x2700;
inline constexpr GLenum GL_LINEAR_MIPMAP_NEAREST = 0x2701;
inline constexpr GLenum GL_NEAREST_MIPMAP_LINEAR = 0x2702;
inline constexpr GLenum GL_LINEAR_MIPMAP_LINEAR = 0x2703;
inline constexpr GLenum GL_REPEAT = 0x2901;
inline constexpr GLenum GL_CLAMP_TO_EDGE = 0x812F;
inline constexpr GLenum GL_MIRRORED_REPEAT = 0x8370;

namespace engine {

// Source and destination factors, as glBlendFunc takes them.
struct BlendFunc {
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

// One GL call as the recorder keeps it: the function, its numeric arguments in order, the
// pointer it was given (glVertexAttribPointer) and its text argument (a name), if any.
struct GLCall {
    std::string function;
    std::vector<double> args;
    const void* pointer = nullptr;
    std::string name;

    // "glDrawArrays(5, 0, 4)"; a name is quoted, a pointer shown as "ptr".
    std::string text() const;
};

namespace gl {

// The vertex attributes of the engine's programs, and the flags of enableVertexAttribs.
inline constexpr GLuint VERTEX_ATTRIB_POSITION = 0;
inline constexpr GLuint VERTEX_ATTRIB_COLOR = 1;
inline constexpr GLuint VERTEX_ATTRIB_TEX_COORD = 2;
inline constexpr GLuint MAX_VERTEX_ATTRIBS = 16;
inline constexpr uint32_t VERTEX_ATTRIB_FLAG_POSITION = 1 << 0;
inline constexpr uint32_t VERTEX_ATTRIB_FLAG_COLOR = 1 << 1;
inline constexpr uint32_t VERTEX_ATTRIB_FLAG_TEX_COORD = 1 << 2;
inline constexpr uint32_t VERTEX_ATTRIB_FLAG_POS_COLOR_TEX =
    VERTEX_ATTRIB_FLAG_POSITION | VERTEX_ATTRIB_FLAG_COLOR | VERTEX_ATTRIB_FLAG_TEX_COORD;

// The engine's helpers over the calls below: enable exactly the flagged attributes (0 to 2),
// set the blend function, bind a texture to unit 0, use a program.
void enableVertexAttribs(uint32_t flags);
void blendFunc(GLenum src, GLenum dst);
void bindTexture2D(GLuint textureName);
void useProgram(GLuint program);

// The calls of the current frame, in order.
const std::vector<GLCall>& recordedCalls();
// The function names of recordedCalls(), in order.
std::vector<std::string> recordedFunctions();
// Starts a new list (the director, at the start of every frame).
void beginFrame();
// Forgets every call and all state, as a new context starts: the director does this when it
// is made, and when the renderer is recreated.
void resetContext();
// Counted up by resetContext; objects made in an earlier context are gone.
uint64_t contextGeneration();

// The state, for the engine's own code and for tests.
GLuint currentProgram();
BlendFunc currentBlendFunc();
GLuint boundTexture2D(GLuint unit = 0);
bool isVertexAttribEnabled(GLuint index);
// Sets the pending error unless one is pending (what a failing GL call does).
void setError(GLenum error);
// Appends a call to the record.
void record(std::string function, std::vector<double> args = {}, const void* pointer = nullptr, std::string name = {});

} // namespace gl

// Reads the pending GL error and, when there is one, logs
//   "OpenGL error 0x0502 in <function> <line>"
// to the engine log. checkGLError is the engine's error check behind ENGINE_CHECK_GL_ERROR().
void checkGLError(const char* function, int line);

} // namespace engine

#define ENGINE_CHECK_GL_ERROR() ::engine::checkGLError(__func__, __LINE__)

// The OpenGL ES calls drawing code makes.
GLenum glGetError();
void glUseProgram(GLuint program);
void glEnableVertexAttribArray(GLuint index);
void glDisableVertexAttribArray(GLuint index);
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const GLvoid* pointer);
void glBlendFunc(GLenum sfactor, GLenum dfactor);
void glActiveTexture(GLenum texture);
void glBindTexture(GLenum target, GLuint texture);
void glDrawArrays(GLenum mode, GLint first, GLsizei count);
// On the program in use; location -1 is ignored, as GL ignores it.
GLint glGetUniformLocation(GLuint program, const char* name);
void glUniform1i(GLint location, GLint x);
void glUniform1f(GLint location, GLfloat x);
void glUniform2f(GLint location, GLfloat x, GLfloat y);
void glUniform2fv(GLint location, GLsizei count, const GLfloat* value);
void glUniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
