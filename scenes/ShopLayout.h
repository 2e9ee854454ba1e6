#pragma once
// Where everything of the avatar shop sits, and what it offers: canvas pixels from the parent's
// centre, y up. The builder in Shop.cpp reads only these.

#include <array>
#include <cstdint>

#include "engine/Math.h"
#include "scenes/DialogLayout.h"
#include "scenes/PlayerBarLayout.h"

namespace scenes::shop_layout {

struct Place {
  engine::Vec2 center;
  engine::Vec2 size;
};

// --- the offer: avatar number, price in cash, game money that comes with it
struct Offer {
  std::int32_t avatar, price, bonus;
};
inline constexpr std::array<Offer, 10> kOffers{{
    {0, 100, 5'000'000},  {1, 150, 7'500'000},   {2, 200, 10'000'000}, {3, 250, 12'500'000},
    {4, 300, 15'000'000}, {5, 400, 20'000'000},  {6, 500, 25'000'000}, {7, 600, 30'000'000},
    {8, 800, 40'000'000}, {9, 1000, 50'000'000},
}};

// --- the screen
inline constexpr Place kExitShop{{385, 0}, {230, 110}};  // in the top bar
inline constexpr Place kTitle{{0, 540}, {900, 96}};
inline constexpr Place kSubtitle{{0, 470}, {900, 50}};
inline constexpr Place kStrip{{0, -10}, {1020, 840}};  // the visible part of the strip
inline constexpr float kVisibleItems = 3;
inline constexpr engine::Vec2 kItemSpacing{18, 0};
inline constexpr Place kPrev{{-250, -520}, {380, 110}};
inline constexpr Place kNext{{250, -520}, {380, 110}};
inline constexpr Place kHint{{0, -640}, {900, 56}};

// --- one item (from its cell's centre; the grid sets the cell size)
inline constexpr Place kItemAvatar{{0, 200}, {250, 250}};
inline constexpr Place kItemName{{0, 30}, {280, 56}};
inline constexpr Place kItemPriceIcon{{-100, -60}, {52, 52}};
inline constexpr Place kItemPrice{{25, -60}, {190, 56}};
inline constexpr Place kItemBonusIcon{{-100, -140}, {52, 52}};
inline constexpr Place kItemBonus{{25, -140}, {190, 56}};
inline constexpr Place kItemBuy{{0, -300}, {250, 110}};

// --- the buy panel
inline constexpr Place kBuyPanel{{0, 40}, {880, 1020}};
inline constexpr Place kBuyAvatar{{0, 200}, {300, 300}};
inline constexpr Place kBuyPriceCaption{{-230, -40}, {220, 56}};
inline constexpr Place kBuyPriceIcon{{-60, -40}, {56, 56}};
inline constexpr Place kBuyPrice{{130, -40}, {300, 60}};
inline constexpr Place kBuyBonusCaption{{-230, -130}, {220, 56}};
inline constexpr Place kBuyBonusIcon{{-60, -130}, {56, 56}};
inline constexpr Place kBuyBonus{{130, -130}, {300, 60}};
inline constexpr float kBuyButtonsY = -360;

// --- the landscape canvas: the strip shrunk into the shorter canvas with the turning buttons
// beside it rather than under it.
inline constexpr float kWideStripScale = 0.68f;
inline constexpr float kWideStripY = -190;

inline engine::LayoutRules Wide() {
  using engine::Vec2;
  engine::LayoutRules rules;
  dialog_layout::WideBackground(rules, {0, -100});
  player_bar_layout::Wide(rules);
  rules.push_back({"Title", Vec2{0, 210}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Subtitle", Vec2{0, 135}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Strip", Vec2{0, kWideStripY}, std::nullopt, kWideStripScale, {}});
  rules.push_back({"Pager/Prev", Vec2{-640, kWideStripY}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Pager/Next", Vec2{640, kWideStripY}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Hint", Vec2{0, -508}, std::nullopt, std::nullopt, {}});
  dialog_layout::FitDialog(rules, "BuyPanel", kBuyPanel.size.y);
  return rules;
}

}  // namespace scenes::shop_layout
