#pragma once
// The room list's side panels: the host of the bank, gift, charge and mail panels of the room
// list, so that a player need not go back to the channel screen for them. Of its own it has two
// clocks (the inbox badge every 5 s, the one-second work of the bank panels), its start and the
// shop button. The bank, gift and mail panels live in modules above this one and plug their
// work into the hooks below.

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

class UserInfoSet;

class LobbyHoldemExtra : public engine::Cloneable<LobbyHoldemExtra, engine::Behaviour> {
 public:
  static inline const std::string ShopScene{"2_2Shop"};

  engine::Ref<UserInfoSet> m_UserInfo;
  engine::Ref<engine::SceneObject> m_MessageBoxBadge;  // may be absent
  float m_RefreshTimeLimit = 5;
  float m_RefreshTime = 0;
  float m_TickTime = 0;
  // The mail module's share: the unread-message pop-up at the start, and the inbox.
  std::function<void()> m_OnBeginUnreadMessageWork;
  std::function<void()> m_OnMessageBox;

  // Every second: the bank and gift panels' share (their texts, a pending withdraw reply and
  // the record refresh after it).
  std::function<void()> m_OnOneSecondWork;

  void OnClick_ItemShop();
  // The inbox button: opens the inbox when this build has one.
  void OnClick_MessageBox();
  // Starts the badge routine when there is a badge: a frame later it shows while the player
  // record counts unread messages.
  void CheckMessageBoxBadge();

  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine MessageBoxBadgeWork();
  void ShowMessageCount();

  // At the start: the unread-message pop-up's routine (the mail module's).
  void BeginUnreadMessageWork() {
    if (m_OnBeginUnreadMessageWork) m_OnBeginUnreadMessageWork();
  }
  // Every second: the bank texts and the gift balance unless an amount is being typed, and a
  // pending withdraw reply (then a userinfo request).
  void OneSecondWork() {
    if (m_OnOneSecondWork) m_OnOneSecondWork();
  }
};
