/*
 * Polls the server for the current room's snapshot and drives the table from each reply. The
 * wallet, the managers and the community cards take the new state first, and only then are the
 * fresh history entries played out, since those reactions read the state just applied.
 * m_SendRefesh and m_LeftRefeshTime tie the two halves together: Update marks a request as open
 * and a reply, or a long silence, clears it. m_IsEndGame carries the end of a hand over to later
 * snapshots, where AfterHandCheck acts on it.
 */
#include "table/THLogic.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <span>
#include <exception>

#include "cards/CommunityCardMgr.h"
#include "core/GameClient.h"
#include "core/GameClientUtil.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayerMgr.h"
#include "table/TableSnapshot.h"
#include "table/THGameInfo.h"

using WebSockClient::GameClient;
using WebSockClient::GameHistroyTypeName;
using WebSockClient::PlayerInfo;
using HistoryType = WebSockClient::GameData::GameHistroyType;

namespace {

std::string Describe(const WebSockClient::GameData::GameHistoryData& entry) {
  return std::to_string(entry.HistoryNum) + " -> " + std::string(GameHistroyTypeName(entry.type)) + " / " +
         std::to_string(entry.UserIdx) + " / " + std::to_string(entry.Money);
}

// The span only views the codes inside the snapshot, so it must not be kept after OnRecvGameData
// returns. No board gives nullopt, not an empty span.
std::optional<std::span<const std::uint8_t>> CardList(const std::optional<table::BoardCodes>& codes) {
  if (!codes) return std::nullopt;
  return std::span<const std::uint8_t>(*codes);
}

}  // namespace

void THLogic::Awake() {
  if (!m_Logic) m_Logic = HoldemLogic::Instance();
}

void THLogic::OnEnable() {
  if (!m_Client) m_Client = &GameClient::Instance();
  // The client outlives this object, so the callback holds a Ref and tests it, and a reply that
  // comes after the object is gone is ignored.
  engine::Ref<THLogic> self(this);
  m_Client->OnGameData = [self](std::shared_ptr<GameData> data) {
    if (THLogic* logic = self.get()) logic->OnRecvGameData(data);
  };
}

void THLogic::OnDisable() {
  if (m_Client) m_Client->OnGameData = nullptr;
  THGameInfo::m_RoomIdx = 0;
}

void THLogic::Update() {
  m_LeftRefeshTime += engine::Time::deltaTime();
  if (m_LeftRefeshTime >= m_RefreshTimeDelay && !m_SendRefesh) {
    m_SendRefesh = true;
    if (HoldemLogic* logic = m_Logic.get()) logic->requests().GameData(THGameInfo::m_RoomIdx);
  }
  // Covers a reply that never comes: the open request is given up and the clock restarts, so the
  // next one goes out after another m_RefreshTimeDelay.
  if (m_LeftRefeshTime > kResendAfter) {
    m_SendRefesh = false;
    m_LeftRefeshTime = 0;
  }
}

void THLogic::OnRecvGameData(const std::shared_ptr<GameData>& data) {
  // Cleared before anything can fail, so that an empty or unreadable reply does not hold up the
  // next request.
  m_SendRefesh = false;
  m_LeftRefeshTime = 0;
  if (!data) return;
  // Read whole before anything acts on it: a field that does not read drops the snapshot, and
  // the table stays as the last good one left it (its history comes again with the next one).
  const table::TableSnapshot snapshot = table::TableSnapshot::Read(*data);
  FollowWallet(snapshot);
  HoldemLogic* logic = m_Logic.get();
  HoldemPlayMgr* play = logic ? logic->m_PlayMgr.get() : nullptr;
  HoldemPlayerMgr* players = logic ? logic->m_PlayerMgr.get() : nullptr;
  // Clamped before the cast, because an unsigned amount above INT64_MAX would otherwise turn
  // negative and defeat the comparison in AfterHandCheck.
  m_BigBlindMoney = static_cast<std::int64_t>(std::min<std::uint64_t>(snapshot.bigBlind, INT64_MAX));

  if (FirstRecvGameData) {
    FirstRecvGameData = false;
    engine::Log::Debug("First snapshot of room " + std::to_string(THGameInfo::m_RoomIdx));
    if (play) play->FirstDataSetting(snapshot);
    if (players) players->FirstDataSetting(snapshot);
    if (CommunityCardMgr* commu = m_CommuMgr.get()) commu->SetCard_NoMove(CardList(snapshot.community));
  } else {
    // Comes before the managers take the snapshot, so that a reset for the next hand does not fall
    // on state that was just filled in.
    AfterHandCheck(snapshot);
    if (play) play->DataSetting(snapshot);
    if (players) players->DataSetting(snapshot);
    // The turn is decided on the seats of this snapshot, so that the player's own bet is the
    // current one (a new street resets it).
    if (play) play->TurnWork(snapshot);
    if (CommunityCardMgr* commu = m_CommuMgr.get()) commu->SetCard(CardList(snapshot.community));
  }

  const std::optional<table::HistoryMgr::Entries> fresh = m_HisMgr.CheckNewHistory(snapshot.history);
  // Placed after the player manager has taken the snapshot, because the record is turned by the
  // m_FirstSeat of this same snapshot. It is called without fresh entries too, as the seats may
  // have changed.
  RecordHand(*data, fresh);
  if (fresh) {
    for (const auto& entry : *fresh) engine::Log::Debug("New History - " + Describe(entry));
    NewHistoryWork(*fresh, snapshot);
  }
}

void THLogic::FollowWallet(const table::TableSnapshot& snapshot) {
  // The wallet follows the player's chips at the table, once the snapshot has read whole.
  for (const table::SnapshotSeat& seat : snapshot.seats) {
    if (!seat.userIdx) continue;
    GameClient::CheckPlayerInfo(*seat.userIdx, static_cast<std::int64_t>(std::min<std::uint64_t>(seat.money, INT64_MAX)));
  }
}

void THLogic::RecordHand(const GameData& data, const std::optional<table::HistoryMgr::Entries>& fresh) {
  std::int32_t me = -1;
  if (PlayerInfo::Player) {
    me = PlayerInfo::Player->UserIdx;
  } else if (HoldemLogic* logic = m_Logic.get(); logic && logic->m_PlayerMgr) {
    me = logic->m_PlayerMgr->m_MyPlayerIdx;
  }
  // The record is for the player's eyes only: nothing in it may disturb the table.
  try {
    // It lists the seats as the table shows them, the player's first.
    const HoldemPlayerMgr* players = m_Logic ? m_Logic->m_PlayerMgr.get() : nullptr;
    const size_t first = players ? players->m_FirstSeat : 0;
    // Filled only when a turn is needed; left empty, its Seat list tells the call below to use the
    // original data and spares a copy.
    GameData rotated;
    if (first > 0 && first < data.Seat.size()) {
      rotated = data;
      std::rotate(rotated.Seat.begin(), rotated.Seat.begin() + static_cast<std::ptrdiff_t>(first), rotated.Seat.end());
    }
    m_HandLog.m_RoomIdx = THGameInfo::m_RoomIdx;
    m_HandLog.Take(rotated.Seat.empty() ? data : rotated, fresh ? *fresh : table::HistoryMgr::Entries{}, std::time(nullptr), me);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Hand log - ") + e.what());
  }
}

// Acts once a Result entry has been seen and the countdown is low enough; a snapshot without a
// delay leaves the state waiting. Until the reset, the chips are checked again with each snapshot
// in that window.
void THLogic::AfterHandCheck(const table::TableSnapshot& data) {
  if (!m_IsEndGame) return;
  const std::optional<std::int32_t> delay = data.delayTime;
  if (!delay || *delay > kMoneyCheckDelay) return;
  HoldemLogic* logic = m_Logic.get();
  if (*delay <= kResetDelay) {
    m_IsEndGame = false;
    if (logic) logic->Init();
  }
  // The player must be able to cover the big blind: with a blind of 200, 150 chips send him to the
  // lobby and exactly 200 let him stay.
  if (PlayerInfo::Player && PlayerInfo::Player->Money < m_BigBlindMoney) {
    m_IsEndGame = false;
    if (logic) logic->ExitToLobby();
  }
}

void THLogic::NewHistoryWork(const std::vector<GameData::GameHistoryData>& entries,
                             const table::TableSnapshot& data) {
  HoldemLogic* logic = m_Logic.get();
  for (const auto& entry : entries) {
    // The last entry of a batch decides m_IsEndGame. Result followed by Start leaves it false, so
    // a hand that has already begun is not reset by the countdown of the one before.
    if (entry.type == HistoryType::Result) {
      m_IsEndGame = true;
      for (const auto& seat : data.seats) {
        if (!seat.rank || !seat.userIdx) continue;
        engine::Log::Debug("UserIdx : " + std::to_string(*seat.userIdx) + " / Rank : " + std::to_string(*seat.rank) +
                           " / WinMoney : " + std::to_string(seat.winMoney.value_or(0)));
      }
    } else {
      m_IsEndGame = false;
    }
    engine::Log::Debug("History work - " + Describe(entry));
    // Each manager has its own try block, so a failure in one neither keeps the entry from the
    // other nor stops the entries that follow.
    try {
      if (HoldemPlayMgr* play = logic ? logic->m_PlayMgr.get() : nullptr) play->NewHistory(entry, data);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("History work(play) - ") + e.what());
    }
    try {
      if (HoldemPlayerMgr* players = logic ? logic->m_PlayerMgr.get() : nullptr) players->NewHistory(entry, data);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("History work(player) - ") + e.what());
    }
  }
}
