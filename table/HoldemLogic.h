#pragma once
// The table scene's root: the table logic, the two table managers and the seats find each other
// through it (UtilHalfSingleton<HoldemLogic>::Instance()). It also holds the table's way to the
// server, so that every request of the table goes through one place.

#include <memory>
#include <string>

#include "core/UtilSingleton.h"
#include "engine/Ref.h"
#include "table/TableRequests.h"

class HoldemPlayMgr;
class HoldemPlayerMgr;

class HoldemLogic : public WebSockClient::UtilHalfSingleton<HoldemLogic> {
 public:
  engine::Ref<HoldemPlayerMgr> m_PlayerMgr;  // the seat manager; registers itself when empty
  engine::Ref<HoldemPlayMgr> m_PlayMgr;      // the table manager; registers itself when empty
  bool m_IsMyTurn = false;                   // the local player's turn, and he may act
  bool m_IsGameStart = false;                // a hand is running: from Start to Result

  // Where the table's requests go; the program's connection unless a test sets its own.
  std::shared_ptr<table::TableRequests> m_Requests = table::TableRequests::Network();

  static inline const std::string LobbyScene{"3_LobbyHoldem"};
  static inline const std::string ChannelScene{"2_1Channel"};

  // Clears the table: the seats first, then the table manager.
  void Init();
  // Leaves the room and goes back to the room list (the channel screen when this build has no
  // room list).
  void ExitToLobby();
  void Start() override;

  table::TableRequests& requests() const { return *m_Requests; }
};
