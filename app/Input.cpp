/*
 * Translates one SDL event at a time into calls on the engine. HandleEvent turns positions into
 * canvas pixels with y up, sends pointer, text, key and wheel input to the EventSystem, and pauses
 * or resumes the engine when the window is minimised or restored. Mouse events that SDL makes from
 * touches are dropped, because the finger events already carry them. The last mouse position is
 * kept between calls for the wheel, so events must be handed over in the order they came.
 */
#include "app/Input.h"

namespace app {

namespace {
// Keeps the low 30 bits and adds 1, so the result fits an int and lies between 1 and 1073741824,
// never 0. Finger ids that differ only in higher bits share a number.
int FingerPointer(SDL_FingerID id) { return static_cast<int>(id & 0x3fffffff) + 1; }

engine::KeyMods ModsOf(Uint16 mod) {
  return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0};
}

// The wheel event carries no logical position; the last mouse position stands in for it.
engine::Vec2 g_LastMouse{engine::kCanvasWidth / 2, engine::kCanvasHeight / 2};
}  // namespace

std::optional<engine::Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_BACKSPACE: return engine::Key::Backspace;
    case SDLK_DELETE: return engine::Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return engine::Key::Enter;
    case SDLK_TAB: return engine::Key::Tab;
    case SDLK_ESCAPE: return engine::Key::Escape;
    case SDLK_LEFT: return engine::Key::Left;
    case SDLK_RIGHT: return engine::Key::Right;
    case SDLK_HOME: return engine::Key::Home;
    case SDLK_END: return engine::Key::End;
    case SDLK_UP: return engine::Key::Up;
    case SDLK_DOWN: return engine::Key::Down;
    case SDLK_PAGEUP: return engine::Key::PageUp;
    case SDLK_PAGEDOWN: return engine::Key::PageDown;
    case SDLK_INSERT: return engine::Key::Insert;
    case SDLK_SPACE: return engine::Key::Space;
    default: break;
  }
  if (code >= SDLK_a && code <= SDLK_z) {
    // Counts on the engine's letters being consecutive, as SDL's are: SDLK_c is 2 past SDLK_a and
    // gives Key::A + 2. The digits below work the same way.
    return static_cast<engine::Key>(static_cast<int>(engine::Key::A) + (code - SDLK_a));
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    return static_cast<engine::Key>(static_cast<int>(engine::Key::Digit0) + (code - SDLK_0));
  }
  // SDL numbers the keypad 1 to 9 and puts 0 after the 9, so the range starts at Digit1 and 0 has
  // its own line. Keypad 5 is 4 past SDLK_KP_1 and gives Digit1 + 4.
  if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
    return static_cast<engine::Key>(static_cast<int>(engine::Key::Digit1) + (code - SDLK_KP_1));
  }
  if (code == SDLK_KP_0) return engine::Key::Digit0;
  return std::nullopt;
}

EventResult HandleEvent(const SDL_Event& e, engine::Engine& engine, const FingerToCanvas& fingerToCanvas) {
  engine::EventSystem& input = engine.input();
  // Needed to flip y: with a height of 900, a logical y of 100 becomes 800.
  const float height = engine.canvasSize().y;
  switch (e.type) {
    case SDL_QUIT:
      return EventResult::Quit;
    case SDL_WINDOWEVENT:
      // Checked against the current state, so a repeated minimise or restore event does not pause
      // or resume twice.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !engine.applicationPaused()) {
        engine.SetApplicationPause(true);
      } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && engine.applicationPaused()) {
        engine.SetApplicationPause(false);
      } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
        input.PointerMove({-1, -1});  // off the canvas: nothing is hovered any more
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; their mouse copies would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      g_LastMouse = LogicalToCanvas(e.button.x, e.button.y, height);
      if (e.type == SDL_MOUSEBUTTONDOWN) input.PointerDown(LogicalToCanvas(e.button.x, e.button.y, height));
      else input.PointerUp(LogicalToCanvas(e.button.x, e.button.y, height));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) g_LastMouse = LogicalToCanvas(e.motion.x, e.motion.y, height);
      // Without a press too: the control under the mouse shows that it is hovered.
      if (e.motion.which != SDL_TOUCH_MOUSEID) input.PointerMove(LogicalToCanvas(e.motion.x, e.motion.y, height));
      break;
    case SDL_FINGERDOWN:
      input.PointerDown(fingerToCanvas(e.tfinger.x, e.tfinger.y), FingerPointer(e.tfinger.fingerId));
      break;
    case SDL_FINGERMOTION:
      input.PointerMove(fingerToCanvas(e.tfinger.x, e.tfinger.y), FingerPointer(e.tfinger.fingerId));
      break;
    case SDL_FINGERUP:
      input.PointerUp(fingerToCanvas(e.tfinger.x, e.tfinger.y), FingerPointer(e.tfinger.fingerId));
      break;
    case SDL_TEXTINPUT:
      input.TextInput(e.text.text);
      break;
    case SDL_TEXTEDITING:
      input.TextEditing(e.edit.text);
      break;
    case SDL_KEYDOWN:
      // Keys without a mapping are dropped here. The characters they type still arrive through
      // SDL_TEXTINPUT.
      if (auto key = KeyOf(e.key.keysym.sym)) input.KeyPress(*key, ModsOf(e.key.keysym.mod));
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      // A flipped wheel reports its steps with the opposite sign, so y = 2 becomes -2 here. A
      // purely sideways scroll has y = 0 and sends nothing.
      const float steps = (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) * static_cast<float>(e.wheel.y);
      if (steps != 0) input.Wheel(g_LastMouse, steps);
      break;
    }
    default:
      break;
  }
  return EventResult::Continue;
}

}  // namespace app
