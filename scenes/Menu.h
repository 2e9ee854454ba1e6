#pragma once
// The look the menu screens share: the palette, nine-slice images, labels that shrink to fit,
// the gold and pill buttons, modal dialogs, and buttons wired to a screen manager's handler.

#include <string>

#include "engine/Ref.h"
#include "engine/components/Modal.h"
#include "engine/components/Selectable.h"
#include "scenes/Build.h"

namespace scenes::menu {

inline const engine::Color kGold = engine::Color::Hex(0xf3d27a);
inline const engine::Color kCream = engine::Color::Hex(0xfff6dc);
inline const engine::Color kInk = engine::Color::Hex(0x2a1a05);
inline const engine::Color kPill = engine::Color::Hex(0x0f3d29, 0.92f);
inline const engine::Color kSoft = engine::Color::Hex(0xdcefe3, 0.85f);

// A nine-slice image (the shared art pieces all have borders).
engine::Image& AddSliced(engine::SceneObject& parent, std::string name, const char* sprite, engine::Vec2 center,
                         engine::Vec2 size, engine::Color color = engine::Color::White());

// A text that shrinks down to half its size to fit its rectangle.
engine::Text& Label(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 center,
                    engine::Vec2 size, const TextStyle& style);

// The gold button of the art set with a dark label. Hovered, its face gets a light rim; pressed,
// it sinks (the pressed art); disabled, it greys.
engine::SceneObject& GoldButton(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 center,
                                engine::Vec2 size, int fontSize);

// A dark pill with a thin gold rim and a light label; lighter with a bright rim while hovered,
// darker while pressed, grey while disabled.
engine::SceneObject& PillButton(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 center,
                                engine::Vec2 size, int fontSize = 40);

// A captioned one-line text field (800 x 100 at height `y` of the window, the caption above): a
// dark rounded well with a gold rim that lights up while typing, the text clipped and scrolled
// inside it with a caret and a selection band, a faint hint while empty. 32 characters at most.
engine::InputField& TextField(engine::SceneObject& window, std::string name, const std::string& caption,
                              const std::string& hint, float y,
                              engine::InputField::ContentType type = engine::InputField::ContentType::Standard);

// A modal dialog: a dimmed backdrop that takes the pointer (with a CanvasGroup for fading) and a
// framed window with a title, hidden until its screen shows it. Returns the window.
engine::SceneObject& Dialog(engine::SceneObject& canvas, std::string name, std::string title, engine::Vec2 center,
                            engine::Vec2 size);

// Whether a dialog made by Dialog() other than `except` is shown on the canvas.
bool AnyDialogShown(const engine::SceneObject& canvas, const engine::SceneObject* except = nullptr);

// A gold button and a pill beside it whose visible faces are the same size (the gold art keeps
// a shadow inside its rectangle), centred on the window's middle at height `y`.
struct ButtonPairObjects {
  engine::SceneObject& ok;
  engine::SceneObject& cancel;
};
ButtonPairObjects ButtonPair(engine::SceneObject& window, std::string okName, std::string okText,
                             std::string cancelName, std::string cancelText, float y, engine::Vec2 face = {364, 118},
                             int fontSize = 48);

// The dialog's keys: Enter presses `ok`, Escape presses `cancel` (either may be null), Tab moves
// through its fields. Call after the buttons are wired.
void DialogKeys(engine::SceneObject& window, engine::SceneObject* ok, engine::SceneObject* cancel);
// A dialog made by Dialog() takes every key while it is the top-most one shown; a manager
// outside it that reads its keys (a keypad, a shortcut) is named here.
template <class Handler>
void DialogServedBy(engine::SceneObject& window, Handler& handler) {
  window.parent()->GetComponent<engine::Modal>()->AddKeys(handler);
}

// Hands a kit button's hover, pressed and disabled looks to its Button (Wire does this).
void ApplyLooks(engine::SceneObject& button);

// A button calling `handler` of `target` while the target is still there.
template <class T>
engine::SceneObject& Wire(engine::SceneObject& button, T& target, void (T::*handler)()) {
  button.AddComponent<engine::Button>().onClick.AddListener([ref = engine::Ref<T>(&target), handler] {
    if (T* t = ref.get()) (t->*handler)();
  });
  ApplyLooks(button);
  return button;
}

}  // namespace scenes::menu
