#pragma once
// The player info panel of the screens after login (channel, room list, avatar shop): avatar,
// nickname, wallet, bank and cash, redrawn every frame from PlayerInfo so that any reply that
// refreshes the record shows in the next frame. Its read-only properties are the other screens'
// view of the player's numbers. Every element is optional; a missing one is skipped.
//
// Figures the screen asked to refresh and never got back are marked as old: once a "userinfo"
// request sent while the panel is shown has waited StaleAfterSeconds without any record of the
// player arriving, the name and money are dimmed and m_StaleMark shows, until a record arrives.
// A screen that asks nothing is never marked, however long ago the last record came.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"

class UserInfoSet : public engine::Cloneable<UserInfoSet, engine::Behaviour> {
 public:
  static inline const std::string NoUserText{"No User"};
  static inline const std::string StaleText{"Мэдээлэл шинэчлэгдэхгүй байна"};
  static constexpr double StaleAfterSeconds = 10.0;

  engine::Ref<engine::Image> m_AvataImage;
  engine::Ref<engine::Text> m_UserName;
  engine::Ref<engine::Text> m_UserMoney;
  engine::Ref<engine::Text> m_UserBankMoney;
  engine::Ref<engine::Text> m_UserCashMoney;
  engine::Ref<engine::Text> m_UserBankInfo;  // the panel does not write it
  engine::Ref<engine::SceneObject> m_StaleMark;  // shown while the figures are old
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

  // Whether a request for the player's record has gone unanswered for StaleAfterSeconds.
  bool Stale() const { return m_Stale; }

  // Bound to the refresh button: asks for the player's record and cash again.
  void OnClick_ResetUserInfo();

  void OnEnable() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void ShowAvatar();
  void WatchReplies();
  void ShowStale(bool stale);

  std::uint64_t m_SeenAsks = 0;
  std::uint64_t m_SeenRecords = 0;
  std::optional<double> m_AskedAt;  // engine time of the oldest unanswered request
  bool m_Stale = false;
  std::array<engine::Color, 4> m_FreshColors{};  // name, wallet, bank, cash while dimmed
};
