#pragma once
// The look the menu screens share: the palette, nine-slice images, labels that shrink to fit,
// the gold and pill buttons, modal dialogs, and buttons wired to a screen manager's handler.

#include <string>

#include "engine/Ref.h"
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

// The gold button of the art set with a dark label.
engine::SceneObject& GoldButton(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 center,
                                engine::Vec2 size, int fontSize);

// A dark pill with a thin gold rim and a light label.
engine::SceneObject& PillButton(engine::SceneObject& parent, std::string name, std::string text, engine::Vec2 center,
                                engine::Vec2 size, int fontSize = 40);

// A modal dialog: a dimmed backdrop that takes the pointer (with a CanvasGroup for fading) and a
// framed window with a title, hidden until its screen shows it. Returns the window.
engine::SceneObject& Dialog(engine::SceneObject& canvas, std::string name, std::string title, engine::Vec2 center,
                            engine::Vec2 size);

// A captioned text field: a dark rounded well with a gold rim that brightens while the field
// has the keyboard, the typed text (stars for a password) and a faint hint while empty. The
// caption sits above the well; `center` is the well's.
engine::InputField& Field(engine::SceneObject& parent, std::string name, const std::string& caption,
                          const std::string& hint, engine::Vec2 center, float width,
                          engine::InputField::ContentType type = engine::InputField::ContentType::Standard);

// A button calling `handler` of `target` while the target is still there.
template <class T>
engine::SceneObject& Wire(engine::SceneObject& button, T& target, void (T::*handler)()) {
  button.AddComponent<engine::Button>().onClick.AddListener([ref = engine::Ref<T>(&target), handler] {
    if (T* t = ref.get()) (t->*handler)();
  });
  return button;
}

}  // namespace scenes::menu
