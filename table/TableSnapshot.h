#pragma once
// One table snapshot as the table uses it: numbers, user indexes and card codes, read once from
// the reply's record (core/GameData.h, which keeps the server's texts) and checked where it is
// read. A field that does not read makes Read throw, naming the field and never echoing its
// value, so that a bad snapshot fails as a whole before anything on the table acts on it.
// Values the server may leave out are optional; everything else is required.
//
// A snapshot is immutable once read; the seat manager keeps its own seat order.

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace table {

// A snapshot field that is missing where it is required, or that does not read.
class SnapshotError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

enum class SeatState { None, Betting, Call, Fold, AllIn, ReadyUser };

using HandCodes = std::array<std::uint8_t, 2>;
using BoardCodes = std::array<std::uint8_t, 5>;

struct SnapshotSeat {
  // None for an empty seat; an empty seat carries nothing else.
  std::optional<std::int32_t> userIdx;
  std::string nick;
  std::uint64_t money = 0;       // chips not yet bet
  std::int32_t avatar = 0;
  std::optional<std::uint64_t> totalBet;  // bet in this hand
  std::uint64_t nowBet = 0;      // bet in this betting round
  SeatState state = SeatState::None;
  std::optional<std::int32_t> rank;  // place in the result, 0 the winner; none when not sent or empty
  std::optional<BoardCodes> resultCard;
  std::optional<std::uint64_t> winMoney;  // none when not sent or "-1"
  HandCodes handCard{};          // 0 for a card the viewer may not see
  bool exitReady = false;
  bool showCard = false;

  bool IsOccupied() const { return userIdx.has_value(); }
  bool IsFold() const { return state == SeatState::Fold || state == SeatState::ReadyUser; }
};

struct JackpotWinner {
  std::optional<std::int32_t> userIdx;
  std::string money;  // shown as sent
};

struct TableSnapshot {
  std::int32_t buttonIdx = -1, smallBlindIdx = -1, bigBlindIdx = -1;
  std::uint64_t smallBlind = 0, bigBlind = 0;
  std::uint64_t pot = 0;
  std::uint64_t call = 0;     // the round's bet to match
  std::uint64_t jackpot = 0;
  std::uint64_t minBet = 0;   // least amount a bet or raise adds
  std::int32_t bettingUserIdx = -1;  // whose turn; -1 nobody
  float leftPercent = 0;      // of that turn, 0 to 100
  std::optional<std::int32_t> delayTime;
  std::optional<BoardCodes> community;  // the open community cards, 0 where not open
  std::optional<BoardCodes> master;     // all five, for an observer only
  bool showdown = false;
  bool eventStage = false;
  std::int32_t eventValue = 0;
  std::vector<SnapshotSeat> seats;  // in the server's order
  std::vector<WebSockClient::GameData::GameHistoryData> history;
  std::vector<JackpotWinner> jackpotUsers;

  // Throws SnapshotError for the first field that does not read.
  static TableSnapshot Read(const WebSockClient::GameData& data);

  const SnapshotSeat* SeatOf(std::int32_t userIdx) const;
  // The first seat ranked 0, none when there is none.
  const SnapshotSeat* RankZero() const;
};

}  // namespace table
