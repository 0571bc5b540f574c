/*
 * Compiles a vertex and a fragment shader with glslang, links them, and answers location and value
 * queries from the result. Control runs from initWithByteArrays through optional
 * bindAttribLocation calls to link, then updateUniforms, and setUniformsForBuiltins before
 * drawing. A file-wide table maps GL names to live programs, and forName is how a name is checked
 * against the current context. The setters pass through the glUniform calls, which act on the
 * program in use, so use() has to come before them.
 */
#include "engine/GLProgram.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <algorithm>
#include <mutex>
#include <set>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace engine {

// The extern declaration in the header gives this const pointer external linkage; without that
// include the name would be local to this file.
const char* const positionTextureColorVert = R"(attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureColorFrag = R"(varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture0, v_texCoord);
}
)";

namespace {

// The built-in uniforms, declared before each shader's own text (after its #version). The
// matrices are the vertex shader's alone: a fragment shader's default precision differs.
const char* const kVertexPreamble = "uniform mat4 u_PMatrix;\n"
                                    "uniform mat4 u_MVMatrix;\n"
                                    "uniform mat4 u_MVPMatrix;\n"
                                    "uniform mediump vec4 u_time;\n"
                                    "uniform sampler2D u_texture0;\n";
// The precision line comes first because GLSL ES 1.00 gives fragment shaders no default float
// precision, so an unqualified float would otherwise not compile.
const char* const kFragmentPreamble = "precision mediump float;\n"
                                      "uniform mediump vec4 u_time;\n"
                                      "uniform sampler2D u_texture0;\n";

// The pointers own nothing: initWithByteArrays adds an entry, and the destructor or loseContext
// takes it out. Being a function-local static, the map is built on first use.
std::unordered_map<GLuint, GLProgram*>& programs() {
    static std::unordered_map<GLuint, GLProgram*> byName;
    return byName;
}
// Starts at 1 because 0 means no program. loseContext does not reset it, so a name from an earlier
// context is not handed out again to a newer program.
GLuint g_nextProgram = 1;

// glslang needs its process-wide setup before any shader object is made, so initWithByteArrays
// calls this ahead of building its Compiler.
void startGlslang() {
    static std::once_flag once;
    std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Column-major 4 x 4 of a 2-D affine transform.
void toMatrix(const AffineTransform& t, GLfloat* m) {
    const GLfloat values[16] = {t.a, t.b, 0, 0, t.c, t.d, 0, 0, 0, 0, 1, 0, t.tx, t.ty, 0, 1};
    std::copy(values, values + 16, m);
}

// Computes a times b, which applies b first and then a. The element at a column and row is at
// column * 4 + row, so x translation is index 12. out must not overlap a or b, since it is written
// while both are still being read.
void multiply(const GLfloat* a, const GLfloat* b, GLfloat* out) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            GLfloat sum = 0;
            for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
            out[column * 4 + row] = sum;
        }
}

} // namespace

// Member order matters: program is declared last and so destroyed first, while the two shaders it
// refers to still exist. The struct is only declared in the header, which keeps glslang's headers
// out of the files that include it.
struct GLProgram::Compiler {
    glslang::TShader vertex{EShLangVertex};
    glslang::TShader fragment{EShLangFragment};
    std::string sources[2];
    std::unique_ptr<glslang::TProgram> program;
};

// A failed init deletes the object directly, and the destructor then removes the name that init
// had already registered.
GLProgram* GLProgram::createWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    auto* program = new GLProgram();
    if (!program->initWithByteArrays(vertexSource, fragmentSource)) {
        delete program;
        return nullptr;
    }
    program->autorelease();
    return program;
}

// Defined here rather than in the header because the unique_ptr member needs the complete Compiler
// type.
GLProgram::GLProgram() = default;

GLProgram::~GLProgram() {
    auto it = programs().find(_program);
    // The pointer comparison makes sure that only this object's own entry is erased. After
    // loseContext the entry is gone, so the current program is left alone as well.
    if (it != programs().end() && it->second == this) {
        programs().erase(it);
        if (gl::currentProgram() == _program) gl::useProgram(0);
    }
}

GLProgram* GLProgram::forName(GLuint program) {
    auto it = programs().find(program);
    return it == programs().end() ? nullptr : it->second;
}

// The objects keep their _program number, but forName no longer finds it, so a later link or
// bindAttribLocation on them raises GL_INVALID_VALUE.
void GLProgram::loseContext() { programs().clear(); }

void GLProgram::appendLog(const std::string& text) {
    if (!_log.empty() && _log.back() != '\n') _log += '\n';
    _log += text;
}

bool GLProgram::initWithByteArrays(const char* vertexSource, const char* fragmentSource) {
    ENGINE_ASSERT_MAIN_THREAD();
    // A second call is refused before anything changes, so the shaders, name and log of the first
    // one stay as they were.
    if (_program != 0) {
        log("GLProgram: a program is made once");
        return false;
    }
    startGlslang();
    _program = g_nextProgram++;
    programs()[_program] = this;
    gl::record("glCreateProgram", {double(_program)});
    _compiler = std::make_unique<Compiler>();
    // The texts are copied into the Compiler, so the caller's buffers need not outlive this call.
    // Null becomes an empty source, as a std::string cannot be built from a null pointer.
    _compiler->sources[0] = vertexSource ? vertexSource : "";
    _compiler->sources[1] = fragmentSource ? fragmentSource : "";
    _compiled = true;
    struct Stage {
        glslang::TShader& shader;
        const char* preamble;
        const std::string& source;
        const char* name;
    };
    // Both stages are compiled even when the first fails, so the log gathers the messages of both.
    for (const Stage& stage : {Stage{_compiler->vertex, kVertexPreamble, _compiler->sources[0], "vertex"},
                               Stage{_compiler->fragment, kFragmentPreamble, _compiler->sources[1], "fragment"}}) {
        const char* text = stage.source.c_str();
        stage.shader.setPreamble(stage.preamble);
        stage.shader.setStrings(&text, 1);
        // 100 and the ES profile are only defaults: with the first false, a #version line in the
        // shader's own text is still honoured.
        bool compiled = stage.shader.parse(GetDefaultResources(), 100, EEsProfile, false, false, EShMsgDefault);
        gl::record("glCompileShader", {compiled ? 1.0 : 0.0}, nullptr, stage.name);
        if (!compiled) {
            std::string messages = stage.shader.getInfoLog();
            appendLog(messages);
            log("GLProgram: the %s shader does not compile:\n%s", stage.name, messages.c_str());
            _compiled = false;
        }
    }
    return _compiled;
}

// Takes effect at the next link, which reads _boundAttributes; locations already handed out do not
// move. The call is recorded even when it is refused. Binding a name again replaces its index.
void GLProgram::bindAttribLocation(const std::string& attributeName, GLuint index) {
    gl::record("glBindAttribLocation", {double(_program), double(index)}, nullptr, attributeName);
    if (!forName(_program) || index >= gl::MAX_VERTEX_ATTRIBS) return gl::setError(GL_INVALID_VALUE);
    if (attributeName.rfind("gl_", 0) == 0) return gl::setError(GL_INVALID_OPERATION);
    _boundAttributes[attributeName] = index;
}

GLint GLProgram::getAttribLocation(const std::string& attributeName) const {
    auto it = _attributes.find(attributeName);
    return it == _attributes.end() ? -1 : it->second;
}

bool GLProgram::link() {
    ENGINE_ASSERT_MAIN_THREAD();
    gl::record("glLinkProgram", {double(_program)});
    if (!forName(_program)) {
        gl::setError(GL_INVALID_VALUE);
        return false;
    }
    // Results of an earlier link are dropped first, so a failed relink leaves no stale locations
    // or values. _boundAttributes is kept, because it is input to the link.
    _linked = false;
    _attributes.clear();
    _uniforms.clear();
    _uniformLocations.clear();
    _uniformValues.clear();
    std::string messages;
    if (!_compiled) {
        messages = "a shader did not compile";
    } else {
        _compiler->program = std::make_unique<glslang::TProgram>();
        _compiler->program->addShader(&_compiler->vertex);
        _compiler->program->addShader(&_compiler->fragment);
        // Reflection runs only after a successful link, and it supplies the uniform and attribute
        // lists read below.
        _linked = _compiler->program->link(EShMsgDefault) && _compiler->program->buildReflection();
        if (!_linked) messages = _compiler->program->getInfoLog();
    }
    if (!_linked) {
        appendLog(messages);
        log("GLProgram: the program does not link:\n%s", messages.c_str());
        return false;
    }
    glslang::TProgram& linked = *_compiler->program;
    GLint next = 0;
    // Each array element takes a location of its own. With an array of 3 followed by a single
    // vec4, the array starts at 0 and the vec4 gets 3.
    for (int i = 0; i < linked.getNumUniformVariables(); ++i) {
        Uniform uniform;
        uniform.name = linked.getUniformName(i);
        // Reflection may report an array as "name[0]"; the suffix is cut so that the array is
        // found under its bare name.
        if (uniform.name.size() > 3 && uniform.name.compare(uniform.name.size() - 3, 3, "[0]") == 0)
            uniform.name.resize(uniform.name.size() - 3);
        uniform.type = GLenum(linked.getUniformType(i));
        uniform.size = std::max(1, linked.getUniformArraySize(i));
        uniform.location = next;
        next += uniform.size;
        _uniformLocations[uniform.name] = uniform.location;
        _uniforms.push_back(uniform);
    }
    // Bound attributes keep their index; the others take the lowest free ones.
    std::set<GLuint> taken;
    // Unbound names wait until every bound index is in taken; otherwise one of them could get an
    // index that a later input was bound to.
    std::vector<std::string> unbound;
    for (int i = 0; i < linked.getNumPipeInputs(); ++i) {
        std::string name = linked.getAttributeName(i);
        auto bound = _boundAttributes.find(name);
        if (bound == _boundAttributes.end()) {
            unbound.push_back(name);
        } else {
            _attributes[name] = GLint(bound->second);
            taken.insert(bound->second);
        }
    }
    // With a_position bound to 0 and a_color to 2, an unbound a_texCoord gets 1, and a further
    // unbound attribute gets 3.
    GLuint free = 0;
    for (const std::string& name : unbound) {
        while (taken.count(free)) ++free;
        _attributes[name] = GLint(free);
        taken.insert(free);
    }
    return true;
}

// Call it after link, and again after a relink: the cached locations come from the current link,
// and before one they are all -1, which makes setUniformsForBuiltins skip every uniform.
void GLProgram::updateUniforms() {
    _builtinP = getUniformLocation(UNIFORM_NAME_P_MATRIX);
    _builtinMV = getUniformLocation(UNIFORM_NAME_MV_MATRIX);
    _builtinMVP = getUniformLocation(UNIFORM_NAME_MVP_MATRIX);
    _builtinTime = getUniformLocation(UNIFORM_NAME_TIME);
    _builtinSampler = getUniformLocation(UNIFORM_NAME_SAMPLER0);
    // The sampler is set on the program in use, so this program must be made current first.
    use();
    if (_builtinSampler != -1) setUniformLocationWith1i(_builtinSampler, 0);
}

void GLProgram::use() { gl::useProgram(_program); }

void GLProgram::setUniformsForBuiltins() { setUniformsForBuiltins(AffineTransform::IDENTITY); }

void GLProgram::setUniformsForBuiltins(const AffineTransform& modelView) {
    _modelView = modelView;
    Size design = Director::getInstance()->getWinSize();
    // Maps design units to clip space, -1 to 1 on both axes. With a width of 800 the scale is
    // 0.0025, so x = 0 gives -1 and x = 800 gives 0.0025 * 800 - 1 = 1. A zero size falls back to
    // a scale of 1 instead of dividing by zero.
    GLfloat projection[16] = {0};
    projection[0] = design.width > 0 ? 2 / design.width : 1;
    projection[5] = design.height > 0 ? 2 / design.height : 1;
    projection[10] = -1;
    projection[12] = -1;
    projection[13] = -1;
    projection[15] = 1;
    GLfloat mv[16], mvp[16];
    toMatrix(modelView, mv);
    // The node transform is applied first and the projection second, so the operands cannot be
    // swapped.
    multiply(projection, mv, mvp);
    if (_builtinP != -1) setUniformLocationWithMatrix4fv(_builtinP, projection, 1);
    if (_builtinMV != -1) setUniformLocationWithMatrix4fv(_builtinMV, mv, 1);
    if (_builtinMVP != -1) setUniformLocationWithMatrix4fv(_builtinMVP, mvp, 1);
    if (_builtinTime != -1) {
        float t = float(Director::getInstance()->getTotalTime());
        setUniformLocationWith4f(_builtinTime, t / 10, t, t * 2, t * 4);
    }
}

GLint GLProgram::getUniformLocation(const std::string& name) const {
    auto it = _uniformLocations.find(name);
    return it == _uniformLocations.end() ? -1 : it->second;
}

void GLProgram::setUniformLocationWith1i(GLint location, GLint i1) { glUniform1i(location, i1); }
void GLProgram::setUniformLocationWith1f(GLint location, GLfloat f1) { glUniform1f(location, f1); }
void GLProgram::setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2) { glUniform2f(location, f1, f2); }
void GLProgram::setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int numberOfArrays) {
    glUniform2fv(location, GLsizei(numberOfArrays), floats);
}
void GLProgram::setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4) {
    glUniform4f(location, f1, f2, f3, f4);
}
void GLProgram::setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrixArray,
                                                unsigned int numberOfMatrices) {
    glUniformMatrix4fv(location, GLsizei(numberOfMatrices), GL_FALSE, matrixArray);
}

std::vector<float> GLProgram::getUniformValue(GLint location) const {
    auto it = _uniformValues.find(location);
    return it == _uniformValues.end() ? std::vector<float>{} : it->second;
}

// count is in elements of the given type, not in floats: two vec2 values are four floats. Integers
// arrive as floats too. A location inside an array is accepted, not just its first one.
bool GLProgram::storeUniform(GLint location, GLenum type, const float* values, size_t count) {
    auto uniform = std::find_if(_uniforms.begin(), _uniforms.end(), [&](const Uniform& u) {
        return location >= u.location && location < u.location + u.size;
    });
    if (uniform == _uniforms.end()) return false;
    // A sampler is set as an integer.
    bool fits = uniform->type == type || (uniform->type == GL_SAMPLER_2D && type == GL_INT);
    if (!fits || count == 0) return false;
    size_t width = type == GL_FLOAT_VEC2   ? 2
                   : type == GL_FLOAT_VEC3 ? 3
                   : type == GL_FLOAT_VEC4 ? 4
                   : type == GL_FLOAT_MAT4 ? 16
                                           : 1;
    // Elements from this location to the end of the array. For an array of 3 at location 4,
    // writing at 5 leaves room for 2, so a count of 5 stores only 2.
    size_t room = size_t(uniform->location + uniform->size - location);
    // The whole run is kept under the location it was written to, so getUniformValue returns it
    // for that location and not for the elements after it.
    _uniformValues[location].assign(values, values + width * std::min(count, room));
    return true;
}

} // namespace engine
