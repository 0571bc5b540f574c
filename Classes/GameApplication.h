#pragma once

// The application object the engine starts. Its launch configures the engine, starts the
// services every screen relies on and opens SceneMain on the caution notice; going to the
// background and coming back pause and resume the engine and the sound, remember when the
// player left and tell SceneMain. Main thread.

#include <string>

#include "engine/Application.h"
#include "engine/Geometry.h"

// ---- Resource sets ----
// One resource set: a design size and the folder that holds its art.
struct tagResource {
    engine::Size size;
    std::string directory;
};

inline const tagResource smallResource{engine::Size(320, 568), "sd"};
inline const tagResource mediumResource{engine::Size(750, 1334), "md"};
inline const tagResource largeResource{engine::Size(960, 1704), "hd"};

class GameApplication : public engine::Application {
public:
    static constexpr const char* GL_VIEW_NAME = "Brivel Native Engine";
    // The time in whole seconds since 1970 at which the application last went to the
    // background, a double.
    static constexpr const char* KEY_BACKGROUND_TIME = "Z2enwmh4Xxa3mgaN";
    // With the debug tools, a true setting opens the engine's remote console (TCP 8765).
    static constexpr const char* KEY_DEBUG_CONSOLE = "BNE_debug_console";
    static constexpr int DEBUG_CONSOLE_PORT = 8765;

    GameApplication() = default;
    ~GameApplication() override = default;

    // Always true.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // ---- Side frames ----
    // The width in design points of one side frame: 0 from launch until a screen with side
    // frames first shows them, which writes it.
    static int _adjustFrameWidth;

    // ---- Resource sets ----
    // The current resource set: the small one until the launch chooses the medium one. Its
    // directory names the set to the server when the manifest is renewed.
    static tagResource _resource;

    // The visible size of the view in design points; zero until the launch.
    static engine::Size _appVisibleSize;

private:
    static double _nowSeconds();
};
