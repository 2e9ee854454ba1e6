#pragma once
// One no-limit Hold'em table of the development server: nine seats, blinds, button, four betting
// rounds, side pots, showdown, turn timer, the pause between hands, history, jackpot and money
// events. No network and no wall clock: the owner calls Advance(dt) and every timer follows it.
//
// Money. A player's chips at the table ARE his wallet: Sit moves the whole wallet from Accounts
// to the seat, Leave (or the end of a hand after exitready) moves what is left back. Chips put in
// during a hand sit in the table's pot until the hand is settled, so at any instant
//   Accounts::Total() + sum of Table::ChipsOnTable()   (wallets + banks + house + jackpot pool +
//                                                       seat chips + pots)
// is constant. The jackpot pool is the house's money: after every hand the house (never the pot)
// moves jackpotFeedBasisPoints of the hand's pot into it, and a jackpot is paid from it. A money
// event's bonus is paid by the house as well (all or nothing, when the house can pay). Pots are
// never raked, so what players put in is exactly what players take out.
//
// The protocol layer drives one Table per room and maps the client's requests directly:
//   "betting" call/bet/fold  -> Act(user, BetKind::Call | Bet | Fold, money)   (Bet: what the
//                               player puts in with this action; his whole stack is all in)
//   "exitready" t/f          -> ExitReady(user, exit)
//   "showcard" t/f           -> ShowCard(user, show)
//   room entry / "roomout"   -> Sit(user, seat, seen = false) / Leave(user)
//   "gamedata"               -> Saw(user), then Snapshot(user), serialised field by field: every
//                               TableSnapshot field is named after its tag.
// Every input call validates first and returns a TableError without changing anything; the
// caller turns a refusal into the reply's result text (TableErrorText) and logs it.
//
// Rules this table uses where poker leaves a choice:
// - The button moves to the next player dealt in; heads-up the button posts the small blind and
//   acts first before the flop. Players whose chips do not reach the big blind are not dealt in
//   (they wait as "ReadyUser"; the client leaves the table for them).
// - A bet or raise must add at least the last full raise (at least the big blind). An all-in
//   below that is allowed but does not reopen the betting for players who already acted, unless
//   short all-ins together reach a full raise. The part of a bet nobody called is returned when
//   its round ends; a hand won because everyone else folded gives the winner all on the table.
// - Leaving during a hand folds; what the player had bet stays in the pot, the rest goes home.
// - Pots are layered by the all-in amounts; each pot is split among its best hands, and odd chips
//   go one each to the winners nearest the button's left.
// - Timeout: check when checking is possible, else fold.
// - Jackpot: won at a showdown with four of a kind or better, of a higher kind than the board
//   makes alone; several winners share the pool equally (the indivisible rest stays in it).
// - Money event (evtv percent): each player's gain (winmoney above totbet) is multiplied by
//   evtv / 100. winmoney includes that bonus, never the jackpot.
// - A player who sits down through the protocol is dealt in only once his client has shown the
//   table (its first "gamedata" after the sit-down, see Saw): until then he sits out as
//   "ReadyUser", so nobody posts a blind or is timed out of a hand he cannot see yet. Bots and
//   direct callers sit down seen.
// - exitready: the player stays seated through the result and the pause (so his client sees
//   both) and leaves when the next hand starts; at once when no hand is running or due.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/holdem/Accounts.h"
#include "devserver/holdem/Cards.h"
#include "devserver/holdem/HandEvaluator.h"
#include "devserver/holdem/Rng.h"

namespace devserver {

using Duration = std::chrono::microseconds;

// The room classes: blinds and the wallet money needed to sit. Classes 0 to 4; none otherwise.
struct BlindClass {
  Money smallBlind = 0;
  Money bigBlind = 0;
  Money minWallet = 0;
};
std::optional<BlindClass> BlindClassOf(int blindType);

// The table's timers at speed 1; the speed factor divides them all.
struct TableTimes {
  Duration turn = std::chrono::seconds(15);
  Duration pause = std::chrono::seconds(8);       // after a result, before the next hand
  Duration start = std::chrono::seconds(3);       // from enough players to the first hand
  Duration dealPerPlayer = std::chrono::milliseconds(400);
  Duration street = std::chrono::seconds(1);      // after the flop, turn and river open
};

struct TableConfig {
  std::string name = "Hold'em";
  Money smallBlind = 50'000;
  Money bigBlind = 100'000;
  Money minWallet = 10'000'000;
  double speed = 1.0;
  TableTimes times;
  int jackpotFeedBasisPoints = 100;  // of each hand's pot, from the house into the jackpot pool
  int eventPermille = 50;            // chance that a hand is a money-event hand
  // Chance that a hand is dealt for a jackpot: trips on the flop and the fourth card to one
  // player, who wins the jackpot if he reaches the showdown. For trying the client's banners.
  int jackpotHandPermille = 0;
  std::uint64_t seed = 1;
};

enum class BetKind { Call, Bet, Fold, AllIn };

enum class TableError {
  None = 0,
  UnknownUser,     // no account
  AlreadySeated,
  BadSeat,
  SeatTaken,
  TableFull,
  NotEnoughMoney,  // wallet below what the room needs
  NotSeated,
  NotYourTurn,
  BadAmount,
  RaiseClosed,     // the betting was not reopened for this player, or nobody could call
  UnknownAction,
};
std::string_view TableErrorText(TableError error);

enum class TablePhase { Idle, Pause, Hand };

// What the client reads of one seat (tags inside seatN, plus handcardN of gamedata).
struct SeatView {
  std::optional<UserId> idx;  // absent for an empty seat
  std::string nick;
  Money money = 0;     // chips not yet bet
  int avatar = 0;
  Money totbet = 0;    // put in during this hand
  Money nowbet = 0;    // put in during this betting round
  std::string state = "None";  // "Betting", "Call", "Fold", "AllIn", "ReadyUser", "None"
  int rank = -1;               // place in the result, 0 the best hand; -1 before the result
  std::string resultcard;      // the five cards of the result hand, "/"-joined
  Money winmoney = -1;         // what the hand gave back; -1 for nothing
  bool exit = false;
  std::string resultname;
  bool scard = false;
  std::string handcard;        // empty where the viewer may not see the hole cards
  bool operator==(const SeatView&) const = default;
};

struct JackpotWinnerView {
  UserId idx = kNoUser;
  Money money = 0;
  bool operator==(const JackpotWinnerView&) const = default;
};

// One gamedata reply for one viewer; field names are the tag names.
struct TableSnapshot {
  std::string roomname;
  UserId button = kNoUser;
  Money sb = 0;
  UserId sbidx = kNoUser;
  Money bb = 0;
  UserId bbidx = kNoUser;
  Money pot = 0;
  Money call = 0;
  Money jackpot = 0;
  UserId bettinguseridx = kNoUser;
  double bettinglefttime = 0;  // percent of the turn left
  Money minbettingmoney = 0;   // least a bet or raise puts in, for the player to act
  int delaytime = 0;           // milliseconds of the pause left; 0 during a hand
  std::string oncard;          // the open community cards
  bool showdown = false;
  bool event = false;
  int evtv = 0;
  std::vector<SeatView> seat;  // seatcou = seat.size()
  std::vector<JackpotWinnerView> jackpotu;
  int srchistory = -1;              // number of history.front(); -1 when there is none
  std::vector<std::string> history;  // "bet/1042/500": word, user index, money
  bool operator==(const TableSnapshot&) const = default;
};

// What a bot (server-side) needs to decide; not sent anywhere.
struct TurnView {
  bool myTurn = false;
  Money chips = 0;
  Money toCall = 0;       // may exceed chips (then a call is all in)
  Money minRaise = 0;     // least a raise puts in
  bool canRaise = false;
  Money pot = 0;
  Money bigBlind = 0;
  std::array<Card, 2> hole{};
  std::vector<Card> board;
  int opponents = 0;      // other players still in the hand
};

class Table {
 public:
  static constexpr int kSeats = 9;

  // Cards for the next hand by seat, for scripted tests and demos; 0 entries are dealt at random.
  struct Deal {
    std::array<std::array<Card, 2>, kSeats> hole{};
    std::array<Card, 5> board{};
  };

  Table(TableConfig config, Accounts& accounts);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Input from players. Each returns TableError::None or changes nothing.
  // `seen` false: the seat sits out every hand until Saw(user).
  TableError Sit(UserId user, std::optional<int> seat = std::nullopt, bool seen = true);
  // The player's client has the table on screen: he is dealt in from the next hand that begins.
  void Saw(UserId user);
  TableError Leave(UserId user);
  TableError Act(UserId user, BetKind kind, Money amount = 0);
  TableError ExitReady(UserId user, bool exit);
  TableError ShowCard(UserId user, bool show);

  // The next hand deals these cards. False (and nothing set) for an invalid or repeated card.
  bool SetNextDeal(const Deal& deal);

  // The clock. TimeToNextEvent is Duration::max() while nothing is scheduled.
  void Advance(Duration dt);
  Duration TimeToNextEvent() const;

  TableSnapshot Snapshot(UserId viewer) const;
  TurnView Turn(UserId user) const;

  Money ChipsOnTable() const;
  // Empty when the table's books agree with themselves; otherwise what is wrong.
  std::string CheckInvariants() const;

  const TableConfig& Config() const { return m_Config; }
  TablePhase Phase() const { return m_Phase; }
  int HandsPlayed() const { return m_HandsPlayed; }
  UserId TurnUser() const;
  std::uint64_t TurnSerial() const { return m_TurnSerial; }
  std::optional<int> SeatOf(UserId user) const;
  UserId UserAt(int seat) const;
  Money ChipsOf(UserId user) const;
  // The user's chips as if the running hand had never been dealt: his stack plus what he put in
  // during it (the stack alone between hands). What storage keeps for a seated player, so that
  // a server stopped mid-hand gives every player his chips from before that hand.
  Money ChipsBeforeHand(UserId user) const;
  int SeatedCount() const;
  // The last (or running) hand: the user's place in its result (-1 before the result or when he
  // was not dealt in) and whether it went to a showdown.
  int ResultRank(UserId user) const;
  bool WentToShowdown() const { return m_Showdown; }

 private:
  enum class SeatState { None, Betting, Call, Fold, AllIn, ReadyUser };
  enum class Street { Preflop, Flop, Turn, River };

  struct Seat {
    UserId user = kNoUser;
    std::string nick;
    int avatar = 0;
    Money chips = 0;
    bool exitReady = false;
    bool showCard = false;
    bool seen = true;  // his client has shown the table since he sat down
    // The current (or last) hand.
    bool dealt = false;
    bool folded = false;
    SeatState state = SeatState::ReadyUser;
    Money roundBet = 0;
    Money handBet = 0;
    std::array<Card, 2> hole{};
    bool acted = false;
    Money actedAt = 0;  // the bet to match when he last acted
    int rank = -1;
    Money winMoney = -1;
    HandValue result;
    bool hasResult = false;

    bool Occupied() const { return user != kNoUser; }
    bool Live() const { return dealt && !folded; }
    bool CanAct() const { return Live() && chips > 0; }
  };
  // The bets of a player who left during the hand: still in the pot, never a winner.
  struct DeadBet {
    Money hand = 0;
    Money round = 0;
  };

  Duration Scaled(Duration d) const;
  void OnDeadline();
  void LeaveIdleIfReady();
  void RemoveLeavers();
  void Vacate(int seat);
  bool Eligible(const Seat& s) const;
  // The first seat after `from` (cyclic, `from` itself last) that satisfies pred; -1 when none.
  template <class Pred>
  int NextSeat(int from, Pred pred) const;
  int LiveCount() const;
  int CanActCount() const;

  void BeginHand();
  void DealCards();
  void PresetJackpotHand();
  void Post(int seat, Money amount);
  void Commit(int seat, Money amount);
  void StartNextTurn(int from);
  int FindActor(int from) const;
  bool RaiseAllowed(int seat) const;
  TableError Apply(int seat, BetKind kind, Money amount);
  void AfterAction(int seat);
  void TimeOut();
  void EndRound();
  void RefundUncalled();
  void SettleFoldWin();
  void SettleShowdown();
  void Pay(int seat, Money amount);
  void SplitPot(Money pot, std::vector<int> winners);
  void FinishHand(UserId winner);
  void AddHistory(std::string_view word, UserId user, Money money);
  bool CanSeeHole(const Seat& s, UserId viewer) const;
  static std::string_view StateText(SeatState state);

  TableConfig m_Config;
  Accounts& m_Accounts;
  Rng m_Rng;

  TablePhase m_Phase = TablePhase::Idle;
  Duration m_Now{0};
  Duration m_Deadline = Duration::max();

  std::array<Seat, kSeats> m_Seats;
  std::vector<DeadBet> m_DeadBets;
  std::optional<Deal> m_NextDeal;
  std::array<Card, 5> m_Board{};
  int m_OpenCards = 0;
  Street m_Street = Street::Preflop;
  int m_Button = -1;
  UserId m_ButtonUser = kNoUser, m_SmallBlindUser = kNoUser, m_BigBlindUser = kNoUser;
  Money m_PotHeld = 0;     // chips put in during the running hand
  Money m_PotShown = 0;    // the settled hand's pot, shown during the pause
  Money m_CurrentBet = 0;  // the bet of this round to match
  Money m_MinRaise = 0;    // the last full raise
  int m_ToAct = -1;
  int m_NextFrom = 0;      // where the next turn search starts after a wait
  Duration m_TurnLength{0};
  std::uint64_t m_TurnSerial = 0;
  bool m_Showdown = false;
  bool m_ResultShown = false;
  bool m_Event = false;
  bool m_BlindEntryDue = false;  // the "blind" entry waits for the deal
  int m_EventValue = 0;
  std::vector<JackpotWinnerView> m_JackpotWinners;
  std::vector<std::string> m_History;
  int m_HandsPlayed = 0;
};

}  // namespace devserver
