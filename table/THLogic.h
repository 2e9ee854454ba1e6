#pragma once
// The heartbeat of the table scene. It asks the server for a table snapshot 0.3 s after each
// reply (and again after 2 s without one), applies each snapshot to the table manager, the seat
// manager and the community cards, decides when a finished hand gives way to the next one or
// sends a player who cannot pay the big blind back to the room list, and hands every new
// hand-history entry to both managers exactly once.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "table/HandLog.h"
#include "table/HistoryMgr.h"
#include "table/TableSnapshot.h"

namespace WebSockClient {
class GameClient;
}
class CommunityCardMgr;
class HoldemLogic;

class THLogic : public engine::Behaviour {
 public:
  using GameData = WebSockClient::GameData;

  bool FirstRecvGameData = true;     // no snapshot applied yet
  float m_RefreshTimeDelay = 0.3f;   // pause between a reply and the next request
  float m_LeftRefeshTime = 0;        // time since the last reply or reset
  bool m_SendRefesh = false;         // a request is out and no reply has come
  table::HistoryMgr m_HisMgr;
  engine::Ref<CommunityCardMgr> m_CommuMgr;  // set by the scene
  bool m_IsEndGame = false;          // the last entry handled was Result; no new hand yet
  std::int64_t m_BigBlindMoney = 0;  // of the latest snapshot
  // The record of this table's hands, fed where the history is handed over.
  table::HandLog m_HandLog;

  // The client whose snapshots the table takes; the program's client unless a test sets one
  // before the object is enabled.
  WebSockClient::GameClient* m_Client = nullptr;
  engine::Ref<HoldemLogic> m_Logic;  // found when the object wakes, unless set

  // Replies faster than this are not answered by a request before the delay is over; without a
  // reply the request is repeated after this long.
  static constexpr float kResendAfter = 2.0f;
  // The after-hand countdown: at or below the first the next hand is about to begin; at or below
  // the second the player's money is checked.
  static constexpr std::int32_t kResetDelay = 200;
  static constexpr std::int32_t kMoneyCheckDelay = 4000;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Applies one snapshot. One that does not read whole (table::SnapshotError, reaching the
  // caller) changes nothing on the table; the next reply is requested all the same.
  void OnRecvGameData(const std::shared_ptr<GameData>& data);

 private:
  void AfterHandCheck(const table::TableSnapshot& data);
  static void FollowWallet(const table::TableSnapshot& snapshot);
  void RecordHand(const GameData& data, const std::optional<table::HistoryMgr::Entries>& fresh);
  void NewHistoryWork(const std::vector<GameData::GameHistoryData>& entries, const table::TableSnapshot& data);
};
