#pragma once
// The application object the platform starts: the activity calls its launch once, then its
// background and foreground callbacks as the app leaves and comes back, on the main thread.
// One exists at a time; it registers itself while it lives.

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The living application, or null.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
