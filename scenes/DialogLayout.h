#pragma once
// Wide-table lines the screens share: a dialog made for the portrait canvas fitted onto the
// landscape one, and the alert every screen has.

#include <algorithm>
#include <string>

#include "art/Art.h"
#include "engine/components/Layout.h"

namespace scenes::dialog_layout {

// A place in a layout table: the centre from the parent's centre, y up, and the size.
struct Place {
  engine::Vec2 center;
  engine::Vec2 size;
};

// The tallest dialog window the landscape canvas shows whole (its soft shadow may run past the
// edges).
inline constexpr float kWideDialogHeight = 1040;

// The dialog `name` (made by menu::Dialog) centred on the landscape canvas and, when taller than
// it, shrunk as a whole (its texts and controls with it) to fit.
inline void FitDialog(engine::LayoutRules& rules, const std::string& name, float height) {
  const float scale = std::min(1.0f, kWideDialogHeight / height);
  const std::optional<float> shrink = scale < 1 ? std::optional<float>(scale) : std::nullopt;
  rules.push_back({name + "/Window", engine::Vec2{0, 0}, std::nullopt, shrink, {}});
  rules.push_back({name + "/Shadow", engine::Vec2{0, -20 * scale}, std::nullopt, shrink, {}});
}

// A dialog `name` given another window on the landscape canvas, centred: its shadow, and its
// title and rule hanging from the new top edge as the dialog builder hangs them.
inline void WideWindow(engine::LayoutRules& rules, const std::string& name, engine::Vec2 size) {
  const float top = size.y / 2;
  rules.push_back({name + "/Window", engine::Vec2{0, 0}, size, std::nullopt, {}});
  rules.push_back({name + "/Shadow", engine::Vec2{0, -20}, size + engine::Vec2{80, 80}, std::nullopt, {}});
  rules.push_back({name + "/Window/Title", engine::Vec2{0, top - 90}, engine::Vec2{size.x - 120, 80}, std::nullopt, {}});
  rules.push_back({name + "/Window/TitleRule", engine::Vec2{0, top - 150}, engine::Vec2{size.x - 160, 3}, std::nullopt, {}});
}

// A text field's caption stands this far over the middle of its well.
inline constexpr float kFieldCaptionAbove = 78;
inline constexpr float kFieldCaptionTop = kFieldCaptionAbove + 23;  // the caption's top edge

// Moves objects of a dialog's window from their portrait places by one offset: a group of a
// tall column laid out again as one column of a wide window.
class Shifted {
 public:
  Shifted(engine::LayoutRules& rules, std::string window, engine::Vec2 by)
      : m_Rules(rules), m_Window(std::move(window) + "/"), m_By(by) {}
  Shifted& Object(const std::string& name, engine::Vec2 at) {
    m_Rules.push_back({m_Window + name, at + m_By, std::nullopt, std::nullopt, {}});
    return *this;
  }
  // A text field (menu::TextField) whose well's middle is at height `y`, and its caption.
  Shifted& Field(const std::string& name, float y) {
    return Object(name, {0, y}).Object(name + "Caption", {0, y + kFieldCaptionAbove});
  }
  // A pair of buttons (menu::ButtonPair, its usual faces) at height `y`: the cancel stands a
  // little higher, its face level with the gold one's.
  Shifted& Pair(const std::string& ok, const std::string& cancel, float y) {
    constexpr float kX = 364.0f / 2 + 24, kCancelRise = 6;
    return Object(ok, {-kX, y}).Object(cancel, {kX, y + kCancelRise});
  }

 private:
  engine::LayoutRules& m_Rules;
  std::string m_Window;
  engine::Vec2 m_By;
};

// The background felt drawn for the landscape canvas, and the light over it.
inline void WideBackground(engine::LayoutRules& rules, engine::Vec2 glow) {
  rules.push_back({"Background", std::nullopt, std::nullopt, std::nullopt, art::names::kWideBackground});
  rules.push_back({"Glow", glow, std::nullopt, std::nullopt, {}});
}

}  // namespace scenes::dialog_layout
