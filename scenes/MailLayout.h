#pragma once
// Where the mail dialogs put everything: canvas pixels from the parent's centre, y up. The
// builders in MailPanels.cpp read only these. On the landscape canvas the inbox shows fewer rows
// at once in a shorter window and the reader puts the letter beside its buttons, so the texts
// keep their portrait size.

#include <string>

#include "engine/Math.h"
#include "scenes/DialogLayout.h"

namespace scenes::mail_layout {

using dialog_layout::Place;
using engine::Vec2;

// --- the inbox dialog
inline constexpr Place kInbox{{0, 30}, {980, 1560}};
inline constexpr Place kInboxList{{0, 40}, {900, 1150}};  // the scroll view: five rows at once
inline constexpr float kInboxRows = 5;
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

// --- the landscape canvas
// The inbox: three rows at once (the list scrolls to the others), the status and buttons below.
inline constexpr Vec2 kWideInbox{980, 1040};
inline constexpr Place kWideInboxList{{0, 15}, {900, 3 * (kRowSize.y + kRowSpacing.y)}};
inline constexpr float kWideInboxStatusY = -360, kWideInboxButtonsY = -450;
// The reader: the letter and its date on the left; the ID, the copy buttons and the pair that
// ends the reading on the right.
inline constexpr Vec2 kWideReader{1760, 900};
inline constexpr float kWideColumnX = 430;
inline constexpr float kWideReaderTop = 250;     // the date's middle, the ID's caption's
inline constexpr float kWideReaderButtonsY = -340;

inline void WideInbox(engine::LayoutRules& rules) {
  const std::string window = "MessagePanel/Window/";
  dialog_layout::WideWindow(rules, "MessagePanel", kWideInbox);
  const Vec2 well = kWideInboxList.size + Vec2{24, 24};  // the well's rim around the list
  rules.push_back({window + "ListWell", kWideInboxList.center, well, std::nullopt, {}});
  rules.push_back({window + "MessageScroll", kWideInboxList.center, kWideInboxList.size, std::nullopt, {}});
  rules.push_back({window + "StatusText", Vec2{0, kWideInboxStatusY}, std::nullopt, std::nullopt, {}});
  rules.push_back({window + "RecvGift", Vec2{kInboxGifts.center.x, kWideInboxButtonsY}, std::nullopt, std::nullopt, {}});
  rules.push_back({window + "MessageCancel", Vec2{kInboxClose.center.x, kWideInboxButtonsY}, std::nullopt, std::nullopt, {}});
}

inline void WideReader(engine::LayoutRules& rules) {
  const std::string window = "MessageRecvNotiPanel/Window";
  dialog_layout::WideWindow(rules, "MessageRecvNotiPanel", kWideReader);
  dialog_layout::Shifted(rules, window, {-kWideColumnX, kWideReaderTop - kReaderDate.center.y})
      .Object("DateText", kReaderDate.center)
      .Object("TextWell", kReaderText.center)
      .Object("MsgText", kReaderText.center);
  dialog_layout::Shifted(rules, window, {kWideColumnX, kWideReaderTop - kReaderIdY - dialog_layout::kFieldCaptionAbove})
      .Field("UserID", kReaderIdY)
      .Object("IDClipboard", kReaderCopyId.center)
      .Object("MsgClipboard", kReaderCopyText.center);
  dialog_layout::Shifted(rules, window, {kWideColumnX, kWideReaderButtonsY - kReaderButtonsY})
      .Pair("MessageRecvOK", "MessageRecvClose", kReaderButtonsY);
}

// The channel screen shows a new letter's pop-up; the room list has the inbox, the reader and the
// received gifts.
inline void WideChannel(engine::LayoutRules& rules) {
  dialog_layout::FitDialog(rules, "MessageRecvPanel", kPopup.size.y);
}

inline void WideLobby(engine::LayoutRules& rules) {
  WideInbox(rules);
  WideReader(rules);
  dialog_layout::FitDialog(rules, "RecvGiftPanel", kGifts.size.y);
}

}  // namespace scenes::mail_layout
