/*
 * Checks that the base class publishes the application object through getInstance while that
 * object exists and returns nullptr before and after, using a minimal subclass with trivial
 * callbacks.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"

namespace {

class Recording : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

} // namespace

TEST(ApplicationTest, TheLivingApplicationIsRegisteredWhileItLives) {
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        Recording application;
        EXPECT_EQ(engine::Application::getInstance(), &application);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}
