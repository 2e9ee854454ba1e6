#pragma once
// The player's bar across the top of the menu screens, on the landscape canvas: the same bar,
// at the top edge of the shorter canvas.

#include "scenes/DialogLayout.h"

namespace scenes::player_bar_layout {

inline constexpr engine::Vec2 kWideTopBar{0, 400};  // 280 tall: flush with the top edge

inline void Wide(engine::LayoutRules& rules) {
  rules.push_back({"TopBar", kWideTopBar, std::nullopt, std::nullopt, {}});
}

}  // namespace scenes::player_bar_layout
