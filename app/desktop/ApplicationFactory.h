#pragma once
// The one place the runner learns which application it runs: the game's application object.

#include <memory>

#include "engine/platform/Application.h"

std::unique_ptr<engine::Application> createApplication();
