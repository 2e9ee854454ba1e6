#pragma once
// Window events into engine input: mouse and touch become pointer events in canvas pixels (y up),
// typed text and editing keys go to the focused input field, minimising pauses the application.

#include <SDL.h>

#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"

namespace app {

// SDL's logical coordinates (y down, the canvas size) to canvas pixels (y up).
inline engine::Vec2 LogicalToCanvas(float x, float y, float canvasHeight = engine::kCanvasHeight) {
  return {x, canvasHeight - y};
}

// A finger position (0..1 across the window) in canvas pixels; only the window knows its size.
using FingerToCanvas = std::function<engine::Vec2(float fx, float fy)>;

std::optional<engine::Key> KeyOf(SDL_Keycode code);

enum class EventResult { Continue, Quit };
EventResult HandleEvent(const SDL_Event& event, engine::Engine& engine, const FingerToCanvas& fingerToCanvas);

}  // namespace app
