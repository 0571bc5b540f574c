#include "engine/GL.h"

#include <array>
#include <cmath>
#include <cstring>

#include "engine/GLProgram.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Quad.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

namespace engine {

namespace {

constexpr GLuint kTextureUnits = 8;

struct AttribPointer {
    GLint size = 4;
    GLenum type = GL_FLOAT;
    bool normalized = false;
    GLsizei stride = 0;
    const void* pointer = nullptr;
};

struct Context {
    GLenum error = GL_NO_ERROR;
    GLuint program = 0;
    std::array<bool, gl::MAX_VERTEX_ATTRIBS> enabled{};
    std::array<AttribPointer, gl::MAX_VERTEX_ATTRIBS> pointers{};
    BlendFunc blend = BlendFunc::DISABLE;
    GLuint activeUnit = 0;
    std::array<GLuint, kTextureUnits> textures{};
    std::vector<GLCall> calls;
    uint64_t generation = 0;
};

Context& context() {
    static Context state;
    return state;
}

std::string number(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return std::to_string(static_cast<long long>(value));
    return format("%g", value);
}

// Reads one attribute of one vertex as up to four floats (bytes normalised when asked).
bool readAttribute(const AttribPointer& p, GLint vertex, float out[4]) {
    if (!p.pointer || p.size < 1 || p.size > 4) return false;
    size_t element = p.type == GL_FLOAT ? 4 : p.type == GL_UNSIGNED_BYTE ? 1 : 0;
    if (element == 0) return false;
    size_t stride = p.stride > 0 ? size_t(p.stride) : element * size_t(p.size);
    const auto* at = static_cast<const uint8_t*>(p.pointer) + stride * size_t(vertex);
    for (int i = 0; i < p.size; ++i) {
        if (p.type == GL_FLOAT) {
            std::memcpy(&out[i], at + 4 * i, 4);
        } else {
            out[i] = p.normalized ? at[i] / 255.0f : float(at[i]);
        }
    }
    return true;
}

} // namespace

std::string GLCall::text() const {
    std::string out = function + "(";
    bool first = true;
    auto add = [&](const std::string& part) {
        out += (first ? "" : ", ") + part;
        first = false;
    };
    for (double a : args) add(number(a));
    if (pointer) add("ptr");
    if (!name.empty()) add("\"" + name + "\"");
    return out + ")";
}

namespace gl {

void record(std::string function, std::vector<double> args, const void* pointer, std::string name) {
    context().calls.push_back(GLCall{std::move(function), std::move(args), pointer, std::move(name)});
}

const std::vector<GLCall>& recordedCalls() { return context().calls; }

std::vector<std::string> recordedFunctions() {
    std::vector<std::string> names;
    for (const GLCall& call : context().calls) names.push_back(call.function);
    return names;
}

void beginFrame() { context().calls.clear(); }

void resetContext() {
    uint64_t generation = context().generation + 1;
    context() = Context{};
    context().generation = generation;
    GLProgram::loseContext();
}

uint64_t contextGeneration() { return context().generation; }

GLuint currentProgram() { return context().program; }
BlendFunc currentBlendFunc() { return context().blend; }
GLuint boundTexture2D(GLuint unit) { return unit < kTextureUnits ? context().textures[unit] : 0; }
bool isVertexAttribEnabled(GLuint index) { return index < MAX_VERTEX_ATTRIBS && context().enabled[index]; }

void setError(GLenum error) {
    if (context().error == GL_NO_ERROR) context().error = error;
}

void enableVertexAttribs(uint32_t flags) {
    for (GLuint i = 0; i < 3; ++i) {
        if (flags & (1u << i))
            glEnableVertexAttribArray(i);
        else
            glDisableVertexAttribArray(i);
    }
}

void blendFunc(GLenum src, GLenum dst) { glBlendFunc(src, dst); }

void bindTexture2D(GLuint textureName) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureName);
}

void useProgram(GLuint program) { glUseProgram(program); }

} // namespace gl

void checkGLError(const char* function, int line) {
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) log("OpenGL error 0x%04X in %s %d", error, function, line);
}

} // namespace engine

using engine::context;
using engine::GLCall;
namespace gl = engine::gl;

GLenum glGetError() {
    ENGINE_ASSERT_MAIN_THREAD();
    GLenum error = context().error;
    context().error = GL_NO_ERROR;
    gl::record("glGetError", {double(error)});
    return error;
}

void glUseProgram(GLuint program) {
    gl::record("glUseProgram", {double(program)});
    if (program == 0) {
        context().program = 0;
        return;
    }
    engine::GLProgram* p = engine::GLProgram::forName(program);
    if (!p) return gl::setError(GL_INVALID_VALUE);
    if (!p->isLinked()) return gl::setError(GL_INVALID_OPERATION);
    context().program = program;
}

void glEnableVertexAttribArray(GLuint index) {
    gl::record("glEnableVertexAttribArray", {double(index)});
    if (index >= gl::MAX_VERTEX_ATTRIBS) return gl::setError(GL_INVALID_VALUE);
    context().enabled[index] = true;
}

void glDisableVertexAttribArray(GLuint index) {
    gl::record("glDisableVertexAttribArray", {double(index)});
    if (index >= gl::MAX_VERTEX_ATTRIBS) return gl::setError(GL_INVALID_VALUE);
    context().enabled[index] = false;
}

void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const GLvoid* pointer) {
    gl::record("glVertexAttribPointer", {double(index), double(size), double(type), double(normalized), double(stride)},
               pointer);
    if (index >= gl::MAX_VERTEX_ATTRIBS || size < 1 || size > 4 || stride < 0) return gl::setError(GL_INVALID_VALUE);
    if (type != GL_FLOAT && type != GL_UNSIGNED_BYTE && type != GL_BYTE && type != GL_SHORT &&
        type != GL_UNSIGNED_SHORT)
        return gl::setError(GL_INVALID_ENUM);
    context().pointers[index] = {size, type, normalized != GL_FALSE, stride, pointer};
}

void glBlendFunc(GLenum sfactor, GLenum dfactor) {
    gl::record("glBlendFunc", {double(sfactor), double(dfactor)});
    auto valid = [](GLenum f) {
        return f == GL_ZERO || f == GL_ONE || (f >= GL_SRC_COLOR && f <= GL_SRC_ALPHA_SATURATE);
    };
    if (!valid(sfactor) || !valid(dfactor)) return gl::setError(GL_INVALID_ENUM);
    context().blend = engine::BlendFunc{sfactor, dfactor};
}

void glActiveTexture(GLenum texture) {
    gl::record("glActiveTexture", {double(texture)});
    if (texture < GL_TEXTURE0 || texture >= GL_TEXTURE0 + engine::kTextureUnits) return gl::setError(GL_INVALID_ENUM);
    context().activeUnit = texture - GL_TEXTURE0;
}

void glBindTexture(GLenum target, GLuint texture) {
    gl::record("glBindTexture", {double(target), double(texture)});
    if (target != GL_TEXTURE_2D) return gl::setError(GL_INVALID_ENUM);
    context().textures[context().activeUnit] = texture;
}

void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    gl::record("glDrawArrays", {double(mode), double(first), double(count)});
    if (mode > GL_TRIANGLE_FAN) return gl::setError(GL_INVALID_ENUM);
    if (first < 0 || count < 0) return gl::setError(GL_INVALID_VALUE);
    engine::GLProgram* program = engine::GLProgram::forName(context().program);
    engine::Renderer* renderer = engine::Renderer::current();
    if (!program || !renderer || mode < GL_TRIANGLES) return;
    // The engine's attribute layout; a vertex without position is not drawn.
    if (!context().enabled[gl::VERTEX_ATTRIB_POSITION]) return;
    std::vector<engine::V3F_C4B_T2F> vertices(static_cast<size_t>(count));
    for (GLsizei i = 0; i < count; ++i) {
        float position[4] = {0, 0, 0, 1}, color[4] = {1, 1, 1, 1}, uv[4] = {0, 0, 0, 0};
        if (!engine::readAttribute(context().pointers[gl::VERTEX_ATTRIB_POSITION], first + i, position)) return;
        if (context().enabled[gl::VERTEX_ATTRIB_COLOR])
            engine::readAttribute(context().pointers[gl::VERTEX_ATTRIB_COLOR], first + i, color);
        if (context().enabled[gl::VERTEX_ATTRIB_TEX_COORD])
            engine::readAttribute(context().pointers[gl::VERTEX_ATTRIB_TEX_COORD], first + i, uv);
        engine::V3F_C4B_T2F& v = vertices[size_t(i)];
        v.vertices = {position[0], position[1], position[2]};
        auto byte = [](float c) { return uint8_t(std::lround(std::fmin(std::fmax(c, 0.0f), 1.0f) * 255)); };
        v.colors = engine::Color4B(byte(color[0]), byte(color[1]), byte(color[2]), byte(color[3]));
        v.texCoords = {uv[0], uv[1]};
    }
    const engine::Texture2D* texture = engine::Texture2D::forName(context().textures[0]);
    renderer->drawTriangles(vertices, mode, texture, context().blend, program->getModelViewTransform());
}

GLint glGetUniformLocation(GLuint program, const char* name) {
    gl::record("glGetUniformLocation", {double(program)}, nullptr, name ? name : "");
    engine::GLProgram* p = engine::GLProgram::forName(program);
    if (!p) {
        gl::setError(GL_INVALID_VALUE);
        return -1;
    }
    if (!p->isLinked()) {
        gl::setError(GL_INVALID_OPERATION);
        return -1;
    }
    return name ? p->getUniformLocation(name) : -1;
}

namespace {

// A glUniform* call on the program in use.
void setUniform(const char* function, GLint location, GLenum type, const float* values, size_t count,
                std::vector<double> shown) {
    gl::record(function, std::move(shown));
    if (location == -1) return;
    engine::GLProgram* program = engine::GLProgram::forName(context().program);
    if (!program || !program->storeUniform(location, type, values, count)) gl::setError(GL_INVALID_OPERATION);
}

} // namespace

void glUniform1i(GLint location, GLint x) {
    float value = float(x);
    setUniform("glUniform1i", location, GL_INT, &value, 1, {double(location), double(x)});
}

void glUniform1f(GLint location, GLfloat x) {
    setUniform("glUniform1f", location, GL_FLOAT, &x, 1, {double(location), x});
}

void glUniform2f(GLint location, GLfloat x, GLfloat y) {
    float values[2] = {x, y};
    setUniform("glUniform2f", location, GL_FLOAT_VEC2, values, 1, {double(location), x, y});
}

void glUniform2fv(GLint location, GLsizei count, const GLfloat* value) {
    std::vector<double> shown{double(location), double(count)};
    for (GLsizei i = 0; value && i < count * 2; ++i) shown.push_back(value[i]);
    if (count < 0 || (!value && count > 0)) {
        gl::record("glUniform2fv", shown);
        return gl::setError(GL_INVALID_VALUE);
    }
    setUniform("glUniform2fv", location, GL_FLOAT_VEC2, value, size_t(count), shown);
}

void glUniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    float values[4] = {x, y, z, w};
    setUniform("glUniform4f", location, GL_FLOAT_VEC4, values, 1, {double(location), x, y, z, w});
}

void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) {
    if (count < 0 || (!value && count > 0) || transpose != GL_FALSE) {
        gl::record("glUniformMatrix4fv", {double(location), double(count), double(transpose)});
        return gl::setError(GL_INVALID_VALUE);
    }
    setUniform("glUniformMatrix4fv", location, GL_FLOAT_MAT4, value, size_t(count),
               {double(location), double(count), double(transpose)});
}
