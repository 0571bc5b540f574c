/*
 * The latest Application constructed is the registered one; destroying an earlier one leaves that
 * registration alone.
 */
#include "engine/Application.h"

namespace engine {

namespace {
Application* s_application = nullptr;
}

Application::Application() { s_application = this; }

Application::~Application() {
    if (s_application == this) s_application = nullptr;
}

Application* Application::getInstance() { return s_application; }

} // namespace engine
