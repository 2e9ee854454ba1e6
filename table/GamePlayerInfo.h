#pragma once
// One on-screen seat's player, as the latest snapshot gave it, on the same object as the seat's
// UserSeat. SetData applies one seat of a snapshot step by step; a step that fails (a missing or
// malformed number, a missing card list) is logged and the steps before it stay.

#include <array>
#include <cstdint>

#include "cards/CardData.h"
#include "core/GameData.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class UserSeat;

class GamePlayerInfo : public engine::Behaviour {
 public:
  engine::Ref<UserSeat> m_UserSeat;  // the seat on the same object when not set
  std::int32_t m_PlayerIdx = -1;     // -1: an empty seat
  std::uint64_t m_BettedMoney = 0;   // bet in the current betting round
  std::uint64_t m_UserMoney = 0;     // chips not yet bet
  std::uint8_t m_HandCard1 = 0, m_HandCard2 = 0;
  std::array<std::uint8_t, 5> m_ResultCard{};
  bool m_IsFold = false;       // folded, or waiting for the next hand
  bool m_IsReadyUser = false;  // seated, waiting for the next hand
  bool m_IsShowCard = false;
  std::uint64_t m_WinMoney = 0;
  std::int32_t m_Rank = 0;     // place in the result; 0 is the winner
  CardData m_CardData;

  void Awake() override;

  void SetData(const WebSockClient::GameData::SeatData& data);
  void SetHandCard1(std::uint8_t card);
  void SetHandCard2(std::uint8_t card);
  void SetAdminHandCard(int idx, std::uint8_t card);
  void SetHandCardMovingStartPos();
  void SetCardRankText();
  void SetResultRankData();
  void SetResultProcRankData();

  bool IsOccupied() const { return m_PlayerIdx != -1; }
  // Dealt to at the start of a hand: occupied and not waiting for the next one.
  bool IsDealtTo() const { return IsOccupied() && !m_IsReadyUser; }

 private:
  void SetEmpty();
  void ApplySeat(const WebSockClient::GameData::SeatData& data);
};
