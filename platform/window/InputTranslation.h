#pragma once

#include <SDL.h>

#include <optional>

#include "platform/engine/ui/Input.h"

namespace Platform {

/// What an SDL event means as input, if anything. `density` is the number of pixels to one of the desktop's units.
std::optional<InputEvent> TranslateInput(const SDL_Event& event, float density);

}  // namespace Platform
