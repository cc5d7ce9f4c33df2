/*
 * Keeps a process-wide pointer to the most recently constructed application, set on construction
 * and cleared on destruction.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* g_instance = nullptr;
}  // namespace

Application::Application() {
    if (g_instance) log("Application: a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
    // An object that was replaced must not clear its successor's pointer.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

}  // namespace engine
