/*
 * Shows the player's record on the info panel and offers its numbers to other screens. Data
 * arrives in two steps: OnEnable and the refresh button only send requests, and Update copies
 * whatever PlayerInfo holds at that moment into the texts, so no reply handler is needed here. The
 * getters that read the record test it for null on each call; the cash is held apart from it.
 */
#include "account/UserInfoSet.h"

#include "avatar/AvataMgr.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "ui/TransformMoney.h"

using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;

namespace {

// The short money form takes no sign; a balance the server did not send reads -1, which is
// shown as 0 rather than as an enormous number.
std::string ShortMoney(std::int64_t money) {
  // The sign is tested before the cast: -1 as std::uint64_t would be 18446744073709551615.
  return TransformMoney::MoneyTransform(money < 0 ? 0 : static_cast<std::uint64_t>(money), false);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->SetText(std::move(value));
}

}  // namespace

std::int32_t UserInfoSet::UserIndex() const { return PlayerInfo::Player ? PlayerInfo::Player->UserIdx : -1; }
std::int64_t UserInfoSet::BankMoney() const { return PlayerInfo::Player ? PlayerInfo::Player->Bank : 0; }
std::int64_t UserInfoSet::Money() const { return PlayerInfo::Player ? PlayerInfo::Player->Money : 0; }
std::int64_t UserInfoSet::Cash() const { return PlayerInfo::Cash; }
std::int32_t UserInfoSet::Avatar() const { return PlayerInfo::Player ? PlayerInfo::Player->Avatar : 0; }
std::string UserInfoSet::Nickname() const { return PlayerInfo::Player ? PlayerInfo::Player->UserNick : std::string(); }
std::string UserInfoSet::BankInfo() const { return PlayerInfo::Player ? PlayerInfo::Player->BankInfo : std::string(); }

void UserInfoSet::OnEnable() { GameClient::Send_GetCashData(); }

void UserInfoSet::OnClick_ResetUserInfo() {
  GameClient::Send_UserInfo();
  GameClient::Send_GetCashData();
}

void UserInfoSet::Update() {
  // Zero counts as no player too, besides the -1 that UserIndex() gives for a missing record. The
  // bank and cash texts are not written on this path and keep what they last showed.
  if (UserIndex() <= 0) {
    ShowAvatar();
    SetText(m_UserName, NoUserText);
    SetText(m_UserMoney, ShortMoney(Money()));
    return;
  }
  m_UserNameValue = object().name();
  SetText(m_UserName, Nickname());
  ShowAvatar();
  SetText(m_UserMoney, ShortMoney(Money()));
  SetText(m_UserBankMoney, ShortMoney(BankMoney()));
  SetText(m_UserCashMoney, TransformMoney::GroupedNumber(Cash()));
}

void UserInfoSet::ShowAvatar() {
  engine::Image* image = m_AvataImage.get();
  if (!image) return;
  AvataMgr* avatars = AvataMgr::Instance();
  if (!avatars) return;
  const std::int32_t avatar = Avatar();
  // A negative index picks the default sprite; without a player Avatar() gives 0, so the sprite of
  // index 0 is asked for.
  image->sprite = avatar < 0 ? avatars->m_DefaultSprite : avatars->GetAvataSprite(avatar);
}

void UserInfoSet::RemapReferences(const engine::CloneMap& map) {
  m_AvataImage = map.Map(m_AvataImage);
  m_UserName = map.Map(m_UserName);
  m_UserMoney = map.Map(m_UserMoney);
  m_UserBankMoney = map.Map(m_UserBankMoney);
  m_UserCashMoney = map.Map(m_UserCashMoney);
  m_UserBankInfo = map.Map(m_UserBankInfo);
}
