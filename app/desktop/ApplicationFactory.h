#pragma once
// The one place the runner learns which application it runs: the engine's demo until the game's
// application object takes over.

#include <memory>

#include "engine/platform/Application.h"

std::unique_ptr<engine::Application> createApplication();
