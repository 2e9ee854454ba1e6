#pragma once
// Where the start screen puts everything: the portrait places, then the wide table of what moves
// on the landscape canvas. Canvas pixels from the parent's centre, y up; Intro.cpp (and the
// title screen, for the emblem and the version line it shares) reads only these.

#include <string>

#include "scenes/DialogLayout.h"
#include "scenes/TableLayout.h"

namespace scenes::intro_layout {

using engine::Vec2;
using dialog_layout::Place;

// --- the portrait canvas
inline constexpr Place kGlow{{0, 380}, {1500, 1500}};
// The emblem with the game's name on its ribbon, the subtitle and the divider under it; a screen
// puts the whole where it likes.
inline constexpr Vec2 kLogoAt{0, 250};
inline constexpr Vec2 kLogo{940, 840};
inline constexpr Place kEmblem{{0, 170}, {720, 600}};
inline constexpr Place kBanner{{0, -170}, {940, 230}};
inline constexpr Place kBannerTitle{{0, 12}, {760, 160}};
inline constexpr Place kBannerShadow{{0, 5}, {760, 160}};
inline constexpr Place kSubtitle{{0, -340}, {900, 60}};
inline constexpr float kDividerY = -390, kDividerX = 300;
inline constexpr Vec2 kDivider{260, 3};
inline constexpr Vec2 kDividerDot{14, 14};
// The version line in the lower right corner: its box and the corner's inset.
inline constexpr Vec2 kVersion{400, 50};
inline constexpr Vec2 kVersionInset{-36, 30};

inline constexpr Place kSpinner{{0, -440}, {100, 100}};
inline constexpr Place kStatus{{0, -550}, {960, 70}};
inline constexpr Place kFileNotice{{0, 910}, {1040, 80}};  // at the top, clear of the banner
inline constexpr Place kReconnecting{{0, 820}, {1000, 120}};
inline constexpr Vec2 kReconnectingText{960, 100};
inline constexpr Place kOffline{{0, -700}, {1000, 260}};
inline constexpr Place kOfflineText{{0, 70}, {960, 70}};
inline constexpr Place kOfflineExit{{0, -50}, {380, 110}};
// The outage cover over the table: the banner under the table's top row, clear of the leave
// button the cover keeps bright; the spinner and the status below the board, left of the seats'
// plates.
inline constexpr Vec2 kCoverBannerAt{0, 764};
inline constexpr Place kCoverSpinner{{0, -160}, {110, 110}};
inline constexpr Place kCoverStatus{{-60, -270}, {640, 60}};
// On the wide table the top row sits right over the upper seats: the banner goes over the felt
// under the pot, the status and the spinner under it over the board (the line under the board is
// the table's own "waiting for the next hand").
inline constexpr Vec2 kWideCoverBanner{0, 160};
inline constexpr Vec2 kWideCoverStatus{0, 62};
inline constexpr Vec2 kWideCoverSpinner{0, -45};

// The cover's own wide lines (a root of its own, which the table's wide table does not reach);
// its leave button stands over the table's.
inline engine::LayoutRules WideCover() {
  return {
      {"Reconnecting", kWideCoverBanner, std::nullopt, std::nullopt, {}},
      {"Spinner", kWideCoverSpinner, std::nullopt, std::nullopt, {}},
      {"StatusText", kWideCoverStatus, std::nullopt, std::nullopt, {}},
      {"RoomOut", table_layout::kWideLeave, std::nullopt, std::nullopt, {}},
  };
}

// --- the landscape canvas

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
