#pragma once
// The money dialogs (bank, gift, charge, its check, the card payment and the date picker) on the
// landscape canvas: each centred, the tall ones shrunk whole to the canvas's height. Their
// portrait places are in MoneyPanels.cpp.

#include "scenes/DialogLayout.h"

namespace scenes::money_layout {

// The channel screen has every money dialog; the room list the bank, the gift and the short
// charge request.
inline void WideChannel(engine::LayoutRules& rules) {
  using dialog_layout::FitDialog;
  FitDialog(rules, "BankPanel", 1500);
  FitDialog(rules, "SendGiftPanel", 1560);
  FitDialog(rules, "DepositRequestPanel", 1300);
  FitDialog(rules, "SendDepositOverlap", 1200);
  FitDialog(rules, "CardPaymentPanel", 1760);
  FitDialog(rules, "DatePicker", 860);
}

inline void WideLobby(engine::LayoutRules& rules) {
  using dialog_layout::FitDialog;
  FitDialog(rules, "BankPanel", 1500);
  FitDialog(rules, "SendGiftPanel", 1560);
  FitDialog(rules, "LobbyDepositPanel", 1000);
}

}  // namespace scenes::money_layout
