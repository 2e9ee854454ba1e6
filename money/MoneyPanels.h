#pragma once
// The money panels one host screen carries, and what the host's opening and clocks do for them.
// The channel screen has all of them; the room list has the bank, the gift and its own small
// charge dialog. A host hands its three hooks to these (any absent panel is skipped).

#include "engine/Ref.h"
#include "money/BankPanel.h"
#include "money/CardPayment.h"
#include "money/ChargePanel.h"
#include "money/GiftPanel.h"
#include "money/LobbyDepositRequest.h"
#include "money/SendDepositOverlap.h"

namespace money {

struct MoneyPanels {
  engine::Ref<BankPanel> bank;
  engine::Ref<GiftPanel> gift;
  engine::Ref<ChargePanel> charge;                   // the channel screen only
  engine::Ref<CardPayment> cardPayment;              // the channel screen only
  engine::Ref<SendDepositOverlap> depositCheck;      // the channel screen only
  engine::Ref<LobbyDepositRequest> lobbyCharge;      // the room list only

  // When the screen opens.
  void LoadPaymentMethods() const {
    if (ChargePanel* c = charge.get()) c->LoadPaymentMethods();
    if (CardPayment* p = cardPayment.get()) p->LoadPaymentMethods();
  }
  // Every second: bank texts, the gift's balance and its reply, the charge dialog's account line.
  void OneSecondWork() const {
    if (BankPanel* b = bank.get()) b->OneSecondWork();
    if (GiftPanel* g = gift.get()) g->OneSecondWork();
    if (ChargePanel* c = charge.get()) c->SetDepositBankAccount();
  }
  // Every frame.
  void UpdateAccountButtons() const {
    if (ChargePanel* c = charge.get()) c->UpdateAccountButtons();
  }
};

}  // namespace money
