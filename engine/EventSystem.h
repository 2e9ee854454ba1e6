#pragma once
// Pointer and keyboard input. The front-end (or a test) queues raw events; at the start of each
// frame they are hit-tested against the loaded scenes and delivered to the components that
// handle them: down, up, click, drag begin, drag and drag end, and the mouse wheel. Keyboard text
// goes to the focused input field; a key press goes to the focused field first and, when the
// field does not use it, to the key handlers of the shown objects, top-most first. While a
// dialog marked Modal is shown, the top-most one is the whole world for input: hit tests,
// keys and the wheel stay inside it, and a field outside it loses the focus. Controls are
// told when the pointer is over them (the mouse moving without a press) and when they are held.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Engine;
class SceneObject;
class InputField;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position;       // canvas pixels
  Vec2 pressPosition;  // where the pointer went down
  Vec2 delta;          // movement since the previous event
  SceneObject* pressTarget = nullptr;  // object hit when the pointer went down
};

// Implemented by components that react to the pointer. An event goes to the nearest object,
// from the hit object upwards, that has a handler of that kind.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPointerDown() const { return false; }
  virtual bool HandlesClick() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // The wheel: steps > 0 away from the user (scroll up), < 0 towards.
  virtual bool HandlesScroll() const { return false; }
  virtual void OnScroll(const PointerEvent&, float /*steps*/) {}
};

// Keys the front-end passes on. Letters and digits come as keys too (for shortcuts); the text
// they type arrives separately as text input.
enum class Key {
  Backspace, Delete, Enter, Tab, Escape, Left, Right, Home, End,
  Up, Down, PageUp, PageDown, Insert, Space,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};

struct KeyMods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// "Enter", "Escape", "PageUp", "A", "7", ... (case-insensitive) for scripts and tests.
std::optional<Key> KeyFromName(std::string_view name);
std::string_view KeyName(Key key);

// Implemented by components that take key presses (shortcuts, panel keys). Only active objects'
// enabled behaviours are asked, top-most first; returning true stops the key there.
class KeyHandler {
 public:
  virtual ~KeyHandler() = default;
  virtual bool OnKey(Key key, KeyMods mods) = 0;
};

class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : m_Engine(engine) {}

  // Queued; delivered at the start of the next frame, in order.
  void PointerDown(Vec2 canvas, int pointerId = 0);
  void PointerMove(Vec2 canvas, int pointerId = 0);
  void PointerUp(Vec2 canvas, int pointerId = 0);
  void TextInput(std::string utf8);
  // What an input method is composing (empty when it is done or gave up); for the focused field.
  void TextEditing(std::string utf8);
  void KeyPress(Key key, KeyMods mods = {});
  // The wheel over a canvas point (where the mouse is), in notches.
  void Wheel(Vec2 canvas, float steps);
  // A press and release at the middle of the object, through hit testing like a real tap.
  void Tap(const SceneObject& object);

  // The top-most object under the point that stops the pointer, or nullptr; inside the
  // top-most modal while one is shown.
  SceneObject* HitTest(Vec2 canvas) const;
  // The top-most shown object with an enabled Modal, or nullptr.
  SceneObject* TopModal() const;

  InputField* focused() const { return m_Focused.get(); }
  void SetFocus(InputField* field);

  float dragThreshold = 10.0f;  // pixels the pointer moves before a press becomes a drag

  void ProcessQueued();  // called by the engine at the start of a frame

 private:
  struct Down { Vec2 p; int id; };
  struct Move { Vec2 p; int id; };
  struct Up { Vec2 p; int id; };
  struct Text { std::string text; };
  struct Editing { std::string text; };
  struct KeyEv { Key key; KeyMods mods; };
  struct WheelEv { Vec2 p; float steps; };
  using Event = std::variant<Down, Move, Up, Text, Editing, KeyEv, WheelEv>;

  void OnDown(Vec2 p, int id);
  void OnMove(Vec2 p, int id);
  void OnUp(Vec2 p, int id);
  void OnKey(Key key, KeyMods mods);
  // The focused field, unless a modal shown since has taken the input from it (then none).
  InputField* FocusedUnderModal();
  void OnWheel(Vec2 p, float steps);
  // The control under the pointer (a click handler's object), told it is hovered.
  void SetHover(SceneObject* target);
  void TellPointerState(SceneObject* object);

  Engine& m_Engine;
  std::deque<Event> m_Queue;
  Ref<InputField> m_Focused;
  Ref<SceneObject> m_Hover;

  // The one pointer being tracked (touch and mouse give one at a time here).
  struct Press {
    bool down = false;
    int id = 0;
    Vec2 pressPosition, last;
    Ref<SceneObject> hit;
    Ref<SceneObject> clickTarget, dragTarget;
    bool dragging = false;
  } m_Press;
};

// Delivers a click straight to the object's click handler (bubbling up), without hit testing.
// Returns whether some handler took it.
bool SendClick(SceneObject& object);

}  // namespace engine
