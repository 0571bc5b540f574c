/*
 * Makes the one director, runs its frames and takes the engine down again. A frame updates the
 * scheduler, drains the main-thread queue, visits and renders the scene, and last clears the
 * autorelease pool. Scene changes keep one reference to the running scene, handed back when it is
 * replaced or the engine ends. The resolution code derives scales and design size from the frame
 * size, the requested size and the policy.
 */
#include "engine/Director.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "engine/ActionManager.h"
#include "engine/AudioEngine.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/GL.h"
#include "engine/HttpClient.h"
#include "engine/MainThread.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// The release store pairs with the acquire loads, so a thread that sees the pointer also sees a
// fully built director.
std::atomic<Director*> g_director{nullptr};
}

// A local static is built on first use, and thread-safely, so it is ready even for calls made
// during static initialisation.
std::mutex& Director::lifeMutex() {
    static std::mutex mutex;
    return mutex;
}

Director* Director::getInstance() {
    if (Director* director = g_director.load(std::memory_order_acquire)) return director;
    // A director made here would make this thread the engine's, under the real main thread.
    if (!isMainThread()) {
        log("Director::getInstance: no director, and none is made off the main thread");
        ENGINE_ASSERT(false, "the director is made on the main thread only");
        return nullptr;
    }
    // Needs no lock: only the main thread gets this far, so two directors cannot be made at once.
    auto* director = new Director();
    g_director.store(director, std::memory_order_release);
    return director;
}

Director* Director::peekInstance() { return g_director.load(std::memory_order_acquire); }

void Director::destroyInstance() {
    ENGINE_ASSERT_MAIN_THREAD();
    Director* director = g_director.load(std::memory_order_acquire);
    if (!director) return;
    // First, so that no transfer delivers into the engine being taken down.
    HttpClient::destroyInstance();
    // Sound follows the engine's clock, which starts again with the next director.
    AudioEngine::destroyInstance();
    if (director->_runningScene) {
        Scene* scene = director->_runningScene;
        // Cleared before the exit callbacks, so code they call finds no running scene.
        director->_runningScene = nullptr;
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    director->_scheduler->unscheduleAll();
    director->_scheduler->drainMainThreadQueue();
    // The pool is cleared again after each later stage, since letting go of listeners, actions or
    // textures can autorelease more objects.
    AutoreleasePool::getInstance()->clear();
    director->_eventDispatcher->removeAllEventListeners();
    director->_actionManager->removeAllActions();
    AutoreleasePool::getInstance()->clear();
    SpriteFrameCache::destroyInstance();
    director->_textureCache->removeAllTextures();
    AutoreleasePool::getInstance()->clear();
    {
        // A thread posting under this mutex either finishes before the pointer goes or finds none.
        // Closures counted after this block are therefore final when the director is deleted.
        std::lock_guard<std::mutex> lock(lifeMutex());
        g_director.store(nullptr, std::memory_order_release);
    }
    // Posted from other threads while the engine went: nothing is left to run them.
    if (size_t late = director->_scheduler->pendingMainThreadFunctions())
        log("Director::destroyInstance: %zu closures posted while the engine went are dropped", late);
    delete director;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()), _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()), _textureCache(std::make_unique<TextureCache>()),
      _renderer(std::make_unique<Renderer>(_noPixels, 0, 0)) {
    gl::resetContext();
    _clockOrigin = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    ActionManager* actions = _actionManager.get();
    // The lambda holds a bare pointer. That holds because the director owns both objects and
    // destroyInstance unschedules everything before deleting it.
    _scheduler->scheduleUpdate(actions, Scheduler::PRIORITY_SYSTEM, false,
                               [actions](float dt) { actions->update(dt); });
}

// Defaulted here because the header only forward-declares the owned types, and unique_ptr needs
// them complete to delete them.
Director::~Director() = default;

void Director::mainLoop(float dt) {
    ENGINE_ASSERT_MAIN_THREAD();
    ++_totalFrames;
    _totalTime += dt;
    if (_ended || !_animating) return;
    // While paused the delta reads 0, although the total time has still moved by dt.
    _deltaTime = _paused ? 0.0f : dt;
    gl::beginFrame();
    if (!_paused) _scheduler->update(dt);
    _scheduler->drainMainThreadQueue();
    drawScene();
    // Comes last, so objects autoreleased during the frame live through its drawing.
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
    // Cleared even without a scene, so the counts then read zero and not those of an earlier
    // frame.
    _renderer->clearDrawnCounts();
    if (!_runningScene) return;
    Renderer::push(_renderer.get());
    _runningScene->visit(_renderer.get(), AffineTransform::IDENTITY);
    Renderer::pop();
    // Rendering waits for the whole visit, because commands run in global z-order, which is known
    // only once all are in.
    _renderer->render();
}

void Director::recreateRenderer() {
    ENGINE_ASSERT_MAIN_THREAD();
    // The new context comes first, so that listeners rebuild their programs in it.
    gl::resetContext();
    _eventDispatcher->dispatchCustomEvent(EVENT_RENDERER_RECREATED);
}

void Director::runWithScene(Scene* scene) {
    ENGINE_ASSERT(_runningScene == nullptr, "runWithScene with a scene already running");
    if (_runningScene) return replaceScene(scene);
    if (!scene) return;
    // This reference is given back by replaceScene or destroyInstance.
    scene->retain();
    _runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Replacing a scene by itself must do nothing, or it would be cleaned up and then entered
    // again.
    if (!scene || scene == _runningScene) return;
    Scene* old = _runningScene;
    // Retained before the old scene exits, whose cleanup might drop the last other reference to
    // it. Callbacks of the old scene already see the new one as running.
    scene->retain();
    _runningScene = scene;
    if (old) {
        old->onExit();
        old->cleanup();
        // The old scene may be in one of its own callbacks: let it go at frame end.
        old->autorelease();
    }
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Kept apart from _designSize, one side of which the fixed policies overwrite. Each
    // recalculation starts from the request, so rounding does not build up and the two setters can
    // come in either order.
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void Director::updateDesignResolution() {
    const Size& design = _requestedDesignSize;
    // An empty size keeps the earlier result and avoids a division by zero.
    if (design.width <= 0 || design.height <= 0 || _frameSize.width <= 0 || _frameSize.height <= 0) return;
    _scaleX = _frameSize.width / design.width;
    _scaleY = _frameSize.height / design.height;
    _designSize = design;
    // For a 750x1334 design on a 1125x2436 frame the scales are 1.5 and about 1.826. NO_BORDER
    // takes the larger for both and SHOW_ALL the smaller; FIXED_WIDTH gives a 750x1624 design and
    // FIXED_HEIGHT one of 617x1334.
    switch (_policy) {
    case ResolutionPolicy::EXACT_FIT: break;
    case ResolutionPolicy::NO_BORDER: _scaleX = _scaleY = std::max(_scaleX, _scaleY); break;
    case ResolutionPolicy::SHOW_ALL: _scaleX = _scaleY = std::min(_scaleX, _scaleY); break;
    case ResolutionPolicy::FIXED_WIDTH:
        // The width is kept; the height grows or shrinks with the screen's aspect.
        _scaleY = _scaleX;
        _designSize.height = std::ceil(_frameSize.height / _scaleY);
        break;
    case ResolutionPolicy::FIXED_HEIGHT:
        _scaleX = _scaleY;
        _designSize.width = std::ceil(_frameSize.width / _scaleX);
        break;
    }
}

Size Director::getVisibleSize() const {
    // NO_BORDER lets the design overflow the frame, so only part of it shows: on a 1125x2436 frame
    // about 616x1334 of 750x1334, with the origin near (67, 0).
    if (_policy == ResolutionPolicy::NO_BORDER) return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 Director::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size visible = getVisibleSize();
        return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
    }
    return Vec2::ZERO;
}

} // namespace engine
