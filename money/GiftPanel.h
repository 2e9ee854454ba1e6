#pragma once
// The gift dialog: sends money out of the bank to a named recipient with "withdraw". When the
// player record holds bank information, that is the fixed recipient and the dialog is the
// withdrawal form. A gift is at least 30,000,000 and at most the bank balance; the maximum
// button gives the bank balance rounded down to 10,000,000.
//
// The send button is usable exactly while the server allows gifts (`WithdrawCheck`) and no gift
// of this opening was sent; Enter goes through the button, so the rule holds for every input. A
// sent gift keeps the button unusable until the dialog is opened again, and opening it again
// while the gift waits for its reply keeps it so. The answer's alert follows the server's reply
// (MoneyRequest: a give-up says the outcome is not known yet and re-reads the balances).
//
// Like the bank panel: on an object that stays active, keys work the keypad while it is open.

#include <cstdint>
#include <functional>
#include <string>

#include <optional>

#include "core/GameClient.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

class UserInfoSet;

namespace money {

class GiftPanel : public engine::Cloneable<GiftPanel, engine::Behaviour>, public engine::KeyHandler {
 public:
  static constexpr std::int64_t MinGift = 30'000'000;
  static constexpr std::int64_t GiftStep = 10'000'000;

  engine::Ref<UserInfoSet> m_UserInfo;
  engine::Ref<engine::SceneObject> m_SendGiftPanel;
  engine::Ref<engine::InputField> m_GiftNickName;
  engine::Ref<engine::SceneObject> m_WdrNickNameBack;
  engine::Ref<engine::InputField> m_GiftValue;
  engine::Ref<engine::Text> m_GiftMyPointText;
  engine::Ref<engine::Button> m_WithrawalBtn;  // may be absent
  bool m_IsGiftValueEditting = false;

  // What the hosts add: the channel screen also locks its charge dialog's name and asks for the
  // player's record when the dialog opens; the room list asks for the record after a reply.
  std::function<void()> m_OnOpened;
  bool m_RefreshAfterReply = false;

  void OnClick_SendGift();
  void OnClick_SendGiftCancel();
  void OnClick_GiftConfirm();
  void OnClick_FindNIckName() {}

  void AddGiftValue(const std::string& val);
  void OnClick_GiftValueZeroZero();
  void OnClick_GiftValueBackspace();
  void OnClick_GiftValueMax();
  void OnClick_GiftValueMin();
  void AddWithrawalValue(std::int64_t val);
  void ClearWithrawalValue();
  void OnValueChange_GiftVal();
  void CalculateGiftValues();

  // The host's one-second work: the balance left after the gift, unless an amount is being
  // typed, and the send button's rule (the permission may change while the dialog is open).
  void OneSecondWork();

  bool GiftSent() const { return m_Sent; }
  bool GiftPending() const { return m_Pending; }

  void Start() override;
  bool OnKey(engine::Key key, engine::KeyMods mods) override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void SetValue(std::string text);
  std::int64_t Bank() const;
  std::int64_t RoundedBank() const { return Bank() / GiftStep * GiftStep; }
  void UpdateSendUsable();
  void PressSend();  // Enter
  engine::Routine GiftReplyWork(WebSockClient::ReplyTicket asked);
  bool m_Sent = false;
  bool m_Pending = false;
  std::optional<WebSockClient::GameClient::MoneyResult> m_Outcome;
};

}  // namespace money
