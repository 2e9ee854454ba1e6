#pragma once
// Wide-table lines the screens share: a dialog made for the portrait canvas fitted onto the
// landscape one, and the alert every screen has.

#include <algorithm>
#include <string>

#include "art/Art.h"
#include "engine/components/Layout.h"

namespace scenes::dialog_layout {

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

// The background felt drawn for the landscape canvas, and the light over it.
inline void WideBackground(engine::LayoutRules& rules, engine::Vec2 glow) {
  rules.push_back({"Background", std::nullopt, std::nullopt, std::nullopt, art::names::kWideBackground});
  rules.push_back({"Glow", glow, std::nullopt, std::nullopt, {}});
}

}  // namespace scenes::dialog_layout
