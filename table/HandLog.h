#pragma once
// The table's record of each hand, kept from what the snapshots already tell: when it began, the
// blinds, who sat with how many chips, every history entry in order with the community cards of
// each street, the cards seen at the showdown, the hand names and the amounts won.
//
// A snapshot carries only the latest five entries, so entries can scroll by unseen; the record
// then says how many are missing instead of making them up. The server may also count its
// entries afresh (each hand, or after a hiccup), and the table's history filter then passes the
// whole window on again: entries the record already holds are recognised and not taken twice.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/GameData.h"

namespace table {

struct HandSeat {
  std::int32_t userIdx = -1;
  std::string nick;
  std::uint64_t startChips = 0;              // chips before the hand's first bet
  std::array<std::uint8_t, 2> holeCards{};   // 0: not seen
  std::uint64_t totalBet = 0;                // everything put in during the hand, uncalled chips included
  bool folded = false;
  std::optional<std::int32_t> rank;          // at the result; 0 is a winner
  std::uint64_t won = 0;                     // the server's amount won, as sent
  std::uint64_t jackpot = 0;                 // paid from the jackpot at the result
  std::string handName;                      // of the result cards, when there are five
  // Worked out at the result as a dealer does (SettleHand):
  std::uint64_t contribution = 0;  // what stayed in the pot: totalBet less the uncalled part
  std::uint64_t returned = 0;      // the uncalled part of the seat's bet, given back
  std::uint64_t collected = 0;     // taken from the pots (a money event's bonus included)

  // The seat's result: what it took home less what it left in the pot.
  std::int64_t Net() const {
    return static_cast<std::int64_t>(collected + jackpot) - static_cast<std::int64_t>(contribution);
  }
};

// One pot of a finished hand: the main pot first, then the side pots.
struct HandPot {
  std::uint64_t amount = 0;
  std::vector<std::int32_t> eligible;  // user indexes still in the hand who put in this far
  bool operator==(const HandPot&) const = default;
};

struct HandEvent {
  enum class Kind {
    Start,
    SmallBlind, BigBlind,  // user, money
    Check, Call, Bet, Raise, Fold,  // user, money (the chips put in by this action)
    Flop, Turn, River,     // cards: the street's new cards
    Missing,               // count entries not seen; 0: those before the record began
    Returned,              // user, money: the uncalled part of a bet, given back
    Show,                  // user, cards, text (hand name): hole cards seen at the showdown
    Win,                   // user, money, text (hand name): collected from the pots
    Jackpot,               // user, money: paid from the jackpot, beside the pots
  };
  Kind kind = Kind::Start;
  std::int32_t userIdx = -1;
  std::uint64_t money = 0;
  std::vector<std::uint8_t> cards;
  std::string text;
  int count = 0;

  bool operator==(const HandEvent&) const = default;
};

struct HandRecord {
  std::uint64_t id = 0;          // counts the hands of this log from 1
  std::int64_t startTime = 0;    // seconds since 1970 (UTC)
  std::int32_t roomIdx = 0;
  std::uint64_t smallBlind = 0, bigBlind = 0;
  std::int32_t myIdx = -1;       // the local player's user index
  std::vector<HandSeat> seats;   // in the table's order
  std::vector<HandEvent> events;
  std::vector<std::uint8_t> board;  // the community cards as far as opened
  std::uint64_t pot = 0;         // the server's pot at the result
  std::vector<HandPot> pots;     // the same chips as a dealer splits them, returned bets left out
  std::int32_t eventPercent = 0;  // a money event's percentage; 0 without one
  std::int32_t buttonIdx = -1;   // user index of the button
  bool finished = false;         // the result was seen
  bool abandoned = false;        // a new hand began before this one's result was seen

  const HandSeat* FindSeat(std::int32_t userIdx) const;
  const HandSeat* MySeat() const { return FindSeat(myIdx); }
  // The nick of a user, or "#idx" for one who never sat in the snapshots seen.
  std::string Name(std::int32_t userIdx) const;
  // The local player's result (Net of his seat); none when he was not dealt in or no result was seen.
  std::optional<std::int64_t> MyNet() const;
  std::uint64_t MatchedPot() const;  // the pots' total
  // The pot as the player reads it: the pots' total once settled, the server's pot before.
  std::uint64_t TotalPot() const { return pots.empty() ? pot : MatchedPot(); }
  bool IWon() const;
};

// Works out, from what each seat put in, who folded and what the server paid, each seat's
// contribution, the bet returned uncalled, the main and side pots and what each seat collected.
// The server may pay an uncalled bet back as part of its win (when everyone else folded) or
// before the result; its pot tells which, and the return is never counted as won.
void SettleHand(HandRecord& hand);

class HandLog {
 public:
  using Entries = std::vector<WebSockClient::GameData::GameHistoryData>;

  static constexpr std::size_t kKeptHands = 50;  // finished hands besides the current one
  // What one hand may hold, whatever a server sends: a real hand has a few dozen entries and at
  // most nine seats. Entries past the limit are only counted as missing.
  static constexpr std::size_t kMaxEvents = 500;
  static constexpr std::size_t kMaxSeats = 16;

  std::int32_t m_RoomIdx = 0;
  // Told of each hand once its result has been taken in.
  std::function<void(const HandRecord&)> m_OnFinished;

  // Takes one snapshot and the entries the table's history filter found new in it. `now` is the
  // wall clock in seconds since 1970; `myIdx` the local user index (-1 when unknown).
  void Take(const WebSockClient::GameData& data, const Entries& fresh, std::int64_t now, std::int32_t myIdx);

  // The hand under way (or the last one, finished) and the ones before it, newest first.
  const std::deque<HandRecord>& Hands() const { return m_Hands; }
  // Bumped on every change, so a view can tell when to redraw.
  std::uint64_t Revision() const { return m_Revision; }

 private:
  bool Open() const { return !m_Hands.empty() && !m_Hands.front().finished && !m_Hands.front().abandoned; }
  HandRecord& Begin(const WebSockClient::GameData& data, std::int64_t now, std::int32_t myIdx);
  void Apply(const WebSockClient::GameData::GameHistoryData& entry, const WebSockClient::GameData& data,
             std::int64_t now, std::int32_t myIdx);
  void Observe(const WebSockClient::GameData& data);
  void Finish(const WebSockClient::GameData::GameHistoryData& entry, const WebSockClient::GameData& data);
  std::size_t Repeated(const Entries& fresh) const;
  void Push(HandEvent event);

  std::deque<HandRecord> m_Hands;
  Entries m_Entries;              // those taken into the front hand, for spotting repeats
  std::int32_t m_LastNum = -1;    // number of the last entry taken
  bool m_StreetBet = false;       // a bet stands in the current betting round
  std::uint64_t m_NextId = 1;
  std::uint64_t m_Revision = 0;
};

}  // namespace table
