/*
 * Runs one hold'em table as a state machine of three phases, Idle, Pause and Hand. Player calls
 * change seats and bets at once, while timed steps wait for m_Deadline, which Advance fires in
 * order through OnDeadline. A hand goes from BeginHand through turns (StartNextTurn, Apply) and
 * streets (EndRound) to SettleFoldWin or SettleShowdown, and FinishHand then starts the pause
 * before the next one. Bets leave the stacks through Commit and wait in m_PotHeld until Pay or
 * RefundUncalled moves them back, so stacks plus m_PotHeld are the table's money. Snapshot and
 * Turn read this state without changing it.
 */
#include "devserver/holdem/Table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace devserver {

namespace {

constexpr int kHistoryShown = 5;
// Percentages applied to a winner's gain in a money event: 150 adds half the gain again, 300 adds
// twice the gain.
constexpr std::array<int, 3> kEventValues = {150, 200, 300};

// floor(amount * parts / whole) without overflowing for any table-sized amount.
Money Share(Money amount, int parts, int whole) {
  // Quotient and remainder are multiplied separately, so the full amount is never multiplied by
  // parts. Share(12'345, 50, 100) is 123 * 50 + 45 * 50 / 100 = 6,150 + 22 = 6,172.
  return amount / whole * parts + amount % whole * parts / whole;
}

}  // namespace

// Gives none for a type outside 0 to 4, so a caller has to check the result before using the
// blinds.
std::optional<BlindClass> BlindClassOf(int blindType) {
  switch (blindType) {
    case 0: return BlindClass{50'000, 100'000, 10'000'000};
    case 1: return BlindClass{100'000, 200'000, 10'000'000};
    case 2: return BlindClass{250'000, 500'000, 20'000'000};
    case 3: return BlindClass{500'000, 1'000'000, 50'000'000};
    case 4: return BlindClass{1'000'000, 2'000'000, 100'000'000};
    default: return std::nullopt;
  }
}

std::string_view TableErrorText(TableError error) {
  switch (error) {
    case TableError::None: return "success";
    case TableError::UnknownUser: return "unknown user";
    case TableError::AlreadySeated: return "already seated";
    case TableError::BadSeat: return "no such seat";
    case TableError::SeatTaken: return "seat taken";
    case TableError::TableFull: return "table full";
    case TableError::NotEnoughMoney: return "not enough money";
    case TableError::NotSeated: return "not seated";
    case TableError::NotYourTurn: return "not your turn";
    case TableError::BadAmount: return "amount out of range";
    case TableError::RaiseClosed: return "raise not allowed";
    case TableError::UnknownAction: return "unknown action";
  }
  // Reached for a value outside the enumeration; the switch has no default so that a compiler can
  // warn when a new error lacks a text.
  return "error";
}

Table::Table(TableConfig config, Accounts& accounts)
    : m_Config(std::move(config)), m_Accounts(accounts), m_Rng(m_Config.seed) {
  // The negated comparison also catches NaN. Scaled divides by this value, so it must be positive
  // and finite.
  if (!(m_Config.speed > 0) || !std::isfinite(m_Config.speed)) m_Config.speed = 1.0;
  // The big blind ends up at least 1 and not below the small one; with a big blind of 0, Eligible
  // would deal in players without chips.
  m_Config.smallBlind = std::max<Money>(m_Config.smallBlind, 1);
  m_Config.bigBlind = std::max(m_Config.bigBlind, m_Config.smallBlind);
}

// ---- input -------------------------------------------------------------------------------------

TableError Table::Sit(UserId user, std::optional<int> seat, bool seen) {
  // All checks come before the wallet is touched, so a refused request moves no money and leaves
  // the seats as they were.
  const Account* account = m_Accounts.Find(user);
  if (account == nullptr) return TableError::UnknownUser;
  if (SeatOf(user)) return TableError::AlreadySeated;
  int index = -1;
  if (seat) {
    if (*seat < 0 || *seat >= kSeats) return TableError::BadSeat;
    if (m_Seats[static_cast<size_t>(*seat)].Occupied()) return TableError::SeatTaken;
    index = *seat;
  } else {
    for (int i = 0; i < kSeats && index < 0; ++i)
      if (!m_Seats[static_cast<size_t>(i)].Occupied()) index = i;
    if (index < 0) return TableError::TableFull;
  }
  // The wallet must cover the big blind even where minWallet is lower, or the newcomer could not
  // be dealt in.
  if (account->wallet < std::max(m_Config.minWallet, m_Config.bigBlind))
    return TableError::NotEnoughMoney;

  Seat& s = m_Seats[static_cast<size_t>(index)];
  // Clears what the last occupant left behind. The seat is not marked as dealt, so someone who
  // sits down during a hand waits for the next one.
  s = Seat{};
  s.user = user;
  s.nick = account->nick;
  s.avatar = account->avatar;
  // The whole wallet becomes the stack, so the chips are counted at the table and no longer in the
  // account.
  s.chips = m_Accounts.TakeWallet(user);
  // A player seated with seen false holds the seat but is not dealt in until Saw is called.
  s.seen = seen;
  LeaveIdleIfReady();
  return TableError::None;
}

void Table::Saw(UserId user) {
  const auto seat = SeatOf(user);
  if (!seat || m_Seats[static_cast<size_t>(*seat)].seen) return;
  m_Seats[static_cast<size_t>(*seat)].seen = true;
  LeaveIdleIfReady();
}

TableError Table::Leave(UserId user) {
  const auto seat = SeatOf(user);
  if (!seat) return TableError::NotSeated;
  Seat& s = m_Seats[static_cast<size_t>(*seat)];
  // The dealt flag stays set through the pause after a hand, so the phase has to be checked as
  // well.
  const bool inHand = m_Phase == TablePhase::Hand && s.dealt;
  const bool wasLive = inHand && !s.folded;
  // Written before Vacate, which wipes the user index the entry needs.
  if (wasLive) AddHistory("fold", s.user, 0);
  // Vacate erases the seat's bets while their chips stay in m_PotHeld. This record keeps them
  // counted when the pots are layered, when an uncalled bet is looked for and when the books are
  // checked.
  if (inHand) m_DeadBets.push_back({s.handBet, s.roundBet});
  Vacate(*seat);
  if (wasLive) {
    // If it was his turn, play moves on as after a fold. Otherwise the running turn and its
    // deadline stand, unless his leaving decides the hand.
    if (m_ToAct == *seat) {
      AfterAction(*seat);
    } else if (LiveCount() <= 1) {
      SettleFoldWin();
    }
  }
  LeaveIdleIfReady();
  return TableError::None;
}

TableError Table::Act(UserId user, BetKind kind, Money amount) {
  const auto seat = SeatOf(user);
  if (!seat) return TableError::NotSeated;
  if (m_Phase != TablePhase::Hand || m_ToAct != *seat) return TableError::NotYourTurn;
  // A refused action changes neither bets nor turn nor deadline, so the player can try again until
  // the time runs out.
  return Apply(*seat, kind, amount);
}

TableError Table::ExitReady(UserId user, bool exit) {
  const auto seat = SeatOf(user);
  if (!seat) return TableError::NotSeated;
  // Just a wish during a hand or pause: the player finishes the hand, and RemoveLeavers frees the
  // seat when the next one begins. At an idle table the call below frees it at once.
  m_Seats[static_cast<size_t>(*seat)].exitReady = exit;
  LeaveIdleIfReady();
  return TableError::None;
}

TableError Table::ShowCard(UserId user, bool show) {
  const auto seat = SeatOf(user);
  if (!seat) return TableError::NotSeated;
  // Lasts for one hand, as BeginHand does not carry the flag over; CanSeeHole heeds it once the
  // result is up.
  m_Seats[static_cast<size_t>(*seat)].showCard = show;
  return TableError::None;
}

// ---- clock -------------------------------------------------------------------------------------

void Table::Advance(Duration dt) {
  if (dt <= Duration::zero()) return;
  const Duration target = m_Now + dt;
  LeaveIdleIfReady();
  // Every step schedules its successor at least a microsecond later, so this ends.
  while (m_Phase != TablePhase::Idle && m_Deadline <= target) {
    // The clock stops at each deadline, so the next timer counts from the moment the event was
    // due. If a turn ends at 15 s within a step to 20 s, what follows is timed from 15 s.
    m_Now = m_Deadline;
    OnDeadline();
  }
  m_Now = target;
}

Duration Table::TimeToNextEvent() const {
  // The maximum stands for "nothing scheduled"; adding it to a time would overflow, so callers
  // have to test for it first.
  if (m_Phase == TablePhase::Idle) return Duration::max();
  return std::max(m_Deadline - m_Now, Duration::zero());
}

Duration Table::Scaled(Duration d) const {
  const double us = std::round(static_cast<double>(d.count()) / m_Config.speed);
  // At speed 3 a turn of 15 s takes 5 s. The floor of one microsecond keeps Advance's loop moving
  // forward even for a configured time of zero.
  return Duration(std::max<std::int64_t>(1, static_cast<std::int64_t>(us)));
}

void Table::OnDeadline() {
  switch (m_Phase) {
    case TablePhase::Pause:
      BeginHand();
      break;
    case TablePhase::Hand:
      // With a player to act, the deadline is the end of his time. With none (-1), it ends the
      // wait after the deal or after a new street, and betting opens.
      if (m_ToAct >= 0) {
        TimeOut();
      } else {
        if (m_BlindEntryDue) {
          m_BlindEntryDue = false;
          AddHistory("blind", m_BigBlindUser, m_Config.bigBlind);
        }
        StartNextTurn(m_NextFrom);
      }
      break;
    case TablePhase::Idle:
      break;
  }
}

void Table::LeaveIdleIfReady() {
  // Called after seat changes in whatever phase; returning here keeps them from disturbing the
  // deadline of a running hand or pause.
  if (m_Phase != TablePhase::Idle) return;
  RemoveLeavers();
  int eligible = 0;
  for (const Seat& s : m_Seats) eligible += Eligible(s) ? 1 : 0;
  if (eligible >= 2) {
    m_Phase = TablePhase::Pause;
    m_Deadline = m_Now + Scaled(m_Config.times.start);
  }
}

// ---- seats -------------------------------------------------------------------------------------

bool Table::Eligible(const Seat& s) const {
  // A player with fewer chips than the big blind keeps the seat but sits out. Dealing requires
  // this check, so both blinds can be paid in full.
  return s.Occupied() && s.seen && !s.exitReady && s.chips >= m_Config.bigBlind;
}

template <class Pred>
int Table::NextSeat(int from, Pred pred) const {
  for (int step = 1; step <= kSeats; ++step) {
    // The search starts after `from`, wraps round and tests `from` itself last. From the last
    // seat, step 1 gives seat 0; the second modulo keeps the index from going negative.
    const int i = ((from + step) % kSeats + kSeats) % kSeats;
    if (pred(m_Seats[static_cast<size_t>(i)])) return i;
  }
  return -1;
}

// Runs when a table is idle or a new hand is about to start, so unlike Leave it has no bets to
// record.
void Table::RemoveLeavers() {
  for (int i = 0; i < kSeats; ++i) {
    const Seat& s = m_Seats[static_cast<size_t>(i)];
    if (s.Occupied() && s.exitReady) Vacate(i);
  }
}

void Table::Vacate(int seat) {
  Seat& s = m_Seats[static_cast<size_t>(seat)];
  // Must come before the reset, which wipes the user and the stack. Chips already bet are not
  // returned: they belong to the pot.
  m_Accounts.ReturnToWallet(s.user, s.chips);
  s = Seat{};
  s.user = kNoUser;
}

int Table::LiveCount() const {
  return static_cast<int>(std::count_if(m_Seats.begin(), m_Seats.end(),
                                        [](const Seat& s) { return s.Live(); }));
}

int Table::CanActCount() const {
  return static_cast<int>(std::count_if(m_Seats.begin(), m_Seats.end(),
                                        [](const Seat& s) { return s.CanAct(); }));
}

std::optional<int> Table::SeatOf(UserId user) const {
  // Empty seats hold kNoUser too, so without this test a search for it would find a free seat.
  if (user == kNoUser) return std::nullopt;
  for (int i = 0; i < kSeats; ++i)
    if (m_Seats[static_cast<size_t>(i)].user == user) return i;
  return std::nullopt;
}

UserId Table::UserAt(int seat) const {
  if (seat < 0 || seat >= kSeats) return kNoUser;
  return m_Seats[static_cast<size_t>(seat)].user;
}

Money Table::ChipsOf(UserId user) const {
  const auto seat = SeatOf(user);
  return seat ? m_Seats[static_cast<size_t>(*seat)].chips : 0;
}

Money Table::ChipsBeforeHand(UserId user) const {
  const auto seat = SeatOf(user);
  if (!seat) return 0;
  const Seat& s = m_Seats[static_cast<size_t>(*seat)];
  // Bets are added back only while the hand runs: 900 chips with 100 bet give 1,000. After
  // settlement handBet keeps its value for display although the pot has been paid out, so adding
  // it would count chips twice.
  return s.chips + (m_Phase == TablePhase::Hand && s.dealt ? s.handBet : 0);
}

int Table::ResultRank(UserId user) const {
  const auto seat = SeatOf(user);
  return seat ? m_Seats[static_cast<size_t>(*seat)].rank : -1;
}

int Table::SeatedCount() const {
  return static_cast<int>(std::count_if(m_Seats.begin(), m_Seats.end(),
                                        [](const Seat& s) { return s.Occupied(); }));
}

UserId Table::TurnUser() const {
  return m_ToAct >= 0 ? m_Seats[static_cast<size_t>(m_ToAct)].user : kNoUser;
}

// ---- the hand ----------------------------------------------------------------------------------

void Table::BeginHand() {
  RemoveLeavers();
  // Just the fields copied here outlive a hand; the rest fall back to their defaults. A new Seat
  // field that must last longer has to be copied too.
  for (Seat& s : m_Seats) {
    Seat fresh;
    fresh.user = s.user;
    fresh.nick = std::move(s.nick);
    fresh.avatar = s.avatar;
    fresh.chips = s.chips;
    fresh.exitReady = s.exitReady;
    fresh.seen = s.seen;
    s = std::move(fresh);
  }
  m_DeadBets.clear();
  m_History.clear();
  m_JackpotWinners.clear();
  m_Board = {};
  m_OpenCards = 0;
  m_PotHeld = 0;
  m_PotShown = 0;
  m_Showdown = false;
  m_ResultShown = false;
  m_Event = false;
  m_EventValue = 0;
  m_BlindEntryDue = false;
  m_ToAct = -1;
  m_ButtonUser = m_SmallBlindUser = m_BigBlindUser = kNoUser;

  int players = 0;
  for (Seat& s : m_Seats) {
    if (!Eligible(s)) continue;
    s.dealt = true;
    s.state = SeatState::None;
    ++players;
  }
  // Players may have left or asked to leave during the pause. The flags are taken back so that no
  // seat seems to be in a hand, and the table waits for LeaveIdleIfReady.
  if (players < 2) {
    for (Seat& s : m_Seats) s.dealt = false;
    m_Phase = TablePhase::Idle;
    m_Deadline = Duration::max();
    return;
  }

  m_Phase = TablePhase::Hand;
  auto dealt = [](const Seat& s) { return s.dealt; };
  // Moves on from the old button seat, even if its player has gone, to the next seat dealt in.
  m_Button = NextSeat(m_Button, dealt);
  // With two players the button posts the small blind. With players in seats 0, 3 and 5 and the
  // button on 0, the small blind is seat 3 and the big blind seat 5.
  const int small = players == 2 ? m_Button : NextSeat(m_Button, dealt);
  const int big = NextSeat(small, dealt);
  m_ButtonUser = m_Seats[static_cast<size_t>(m_Button)].user;
  m_SmallBlindUser = m_Seats[static_cast<size_t>(small)].user;
  m_BigBlindUser = m_Seats[static_cast<size_t>(big)].user;

  // The order of the draws from m_Rng is part of what a seed replays; an extra draw here would
  // change the cards that follow.
  m_Event = m_Rng.Chance(m_Config.eventPermille);
  if (m_Event) m_EventValue = kEventValues[m_Rng.Below(kEventValues.size())];

  // A deal set through SetNextDeal takes precedence, and then the chance is not drawn at all.
  if (!m_NextDeal && m_Rng.Chance(m_Config.jackpotHandPermille)) PresetJackpotHand();

  AddHistory("start", 0, 0);
  m_Street = Street::Preflop;
  // Posting does not count as acting, so the big blind still gets a turn when the others merely
  // call.
  Post(small, m_Config.smallBlind);
  Post(big, m_Config.bigBlind);
  m_CurrentBet = m_Config.bigBlind;
  m_MinRaise = m_Config.bigBlind;
  // The blinds' history entry follows once the cards are dealt, so that a client sees the hand's
  // start (and a money event's banner) in a snapshot of its own before the blinds.
  m_BlindEntryDue = true;

  DealCards();

  // Betting opens left of the big blind; with two players this comes round to the button.
  m_NextFrom = NextSeat(big, dealt);
  m_Deadline = m_Now + Scaled(m_Config.times.dealPerPlayer * players);
}

bool Table::SetNextDeal(const Deal& deal) {
  // Indexed by card code to catch duplicates. kNoCard may repeat, since it means "draw one". The
  // deal is stored after all its cards pass, so a refused one leaves an earlier preset in place.
  std::array<bool, 256> seen{};
  auto fine = [&seen](Card c) {
    if (c == kNoCard) return true;
    if (!IsValidCard(c) || seen[c]) return false;
    seen[c] = true;
    return true;
  };
  for (const auto& hole : deal.hole)
    for (Card c : hole)
      if (!fine(c)) return false;
  for (Card c : deal.board)
    if (!fine(c)) return false;
  m_NextDeal = deal;
  return true;
}

void Table::PresetJackpotHand() {
  std::vector<int> dealt;
  for (int i = 0; i < kSeats; ++i) {
    if (m_Seats[static_cast<size_t>(i)].dealt) dealt.push_back(i);
  }
  if (dealt.empty()) return;
  const int rank = static_cast<int>(m_Rng.Between(2, 14));
  Deal deal;
  // Three cards of one rank form the flop and the fourth goes to one player: for rank 9, C9, D9
  // and H9 on the board and S9 in the hand. The board alone then stays below four of a kind, as
  // the jackpot rule in SettleShowdown requires. If that player folds, the preset pays nothing.
  for (int suit = 1; suit <= 3; ++suit) deal.board[static_cast<size_t>(suit - 1)] = MakeCard(suit, rank);
  const int lucky = dealt[static_cast<size_t>(m_Rng.Below(dealt.size()))];
  deal.hole[static_cast<size_t>(lucky)][0] = MakeCard(4, rank);
  m_NextDeal = deal;
}

void Table::DealCards() {
  const Deal preset = m_NextDeal.value_or(Deal{});
  // A preset serves one hand; the next is random again unless a new one is set.
  m_NextDeal.reset();
  // Cards fixed by the preset are skipped when drawing, so none appears twice. Those preset for a
  // seat that is not dealt in simply stay out of play.
  std::array<bool, 256> presetUsed{};
  for (const auto& hole : preset.hole)
    for (Card c : hole) presetUsed[c] = true;
  for (Card c : preset.board) presetUsed[c] = true;

  Deck deck(m_Rng);
  auto next = [&](Card wanted) {
    if (wanted != kNoCard) return wanted;
    Card c;
    do c = deck.Draw();
    while (presetUsed[c]);
    return c;
  };
  for (int round = 0; round < 2; ++round) {
    for (int step = 1; step <= kSeats; ++step) {
      const int seat = (m_Button + step) % kSeats;
      Seat& s = m_Seats[static_cast<size_t>(seat)];
      if (s.dealt) s.hole[static_cast<size_t>(round)] = next(preset.hole[static_cast<size_t>(seat)][static_cast<size_t>(round)]);
    }
  }
  // The whole board is drawn now, and the streets merely raise m_OpenCards. The players' actions
  // therefore have no influence on the cards to come.
  for (size_t i = 0; i < m_Board.size(); ++i) m_Board[i] = next(preset.board[i]);
}

void Table::Post(int seat, Money amount) {
  Seat& s = m_Seats[static_cast<size_t>(seat)];
  Commit(seat, std::min(amount, s.chips));
  // A stack of exactly one blind is all in from the start.
  if (s.chips == 0) s.state = SeatState::AllIn;
}

// Keeps the three counts in step: roundBet is compared with the bet to match, handBet layers the
// side pots, and m_PotHeld holds the chips. The amount is not checked here, so callers must keep
// it within the stack.
void Table::Commit(int seat, Money amount) {
  Seat& s = m_Seats[static_cast<size_t>(seat)];
  s.chips -= amount;
  s.roundBet += amount;
  s.handBet += amount;
  m_PotHeld += amount;
}

void Table::StartNextTurn(int from) {
  if (LiveCount() <= 1) {
    SettleFoldWin();
    return;
  }
  const int seat = FindActor(from);
  if (seat < 0) {
    EndRound();
    return;
  }
  m_ToAct = seat;
  // Tells two turns of the same player apart; Cardroom::PlanOrAct plans a bot's move once per
  // serial.
  ++m_TurnSerial;
  m_TurnLength = Scaled(m_Config.times.turn);
  m_Deadline = m_Now + m_TurnLength;
}

int Table::FindActor(int from) const {
  auto needs = [this](const Seat& s) {
    // A player is due if he has not acted on this street or a raise has left him behind. When
    // nobody is due, the betting round is over.
    return s.CanAct() && (!s.acted || s.roundBet < m_CurrentBet);
  };
  // With nobody left to bet against, the last player only has to match what is owed.
  if (CanActCount() <= 1) {
    // If the last player able to act has bet 200 against an all-in of 500, he still has to call
    // 300 or fold. Having matched it, he gets no turn.
    for (int i = 0; i < kSeats; ++i) {
      const Seat& s = m_Seats[static_cast<size_t>(i)];
      if (s.CanAct() && s.roundBet < m_CurrentBet) return i;
    }
    return -1;
  }
  // NextSeat starts after its argument, so passing one less lets the seat `from` be tested first.
  return NextSeat(from - 1, needs);
}

bool Table::RaiseAllowed(int seat) const {
  const Seat& s = m_Seats[static_cast<size_t>(seat)];
  bool opponentCanAct = false;
  for (int i = 0; i < kSeats; ++i)
    if (i != seat && m_Seats[static_cast<size_t>(i)].CanAct()) opponentCanAct = true;
  if (!opponentCanAct) return false;
  // Someone who has acted may raise again only once the bet has grown by a full minimum raise.
  // After a call at 200 with a minimum raise of 200, an all-in to 300 leaves him call or fold,
  // while one to 400 reopens the raise.
  return !s.acted || m_CurrentBet - s.actedAt >= m_MinRaise;
}

TableError Table::Apply(int seat, BetKind kind, Money amount) {
  Seat& s = m_Seats[static_cast<size_t>(seat)];
  const Money toCall = std::max<Money>(m_CurrentBet - s.roundBet, 0);
  // A stack smaller than the bet calls with what it has and goes all in. With nothing owed the
  // amount is 0 and the call is a check.
  const Money callAmount = std::min(toCall, s.chips);

  switch (kind) {
    case BetKind::Fold:
      s.folded = true;
      s.state = SeatState::Fold;
      AddHistory("fold", s.user, 0);
      break;
    case BetKind::Call:
      Commit(seat, callAmount);
      s.state = s.chips == 0 ? SeatState::AllIn : SeatState::Call;
      AddHistory("call", s.user, callAmount);
      break;
    case BetKind::AllIn:
    case BetKind::Bet: {
      if (kind == BetKind::AllIn) amount = s.chips;
      if (amount <= 0 || amount > s.chips) return TableError::BadAmount;
      if (amount <= toCall) {
        // Putting in no more than the call is only a call when it is the whole stack.
        if (amount != s.chips) return TableError::BadAmount;
        // An all-in that does not exceed the bet to match goes through the call branch, so it
        // leaves the bet and the minimum raise alone.
        return Apply(seat, BetKind::Call, 0);
      }
      // Measures how far the bet to match rises, not the chips put in: with 100 already bet
      // against 400, adding 700 makes 800, a raise of 400.
      const Money raiseBy = s.roundBet + amount - m_CurrentBet;
      if (!RaiseAllowed(seat)) return TableError::RaiseClosed;
      if (raiseBy < m_MinRaise && amount != s.chips) return TableError::BadAmount;
      Commit(seat, amount);
      // A short raise, possible only as an all-in, lifts the bet to match but leaves the minimum
      // raise as it was.
      if (raiseBy >= m_MinRaise) m_MinRaise = raiseBy;
      m_CurrentBet = s.roundBet;
      s.state = s.chips == 0 ? SeatState::AllIn : SeatState::Betting;
      AddHistory("bet", s.user, amount);
      break;
    }
    default:
      return TableError::UnknownAction;
  }
  s.acted = true;
  // Taken after a raise has updated m_CurrentBet, so RaiseAllowed measures a raiser's later
  // chances from his own new bet.
  s.actedAt = m_CurrentBet;
  // Must stay last: it can settle the whole hand or start another player's turn.
  AfterAction(seat);
  return TableError::None;
}

void Table::AfterAction(int seat) {
  // Clears the turn first, so that a settlement or a new street starts with nobody to act. Leave
  // calls this for a seat already emptied, so nothing but its index may be used.
  m_ToAct = -1;
  if (LiveCount() <= 1) {
    SettleFoldWin();
    return;
  }
  StartNextTurn(seat + 1);
}

void Table::TimeOut() {
  const int seat = m_ToAct;
  const Seat& s = m_Seats[static_cast<size_t>(seat)];
  // Running out of time costs no further chips: the player checks if nothing is owed and folds
  // otherwise.
  Apply(seat, s.roundBet >= m_CurrentBet ? BetKind::Call : BetKind::Fold, 0);
}

void Table::EndRound() {
  // Has to run before the round bets are cleared, as it compares them.
  RefundUncalled();
  for (Seat& s : m_Seats) {
    s.roundBet = 0;
    s.acted = false;
    s.actedAt = 0;
    if (s.CanAct()) s.state = SeatState::None;
  }
  // Just the street's part is cleared; the hand part is still needed for the pots.
  for (DeadBet& d : m_DeadBets) d.round = 0;
  m_CurrentBet = 0;
  m_MinRaise = m_Config.bigBlind;
  m_ToAct = -1;

  switch (m_Street) {
    case Street::Preflop:
      m_Street = Street::Flop;
      m_OpenCards = 3;
      AddHistory("flob", 0, 0);
      break;
    case Street::Flop:
      m_Street = Street::Turn;
      m_OpenCards = 4;
      AddHistory("turn", 0, 0);
      break;
    case Street::Turn:
      m_Street = Street::River;
      m_OpenCards = 5;
      AddHistory("river", 0, 0);
      break;
    case Street::River:
      SettleShowdown();
      // FinishHand has already set the phase and deadline, which the lines below would overwrite.
      return;
  }
  // Nobody can bet any more: the cards are turned up and the board runs out street by street.
  if (CanActCount() <= 1) m_Showdown = true;
  m_NextFrom = NextSeat(m_Button, [](const Seat& s) { return s.dealt; });
  // If nobody can bet on the new street, StartNextTurn finds no actor and calls EndRound again, so
  // this delay paces the run-out of the board.
  m_Deadline = m_Now + Scaled(m_Config.times.street);
}

void Table::RefundUncalled() {
  // Finds the two highest bets of the street, those of folded and departed players included. Bets
  // of 1,000 and 600 give 400 back to the first player; a tie at the top returns nothing.
  int top = -1;
  Money topBet = 0, second = 0;
  for (int i = 0; i < kSeats; ++i) {
    const Seat& s = m_Seats[static_cast<size_t>(i)];
    if (!s.dealt) continue;
    if (s.roundBet > topBet) {
      second = topBet;
      topBet = s.roundBet;
      top = i;
    } else {
      second = std::max(second, s.roundBet);
    }
  }
  for (const DeadBet& d : m_DeadBets) {
    if (d.round > topBet) {
      second = topBet;
      topBet = d.round;
      // The highest bet belongs to someone who has left, so there is no seat to refund and the
      // chips stay in the pot.
      top = -1;
    } else {
      second = std::max(second, d.round);
    }
  }
  if (top < 0 || topBet <= second) return;
  Seat& s = m_Seats[static_cast<size_t>(top)];
  if (!s.Live()) return;
  const Money back = topBet - second;
  s.roundBet -= back;
  s.handBet -= back;
  s.chips += back;
  m_PotHeld -= back;
  // With chips back in the stack the player is no longer all in.
  if (s.state == SeatState::AllIn && s.chips > 0) s.state = SeatState::Betting;
}

void Table::Pay(int seat, Money amount) {
  Seat& s = m_Seats[static_cast<size_t>(seat)];
  s.chips += amount;
  // Adds up over several side pots; a negative marker from FinishHand counts as zero.
  s.winMoney = std::max<Money>(s.winMoney, 0) + amount;
  m_PotHeld -= amount;
}

void Table::SplitPot(Money pot, std::vector<int> winners) {
  if (winners.empty() || pot <= 0) return;
  // Odd chips go to the winners nearest the button's left.
  const int button = m_Button;
  // Sorts by distance from the seat after the button: with the button on 2, seat 3 comes first and
  // seat 2 last.
  std::sort(winners.begin(), winners.end(), [button](int a, int b) {
    return (a - button - 1 + kSeats) % kSeats < (b - button - 1 + kSeats) % kSeats;
  });
  const auto count = static_cast<Money>(winners.size());
  const Money share = pot / count;
  Money odd = pot % count;
  for (int w : winners) {
    // A pot of 1,000 for three winners pays 334, 333 and 333, so no chip is lost to the division.
    Pay(w, share + (odd > 0 ? 1 : 0));
    if (odd > 0) --odd;
  }
}

void Table::SettleFoldWin() {
  // The winner takes everything on the table, his own unanswered bet included, so that the pot
  // and the win shown are the amount the players saw in the middle.
  m_ToAct = -1;
  int winner = -1;
  for (int i = 0; i < kSeats; ++i)
    if (m_Seats[static_cast<size_t>(i)].Live()) winner = i;
  if (winner < 0) {
    // Cannot happen (Leave settles while one player is left); should it, the chips must still
    // land somewhere exact: the house keeps them.
    m_PotShown = m_PotHeld;
    m_Accounts.ReturnToWallet(kNoUser, m_PotHeld);
    m_PotHeld = 0;
    FinishHand(kNoUser);
    return;
  }
  for (Seat& s : m_Seats)
    if (s.dealt) s.rank = 1;
  m_Seats[static_cast<size_t>(winner)].rank = 0;
  // Saved first, because Pay empties m_PotHeld and the result still has to show the pot.
  m_PotShown = m_PotHeld;
  Pay(winner, m_PotHeld);
  FinishHand(m_Seats[static_cast<size_t>(winner)].user);
}

void Table::SettleShowdown() {
  m_Showdown = true;
  std::array<Card, 7> cards{};
  // The board fills places 2 to 6 once; the loop swaps the two hole cards in front of it.
  std::copy(m_Board.begin(), m_Board.end(), cards.begin() + 2);
  for (Seat& s : m_Seats) {
    if (!s.Live()) continue;
    cards[0] = s.hole[0];
    cards[1] = s.hole[1];
    s.result = EvaluateHand(cards);
    s.hasResult = true;
  }

  // Pots layered by the live players' totals; money above the top level (from players who folded
  // or left after betting more than anyone still in could match) joins the top pot.
  std::vector<Money> levels;
  for (const Seat& s : m_Seats)
    if (s.Live()) levels.push_back(s.handBet);
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  std::vector<Money> bets;
  // Folded and departed players pay into the pots too, though they add no level of their own.
  for (const Seat& s : m_Seats)
    if (s.dealt) bets.push_back(s.handBet);
  for (const DeadBet& d : m_DeadBets) bets.push_back(d.hand);

  const Money potTotal = m_PotHeld;
  Money below = 0;
  for (size_t k = 0; k < levels.size(); ++k) {
    const Money level = levels[k];
    const bool last = k + 1 == levels.size();
    Money pot = 0;
    // Live bets of 100, 300 and 300 plus a folded 50 make a first pot of 100 + 100 + 100 + 50 =
    // 350, open to all three, and a second of 200 + 200 = 400 for the two larger bets. Together
    // they are the 750 in the pot.
    for (Money b : bets) pot += last ? std::max<Money>(b - below, 0) : std::clamp<Money>(b - below, 0, level - below);
    std::uint32_t best = 0;
    std::vector<int> winners;
    for (int i = 0; i < kSeats; ++i) {
      const Seat& s = m_Seats[static_cast<size_t>(i)];
      // A player competes just for the levels his own bets reach.
      if (!s.Live() || s.handBet < level) continue;
      if (s.result.score > best) {
        best = s.result.score;
        winners.clear();
      }
      if (s.result.score == best) winners.push_back(i);
    }
    SplitPot(pot, std::move(winners));
    below = level;
  }

  // Places: 0 for the best hand; folded players after every hand still in.
  std::vector<std::uint32_t> scores;
  for (const Seat& s : m_Seats)
    if (s.Live()) scores.push_back(s.result.score);
  std::sort(scores.begin(), scores.end(), std::greater<>());
  // With duplicates removed, equal hands share a place: scores of 90, 90 and 70 rank 0, 0 and 1,
  // and folded players get 2.
  scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
  UserId first = kNoUser;
  for (Seat& s : m_Seats) {
    if (!s.dealt) continue;
    if (!s.Live()) {
      s.rank = static_cast<int>(scores.size());
      continue;
    }
    s.rank = static_cast<int>(std::find(scores.begin(), scores.end(), s.result.score) - scores.begin());
    // On a tie the lowest seat number among the best hands is named in the history's result entry.
    if (s.rank == 0 && first == kNoUser) first = s.user;
  }

  // Jackpot: four of a kind or better, of a higher kind than the board makes alone (a board of
  // four aces wins nobody the jackpot).
  const HandCategory boardCategory = EvaluateHand(m_Board).category;
  std::vector<int> jackpotSeats;
  for (int i = 0; i < kSeats; ++i) {
    const Seat& s = m_Seats[static_cast<size_t>(i)];
    if (s.hasResult && s.result.category >= HandCategory::FourCard && s.result.category > boardCategory)
      jackpotSeats.push_back(i);
  }
  if (!jackpotSeats.empty()) {
    // A remainder stays in the pool: 1,001 for two winners pays 500 each and leaves 1. An empty
    // pool lists no winners.
    const Money each = m_Accounts.Jackpot() / static_cast<Money>(jackpotSeats.size());
    for (int i : jackpotSeats) {
      if (each == 0) break;
      Seat& s = m_Seats[static_cast<size_t>(i)];
      const Money paid = m_Accounts.PayFromJackpot(each);
      // Goes straight to the stack and not into winMoney, so a money event does not multiply it.
      s.chips += paid;
      m_JackpotWinners.push_back({s.user, paid});
    }
  }
  m_PotShown = potTotal;
  FinishHand(first);
}

void Table::FinishHand(UserId winner) {
  // The money event multiplies each winner's gain; the house pays the difference.
  if (m_Event) {
    Money total = 0;
    std::array<Money, kSeats> bonus{};
    for (int i = 0; i < kSeats; ++i) {
      const Seat& s = m_Seats[static_cast<size_t>(i)];
      // The player's own bets are not gain. Winning 3,000 after putting in 1,000 is a gain of
      // 2,000, and an event value of 150 adds 1,000.
      const Money gain = s.winMoney - s.handBet;
      if (s.dealt && s.winMoney > 0 && gain > 0) {
        bonus[static_cast<size_t>(i)] = Share(gain, m_EventValue - 100, 100);
        total += bonus[static_cast<size_t>(i)];
      }
    }
    // The house pays the whole sum or nothing, so if it is short no winner gets a bonus and the
    // money total still holds.
    if (total > 0 && m_Accounts.PayFromHouse(total)) {
      for (int i = 0; i < kSeats; ++i) {
        Seat& s = m_Seats[static_cast<size_t>(i)];
        s.chips += bonus[static_cast<size_t>(i)];
        if (bonus[static_cast<size_t>(i)] > 0) s.winMoney += bonus[static_cast<size_t>(i)];
      }
    }
  }
  // The house feeds the pool, so the winners' chips are not reduced. At 25 basis points a pot of
  // 1,000,000 feeds 2,500.
  m_Accounts.FeedJackpot(Share(m_PotShown, std::max(m_Config.jackpotFeedBasisPoints, 0), 10'000));
  for (Seat& s : m_Seats) {
    s.roundBet = 0;
    // The -1 tells a player who was dealt in and won nothing from one who was not in the hand.
    if (s.dealt && s.winMoney == 0) s.winMoney = -1;
  }
  m_CurrentBet = 0;
  AddHistory("result", winner == kNoUser ? 0 : winner, m_PotShown);
  // Cardroom::NoteHandEnd watches this count to notice a settled hand.
  ++m_HandsPlayed;
  m_ToAct = -1;
  m_ResultShown = true;
  m_Phase = TablePhase::Pause;
  m_Deadline = m_Now + Scaled(m_Config.times.pause);
}

void Table::AddHistory(std::string_view word, UserId user, Money money) {
  char number[24];
  std::string entry;
  // Entries look like "bet/17/4000". std::to_chars writes no terminator, so each append ends at
  // the pointer it returns; 24 bytes hold the longest signed 64-bit number, which takes 20.
  entry.reserve(word.size() + 2 * sizeof number);
  entry.append(word);
  entry += '/';
  entry.append(number, std::to_chars(number, number + sizeof number, user).ptr);
  entry += '/';
  entry.append(number, std::to_chars(number, number + sizeof number, money).ptr);
  m_History.push_back(std::move(entry));
}

// ---- views -------------------------------------------------------------------------------------

bool Table::CanSeeHole(const Seat& s, UserId viewer) const {
  if (!s.dealt) return false;
  if (s.user == viewer) return true;
  // A folded hand stays hidden even at showdown, unless its owner chose to show it and the result
  // is up.
  if (m_Showdown && s.Live()) return true;
  return m_ResultShown && s.showCard;
}

std::string_view Table::StateText(SeatState state) {
  switch (state) {
    case SeatState::Betting: return "Betting";
    case SeatState::Call: return "Call";
    case SeatState::Fold: return "Fold";
    case SeatState::AllIn: return "AllIn";
    case SeatState::ReadyUser: return "ReadyUser";
    case SeatState::None: return "None";
  }
  return "None";
}

TableSnapshot Table::Snapshot(UserId viewer) const {
  TableSnapshot snap;
  const bool hand = m_Phase == TablePhase::Hand;
  snap.roomname = m_Config.name;
  snap.button = m_ButtonUser;
  snap.sb = m_Config.smallBlind;
  snap.sbidx = m_SmallBlindUser;
  snap.bb = m_Config.bigBlind;
  snap.bbidx = m_BigBlindUser;
  // m_PotHeld is empty once the hand is settled, so the pause shows the saved amount.
  snap.pot = hand ? m_PotHeld : (m_ResultShown ? m_PotShown : 0);
  snap.call = hand ? m_CurrentBet : 0;
  snap.jackpot = m_Accounts.Jackpot();
  snap.minbettingmoney = m_Config.bigBlind;
  if (m_ToAct >= 0) {
    const Seat& actor = m_Seats[static_cast<size_t>(m_ToAct)];
    snap.bettinguseridx = actor.user;
    const auto left = static_cast<double>((m_Deadline - m_Now).count());
    // Percent of the turn still left: 5 s of a 20 s turn give 25.
    snap.bettinglefttime = std::clamp(100.0 * left / static_cast<double>(m_TurnLength.count()), 0.0, 100.0);
    // What the player has to add, not the bet he reaches: with 400 to match, a minimum raise of
    // 200 and 100 already in, it is 500.
    snap.minbettingmoney = m_CurrentBet + m_MinRaise - actor.roundBet;
  }
  if (m_Phase == TablePhase::Pause)
    snap.delaytime = static_cast<int>(std::min<std::int64_t>(((m_Deadline - m_Now).count() + 999) / 1000, INT32_MAX));
  snap.oncard = CardListText(std::span<const Card>(m_Board.data(), static_cast<size_t>(m_OpenCards)));
  snap.showdown = m_Showdown;
  snap.event = m_Event;
  snap.evtv = m_Event ? m_EventValue : 0;

  snap.seat.reserve(kSeats);
  for (const Seat& s : m_Seats) {
    // An empty seat still adds a default entry, so the position in the list is the seat number.
    SeatView v;
    if (s.Occupied()) {
      v.idx = s.user;
      v.nick = s.nick;
      v.money = s.chips;
      v.avatar = s.avatar;
      v.totbet = s.handBet;
      v.nowbet = s.roundBet;
      v.state = StateText(s.state);
      v.rank = s.rank;
      v.winmoney = s.winMoney;
      v.exit = s.exitReady;
      v.scard = s.showCard;
      if (s.hasResult) {
        v.resultcard = CardListText(s.result.Cards());
        v.resultname = HandName(s.result.category);
      }
      if (CanSeeHole(s, viewer)) v.handcard = CardListText(s.hole);
    }
    snap.seat.push_back(std::move(v));
  }
  snap.jackpotu = m_JackpotWinners;
  // With 8 entries, srchistory is 3 and entries 3 to 7 are sent, which gives the reader the
  // position of the first one in the hand.
  const size_t first = m_History.size() > kHistoryShown ? m_History.size() - kHistoryShown : 0;
  if (!m_History.empty()) snap.srchistory = static_cast<int>(first);
  snap.history.assign(m_History.begin() + static_cast<std::ptrdiff_t>(first), m_History.end());
  return snap;
}

TurnView Table::Turn(UserId user) const {
  TurnView view;
  const auto seat = SeatOf(user);
  // Anyone not on turn gets a default view; myTurn has to be checked before the other fields are
  // used.
  if (!seat || m_Phase != TablePhase::Hand || m_ToAct != *seat) return view;
  const Seat& s = m_Seats[static_cast<size_t>(*seat)];
  view.myTurn = true;
  view.chips = s.chips;
  view.toCall = std::max<Money>(m_CurrentBet - s.roundBet, 0);
  view.minRaise = m_CurrentBet + m_MinRaise - s.roundBet;
  // True even if the stack is below minRaise, in which case Apply accepts a raise only as an
  // all-in.
  view.canRaise = RaiseAllowed(*seat) && s.chips > view.toCall;
  view.pot = m_PotHeld;
  view.bigBlind = m_Config.bigBlind;
  view.hole = s.hole;
  // Copies just the open cards, since m_Board already holds the ones to come.
  view.board.assign(m_Board.begin(), m_Board.begin() + m_OpenCards);
  view.opponents = LiveCount() - 1;
  return view;
}

// ---- books -------------------------------------------------------------------------------------

Money Table::ChipsOnTable() const {
  // The seats' handBet is left out because those chips are already in m_PotHeld.
  Money total = m_PotHeld;
  for (const Seat& s : m_Seats) total += s.chips;
  return total;
}

std::string Table::CheckInvariants() const {
  // Runs after every step of the soak tests: no text is built unless something is wrong.
  Money bets = 0;
  for (int i = 0; i < kSeats; ++i) {
    const Seat& s = m_Seats[static_cast<size_t>(i)];
    auto bad = [i](const char* what) { return "seat " + std::to_string(i) + ": " + what; };
    if (s.chips < 0 || s.roundBet < 0 || s.handBet < 0) return bad("negative money");
    if (s.roundBet > s.handBet) return bad("round bet above hand bet");
    if (!s.Occupied() && (s.chips != 0 || s.handBet != 0)) return bad("money on an empty seat");
    for (int j = i + 1; j < kSeats && s.Occupied(); ++j)
      if (m_Seats[static_cast<size_t>(j)].user == s.user) return bad("user seated twice");
    if (m_Phase == TablePhase::Hand && s.Live() && s.roundBet > m_CurrentBet) return bad("bet above the bet to match");
    bets += s.handBet;
  }
  // The bets match the pot only during a hand: afterwards handBet still holds the old amounts for
  // display, while the pot has to be empty.
  if (m_Phase == TablePhase::Hand) {
    for (const DeadBet& d : m_DeadBets) bets += d.hand;
    if (bets != m_PotHeld) return "pot " + std::to_string(m_PotHeld) + " differs from bets " + std::to_string(bets);
    if (m_ToAct >= 0 && !m_Seats[static_cast<size_t>(m_ToAct)].CanAct()) return "turn of a player who cannot act";
  } else if (m_PotHeld != 0) {
    return "pot left after the hand";
  }
  return {};
}

}  // namespace devserver
