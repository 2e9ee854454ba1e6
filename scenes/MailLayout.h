#pragma once
// Where the mail dialogs put everything: canvas pixels from the parent's centre, y up. The
// builders in MailPanels.cpp read only these.

#include "engine/Math.h"
#include "scenes/DialogLayout.h"

namespace scenes::mail_layout {

struct Place {
  engine::Vec2 center;
  engine::Vec2 size;
};

// --- the inbox dialog
inline constexpr Place kInbox{{0, 30}, {980, 1560}};
inline constexpr Place kInboxList{{0, 40}, {900, 1150}};  // the scroll view
inline constexpr float kInboxRows = 5;                      // rows the list shows at once
inline constexpr engine::Vec2 kRowSpacing{0, 14};
inline constexpr Place kInboxStatus{{0, -580}, {900, 56}};
inline constexpr Place kInboxGifts{{-250, -680}, {380, 118}};
inline constexpr Place kInboxClose{{250, -680}, {380, 118}};

// --- one row (the grid sets its size; positions from the row's centre)
inline constexpr engine::Vec2 kRowSize{900, 216};
inline constexpr Place kRowDate{{-20, 68}, {780, 44}};
inline constexpr Place kRowText{{0, -22}, {840, 116}};

// --- the reading panels (the inbox's and the channel's pop-up)
inline constexpr Place kReader{{0, 40}, {940, 1500}};
inline constexpr Place kReaderDate{{0, 560}, {820, 48}};
inline constexpr Place kReaderText{{0, 230}, {820, 560}};
inline constexpr float kReaderIdY = -190;  // the player's ID field
inline constexpr Place kReaderCopyId{{-210, -340}, {380, 100}};
inline constexpr Place kReaderCopyText{{210, -340}, {380, 100}};
inline constexpr float kReaderButtonsY = -540;
inline constexpr Place kPopup{{0, 40}, {940, 1100}};
inline constexpr Place kPopupDate{{0, 370}, {820, 48}};
inline constexpr Place kPopupText{{0, 20}, {820, 580}};
inline constexpr Place kPopupOk{{0, -440}, {420, 130}};

// --- the received-gifts dialog
inline constexpr Place kGifts{{0, 40}, {920, 900}};
inline constexpr Place kGiftsList{{0, 60}, {820, 560}};
inline constexpr Place kGiftsEmpty{{0, 60}, {780, 80}};
inline constexpr Place kGiftsClose{{0, -340}, {420, 130}};

// --- the landscape canvas: each dialog centred, the tall ones shrunk whole to its height
// The channel screen shows a new letter's pop-up; the room list has the inbox, the reader and the
// received gifts.
inline void WideChannel(engine::LayoutRules& rules) {
  dialog_layout::FitDialog(rules, "MessageRecvPanel", kPopup.size.y);
}

inline void WideLobby(engine::LayoutRules& rules) {
  using dialog_layout::FitDialog;
  FitDialog(rules, "MessagePanel", kInbox.size.y);
  FitDialog(rules, "MessageRecvNotiPanel", kReader.size.y);
  FitDialog(rules, "RecvGiftPanel", kGifts.size.y);
}

}  // namespace scenes::mail_layout
