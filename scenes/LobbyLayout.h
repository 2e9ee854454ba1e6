#pragma once
// Where everything of the room list sits: canvas pixels from the parent's centre, y up. The
// builder in Lobby.cpp reads only these, so a layout change is a change here.

#include <array>
#include <string>

#include "engine/Math.h"
#include "scenes/DialogLayout.h"
#include "scenes/MailLayout.h"
#include "scenes/MoneyLayout.h"

namespace scenes::lobby_layout {

struct Place {
  engine::Vec2 center;
  engine::Vec2 size;
};

// --- the screen
inline constexpr Place kTopBar{{0, 800}, {1040, 280}};
inline constexpr Place kUserInfo{{-130, 0}, {760, 260}};        // in the top bar
inline constexpr Place kMoneyButton{{385, 62}, {230, 96}};      // in the top bar
inline constexpr Place kExitButton{{385, -62}, {230, 96}};      // in the top bar
inline constexpr Place kMoneyDialog{{0, 40}, {1000, 600}};      // the bank, gift and charge buttons
inline constexpr engine::Vec2 kMoneyRow{0, -30};                // in the money dialog
inline constexpr Place kMoneyClose{{0, -220}, {380, 104}};
inline constexpr Place kPages{{0, 40}, {1080, 1160}};           // the page view
inline constexpr Place kDots{{0, -585}, {1000, 70}};
inline constexpr float kDotStep = 56, kDotSize = 26, kDotCurrentSize = 40;
inline constexpr int kDotCount = 9;                              // dots shown at most
inline constexpr Place kDotsLabel{{0, -640}, {800, 44}};
inline constexpr Place kFooter{{0, -800}, {1040, 200}};
inline constexpr std::array<Place, 4> kFooterButtons{{
    {{-390, 0}, {240, 130}},  // back to the channel
    {{-130, 0}, {240, 130}},  // shop
    {{130, 0}, {240, 130}},   // inbox
    {{390, 0}, {240, 130}},   // log out
}};
inline constexpr Place kBadge{{96, 44}, {40, 40}};               // on the inbox button

// --- a page (the view's size; its card is a little smaller)
inline constexpr Place kCard{{0, 0}, {1000, 1140}};
inline constexpr Place kRoomTitle{{-320, 520}, {300, 72}};
inline constexpr Place kBlindCaption{{-50, 540}, {200, 40}};
inline constexpr Place kBlindText{{270, 540}, {420, 44}};
inline constexpr Place kLeastCaption{{-50, 494}, {200, 40}};
inline constexpr Place kLeastText{{270, 494}, {420, 44}};
inline constexpr Place kCoverClass{{250, 520}, {440, 50}};
inline constexpr Place kTable{{0, 40}, {620, 660}};
inline constexpr Place kCoverHint{{0, 40}, {420, 120}};
inline constexpr Place kPlayBtn{{0, -495}, {560, 116}};
inline constexpr Place kPlayNote{{0, -420}, {800, 40}};
// Seats clockwise from the bottom, round the table.
inline constexpr std::array<engine::Vec2, 9> kSeats{{
    {0, -300}, {-244, -218}, {-374, -11}, {-329, 225}, {-130, 379},
    {130, 379}, {329, 225}, {374, -11}, {244, -218},
}};
inline constexpr float kAvatarSize = 116, kAvatarRingSize = 130;
inline constexpr Place kSeatName{{0, -80}, {200, 40}};   // from the seat
inline constexpr Place kSeatMoney{{0, -116}, {200, 36}};

// --- the create page
inline constexpr Place kPlus{{0, 200}, {300, 300}};
inline constexpr Place kCreateTitle{{0, -10}, {860, 90}};
inline constexpr Place kCreateText{{0, -110}, {820, 110}};
inline constexpr Place kCreateButton{{0, -280}, {640, 170}};
inline constexpr Place kBrowseHint{{0, -470}, {900, 50}};

// --- the create dialog
inline constexpr Place kCreateDialog{{0, 40}, {940, 1160}};
inline constexpr float kToggleTop = 290, kToggleStep = 150;
inline constexpr engine::Vec2 kToggleSize{800, 124};
inline constexpr Place kToggleHint{{0, -330}, {800, 80}};
inline constexpr Place kCreateOk{{-205, -470}, {380, 140}};
inline constexpr Place kCreateCancel{{205, -467}, {380, 118}};

// --- the landscape canvas: the player's bar, shrunk, in the upper left with the footer's
// buttons a column under it; the page view large on the right with its dots under it.
inline constexpr engine::Vec2 kWideTopBar{-628, 453};
inline constexpr float kWideTopBarScale = 0.62f;
inline constexpr engine::Vec2 kWidePages{340, 45};
inline constexpr float kWidePagesScale = 0.85f;
inline constexpr engine::Vec2 kWideFooter{-760, 20};
inline constexpr float kWideFooterStep = 140;

inline engine::LayoutRules Wide() {
  using engine::Vec2;
  engine::LayoutRules rules;
  dialog_layout::WideBackground(rules, {340, 0});
  rules.push_back({"TopBar", kWideTopBar, std::nullopt, kWideTopBarScale, {}});
  rules.push_back({"Pages", kWidePages, std::nullopt, kWidePagesScale, {}});
  rules.push_back({"Dots", Vec2{kWidePages.x, -472}, std::nullopt, std::nullopt, {}});
  rules.push_back({"DotsLabel", Vec2{kWidePages.x, -515}, std::nullopt, std::nullopt, {}});
  rules.push_back({"Footer", kWideFooter, Vec2{kFooterButtons[0].size.x, 4 * kWideFooterStep}, std::nullopt, {}});
  const char* buttons[] = {"BackToTitle", "ItemShop", "MessageBox", "Logout"};
  for (int i = 0; i < 4; ++i) {
    const float y = (1.5f - static_cast<float>(i)) * kWideFooterStep;
    rules.push_back({std::string("Footer/") + buttons[i], Vec2{0, y}, std::nullopt, std::nullopt, {}});
  }
  using dialog_layout::FitDialog;
  FitDialog(rules, "CreateRoomPanel", kCreateDialog.size.y);
  FitDialog(rules, "ExitPanel", 640);
  FitDialog(rules, "MoneyPanel", kMoneyDialog.size.y);
  money_layout::WideLobby(rules);
  mail_layout::WideLobby(rules);
  return rules;
}

}  // namespace scenes::lobby_layout
