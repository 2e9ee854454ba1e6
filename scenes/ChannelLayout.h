#pragma once
// The channel screen's wide table: on the landscape canvas the player's bar stays across the
// top, the emblem and the update and log-out buttons stand on the left, the hold'em and shop
// buttons and the money tiles on the right. The portrait places are the builder's own
// (Channel.cpp); canvas pixels from the parent's centre, y up.

#include "scenes/DialogLayout.h"
#include "scenes/MailLayout.h"
#include "scenes/MoneyLayout.h"
#include "scenes/PlayerBarLayout.h"

namespace scenes::channel_layout {

using engine::Vec2;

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
  FitDialog(rules, "TamblorNotiPanel", 1000);
  FitDialog(rules, "TamblorNotiVerPanel", 760);
  FitDialog(rules, "ExitPanel", 640);
  money_layout::WideChannel(rules);
  mail_layout::WideChannel(rules);
  return rules;
}

}  // namespace scenes::channel_layout
