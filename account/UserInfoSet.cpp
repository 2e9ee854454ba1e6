/*
 * Shows the current player's name, avatar and balances, reading them afresh from PlayerInfo every
 * frame rather than being told of changes. Alongside, it compares the client's counts of record
 * requests and received records to notice when an answer is overdue, and then dims the figures and
 * shows a mark. OnEnable sets the starting point for that comparison. The next record that arrives
 * removes the dimming.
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
  return TransformMoney::MoneyTransform(money < 0 ? 0 : static_cast<std::uint64_t>(money), false);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->SetText(std::move(value));
}

}  // namespace

// Without a player this gives -1, which Update treats as nobody logged in. The getters below fall
// back to 0 or empty text; Cash is read without needing a player.
std::int32_t UserInfoSet::UserIndex() const { return PlayerInfo::Player ? PlayerInfo::Player->UserIdx : -1; }
std::int64_t UserInfoSet::BankMoney() const { return PlayerInfo::Player ? PlayerInfo::Player->Bank : 0; }
std::int64_t UserInfoSet::Money() const { return PlayerInfo::Player ? PlayerInfo::Player->Money : 0; }
std::int64_t UserInfoSet::Cash() const { return PlayerInfo::Cash; }
std::int32_t UserInfoSet::Avatar() const { return PlayerInfo::Player ? PlayerInfo::Player->Avatar : 0; }
std::string UserInfoSet::Nickname() const { return PlayerInfo::Player ? PlayerInfo::Player->UserNick : std::string(); }
std::string UserInfoSet::BankInfo() const { return PlayerInfo::Player ? PlayerInfo::Player->BankInfo : std::string(); }

void UserInfoSet::OnEnable() {
  // Requests from before this screen opened are not this screen's to wait for.
  const GameClient& client = GameClient::Instance();
  // Taking the present counts as the baseline makes WatchReplies react only to changes from now
  // on.
  m_SeenAsks = client.PlayerRecordAskCount();
  m_SeenRecords = client.PlayerRecordCount();
  m_AskedAt.reset();
  ShowStale(false);
  GameClient::Send_GetCashData();
}

// Only sends. The figures change once PlayerInfo does, and WatchReplies starts the clock if the
// request count has moved.
void UserInfoSet::OnClick_ResetUserInfo() {
  GameClient::Send_UserInfo();
  GameClient::Send_GetCashData();
}

void UserInfoSet::WatchReplies() {
  const GameClient& client = GameClient::Instance();
  const double now = object().engine().time();
  // Tested before the request count: if both moved since the last frame, the request counts as
  // answered and no clock starts.
  if (client.PlayerRecordCount() != m_SeenRecords) {
    // Any record of the player answers every request before it.
    m_SeenRecords = client.PlayerRecordCount();
    m_SeenAsks = client.PlayerRecordAskCount();
    m_AskedAt.reset();
  } else if (client.PlayerRecordAskCount() != m_SeenAsks) {
    m_SeenAsks = client.PlayerRecordAskCount();
    // The clock runs from the first unanswered request. Asking again at second 3 does not restart
    // it, so repeated presses cannot put off the mark.
    if (!m_AskedAt) m_AskedAt = now;
  }
  ShowStale(m_AskedAt && now - *m_AskedAt >= StaleAfterSeconds);
}

void UserInfoSet::ShowStale(bool stale) {
  // Handled ahead of the early return, so a mark left active in the scene is hidden even when
  // m_Stale is already false.
  if (engine::SceneObject* mark = m_StaleMark.get(); mark && mark->activeSelf() != stale) mark->SetActive(stale);
  // Lets the colours change only on a switch. Without it each stale frame would dim again, alpha
  // going from 1 to 0.45 to about 0.2, and the saved colours would be overwritten by dimmed ones.
  if (stale == m_Stale) return;
  m_Stale = stale;
  // The position in this list ties each text to its slot in m_FreshColors, so the order must be
  // the same when dimming and restoring.
  const std::array<engine::Text*, 4> figures{m_UserName.get(), m_UserMoney.get(), m_UserBankMoney.get(),
                                             m_UserCashMoney.get()};
  for (size_t i = 0; i < figures.size(); ++i) {
    engine::Text* text = figures[i];
    if (!text) continue;
    if (stale) {
      m_FreshColors[i] = text->color;
      text->color.a *= 0.45f;
    } else {
      text->color = m_FreshColors[i];
    }
  }
}

void UserInfoSet::Update() {
  WatchReplies();
  // With no valid player the bank and cash texts are not touched and keep what they last showed.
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
  // Cash is written out in full with grouped digits, unlike the two shortened balances above.
  SetText(m_UserCashMoney, TransformMoney::GroupedNumber(Cash()));
}

void UserInfoSet::ShowAvatar() {
  engine::Image* image = m_AvataImage.get();
  if (!image) return;
  AvataMgr* avatars = AvataMgr::Instance();
  if (!avatars) return;
  // A negative number selects the default picture. With no player the number is 0, so the picture
  // comes from GetAvataSprite(0) instead.
  const std::int32_t avatar = Avatar();
  image->sprite = avatar < 0 ? avatars->m_DefaultSprite : avatars->GetAvataSprite(avatar);
}

void UserInfoSet::RemapReferences(const engine::CloneMap& map) {
  m_AvataImage = map.Map(m_AvataImage);
  m_UserName = map.Map(m_UserName);
  m_UserMoney = map.Map(m_UserMoney);
  m_UserBankMoney = map.Map(m_UserBankMoney);
  m_UserCashMoney = map.Map(m_UserCashMoney);
  m_UserBankInfo = map.Map(m_UserBankInfo);
  m_StaleMark = map.Map(m_StaleMark);
}
