/*
 * Each snapshot is turned into the on-screen seating, and the history entries that came with it
 * are then played out on those seats as bets, chip sweeps, voices and result marks. ApplySeats has
 * to run before NewHistory, because the reactions read the player fields it refreshes as well as
 * the snapshot. Work over the whole table goes through ForEachSeat and lookups by user through
 * GetExistPlayerFromIdx. Two things outlast the call that began them: the dealer mark, which waits
 * in a routine for its seat, and the showing of cards, which Update repeats while a result stands.
 */
#include "table/HoldemPlayerMgr.h"

#include <algorithm>
#include <exception>

#include "cards/BettingMoneyEff.h"
#include "cards/BettingTimer.h"
#include "core/ClientObject.h"
#include "core/GameClientUtil.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/TableSound.h"
#include "table/UserSeat.h"
#include "ui/TransformMoney.h"

using HistoryType = WebSockClient::GameData::GameHistroyType;
using WebSockClient::PlayerInfo;

// Visits the places that have both a live player and a seat object. The index handed on is the
// place in m_Players, not a count of visits, so i == 0 still means the bottom seat when other
// places are skipped.
template <class F>
void HoldemPlayerMgr::ForEachSeat(F&& f) const {
  for (size_t i = 0; i < m_Players.size(); ++i) {
    GamePlayerInfo* player = m_Players[i].get();
    UserSeat* seat = player ? player->m_UserSeat.get() : nullptr;
    if (seat) f(i, *player, *seat);
  }
}

void HoldemPlayerMgr::Awake() {
  if (!m_Logic) m_Logic = HoldemLogic::Instance();
  if (HoldemLogic* logic = m_Logic.get(); logic && !logic->m_PlayerMgr) logic->m_PlayerMgr = this;
}

// Repeated every frame while the result stands, so a player whose m_IsShowCard is set by a later
// snapshot is still handled. Init ends this by clearing m_IsResult.
void HoldemPlayerMgr::Update() {
  if (HoldemPlayMgr* play = PlayMgr(); play && play->m_IsResult) ShowHandCardWork();
}

HoldemPlayMgr* HoldemPlayerMgr::PlayMgr() const {
  HoldemLogic* logic = m_Logic.get();
  return logic ? logic->m_PlayMgr.get() : nullptr;
}

void HoldemPlayerMgr::Init() {
  HoldemPlayMgr* play = PlayMgr();
  if (play) play->m_IsResult = false;
  ForEachSeat([](size_t, GamePlayerInfo&, UserSeat& seat) { seat.InitData(); });
  if (play && play->m_PotMoneyText) play->m_PotMoneyText->text = "0";
}

void HoldemPlayerMgr::FirstDataSetting(const Snapshot& data) { ApplySeats(data, true); }

void HoldemPlayerMgr::DataSetting(const Snapshot& data) { ApplySeats(data, false); }

// Besides returning the order, this records m_FirstSeat, which THLogic uses to turn the hand
// record the same way. With users 10, 20, 30, 40 and local player 30, the result is 30, 40, 10, 20
// and m_FirstSeat is 2.
std::vector<table::SnapshotSeat> HoldemPlayerMgr::ScreenOrder(const Snapshot& data) {
  std::vector<table::SnapshotSeat> order = data.seats;
  // Around the logged-in player (an observer keeps the server's order), or around the index the
  // driver gave when there is no record.
  const std::int32_t idx = PlayerInfo::Player ? PlayerInfo::Player->UserIdx : m_MyPlayerIdx;
  const auto at = std::find_if(order.begin(), order.end(), [idx](const table::SnapshotSeat& s) { return s.userIdx == idx; });
  if (at != order.end()) std::rotate(order.begin(), at, order.end());
  // Rotating moves the elements but leaves the iterator at its position, so the distance is still
  // the seat's place in the server's order.
  m_FirstSeat = at == order.end() ? 0 : static_cast<size_t>(at - order.begin());
  if (order.size() > m_Players.size()) {
    engine::Log::Debug("Snapshot has " + std::to_string(order.size()) + " seats, the table shows " +
                       std::to_string(m_Players.size()) + "; the rest are left out");
    // The cut comes after the rotation, so the local player is kept and the seats at the end of
    // the turned order are dropped. ApplySeats relies on this limit when it indexes m_Players.
    order.resize(m_Players.size());
  }
  return order;
}

void HoldemPlayerMgr::ApplySeats(const Snapshot& data, bool first) {
  // The local index comes from the driver; it is taken with the first snapshot that reads, and
  // again while it is unknown, so that no one bad snapshot leaves the table without it.
  if (first || m_MyPlayerIdx == -1) {
    if (auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>(true); driver && driver->m_UserIdx != -1) {
      m_MyPlayerIdx = driver->m_UserIdx;
    }
  }
  // Must follow the index lookup above, since ScreenOrder falls back on m_MyPlayerIdx when there
  // is no player record.
  m_SeatOrder = ScreenOrder(data);
  for (size_t i = 0; i < m_SeatOrder.size(); ++i) {
    GamePlayerInfo* player = m_Players[i].get();
    if (!player) continue;
    if (first && player->m_UserSeat) player->m_UserSeat->SetHandCardActive(false);
    player->SetData(m_SeatOrder[i]);
  }
  // For an observer this is whoever the server lists first, so being m_PlayerSelf does not prove
  // that a seat is the local user's.
  m_PlayerSelf = m_Players.empty() ? engine::Ref<GamePlayerInfo>() : m_Players[0];
  m_IsShowDown = data.showdown;
  // Someone with no chips left in the hand: the pot is drawn as an all-in pot.
  if (HoldemPlayMgr* play = PlayMgr()) {
    // Scans the snapshot and not m_SeatOrder, so a player whose seat does not fit on the screen
    // counts too. A ReadyUser without chips is passed over, as he is not in this hand. The flag is
    // only raised here, never lowered.
    for (const auto& seat : data.seats) {
      if (seat.IsOccupied() && seat.state != table::SeatState::ReadyUser && (seat.state == table::SeatState::AllIn || seat.money == 0)) {
        play->m_IsExistAllinPlayer = true;
      }
    }
  }
}

void HoldemPlayerMgr::NewHistory(const GameData::GameHistoryData& data, const Snapshot& snapshot) {
  GamePlayerInfo* self = m_PlayerSelf.get();
  switch (data.type) {
    case HistoryType::Call:
    case HistoryType::Betting: {
      GamePlayerInfo* actor = GetExistPlayerFromIdx(data.UserIdx);
      const table::SnapshotSeat* s = snapshot.SeatOf(data.UserIdx);
      // The amount comes from the snapshot's nowBet, not from the entry's Money. When several
      // entries arrive together they share one snapshot, so each shows the latest bet.
      if (actor && actor->m_UserSeat && s) actor->m_UserSeat->SetBettingMoney(s->nowBet);
      Voice(data, snapshot);
      break;
    }
    case HistoryType::Fold:
      Voice(data, snapshot);
      break;
    case HistoryType::Start:
      ForEachSeat([](size_t i, GamePlayerInfo& player, UserSeat& s) {
        s.ReadyBetting();
        if (s.m_ResultMarkObj) s.m_ResultMarkObj->SetActive(false);
        // Place 0 is left out, so the player's own cards are not switched on here, and a ReadyUser
        // gets none because he sits this hand out.
        if (i > 0 && !player.m_IsReadyUser) s.SetHandCardActive(true);
      });
      if (self) self->SetCardRankText();
      break;
    case HistoryType::Flob:
    case HistoryType::Turn:
    case HistoryType::River:
      BettingEff();
      if (self) self->SetCardRankText();
      break;
    case HistoryType::Result:
      ResultWork();
      break;
    default:
      break;
  }
}

void HoldemPlayerMgr::ResultWork() {
  // Bets of the last street still lie at the seats when the hand ends, so they are swept here just
  // as at the start of a new street.
  BettingEff();
  GamePlayerInfo* self = m_PlayerSelf.get();
  if (self && self->m_UserSeat && self->m_UserSeat->m_RankOfCardObj) self->m_UserSeat->m_RankOfCardObj->SetActive(false);
  HoldemPlayMgr* play = PlayMgr();
  ForEachSeat([&](size_t i, GamePlayerInfo& player, UserSeat& seat) {
    if (!player.IsOccupied()) return;
    // Only the local player who folded in this hand keeps his cards in view.
    seat.SetHandCardActive(i == 0 && player.m_IsFold && !player.m_IsReadyUser);
    const engine::Ref<engine::SceneObject> avatar = seat.m_Avata ? &seat.m_Avata->object() : &seat.object();
    // Only a seat the server ranked first is a winner; a seat without a rank only waited.
    if (player.m_Rank != 0) {
      seat.SetActiveResultMarkNotWinner();
      // A seat ranked below first can still have won money, so the money routine runs for it as
      // well, though without the winner's mark.
      if (player.m_WinMoney != 0 && play) play->StartResultMoneyRoutine(avatar);
      table::PlaySound(SoundFXType::GameEnd);
    } else {
      seat.SetActiveResultMarkObj(TransformMoney::MoneyTransform(player.m_WinMoney, false));
      if (play) play->StartResultMoneyRoutine(avatar);
      // Compared by user index and not by place, because for an observer place 0 belongs to
      // another player.
      if (player.m_PlayerIdx == m_MyPlayerIdx) table::PlaySound(SoundFXType::WinnerMyself);
    }
  });
}

void HoldemPlayerMgr::Voice(const GameData::GameHistoryData& data, const Snapshot& snapshot) {
  GamePlayerInfo* actor = GetExistPlayerFromIdx(data.UserIdx);
  // -1 means the gender is unknown: the user is not on the screen, his seat object is missing, or
  // no catalogue is connected.
  const int gender = actor && actor->m_UserSeat ? AvataGender(actor->m_UserSeat->m_AvataIdx) : -1;
  const table::SnapshotSeat* s = snapshot.SeatOf(data.UserIdx);
  switch (data.type) {
    case HistoryType::Call:
      if (!actor) break;
      if (data.Money == 0) {
        table::PlayVoice(VoiceFXType::Check, gender);
      } else if (s) {
        // With nowBet 200, m_BettedMoney 200 and m_UserMoney 300 the test below is 200 < 500, a
        // call. With m_UserMoney 0 it is 200 < 200, which fails, so the all-in voice plays.
        const std::uint64_t now = s->nowBet;
        // Chips left after the call: a call; none: the call took everything.
        const bool chipsLeft = now < actor->m_BettedMoney + actor->m_UserMoney;
        table::PlayVoice(chipsLeft ? VoiceFXType::Call : VoiceFXType::Allin, gender);
      }
      break;
    case HistoryType::Betting:
      if (actor && s) {
        table::PlayVoice(actor->m_UserMoney != 0 ? VoiceFXType::Bet : VoiceFXType::Allin, gender);
      }
      break;
    case HistoryType::Fold:
      if (actor) table::PlayVoice(VoiceFXType::Fold, gender);
      // Needs no seat, so it is heard even when the user who folded is not on the screen and the
      // voice is skipped.
      table::PlaySound(SoundFXType::Fold);
      break;
    default:
      break;
  }
}

// Gives the first match without testing m_UserSeat, so callers check the seat themselves before
// using it. The result is null when the user is not on the screen.
GamePlayerInfo* HoldemPlayerMgr::GetExistPlayerFromIdx(std::int32_t userIdx) const {
  for (const auto& ref : m_Players) {
    if (GamePlayerInfo* p = ref.get(); p && p->m_PlayerIdx == userIdx) return p;
  }
  return nullptr;
}

// The name is read back from the seat's label, so it is what the screen shows. It stays empty when
// the user has no occupied seat or the label is missing.
std::string HoldemPlayerMgr::GetPlayerName(std::int32_t userIdx) const {
  std::string name;
  ForEachSeat([&](size_t, GamePlayerInfo& player, UserSeat& seat) {
    if (player.IsOccupied() && player.m_PlayerIdx == userIdx && seat.m_UserNameText) name = seat.m_UserNameText->text;
  });
  return name;
}

void HoldemPlayerMgr::SetBlindBet(std::int32_t smallBlind, std::uint64_t smallBlindMoney, std::int32_t bigBlind,
                                  std::uint64_t bigBlindMoney) {
  // The two blinds are handled independently, so one whose player is not on the screen is skipped
  // without holding back the other.
  if (GamePlayerInfo* p = GetExistPlayerFromIdx(smallBlind); p && p->m_UserSeat) {
    p->m_UserSeat->SetBlindIcon(1);
    p->m_UserSeat->SetBettingMoney(smallBlindMoney);
  }
  if (GamePlayerInfo* p = GetExistPlayerFromIdx(bigBlind); p && p->m_UserSeat) {
    p->m_UserSeat->SetBlindIcon(2);
    p->m_UserSeat->SetBettingMoney(bigBlindMoney);
  }
}

void HoldemPlayerMgr::UnactiveBlindIconAll() {
  ForEachSeat([](size_t, GamePlayerInfo&, UserSeat& seat) { seat.UnactiveBlindIcon(); });
}

void HoldemPlayerMgr::SetDealerMarkActive(std::int32_t userIdx, bool isActive) {
  // A newer request supersedes one still waiting for its seat, so waits never pile up.
  StopRoutine("SetDealerMarkActive");
  StartRoutine(DealerMarkWork(userIdx, isActive), "SetDealerMarkActive");
}

engine::Routine HoldemPlayerMgr::DealerMarkWork(std::int32_t userIdx, bool isActive) {
  // The mark may be requested before a snapshot has seated the user, so the routine looks once a
  // frame until he appears, with no time limit. He is looked up again afterwards, so no pointer is
  // carried across a suspension.
  co_await engine::EndOfFrame();
  while (!GetExistPlayerFromIdx(userIdx)) co_await engine::NextFrame();
  if (GamePlayerInfo* p = GetExistPlayerFromIdx(userIdx); p && p->m_UserSeat) p->m_UserSeat->SetActiveDLMark(isActive);
}

void HoldemPlayerMgr::SetBettingTimerInit() {
  ForEachSeat([](size_t, GamePlayerInfo& player, UserSeat& seat) {
    if (player.IsOccupied() && seat.m_BettingTimer) seat.m_BettingTimer->SetTimerPer(0);
  });
}

// Leaves the other seats' timers as they are; SetBettingTimerInit is what puts them back to 0.
void HoldemPlayerMgr::SetBettingTimer(std::int32_t idx, float targetPer) {
  ForEachSeat([&](size_t, GamePlayerInfo& player, UserSeat& seat) {
    if (player.IsOccupied() && player.m_PlayerIdx == idx && seat.m_BettingTimer) seat.m_BettingTimer->SetTimerPer(targetPer);
  });
}

void HoldemPlayerMgr::BettingEff() {
  ForEachSeat([](size_t, GamePlayerInfo&, UserSeat& seat) {
    seat.ReadyBetting();
    if (seat.m_BettingMoneyEff) seat.m_BettingMoneyEff->BettingEndEff();
  });
}

// Runs frame after frame during a result, so everything done here must bear repeating. It also
// hides the cards ResultWork left in view for a folded local player, once he shows them.
void HoldemPlayerMgr::ShowHandCardWork() {
  ForEachSeat([](size_t, GamePlayerInfo& player, UserSeat& seat) {
    if (!player.IsOccupied() || player.m_IsReadyUser || !player.m_IsShowCard) return;
    seat.SetShowResultMarkNotWinner();
    seat.SetHandCardActive(false);
  });
}
