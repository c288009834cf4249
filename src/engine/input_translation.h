#pragma once

#include <vector>

#include "engine/input/input_event.h"

union SDL_Event;

namespace kvr::engine {

/// A window's size in the units of pointer events, and in pixels; on a dense display the two differ.
struct WindowScale {
    Vector2Int units{1};
    Vector2Int pixels{1};
};

/// What an SDL event means to `Input`; nothing for one that is no input, or that the engine has no name for.
std::vector<InputEvent> TranslateInput(const SDL_Event& event, const WindowScale& scale);

}  // namespace kvr::engine
