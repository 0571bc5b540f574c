#pragma once
// The director owns the simulated clock, the scheduler, the action manager, the event
// dispatcher and the running scene, and runs one frame per mainLoop(dt):
//   1. actions step (the action manager is the scheduler's system-priority update, so it
//      shares the scheduler's time scale; see ActionManager.h for the first step of an action);
//   2. per-frame updates by priority;
//   3. interval timers and keyed one-shots;
//   4. the main-thread queue (also while paused);
//   5. the running scene is drawn (also while paused) into the director's renderer, which has
//      no pixels: nodes' draws run and custom render commands run and count (Renderer.h);
//   6. the autorelease pool is drained.
// Each frame starts a new record of GL calls (GL.h). The clock advances by dt every frame,
// paused or not; tests drive it frame by frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Sent (as a custom event) when the renderer has been recreated: the GL context was lost, and
// programs made before are gone.
inline constexpr const char* EVENT_RENDERER_RECREATED = "event_renderer_recreated";

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class Director {
public:
    // Makes the director on first use, on the main thread only: called elsewhere with no
    // director it makes none (debug builds assert; others log) and gives null.
    static Director* getInstance();
    // Stops the engine's HTTP client, ends the running scene, drops every timer, action, event
    // listener and queued closure, the sprite frames and the textures, and drains the pool; the
    // next getInstance starts a fresh engine.
    static void destroyInstance();
    // The director if one exists, without creating one. Thread-safe, but another thread may
    // not use what it gives: the director can go at any moment (postToMainThread can).
    static Director* peekInstance();

    void mainLoop(float dt);
    // Ends the main loop, as the application's end does: the frame that asks runs to its end;
    // later mainLoop calls only move the clock (no update, timer, action, queued closure or
    // pool drain runs again). The host stops when it sees it.
    void end() { _ended = true; }
    bool isEnded() const { return _ended; }

    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    TextureCache* getTextureCache() const { return _textureCache.get(); }
    // The renderer each frame's drawing goes to; its counters hold the last frame's.
    Renderer* getRenderer() const { return _renderer.get(); }
    // What the phone does when its GL context was lost and made again (coming back from the
    // background): a new context, then EVENT_RENDERER_RECREATED. Headless nothing loses the
    // context, so tests and the host call this.
    void recreateRenderer();

    // The first scene: it enters at once.
    void runWithScene(Scene* scene);
    // Without transition: the old scene exits, is cleaned up and released at frame end; the
    // new one enters at once.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }

    // The OpenGL view, made once with its name; headless it draws nothing.
    bool hasOpenGLView() const { return !_glViewName.empty(); }
    void createOpenGLView(const std::string& name) { _glViewName = name; }
    const std::string& getOpenGLViewName() const { return _glViewName; }
    // The frame loop, stopped while the application is in the background: mainLoop then only
    // moves the clock, as after end.
    void stopAnimation() { _animating = false; }
    void startAnimation() { _animating = true; }
    bool isAnimating() const { return _animating; }
    // Headless there are no statistics to show nor a projection to apply: both are kept.
    enum class Projection { PROJECTION_2D, PROJECTION_3D };
    void setDisplayStats(bool show) { _displayStats = show; }
    bool isDisplayStats() const { return _displayStats; }
    void setProjection(Projection projection) { _projection = projection; }
    Projection getProjection() const { return _projection; }

    void pause() { _paused = true; }
    void resume() { _paused = false; }
    bool isPaused() const { return _paused; }

    double getTotalTime() const { return _totalTime; }
    // Seconds since 1970 on the engine's clock: the wall time when the director was made plus
    // the simulated time since, so that tests move it frame by frame. setClockTime sets it now.
    double getClockTime() const { return _clockOrigin + _totalTime; }
    void setClockTime(double secondsSince1970) { _clockOrigin = secondsSince1970 - _totalTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }

    // The device's screen in pixels; headless it is the design size unless set.
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getWinSize() const { return _designSize; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

private:
    friend bool postToMainThread(std::function<void()> work);
    // Held while the director is withdrawn and while another thread posts to it.
    static std::mutex& lifeMutex();

    Director();
    ~Director();
    void updateDesignResolution();
    void drawScene();

    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    std::unique_ptr<TextureCache> _textureCache;
    std::vector<uint8_t> _noPixels;
    std::unique_ptr<Renderer> _renderer;
    Scene* _runningScene = nullptr;
    bool _paused = false;
    bool _ended = false;
    bool _animating = true;
    bool _displayStats = false;
    Projection _projection = Projection::PROJECTION_3D;
    std::string _glViewName;
    double _totalTime = 0;
    double _clockOrigin = 0;
    uint64_t _totalFrames = 0;
    float _deltaTime = 0;
    double _animationInterval = 1.0 / 60;
    Size _frameSize{750, 1334};
    Size _requestedDesignSize{750, 1334};
    Size _designSize{750, 1334};
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_WIDTH;
    float _scaleX = 1, _scaleY = 1;
};

} // namespace engine
