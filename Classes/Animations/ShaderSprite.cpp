/*
 * Builds a GL program for one sprite and draws the sprite's quad with it. initShader compiles and
 * links the program and then lets the subclass look up its uniforms; the recreated-renderer
 * listener runs the same build again. Drawing has two stages: draw queues a command, and onDraw
 * issues the GL calls when the renderer executes it.
 */
#include "ShaderSprite.h"

#include <cstddef>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/GLProgram.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"

using engine::GLProgram;

ShaderSprite::ShaderSprite() = default;
ShaderSprite::~ShaderSprite() = default;

void ShaderSprite::initShader() {
    auto* files = engine::FileUtils::getInstance();
    std::string source = files->getStringFromFile(files->fullPathForFilename(_fragmentShaderPath));

    auto* program = new GLProgram();
    program->initWithByteArrays(engine::positionTextureColorVert, source.c_str());
    setGLProgram(program);
    // Gives up the reference from new; the sprite holds the program from here on, which keeps the
    // pointer valid for the steps below.
    program->release();
    ENGINE_CHECK_GL_ERROR();

    // Attribute bindings take effect only at the next link, so they have to come before it. They
    // match the slots that onDraw fills.
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_POSITION, engine::gl::VERTEX_ATTRIB_POSITION);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_COLOR, engine::gl::VERTEX_ATTRIB_COLOR);
    program->bindAttribLocation(GLProgram::ATTRIBUTE_NAME_TEX_COORD, engine::gl::VERTEX_ATTRIB_TEX_COORD);
    ENGINE_CHECK_GL_ERROR();

    program->link();
    ENGINE_CHECK_GL_ERROR();

    program->updateUniforms();
    ENGINE_CHECK_GL_ERROR();

    // Uniform locations belong to one linked program, so the subclass must look them up after
    // every link, also on a rebuild.
    buildCustomUniforms();
    ENGINE_CHECK_GL_ERROR();
}

void ShaderSprite::setBackgroundNotification() {
    // The listener is tied to this sprite in the scene graph, so the captured this does not
    // outlive it. A second call would add a second listener and build the program twice per event.
    auto* listener = engine::EventListenerCustom::create(engine::EVENT_RENDERER_RECREATED,
                                                         [this](engine::EventCustom*) { initShader(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void ShaderSprite::draw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    _customCommand.init(_globalZOrder);
    // The command runs after draw has returned, so the transform is captured by value. The command
    // itself is a member because the renderer gets only its address.
    _customCommand.func = [this, renderer, transform] { onDraw(renderer, transform); };
    renderer->addCommand(&_customCommand);
}

void ShaderSprite::onDraw(engine::Renderer* renderer, const engine::AffineTransform& transform) {
    GLProgram* program = getGLProgram();
    // Must come first: GL sets uniforms on the program in use.
    program->use();
    program->setUniformsForBuiltins(transform);
    setCustomUniforms();

    engine::gl::enableVertexAttribs(engine::gl::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    engine::gl::blendFunc(_blendFunc.src, _blendFunc.dst);
    engine::gl::bindTexture2D(_texture ? _texture->getName() : 0);

    // The attributes are read straight from the sprite's memory, interleaved one vertex per
    // stride. With a vertex buffer bound, GL would take these pointers as offsets into it.
    const auto* vertices = reinterpret_cast<const char*>(&_quad);
    const GLsizei stride = sizeof(engine::V3F_C4B_T2F);
    glVertexAttribPointer(engine::gl::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          vertices + offsetof(engine::V3F_C4B_T2F, vertices));
    // GL_TRUE normalises the bytes, so the shader sees 255 as 1.0.
    glVertexAttribPointer(engine::gl::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          vertices + offsetof(engine::V3F_C4B_T2F, colors));
    glVertexAttribPointer(engine::gl::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          vertices + offsetof(engine::V3F_C4B_T2F, texCoords));
    // The strip forms triangles 0-1-2 and 1-2-3, so the quad's corners have to be stored in that
    // order.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    renderer->addDrawnBatches(1);
    renderer->addDrawnVertices(4);
}
