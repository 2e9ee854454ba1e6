#pragma once
// The player info panel of the screens after login (channel, room list, avatar shop): avatar,
// nickname, wallet, bank and cash, redrawn every frame from PlayerInfo so that any reply that
// refreshes the record shows in the next frame. Its read-only properties are the other screens'
// view of the player's numbers. Every element is optional; a missing one is skipped.

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"

class UserInfoSet : public engine::Cloneable<UserInfoSet, engine::Behaviour> {
 public:
  static inline const std::string NoUserText{"No User"};

  engine::Ref<engine::Image> m_AvataImage;
  engine::Ref<engine::Text> m_UserName;
  engine::Ref<engine::Text> m_UserMoney;
  engine::Ref<engine::Text> m_UserBankMoney;
  engine::Ref<engine::Text> m_UserCashMoney;
  engine::Ref<engine::Text> m_UserBankInfo;  // the panel does not write it
  std::string m_UserNameValue;               // the panel object's name, once there is a player
  std::string m_UserPhoneNumValue;

  // From PlayerInfo at the moment of reading; the values in brackets are those without a player.
  std::int32_t UserIndex() const;    // Player.UserIdx (-1)
  std::int64_t BankMoney() const;    // Player.Bank (0)
  std::int64_t Money() const;        // Player.Money (0)
  std::int64_t Cash() const;         // PlayerInfo::Cash either way
  std::int32_t Avatar() const;       // Player.Avatar (0)
  std::string Nickname() const;      // Player.UserNick ("")
  std::string BankInfo() const;      // Player.BankInfo ("")

  // Bound to the refresh button: asks for the player's record and cash again.
  void OnClick_ResetUserInfo();

  void OnEnable() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowAvatar();
};
