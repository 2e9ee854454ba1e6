#pragma once
// One on-screen seat's player, as the latest snapshot gave it, on the same object as the seat's
// UserSeat. SetData applies one seat of a snapshot that has read whole.

#include <array>
#include <cstdint>
#include <optional>

#include "cards/CardData.h"
#include "table/TableSnapshot.h"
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
  std::optional<std::int32_t> m_Rank;  // place in the result, 0 the winner; none when not ranked
  CardData m_CardData;

  void Awake() override;

  void SetData(const table::SnapshotSeat& data);
  void SetHandCard1(std::uint8_t card);
  void SetHandCard2(std::uint8_t card);
  void SetAdminHandCard(int idx, std::uint8_t card);
  void SetHandCardMovingStartPos();
  void SetCardRankText();
  void SetResultRankData();

  bool IsOccupied() const { return m_PlayerIdx != -1; }
  // Dealt to at the start of a hand: occupied and not waiting for the next one.
  bool IsDealtTo() const { return IsOccupied() && !m_IsReadyUser; }

 private:
  void SetEmpty();
  void ApplySeat(const table::SnapshotSeat& data);
};
