#pragma once
// Where the channel screen puts everything: the portrait places, then the wide table (on the
// landscape canvas the player's bar stays across the top, the emblem and the update and log-out
// buttons stand on the left, the hold'em and shop buttons and the money tiles on the right).
// Canvas pixels from the parent's centre, y up; Channel.cpp reads only these.

#include "scenes/DialogLayout.h"
#include "scenes/MailLayout.h"
#include "scenes/MoneyLayout.h"
#include "scenes/PlayerBarLayout.h"

namespace scenes::channel_layout {

using engine::Vec2;
using dialog_layout::Place;

// --- the portrait canvas
inline constexpr Place kGlow{{0, 260}, {1500, 1500}};
inline constexpr Place kNoticeButton{{385, 62}, {230, 96}};  // in the player's bar
inline constexpr Place kExitButton{{385, -62}, {230, 96}};
// The emblem and the game's name.
inline constexpr Place kLogo{{0, 420}, {900, 440}};
inline constexpr Place kEmblem{{0, 60}, {372, 310}};
inline constexpr Place kBanner{{0, -118}, {600, 146}};
inline constexpr Place kBannerTitle{{0, 8}, {470, 100}};
// The hold'em and shop buttons, each a title over a subtitle.
inline constexpr Place kMenu{{0, -40}, {900, 460}};
inline constexpr Place kHoldem{{0, 110}, {860, 230}};
inline constexpr Vec2 kHoldemTitleAt{0, 26};
inline constexpr Place kHoldemSubtitle{{0, -52}, {700, 50}};
inline constexpr Place kShop{{0, -140}, {860, 180}};
inline constexpr Vec2 kShopTitleAt{0, 22};
inline constexpr Place kShopSubtitle{{0, -46}, {700, 46}};
inline constexpr Vec2 kMoneyMenuAt{0, -430};
// The update and log-out buttons over the two version lines.
inline constexpr Place kFooter{{0, -770}, {1040, 320}};
inline constexpr Place kUpdateButton{{-262, 60}, {480, 110}};
inline constexpr Place kLogoutButton{{262, 60}, {480, 110}};
inline constexpr Place kVersion{{-260, -100}, {480, 50}};
inline constexpr Place kLastVersion{{260, -100}, {480, 50}};
// The dialogs: notice, update required, exit; each body's middle a little above the window's.
inline constexpr float kBodyY = 20;
inline constexpr Place kNoticeWindow{{0, 40}, {920, 1000}};
inline constexpr Vec2 kNoticeBody{780, 620};
inline constexpr Place kNoticeClose{{0, -400}, {420, 130}};
inline constexpr Place kUpdateWindow{{0, 40}, {920, 760}};
inline constexpr Vec2 kUpdateBody{780, 380};
inline constexpr float kUpdateButtonsY = -280;
inline constexpr Place kExitWindow{{0, 40}, {920, 640}};
inline constexpr Vec2 kExitBody{780, 200};
inline constexpr float kExitButtonsY = -210;

// --- the landscape canvas
inline engine::LayoutRules Wide() {
  engine::LayoutRules rules;
  dialog_layout::WideBackground(rules, {-480, 60});
  player_bar_layout::Wide(rules);
  rules.push_back({"Logo", Vec2{-500, 30}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Menu", Vec2{420, 30}, std::nullopt, std::nullopt, {}});
  rules.push_back({"MoneyMenu", Vec2{420, -330}, std::nullopt, std::nullopt, {}});
  // The footer becomes a column under the emblem.
  rules.push_back({"Footer", Vec2{-500, -300}, Vec2{480, 480}, std::nullopt, {}});
  rules.push_back({"Footer/TamblorVerNoti", Vec2{0, 70}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Footer/Logout", Vec2{0, -60}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Footer/VersionText", Vec2{0, -165}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Footer/LastVersionText", Vec2{0, -215}, std::nullopt, std::nullopt, {}});

  using dialog_layout::FitDialog;
  FitDialog(rules, "TamblorNotiPanel", kNoticeWindow.size.y);
  FitDialog(rules, "TamblorNotiVerPanel", kUpdateWindow.size.y);
  FitDialog(rules, "ExitPanel", kExitWindow.size.y);
  money_layout::WideChannel(rules);
  mail_layout::WideChannel(rules);
  return rules;
}

}  // namespace scenes::channel_layout
