#pragma once
// The money dialogs a host screen carries (bank, gift, and on the channel screen the charge
// dialog, the deposit-check form and its date picker), built over the host's canvas with their
// scripts on the host's script object, and the row of buttons that opens them.
//
// Paths under Canvas, for automation:
//   BankPanel/Window/{BankDeposit,BankWithdrawal}            tabs (DepositTab, WithdrawalTab mark the chosen)
//   BankPanel/Window/{BankBalance,MyPoint,BankValue}        balances and the amount
//   BankPanel/Window/Keypad/{Key0..Key9,Key00,Backspace}, BankPanel/Window/{ValueMin,ValueMax}
//   BankPanel/Window/{BankConfirm,BankCancel}
//   SendGiftPanel/Window/{GiftNickName,GiftMyPoint,GiftValue,Keypad/...,ValueMin,ValueMax,
//                         Add10M,Add50M,Clear,WithrawalBtn,SendGiftCancel}
//   DepositRequestPanel/Window/{DRBankAccount,DepositAccount,DRUserNickName,DRValue,
//                               Add20K,Add50K,Add100K,Clear,AccountReqBtn,AccountState,CardPaymentBtn,
//                               DepositBtn,Close}
//   CardPaymentPanel/Window/{WebViewPanel,CardPaymentClose}  the card payment page's backdrop
//   SendDepositOverlap/Window/{DepName,DepName_acc,DepAccount,SelectDate,SelectDateButton,Send,Cancel}
//   DatePicker/Window/{Output,Year,Month,Day,APM,Hour,Minute,OK}
//   LobbyDepositPanel/Window/{NickNameText,BankAccountName,DRValue,DepositRequestOk,DepositRequestCancel}
//                                                            the room list's small charge dialog
//   MoneyMenu/{Bank,SendGift,DepositRequest[,DepositOverlap]} the buttons (the last on the channel only)
//   Toast/Text                                               the deposit-check confirmation

#include "account/UserInfoSet.h"
#include "engine/SceneObject.h"
#include "money/MoneyPanels.h"

namespace scenes {

enum class MoneyHost { Channel, LobbyHoldem };

// The dialogs, hidden, with their scripts on `scripts` (an object that stays active). Call it
// before the host's alert so the alerts draw over the dialogs.
money::MoneyPanels BuildMoneyPanels(engine::SceneObject& canvas, engine::SceneObject& scripts, UserInfoSet& info,
                                    MoneyHost host);

// The row of icon buttons opening the bank, the gift, the charge dialog and (on the channel
// screen) the deposit check, centred at `center` of `parent`; on the canvas it goes under the
// dialogs.
engine::SceneObject& BuildMoneyMenu(engine::SceneObject& parent, const money::MoneyPanels& panels, engine::Vec2 center);

}  // namespace scenes
