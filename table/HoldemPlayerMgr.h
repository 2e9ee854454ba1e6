#pragma once
// The seat manager: maps the server's seats onto the on-screen seats so that the local player
// always sits in the first one (the bottom of the screen) and the others follow in the table's
// order, keeps one GamePlayerInfo per on-screen seat, and reacts to the history entries that
// concern players: bets, chips swept to the pot, voices, the result marks.
//
// References the scene sets: m_Players (the on-screen seats in screen order, entry 0 the local
// player's), m_GetAvataSprite and m_GetAvataGender (the avatar catalogue's pictures and gender
// codes by avatar number). The manager registers itself in HoldemLogic::m_PlayerMgr when empty.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "table/TableSnapshot.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

class GamePlayerInfo;
class HoldemLogic;
class HoldemPlayMgr;

class HoldemPlayerMgr : public engine::Behaviour {
 public:
  using GameData = WebSockClient::GameData;
  using Snapshot = table::TableSnapshot;

  std::vector<engine::Ref<GamePlayerInfo>> m_Players;
  std::int32_t m_MyPlayerIdx = -1;  // the local user index, taken with the first snapshot that reads
  // The seats of the latest snapshot in screen order: the local player's first, at most one per
  // on-screen seat. The snapshot itself keeps the server's order.
  std::vector<table::SnapshotSeat> m_SeatOrder;
  size_t m_FirstSeat = 0;  // the place in the server's order of the seat shown first
  engine::Ref<GamePlayerInfo> m_PlayerSelf;
  bool m_IsShowDown = false;
  engine::Ref<HoldemLogic> m_Logic;  // found when the object wakes, unless set

  // The avatar catalogue lives above the table; the scene connects it. Without them a seat shows
  // no picture and the voices stay silent.
  std::function<engine::Sprite(int)> m_GetAvataSprite;
  std::function<int(int)> m_GetAvataGender;

  void Awake() override;
  void Update() override;

  void Init();
  void FirstDataSetting(const Snapshot& data);
  void DataSetting(const Snapshot& data);
  void NewHistory(const GameData::GameHistoryData& data, const Snapshot& snapshot);

  GamePlayerInfo* GetExistPlayerFromIdx(std::int32_t userIdx) const;
  std::string GetPlayerName(std::int32_t userIdx) const;
  void SetBlindBet(std::int32_t smallBlind, std::uint64_t smallBlindMoney, std::int32_t bigBlind,
                   std::uint64_t bigBlindMoney);
  void UnactiveBlindIconAll();
  void SetDealerMarkActive(std::int32_t userIdx, bool isActive);
  void SetBettingTimerInit();
  void SetBettingTimer(std::int32_t idx, float targetPer);
  void BettingEff();
  void ShowHandCardWork();

  HoldemPlayMgr* PlayMgr() const;
  int AvataGender(int avataIdx) const { return m_GetAvataGender ? m_GetAvataGender(avataIdx) : -1; }

 private:
  void ApplySeats(const Snapshot& data, bool first);
  // The snapshot's seats rotated so the local player comes first; an observer keeps the
  // server's order.
  std::vector<table::SnapshotSeat> ScreenOrder(const Snapshot& data);
  engine::Routine DealerMarkWork(std::int32_t userIdx, bool isActive);
  void ResultWork();
  void Voice(const GameData::GameHistoryData& data, const Snapshot& snapshot);
  template <class F>
  void ForEachSeat(F&& f) const;
};
