#pragma once
// The start screen's wide table: what moves on the landscape canvas. The portrait places are
// the builder's own (Intro.cpp); canvas pixels from the parent's centre, y up.

#include <string>

#include "scenes/DialogLayout.h"

namespace scenes::intro_layout {

using engine::Vec2;

// The emblem, the ribbon and the subtitle of `logo`, packed into the landscape canvas's height.
inline void WideLogo(engine::LayoutRules& rules, const std::string& logo, Vec2 center) {
  rules.push_back({logo, center, Vec2{940, 1060}, std::nullopt, {}});
  rules.push_back({logo + "/Emblem", Vec2{0, 330}, Vec2{480, 400}, std::nullopt, {}});
  rules.push_back({logo + "/Banner", Vec2{0, 35}, std::nullopt, std::nullopt, {}});
  rules.push_back({logo + "/Subtitle", Vec2{0, -120}, std::nullopt, std::nullopt, {}});
  rules.push_back({logo + "/DividerLeft", Vec2{-300, -160}, std::nullopt, std::nullopt, {}});
  rules.push_back({logo + "/DividerRight", Vec2{300, -160}, std::nullopt, std::nullopt, {}});
  rules.push_back({logo + "/DividerDot", Vec2{0, -160}, std::nullopt, std::nullopt, {}});
}

inline engine::LayoutRules Wide() {
  engine::LayoutRules rules;
  dialog_layout::WideBackground(rules, {0, 200});
  WideLogo(rules, "Logo", {0, 0});
  rules.push_back({"Spinner", Vec2{0, -245}, std::nullopt, std::nullopt, {}});
  rules.push_back({"StatusText", Vec2{0, -335}, std::nullopt, std::nullopt, {}});
  // The notices: the file notice in the upper left, the reconnecting banner in the upper right,
  // both clear of the emblem; the offline notice under the status line.
  rules.push_back({"FileNotice", Vec2{-560, 498}, Vec2{760, 80}, std::nullopt, {}});
  rules.push_back({"Reconnecting", Vec2{580, 470}, Vec2{720, 120}, std::nullopt, {}});
  rules.push_back({"Reconnecting/Text", std::nullopt, Vec2{680, 100}, std::nullopt, {}});
  rules.push_back({"Offline", Vec2{0, -440}, Vec2{1000, 200}, std::nullopt, {}});
  rules.push_back({"Offline/Text", Vec2{0, 45}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Offline/ExitGame", Vec2{0, -40}, std::nullopt, std::nullopt, {}});
  return rules;
}

}  // namespace scenes::intro_layout
