/*
 * Turns snapshots and their new history entries into hand records, newest at the front of m_Hands.
 * Take drops entries already held, notes gaps in the numbering and passes the rest to Apply, which
 * appends events to the front hand; Observe then merges in what the snapshot shows of seats and
 * board. A start entry, or any usable entry while no hand is open, goes through Begin first. A
 * result entry goes to Finish, which settles the chips, adds the closing events and reports the
 * hand, after which Observe leaves it alone.
 */
#include "table/HandLog.h"

#include <algorithm>
#include <exception>

#include "cards/CardCodes.h"
#include "cards/CardData.h"
#include "core/GameClientUtil.h"

namespace table {

using WebSockClient::GameData;
using HistoryType = GameData::GameHistroyType;
using Kind = HandEvent::Kind;

namespace {

std::optional<std::int64_t> Number(const GameData::Text& text) {
  if (!text) return std::nullopt;
  return WebSockClient::GameClientUtil::TryParseInt64(*text);
}

// Absent, unreadable and negative values all become 0; a "-1" cast straight to unsigned would turn
// into a huge amount.
std::uint64_t Amount(const GameData::Text& text) {
  return static_cast<std::uint64_t>(std::max<std::int64_t>(Number(text).value_or(0), 0));
}

std::uint64_t Amount(std::int64_t money) { return static_cast<std::uint64_t>(std::max<std::int64_t>(money, 0)); }

// The codes of a card list, or `count` zeros when it is absent or not a list of that length.
std::vector<std::uint8_t> Cards(const GameData::Text& text, int count) {
  if (text) {
    // A list that cannot be read must not stop the rest of the snapshot from being taken, so the
    // exception ends here and the zeros below stand for unseen cards.
    try {
      return WebSockClient::GameClientUtil::GetCardStringByteArray(std::string_view(*text), count);
    } catch (const std::exception&) {
    }
  }
  return std::vector<std::uint8_t>(static_cast<std::size_t>(count), 0);
}

bool AllKnown(const std::vector<std::uint8_t>& cards) {
  return std::find(cards.begin(), cards.end(), 0) == cards.end();
}

// HistoryNum is left out on purpose: a recount changes it while the action stays the same.
bool SameAction(const GameData::GameHistoryData& a, const GameData::GameHistoryData& b) {
  return a.type == b.type && a.UserIdx == b.UserIdx && a.Money == b.Money;
}

// The last entries taken, as many as one snapshot can carry again.
void Remember(std::vector<GameData::GameHistoryData>& entries, const GameData::GameHistoryData& entry) {
  constexpr std::size_t kWindow = 5;
  if (entries.size() == kWindow) entries.erase(entries.begin());
  entries.push_back(entry);
}

}  // namespace

// The pointer goes into seats, so it is good only until a seat is added.
const HandSeat* HandRecord::FindSeat(std::int32_t userIdx) const {
  for (const HandSeat& seat : seats) {
    if (seat.userIdx == userIdx) return &seat;
  }
  return nullptr;
}

std::string HandRecord::Name(std::int32_t userIdx) const {
  if (const HandSeat* seat = FindSeat(userIdx); seat && !seat->nick.empty()) return seat->nick;
  return "#" + std::to_string(userIdx);
}

std::optional<std::int64_t> HandRecord::MyNet() const {
  const HandSeat* me = MySeat();
  if (!me || !finished) return std::nullopt;
  return me->Net();
}

// Collected leaves out a returned bet and the jackpot, so getting one's own uncalled chips back is
// not a win.
bool HandRecord::IWon() const {
  const HandSeat* me = MySeat();
  return me && finished && me->collected > 0;
}

std::uint64_t HandRecord::MatchedPot() const {
  std::uint64_t total = 0;
  for (const HandPot& pot : pots) total += pot.amount;
  return total;
}

// Needs the seats' won amounts and the server's pot filled in beforehand. Everything it works out
// is reset or rebuilt from those, so a second run gives the same result.
void SettleHand(HandRecord& hand) {
  // What each seat put in: the most its bets showed, or the actions seen, whichever is more
  // (the server may give an uncalled bet back before any snapshot showed it whole).
  for (HandSeat& seat : hand.seats) {
    std::uint64_t acted = 0;
    for (const HandEvent& e : hand.events) {
      if (e.userIdx != seat.userIdx) continue;
      if (e.kind == Kind::Fold) seat.folded = true;
      if (e.kind == Kind::SmallBlind || e.kind == Kind::BigBlind || e.kind == Kind::Call || e.kind == Kind::Bet ||
          e.kind == Kind::Raise)
        acted += e.money;
    }
    seat.totalBet = std::max(seat.totalBet, acted);
    seat.contribution = seat.totalBet;
    seat.returned = 0;
  }

  // Nobody matched the top bet beyond the second highest: the rest goes back.
  HandSeat* top = nullptr;
  std::uint64_t second = 0;
  for (HandSeat& seat : hand.seats) {
    // The comparison is strict, so on a tie the first seat stays top and second rises to the same
    // amount, leaving nothing to return.
    if (!top || seat.totalBet > top->totalBet) {
      if (top) second = std::max(second, top->totalBet);
      top = &seat;
    } else {
      second = std::max(second, seat.totalBet);
    }
  }
  // With bets of 1000, 400 and 300, top is 1000 and second 400: 600 goes back and 400 stays as the
  // contribution. A lone bettor has second at 0 and gets everything back.
  if (top && top->totalBet > second) {
    top->returned = top->totalBet - second;
    top->contribution = second;
  }

  // Pots layered by the contributions of the seats still in; chips above the top layer (from
  // seats that folded after putting in more) join the last pot.
  std::vector<std::uint64_t> levels;
  for (const HandSeat& seat : hand.seats) {
    if (!seat.folded && seat.contribution > 0) levels.push_back(seat.contribution);
  }
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  // When nobody still in has chips in the pot, a single level of 0 gathers all contributions into
  // one pot with no eligible seat.
  if (levels.empty()) levels.push_back(0);
  hand.pots.clear();
  std::uint64_t below = 0;
  // Contributions of 100, 300 and 300 plus a folded 50 give levels 100 and 300. The first pot
  // takes 100 + 100 + 100 + 50 = 350 with three seats eligible; the second takes 200 + 200 = 400
  // with the two larger ones.
  for (std::size_t k = 0; k < levels.size(); ++k) {
    const bool last = k + 1 == levels.size();
    HandPot pot;
    for (const HandSeat& seat : hand.seats) {
      // The test comes before the subtraction because the amounts are unsigned and a seat below
      // this layer would wrap around.
      const std::uint64_t above = seat.contribution > below ? seat.contribution - below : 0;
      pot.amount += last ? above : std::min(above, levels[k] - below);
      if (!seat.folded && seat.contribution >= levels[k] && seat.contribution > 0) pot.eligible.push_back(seat.userIdx);
    }
    if (pot.amount > 0) hand.pots.push_back(std::move(pot));
    below = levels[k];
  }

  // A server pot above the matched chips holds the uncalled bet, paid back inside the win.
  const std::uint64_t matched = hand.MatchedPot();
  // Bets of 1000, 400 and 300 leave 1100 matched and 600 returned. A server pot of 1700 still
  // holds those 600, so a win of 1700 counts as 1100 collected; a pot of 1100 means they were paid
  // back earlier and nothing is deducted.
  const std::uint64_t inPot = top && hand.pot > matched ? std::min(hand.pot - matched, top->returned) : 0;
  for (HandSeat& seat : hand.seats) {
    seat.collected = seat.won;
    if (&seat == top) seat.collected -= std::min(seat.collected, inPot);
  }
}

void HandLog::Take(const GameData& data, const Entries& fresh, std::int64_t now, std::int32_t myIdx) {
  if (!fresh.empty()) {
    // A window numbered at or below the last entry taken was counted afresh (or passed on again
    // after an empty one): its front may be what the record already holds.
    const bool renumbered = fresh.front().HistoryNum <= m_LastNum;
    const std::size_t from = renumbered ? Repeated(fresh) : 0;
    for (std::size_t i = from; i < fresh.size(); ++i) {
      const auto& entry = fresh[i];
      // The numbers tell what scrolled by unseen only while they run on from the last one.
      const bool numbered = !(renumbered && i == from);
      // With 7 as the last number, an entry numbered 10 puts a gap of 2 before itself. A start
      // entry gets no gap, since what was missed before it does not belong to the new hand.
      if (numbered && Open() && m_LastNum >= 0 && entry.HistoryNum > m_LastNum + 1 && entry.type != HistoryType::Start) {
        HandEvent gap;
        gap.kind = Kind::Missing;
        gap.count = entry.HistoryNum - m_LastNum - 1;
        Push(gap);
      }
      Apply(entry, data, now, myIdx);
      m_LastNum = entry.HistoryNum;
    }
    // When the whole window was a repeat, the loop did not run; the number must still move to the
    // new count, or the next entry would be measured against the old one.
    m_LastNum = fresh.back().HistoryNum;
  }
  // Runs without new entries too, because bets, cards and folds can change in the seats alone.
  Observe(data);
}

// Looks for the longest tail of the held entries that equals the front of the window. Holding A B
// C D, a window C D E fails at three and matches at two, so only E is taken.
std::size_t HandLog::Repeated(const Entries& fresh) const {
  const std::size_t most = std::min(fresh.size(), m_Entries.size());
  for (std::size_t k = most; k > 0; --k) {
    const auto tail = m_Entries.end() - static_cast<std::ptrdiff_t>(k);
    if (std::equal(tail, m_Entries.end(), fresh.begin(), SameAction)) return k;
  }
  return 0;
}

HandRecord& HandLog::Begin(const GameData& data, std::int64_t now, std::int32_t myIdx) {
  // A hand whose result never came is closed here, before the new one takes the front place.
  if (Open()) m_Hands.front().abandoned = true;
  HandRecord record;
  record.id = m_NextId++;
  record.startTime = now;
  record.roomIdx = m_RoomIdx;
  record.smallBlind = Amount(data.SmallBlindMoney);
  record.bigBlind = Amount(data.BigBlindMoney);
  record.myIdx = myIdx;
  // An index that is absent or does not fit 32 bits leaves buttonIdx at -1.
  if (const auto button = Number(data.ButtonIdx); button && *button >= INT32_MIN && *button <= INT32_MAX)
    record.buttonIdx = static_cast<std::int32_t>(*button);
  m_Hands.push_front(std::move(record));
  while (m_Hands.size() > kKeptHands + 1) m_Hands.pop_back();
  // Repeats are looked for within one hand only; an identical blind or fold of the previous hand
  // must not count as one.
  m_Entries.clear();
  m_StreetBet = false;
  // Reads the seats at once, so that starting chips come from the earliest snapshot of this hand.
  Observe(data);
  return m_Hands.front();
}

void HandLog::Apply(const GameData::GameHistoryData& entry, const GameData& data, std::int64_t now,
                    std::int32_t myIdx) {
  // An Err entry neither opens a hand nor marks a change.
  if (entry.type == HistoryType::Err) return;
  ++m_Revision;
  if (entry.type == HistoryType::Start) {
    Begin(data, now, myIdx);
    Push({Kind::Start});
    Remember(m_Entries, entry);
    return;
  }
  if (!Open()) {
    // Joined in the middle, or the start scrolled by unseen.
    HandEvent before;
    before.kind = Kind::Missing;
    Begin(data, now, myIdx);
    Push(before);
  }
  // Must follow Begin, which empties the list; the other way round this entry would be forgotten
  // and could be taken twice.
  Remember(m_Entries, entry);
  HandEvent event;
  event.userIdx = entry.UserIdx;
  event.money = Amount(entry.Money);
  switch (entry.type) {
    case HistoryType::Blind: {
      const auto small = Number(data.SmallBlindIdx), big = Number(data.BigBlindIdx);
      // One history entry stands for both blinds, so the users and amounts come from the snapshot.
      // The entry's own user and money are used only when neither index can be read.
      if (small) Push({Kind::SmallBlind, static_cast<std::int32_t>(*small), Amount(data.SmallBlindMoney)});
      if (big) Push({Kind::BigBlind, static_cast<std::int32_t>(*big), Amount(data.BigBlindMoney)});
      if (!small && !big) Push({Kind::BigBlind, entry.UserIdx, event.money});
      // The blinds count as a standing bet, so the first Betting entry before the flop is a raise.
      m_StreetBet = true;
      return;
    }
    case HistoryType::Call: event.kind = event.money == 0 ? Kind::Check : Kind::Call; break;
    case HistoryType::Betting:
      // The first Betting entry of a street is a bet and later ones are raises; each street's
      // cards clear the flag again.
      event.kind = m_StreetBet ? Kind::Raise : Kind::Bet;
      m_StreetBet = true;
      break;
    case HistoryType::Fold: event.kind = Kind::Fold; break;
    case HistoryType::Flob:
    case HistoryType::Turn:
    case HistoryType::River: {
      const std::vector<std::uint8_t> open = Cards(data.OnCard, 5);
      // Half-open ranges of board slots: the flop takes 0 to 2, the turn 3 and the river 4. A slot
      // still at 0 is skipped below, so the event may carry fewer cards.
      const auto [first, last] = entry.type == HistoryType::Flob   ? std::pair{0, 3}
                                 : entry.type == HistoryType::Turn ? std::pair{3, 4}
                                                                   : std::pair{4, 5};
      event.kind = entry.type == HistoryType::Flob ? Kind::Flop : entry.type == HistoryType::Turn ? Kind::Turn : Kind::River;
      event.userIdx = -1;
      event.money = 0;
      for (int i = first; i < last; ++i) {
        if (open[static_cast<std::size_t>(i)] != 0) event.cards.push_back(open[static_cast<std::size_t>(i)]);
      }
      m_StreetBet = false;
      break;
    }
    // Finish pushes its own closing events, so the shared Push at the end is bypassed.
    case HistoryType::Result: Finish(entry, data); return;
    default: return;
  }
  Push(std::move(event));
}

// Needs a hand at the front, so Begin has to come first. Past the limit, the last event turns into
// a gap that then counts upwards: the 501st event makes it 2, the 502nd makes it 3.
void HandLog::Push(HandEvent event) {
  std::vector<HandEvent>& events = m_Hands.front().events;
  // The result's lines come after the limit too: at most two per seat and one return.
  if (events.size() < kMaxEvents || event.kind == Kind::Show || event.kind == Kind::Win || event.kind == Kind::Returned ||
      event.kind == Kind::Jackpot) {
    events.push_back(std::move(event));
  } else if (events.back().kind == Kind::Missing && events.back().count > 0) {
    ++events.back().count;
  } else {
    events.back() = HandEvent{Kind::Missing};
    events.back().count = 2;  // the one it replaces and this one
  }
}

// Merges without losing anything: bets only rise, a fold stays, and seen cards are not replaced by
// hidden ones. A later snapshot that shows less, as after a bet is given back, leaves the record
// intact.
void HandLog::Observe(const GameData& data) {
  if (!Open()) return;
  HandRecord& hand = m_Hands.front();
  if (data.EventStage && data.EventValue > 0) hand.eventPercent = data.EventValue;
  for (const GameData::SeatData& seat : data.Seat) {
    const auto idx = Number(seat.UserIdx);
    if (!idx || *idx < INT32_MIN || *idx > INT32_MAX) continue;
    const auto user = static_cast<std::int32_t>(*idx);
    HandSeat* known = nullptr;
    for (HandSeat& s : hand.seats) {
      if (s.userIdx == user) known = &s;
    }
    if (!known) {
      if (seat.State == "ReadyUser" || hand.seats.size() >= kMaxSeats) continue;  // sits out this hand
      HandSeat fresh;
      fresh.userIdx = user;
      fresh.nick = seat.Nick.value_or("");
      // Chips already bet are added back: 900 left with 100 bet means the seat began with 1000.
      fresh.startChips = Amount(seat.Money) + Amount(seat.TotalBettingMoney);
      hand.seats.push_back(std::move(fresh));
      known = &hand.seats.back();
      ++m_Revision;
    }
    known->totalBet = std::max(known->totalBet, Amount(seat.TotalBettingMoney));
    if (seat.State == "Fold") known->folded = true;
    const std::vector<std::uint8_t> hole = Cards(seat.HandCard, 2);
    // Both cards must be known before either is stored, and the revision moves only when they
    // differ, so an unchanged snapshot causes no redraw.
    if (AllKnown(hole) && (known->holeCards[0] != hole[0] || known->holeCards[1] != hole[1])) {
      known->holeCards = {hole[0], hole[1]};
      ++m_Revision;
    }
  }
  std::vector<std::uint8_t> board = Cards(data.OnCard, 5);
  board.erase(std::remove(board.begin(), board.end(), 0), board.end());
  // Only a longer board replaces the stored one, so a snapshot with the cards already cleared does
  // not wipe it.
  if (board.size() > hand.board.size()) {
    hand.board = std::move(board);
    ++m_Revision;
  }
}

void HandLog::Finish(const GameData::GameHistoryData& entry, const GameData& data) {
  // The result snapshot may be the first to show the hole cards or a last bet; both must be in the
  // record before the hand is settled.
  Observe(data);
  HandRecord& hand = m_Hands.front();
  for (const GameData::SeatData& seat : data.Seat) {
    const auto idx = Number(seat.UserIdx);
    if (!idx) continue;
    HandSeat* known = nullptr;
    for (HandSeat& s : hand.seats) {
      if (s.userIdx == *idx) known = &s;
    }
    // Someone who was not recorded in this hand gets no result.
    if (!known) continue;
    if (const auto rank = Number(seat.Rank); rank && *rank >= 0 && *rank <= INT32_MAX) known->rank = static_cast<std::int32_t>(*rank);
    known->won = Amount(seat.WinMoney);  // "-1": nothing
    // Starts from 0 and adds up, since one user may be listed more than once.
    known->jackpot = 0;
    for (const GameData::JackpotList& winner : data.JackpotUser) {
      if (winner.UserIdx && Number(winner.UserIdx) == *idx) known->jackpot += Amount(winner.Money);
    }
    std::vector<std::uint8_t> result = Cards(seat.ResultCard, 5);
    if (AllKnown(result)) {
      std::vector<std::uint8_t> used = result;
      known->handName = CardData::GetResultScoreString(result, used);
    }
  }
  // The entry's own money stands in when the snapshot has no readable pot.
  hand.pot = data.PotMoney && Number(data.PotMoney) ? Amount(data.PotMoney) : Amount(entry.Money);
  // Must precede the loops below, which read the returned and collected amounts it sets.
  SettleHand(hand);
  for (const HandSeat& seat : hand.seats) {
    if (seat.returned > 0) Push({Kind::Returned, seat.userIdx, seat.returned});
  }
  for (const HandSeat& seat : hand.seats) {
    // The local player's own cards get no Show event. Testing the first card is enough, because
    // Observe stores both together.
    if (seat.userIdx == hand.myIdx || seat.holeCards[0] == 0) continue;
    HandEvent show{Kind::Show, seat.userIdx};
    show.cards = {seat.holeCards[0], seat.holeCards[1]};
    show.text = seat.handName;
    Push(std::move(show));
  }
  for (const HandSeat& seat : hand.seats) {
    // A seat that merely got its uncalled bet back has 0 here and gets no Win line.
    if (seat.collected == 0) continue;
    HandEvent win{Kind::Win, seat.userIdx, seat.collected};
    win.text = seat.handName;
    Push(std::move(win));
  }
  for (const HandSeat& seat : hand.seats) {
    if (seat.jackpot > 0) Push({Kind::Jackpot, seat.userIdx, seat.jackpot});
  }
  // Set before the callback: MyNet and IWon report nothing for an unfinished hand.
  hand.finished = true;
  if (m_OnFinished) m_OnFinished(hand);
}

}  // namespace table
