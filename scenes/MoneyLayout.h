#pragma once
// Where the money dialogs (bank, gift, charge, its check, the card payment, the date picker and
// the room list's short charge request) and the money tiles put everything: the portrait places,
// then the landscape ones. Canvas pixels from the parent's centre, y up; MoneyPanels.cpp reads
// only these.
//
// On the landscape canvas the tall dialogs are laid out again in two columns of a wide window
// (the form on the left, the keypad or the amount on the right, the confirm row under them), so
// their texts keep the portrait size; the card payment's page turns wide.

#include <array>

#include "scenes/DialogLayout.h"

namespace scenes::money_layout {

using dialog_layout::Place;
using engine::Vec2;

// --- shared pieces
inline constexpr float kFieldWidth = 800;
// A balance row: a caption on the left and the amount on the right over a dark band.
inline constexpr Vec2 kBalanceBand{kFieldWidth, 80};
inline constexpr Place kBalanceCaption{{-180, 0}, {400, 60}};
inline constexpr Place kBalanceAmount{{180, 0}, {400, 64}};
// The 3 x 4 keypad: its keys and their steps; the row of two under it.
inline constexpr Vec2 kKey{240, 104};
inline constexpr float kKeyColumn = 260, kKeyRow = 118;
inline constexpr float kUnderKeys = 4 * kKeyRow;  // from the keypad's top row to the row under it
inline constexpr Vec2 kHalfButton{380, 96};
inline constexpr float kHalfX = 210;
// The confirm and cancel buttons along a window's bottom edge.
inline constexpr Vec2 kConfirm{380, 130}, kCancel{380, 112};
inline constexpr float kConfirmUp = 110, kCancelUp = 113;  // their middles above the bottom edge
inline float ConfirmY(Vec2 window) { return -window.y / 2 + kConfirmUp; }
inline float CancelY(Vec2 window) { return -window.y / 2 + kCancelUp; }

// --- the bank
inline constexpr Vec2 kBankWindow{960, 1500};
inline constexpr float kBankTabY = 510;
inline constexpr Vec2 kTab{400, 100};
inline constexpr Place kTabUnderline{{0, -62}, {300, 8}};
inline constexpr float kBankBalanceY = 390, kBankPointY = 300, kBankValueY = 160, kBankKeysTop = 30;

// --- the gift
inline constexpr Vec2 kGiftWindow{960, 1560};
inline constexpr float kGiftNickY = 500, kGiftPointY = 385, kGiftValueY = 250;
inline constexpr float kGiftQuickY = 130, kGiftQuickX = 260;
inline constexpr Vec2 kGiftQuick{240, 90};
inline constexpr float kGiftKeysTop = 10;

// --- the charge request
inline constexpr Vec2 kChargeWindow{960, 1300};
inline constexpr Place kAccountCaption{{0, 440}, {780, 46}};
inline constexpr Place kAccount{{0, 390}, {780, 56}};
inline constexpr Place kLoginCaption{{-200, 320}, {380, 50}};
inline constexpr Place kLogin{{180, 320}, {440, 56}};
inline constexpr float kChargeNickY = 170, kChargeValueY = -10;
inline constexpr float kChargeQuickY = -140;
inline constexpr std::array<float, 4> kChargeQuickX{-300, -100, 100, 300};  // three amounts, then clear
inline constexpr Vec2 kQuick{188, 90};
inline constexpr float kAccountRowY = -290;  // the account request and its state
inline constexpr Vec2 kAccountState{400, 60};

// --- the card payment: the page covers most of the canvas, the close button stays below it
inline constexpr Vec2 kCardWindow{1000, 1760};
inline constexpr Place kCardPage{{0, 20}, {920, 1380}};
inline constexpr Vec2 kCardLoading{800, 80};
inline constexpr Place kCardButton{{0, -410}, {800, 96}};  // on the charge dialog

// --- the deposit check and its date picker
inline constexpr Vec2 kCheckWindow{960, 1200};
inline constexpr float kCheckNameY = 340, kCheckHolderY = 170, kCheckAccountY = 0;
inline constexpr Place kDateCaption{{0, -112}, {780, 46}};
inline constexpr Place kDateBack{{-150, -225}, {500, 150}};
inline constexpr Place kDate{{-150, -225}, {460, 140}};
inline constexpr Place kDateButton{{250, -225}, {300, 120}};

inline constexpr Vec2 kPickerWindow{1000, 860};
inline constexpr Place kPickerOutput{{0, 225}, {860, 70}};
inline constexpr float kWheelCaptionY = 160, kWheelCaptionHeight = 44, kWheelY = -25, kWheelHeight = 330;
struct WheelPlace {
  float x, width;
};
// Year, month, day, before or after noon, hour, minute.
inline constexpr std::array<WheelPlace, 6> kWheels{{{-345, 190}, {-175, 110}, {-45, 110}, {100, 140}, {245, 110}, {380, 120}}};

// --- the room list's short charge request
inline constexpr Vec2 kLobbyChargeWindow{960, 1000};
inline constexpr Place kLobbyNickCaption{{-200, 300}, {380, 50}};
inline constexpr Place kLobbyNick{{180, 300}, {440, 56}};
inline constexpr float kLobbyHolderY = 150, kLobbyValueY = -30;

// --- the money tiles: square buttons with an icon over a caption, side by side
inline constexpr Vec2 kTile{240, 210};
inline constexpr float kTileStep = 260;
inline constexpr Place kTileIcon{{0, 28}, {104, 104}};
inline constexpr Place kTileCaption{{0, -66}, {220, 50}};

// --- the landscape canvas
inline constexpr float kWideColumnX = 430;  // each column's middle from the window's

// The bank and the gift: the form on the left, the keypad with its row under it on the right.
inline constexpr Vec2 kWideBank{1760, 820};
inline constexpr float kWideBankTop = 170;  // the tabs' middle
inline constexpr Vec2 kWideGift{1760, 880};
inline constexpr float kWideGiftTop = 230;  // the name's caption
// The charge request and the check: the names on the left, the amount or the date on the right.
inline constexpr Vec2 kWideCharge{1760, 900};
inline constexpr Vec2 kWideCheck{1760, 760};
inline constexpr float kWideFormTop = 27;  // under the title's rule, to the first caption's top edge
// The card payment's page, wide.
inline constexpr Vec2 kWideCard{1400, 1020};
inline constexpr Place kWideCardPage{{0, 5}, {1300, 670}};

// A balance row (BalanceRow in MoneyPanels.cpp) at height `y`, moved with its group.
inline void BalanceRowOf(dialog_layout::Shifted& group, const std::string& name, float y) {
  group.Object(name + "Back", {0, y})
      .Object(name + "Caption", kBalanceCaption.center + Vec2{0, y})
      .Object(name, kBalanceAmount.center + Vec2{0, y});
}

// The keypad whose top row is at `top`, and the two buttons under it, moved as one column.
inline void KeypadColumn(engine::LayoutRules& rules, const std::string& window, float top, float wideTop) {
  dialog_layout::Shifted(rules, window, {kWideColumnX, wideTop - top})
      .Object("Keypad", {0, 0})
      .Object("ValueMin", {-kHalfX, top - kUnderKeys})
      .Object("ValueMax", {kHalfX, top - kUnderKeys});
}

// The confirm and cancel pair of a window `tall`, along the bottom of the wide window `wide`,
// shifted sideways by `x`.
inline void BottomPair(engine::LayoutRules& rules, const std::string& window, const std::string& confirm,
                       const std::string& cancel, Vec2 tall, Vec2 wide, float x) {
  dialog_layout::Shifted(rules, window, {x, ConfirmY(wide) - ConfirmY(tall)})
      .Object(confirm, {-kHalfX, ConfirmY(tall)})
      .Object(cancel, {kHalfX, CancelY(tall)});
}

inline void WideBank(engine::LayoutRules& rules) {
  const std::string window = "BankPanel/Window";
  dialog_layout::WideWindow(rules, "BankPanel", kWideBank);
  dialog_layout::Shifted form(rules, window, {-kWideColumnX, kWideBankTop - kBankTabY});
  form.Object("BankDeposit", {-kHalfX, kBankTabY})
      .Object("BankWithdrawal", {kHalfX, kBankTabY})
      .Object("DepositTab", {-kHalfX, kBankTabY})
      .Object("WithdrawalTab", {kHalfX, kBankTabY})
      .Field("BankValue", kBankValueY);
  BalanceRowOf(form, "BankBalance", kBankBalanceY);
  BalanceRowOf(form, "MyPoint", kBankPointY);
  KeypadColumn(rules, window, kBankKeysTop, kWideBankTop);
  BottomPair(rules, window, "BankConfirm", "BankCancel", kBankWindow, kWideBank, -kWideColumnX);
}

inline void WideGift(engine::LayoutRules& rules) {
  const std::string window = "SendGiftPanel/Window";
  dialog_layout::WideWindow(rules, "SendGiftPanel", kWideGift);
  dialog_layout::Shifted form(rules, window,
                              {-kWideColumnX, kWideGiftTop - kGiftNickY - dialog_layout::kFieldCaptionAbove});
  form.Field("GiftNickName", kGiftNickY)
      .Field("GiftValue", kGiftValueY)
      .Object("Add10M", {-kGiftQuickX, kGiftQuickY})
      .Object("Add50M", {0, kGiftQuickY})
      .Object("Clear", {kGiftQuickX, kGiftQuickY});
  BalanceRowOf(form, "GiftMyPoint", kGiftPointY);
  KeypadColumn(rules, window, kGiftKeysTop, kWideGiftTop - dialog_layout::kFieldCaptionAbove);
  BottomPair(rules, window, "WithrawalBtn", "SendGiftCancel", kGiftWindow, kWideGift, -kWideColumnX);
}

inline void WideCharge(engine::LayoutRules& rules) {
  const std::string window = "DepositRequestPanel/Window";
  dialog_layout::WideWindow(rules, "DepositRequestPanel", kWideCharge);
  const float top = kWideCharge.y / 2 - 150 - kWideFormTop;  // the first caption's top edge
  dialog_layout::Shifted names(
      rules, window, {-kWideColumnX, top - (kAccountCaption.center.y + kAccountCaption.size.y / 2)});
  names.Object("DepositAccountCaption", kAccountCaption.center)
      .Object("DepositAccount", kAccount.center)
      .Object("DRBankAccountCaption", kLoginCaption.center)
      .Object("DRBankAccount", kLogin.center)
      .Field("DRUserNickName", kChargeNickY);
  const float valueTop = kChargeValueY + dialog_layout::kFieldCaptionTop;
  dialog_layout::Shifted amount(rules, window, {kWideColumnX, top - valueTop});
  amount.Field("DRValue", kChargeValueY)
      .Object("Add20K", {kChargeQuickX[0], kChargeQuickY})
      .Object("Add50K", {kChargeQuickX[1], kChargeQuickY})
      .Object("Add100K", {kChargeQuickX[2], kChargeQuickY})
      .Object("Clear", {kChargeQuickX[3], kChargeQuickY})
      .Object("AccountReqBtn", {-kHalfX, kAccountRowY})
      .Object("AccountState", {kHalfX, kAccountRowY})
      .Object("CardPaymentBtn", kCardButton.center);
  BottomPair(rules, window, "DepositBtn", "Close", kChargeWindow, kWideCharge, 0);
}

inline void WideCheck(engine::LayoutRules& rules) {
  const std::string window = "SendDepositOverlap/Window";
  dialog_layout::WideWindow(rules, "SendDepositOverlap", kWideCheck);
  const float top = kWideCheck.y / 2 - 150 - kWideFormTop;
  const float captionTop = dialog_layout::kFieldCaptionTop;
  dialog_layout::Shifted(rules, window, {-kWideColumnX, top - (kCheckNameY + captionTop)})
      .Field("DepName", kCheckNameY)
      .Field("DepName_acc", kCheckHolderY);
  dialog_layout::Shifted(rules, window, {kWideColumnX, top - (kCheckAccountY + captionTop)})
      .Field("DepAccount", kCheckAccountY)
      .Object("SelectDateCaption", kDateCaption.center)
      .Object("SelectDateBack", kDateBack.center)
      .Object("SelectDate", kDate.center)
      .Object("SelectDateButton", kDateButton.center);
  BottomPair(rules, window, "Send", "Cancel", kCheckWindow, kWideCheck, 0);
}

inline void WideCard(engine::LayoutRules& rules) {
  dialog_layout::WideWindow(rules, "CardPaymentPanel", kWideCard);
  rules.push_back({"CardPaymentPanel/Window/WebViewPanel", kWideCardPage.center, kWideCardPage.size, std::nullopt, {}});
  rules.push_back({"CardPaymentPanel/Window/CardPaymentClose", Vec2{0, CancelY(kWideCard)}, std::nullopt, std::nullopt, {}});
}

// The channel screen has every money dialog; the room list the bank, the gift and the short
// charge request, which fit as they are.
inline void WideChannel(engine::LayoutRules& rules) {
  WideBank(rules);
  WideGift(rules);
  WideCharge(rules);
  WideCheck(rules);
  WideCard(rules);
  dialog_layout::FitDialog(rules, "DatePicker", kPickerWindow.y);
}

inline void WideLobby(engine::LayoutRules& rules) {
  WideBank(rules);
  WideGift(rules);
  dialog_layout::FitDialog(rules, "LobbyDepositPanel", kLobbyChargeWindow.y);
}

}  // namespace scenes::money_layout
