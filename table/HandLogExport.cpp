/*
 * Turns the text blocks of a day's hand file into hand histories in another room's dialect. Each
 * entry goes through RecordOfEntry, which parses its course lines back into a HandRecord;
 * NotExportable then refuses hands that are not whole, and ExportHand walks the record's events
 * and seats to write the text. The parser matches the very words the course lines are written
 * with, so a change of wording there has to be made here too. ExportHandFile joins these steps for
 * a stream, and ExportDay runs it on one day's file and replaces that day's export.
 */
#include "table/HandLogExport.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>
#include <vector>

#include "cards/CardData.h"
#include "engine/Log.h"
#include "engine/services/PrivateFiles.h"
#include "engine/services/Settings.h"
#include "table/HandLogText.h"

namespace table {

using Kind = HandEvent::Kind;

namespace {

// The first word of every hand: the name of the room whose dialect this is, by which readers
// tell the format.
constexpr std::string_view kSite = "Ignition";

// Takes the text only if it is a number to its last character: "120" gives 120, while "120 ",
// "-5", empty text and a value too large for 64 bits give none.
std::optional<std::uint64_t> Digits(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An empty remainder is still a match, so callers test the optional and not the length.
std::optional<std::string_view> After(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  return text.substr(prefix.size());
}

// "A♠" back to its code; 0 for anything else.
std::uint8_t CardOfText(std::string_view text) {
  // Runs CardText backwards by trying all 52 codes, so the two cannot drift apart. A code is suit
  // * 16 + rank with the ace as 14: suit 4 and rank 14 give 78. The smallest code is 18, which
  // leaves 0 free to mean no card.
  for (int suit = 1; suit <= 4; ++suit) {
    for (int rank = 2; rank <= 14; ++rank) {
      const auto code = static_cast<std::uint8_t>(suit * 16 + rank);
      if (CardText(code) == text) return code;
    }
  }
  return 0;
}

// "K♥ 7♦ 2♣"; none when a piece is not a card.
std::optional<std::vector<std::uint8_t>> CardsOfText(std::string_view text) {
  // Empty text gives an empty list, not none, so a caller that needs a certain number of cards
  // checks the size itself.
  std::vector<std::uint8_t> cards;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    const std::uint8_t code = CardOfText(text.substr(0, space));
    if (code == 0) return std::nullopt;
    cards.push_back(code);
    text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
  }
  return cards;
}

// A course line that tells what one seat did, read back with the seats' names known.
class ActionReader {
 public:
  explicit ActionReader(const HandRecord& hand) : m_Hand(hand) {}

  // Tries each seat's name as the start of the line and lets Rest judge what follows, so a name
  // that fits but leaves no known action behind it is passed over. None when no seat and action
  // fit together.
  std::optional<HandEvent> Read(std::string_view line) const {
    // The longest name first: one nick may begin another.
    std::optional<HandEvent> best;
    std::size_t bestLength = 0;
    for (const HandSeat& seat : m_Hand.seats) {
      const std::string name = m_Hand.Name(seat.userIdx);
      if (name.size() < bestLength || !line.starts_with(name)) continue;
      if (auto event = Rest(line.substr(name.size()), seat.userIdx)) {
        best = std::move(event);
        bestLength = name.size();
      }
    }
    return best;
  }

 private:
  // Reads what follows the name. Apart from the hand name after a show or a win, a pattern must
  // use up the text to its end, so a line with extra words is not taken for an action.
  static std::optional<HandEvent> Rest(std::string_view rest, std::int32_t who) {
    const struct {
      std::string_view word;
      Kind kind;
      bool money;
    } plain[] = {
        {" бага блайнд ", Kind::SmallBlind, true}, {" их блайнд ", Kind::BigBlind, true},
        {" шалгав", Kind::Check, false},           {" дагав ", Kind::Call, true},
        {" бооцоо тавив ", Kind::Bet, true},       {" өсгөв ", Kind::Raise, true},
        {" хаяв", Kind::Fold, false},
    };
    // Words with money end in a space and need digits alone after them: " дагав 200" is a Call of
    // 200. Check and fold carry no amount and must end the line.
    for (const auto& p : plain) {
      const auto tail = After(rest, p.word);
      if (!tail) continue;
      if (!p.money) {
        if (!tail->empty()) continue;
        return HandEvent{p.kind, who};
      }
      if (const auto money = Digits(*tail)) return HandEvent{p.kind, who, *money};
    }
    if (const auto tail = After(rest, ": дагаагүй ")) {
      if (tail->ends_with(" буцав")) {
        // The ending is cut by its length in bytes, since a Cyrillic letter takes two in UTF-8:
        // "50 буцав" leaves "50".
        if (const auto money = Digits(tail->substr(0, tail->size() - std::string_view(" буцав").size())))
          return HandEvent{Kind::Returned, who, *money};
      }
    }
    if (const auto tail = After(rest, " JACKPOT хожив ")) {
      if (const auto money = Digits(*tail)) return HandEvent{Kind::Jackpot, who, *money};
    }
    constexpr std::string_view kHandName = " · ";
    if (const auto tail = After(rest, " харуулав: ")) {
      // The hand name is optional. Without it find gives npos, substr takes the whole tail, and
      // the size comparison below leaves the event's text unset. The win further down is cut the
      // same way.
      const std::string_view cards = tail->substr(0, tail->find(kHandName));
      if (auto codes = CardsOfText(cards)) {
        HandEvent show{Kind::Show, who};
        show.cards = std::move(*codes);
        if (cards.size() < tail->size()) show.text = std::string(tail->substr(cards.size() + kHandName.size()));
        return show;
      }
    }
    if (const auto tail = After(rest, " хожив ")) {
      const std::string_view amount = tail->substr(0, tail->find(kHandName));
      if (const auto money = Digits(amount)) {
        HandEvent win{Kind::Win, who, *money};
        if (amount.size() < tail->size()) win.text = std::string(tail->substr(amount.size() + kHandName.size()));
        return win;
      }
    }
    return std::nullopt;
  }

  // A reference, so the record must outlive the reader, and only seats already read into it can be
  // matched.
  const HandRecord& m_Hand;
};

// Reads the time as local clock time; 0 when the text does not hold all six numbers.
std::int64_t LocalSeconds(const std::string& text) {
  std::tm t{};
  if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                  &t.tm_sec) != 6)
    return 0;
  // std::tm counts years from 1900 and months from 0, so 2026-12 becomes 126 and 11. The -1 leaves
  // it to mktime to find out whether summer time held at that moment.
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  t.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&t));
}

// "As", "Td".
std::string ExportCard(std::uint8_t code) {
  // The halves of the code index both strings: 78 has rank 14 and suit 4, which pick kRanks[12]
  // and kSuits[3], "As".
  static constexpr std::string_view kRanks = "23456789TJQKA", kSuits = "cdhs";
  const int rank = code & 0x0f, suit = code >> 4;
  // A code outside the deck, 0 among them, gives empty text instead of an index past the strings.
  if (rank < 2 || rank > 14 || suit < 1 || suit > 4) return "";
  return {kRanks[static_cast<std::size_t>(rank - 2)], kSuits[static_cast<std::size_t>(suit - 1)]};
}

std::string ExportCards(const std::vector<std::uint8_t>& cards) {
  std::string text = "[";
  for (std::size_t i = 0; i < cards.size(); ++i) text += (i ? " " : "") + ExportCard(cards[i]);
  return text + "]";
}

// The card type's value is the index into the names, so their order must follow that enumeration.
// Zeros stand for no card and are dropped before scoring; a value beyond the table reads as High
// Card.
std::string Strength(std::vector<std::uint8_t> cards) {
  static constexpr std::string_view kNames[] = {"Royal Straight Flush", "Straight Flush", "Four of a kind",
                                                "Full House",           "Flush",          "Straight",
                                                "Three of a kind",      "Two pair",       "One pair",
                                                "High Card"};
  cards.erase(std::remove(cards.begin(), cards.end(), 0), cards.end());
  const auto type = CardData::GetScoreToCardType(CardData::GetScore(cards));
  const auto i = static_cast<std::size_t>(type);
  return std::string(i < std::size(kNames) ? kNames[i] : kNames[9]);
}

// Who sits where, named by place from the button as the format names players.
class Places {
 public:
  explicit Places(const HandRecord& hand) : m_Hand(hand) {
    const std::size_t n = hand.seats.size();
    std::size_t button = 0;
    // The blinds tell the button best: the small blind is the button heads-up, else next to it.
    const auto small = std::find_if(hand.events.begin(), hand.events.end(),
                                    [](const HandEvent& e) { return e.kind == Kind::SmallBlind; });
    // Index gives n for an id without a seat, so a missing small blind falls through to the
    // recorded button, and if that has no seat either, the first seat counts as the button. With
    // six seats and the small blind at index 0 the button is (0 + 6 - 1) % 6 = 5.
    if (const std::size_t s = small == hand.events.end() ? n : Index(small->userIdx); s < n) {
      button = n == 2 ? s : (s + n - 1) % n;
    } else if (const std::size_t b = Index(hand.buttonIdx); b < n) {
      button = b;
    }
    // Eight names and "Dealer" cover nine seats; a tenth would index past this table.
    static constexpr std::string_view kAfterButton[] = {"Small Blind", "Big Blind", "UTG", "UTG+1", "UTG+2",
                                                        "UTG+3",       "UTG+4",     "UTG+5"};
    for (std::size_t i = 0; i < n; ++i) {
      // The distance from the button, counted round the table. Adding n first keeps the unsigned
      // subtraction from wrapping: with six seats and the button at 4, seat 1 gives (1 + 6 - 4) %
      // 6 = 3, "UTG".
      const std::size_t k = (i + n - button) % n;
      std::string place = k == 0 ? "Dealer" : n == 2 ? "Big Blind" : std::string(kAfterButton[k - 1]);
      m_Names.push_back(place);
    }
    m_Button = button;
  }

  // Gives the number of seats when nobody has this id; callers test for that as out of range.
  std::size_t Index(std::int32_t userIdx) const {
    for (std::size_t i = 0; i < m_Hand.seats.size(); ++i) {
      if (m_Hand.seats[i].userIdx == userIdx) return i;
    }
    return m_Hand.seats.size();
  }
  // "Big Blind [ME]"; the summary lines take the place alone.
  std::string Of(std::int32_t userIdx, bool marked = true) const {
    const std::size_t i = Index(userIdx);
    // ExportHand asks for a name for each event, streets included, before it knows whether the
    // line needs one, so an id without a seat has to give something.
    if (i >= m_Names.size()) return "Dealer";
    return m_Names[i] + (marked && userIdx == m_Hand.myIdx ? " [ME]" : "");
  }
  std::size_t Button() const { return m_Button; }

 private:
  const HandRecord& m_Hand;
  std::vector<std::string> m_Names;
  std::size_t m_Button = 0;
};

}  // namespace

// Fixed line beginnings are tried first and players' actions last. Seat lines must come before the
// own cards and the actions, which look their seat up among those already read. A failure puts its
// reason in `why` and returns none; on success `why` is left as it was.
std::optional<HandRecord> RecordOfEntry(const HandFileEntry& entry, std::string& why) {
  HandRecord hand;
  hand.id = entry.number;
  hand.roomIdx = entry.room;
  hand.startTime = LocalSeconds(entry.time);
  hand.pot = entry.pot;
  hand.finished = true;
  std::string dealer;
  for (const std::string& text : entry.course) {
    const std::string_view line(text);
    if (const auto blinds = After(line, "Хаалт ")) {
      const std::size_t slash = blinds->find('/');
      const auto small = Digits(blinds->substr(0, slash));
      const auto big = slash == std::string_view::npos ? std::nullopt : Digits(blinds->substr(slash + 1));
      // The comma operator sets the reason and then returns none; the other failures below do the
      // same.
      if (!small || !big) return why = "damaged blinds line", std::nullopt;
      hand.smallBlind = *small;
      hand.bigBlind = *big;
    } else if (const auto name = After(line, "Дилер: ")) {
      dealer = std::string(*name);
    } else if (const auto seat = After(line, "Суудал: ")) {
      // The last space parts the nick from the chips because a nick may hold spaces: "Bat 2 (та)
      // 5000" gives 5000 and "Bat 2 (та)". The mark is then cut off and makes this seat the local
      // player's.
      const std::size_t space = seat->rfind(' ');
      const auto chips = space == std::string_view::npos ? std::nullopt : Digits(seat->substr(space + 1));
      if (!chips) return why = "damaged seat line", std::nullopt;
      std::string_view nick = seat->substr(0, space);
      HandSeat s;
      // The line holds no user id, so seats are numbered from 1 in their order. These ids mean
      // something within this record only.
      s.userIdx = static_cast<std::int32_t>(hand.seats.size() + 1);
      if (nick.ends_with(" (та)")) {
        nick.remove_suffix(std::string_view(" (та)").size());
        hand.myIdx = s.userIdx;
      }
      s.nick = std::string(nick);
      s.startChips = *chips;
      hand.seats.push_back(std::move(s));
    } else if (const auto mine = After(line, "Таны гар: ")) {
      const auto cards = CardsOfText(*mine);
      HandSeat* me = nullptr;
      for (HandSeat& s : hand.seats) {
        if (s.userIdx == hand.myIdx) me = &s;
      }
      // The cards need a seat to go to, so the local player's seat line must have been read by
      // now.
      if (!cards || cards->size() != 2 || !me) return why = "damaged own cards line", std::nullopt;
      me->holeCards = {(*cards)[0], (*cards)[1]};
    } else if (line == "Гар эхэллээ") {
      hand.events.push_back({Kind::Start});
    } else if (line.starts_with("… ")) {
      hand.events.push_back({Kind::Missing});  // how many does not matter here: such a hand is not whole
    } else if (line.starts_with("Пот ")) {
      // the closing line repeats the result line
    } else if (line == "Дүн харагдаагүй") {
      // Such a hand still gives a record, but it is not settled at the end and NotExportable turns
      // it away.
      hand.abandoned = true;
      hand.finished = false;
    } else {
      const struct {
        std::string_view word;
        Kind kind;
      } streets[] = {{"Флоп: ", Kind::Flop}, {"Тёрн: ", Kind::Turn}, {"Ривер: ", Kind::River}};
      bool street = false;
      for (const auto& s : streets) {
        if (const auto cards = After(line, s.word)) {
          const auto codes = CardsOfText(*cards);
          if (!codes) return why = "damaged street line", std::nullopt;
          HandEvent e{s.kind};
          e.cards = *codes;
          // The event keeps the cards of its own street while the board gathers them all: after a
          // flop of three and a turn of one, the turn's event has one card and the board four.
          hand.board.insert(hand.board.end(), codes->begin(), codes->end());
          hand.events.push_back(std::move(e));
          street = true;
        }
      }
      // The flag is needed because a continue inside the loop over the streets would only go on
      // with the next street.
      if (street) continue;
      auto event = ActionReader(hand).Read(line);
      if (!event) return why = "course line not understood: " + text, std::nullopt;
      // Read takes the id from hand.seats, so this search finds a seat and the pointer is set when
      // it is used below.
      HandSeat* seat = nullptr;
      for (HandSeat& s : hand.seats) {
        if (s.userIdx == event->userIdx) seat = &s;
      }
      // Added, not set, so that a seat with several win lines gets their sum.
      if (event->kind == Kind::Win) seat->won += event->money;
      if (event->kind == Kind::Jackpot) seat->jackpot += event->money;
      // Only a show of exactly two cards fills the hole cards; a single shown card stays in the
      // event alone.
      if (event->kind == Kind::Show && event->cards.size() == 2) seat->holeCards = {event->cards[0], event->cards[1]};
      if (event->kind == Kind::Show) seat->handName = event->text;
      if (event->kind == Kind::Win) seat->handName = event->text;
      hand.events.push_back(std::move(*event));
    }
  }
  // Matched after the loop, as the line that names the dealer may stand before his seat line.
  for (const HandSeat& seat : hand.seats) {
    if (!dealer.empty() && hand.Name(seat.userIdx) == dealer) hand.buttonIdx = seat.userIdx;
  }
  if (hand.finished) SettleHand(hand);
  return hand;
}

std::optional<std::string> NotExportable(const HandRecord& hand) {
  if (!hand.finished) return "the hand's result was not seen";
  // The empty test must come first, since front() needs an event to look at.
  if (hand.events.empty() || hand.events.front().kind != Kind::Start) return "the hand's start was not seen";
  if (std::any_of(hand.events.begin(), hand.events.end(), [](const HandEvent& e) { return e.kind == Kind::Missing; }))
    return "entries of the hand were not seen";
  if (hand.seats.size() < 2 || hand.seats.size() > 9) return "not two to nine seats";
  return std::nullopt;
}

// Expects a settled record that NotExportable has let through: who folded and what was collected
// are read from the seats, not worked out here, and Places has names for nine seats at most.
std::string ExportHand(const HandRecord& hand, std::uint64_t number) {
  const Places places(hand);
  std::string out;
  auto line = [&out](const std::string& text) { out.append(text).append("\n"); };
  std::string time = LocalTimeText(hand.startTime);
  line(std::string(kSite) + " Hand #" + std::to_string(number) + " TBL#" + std::to_string(hand.roomIdx) +
       " HOLDEM No Limit - " + time);
  for (std::size_t i = 0; i < hand.seats.size(); ++i) {
    const HandSeat& seat = hand.seats[i];
    line("Seat " + std::to_string(i + 1) + ": " + places.Of(seat.userIdx) + " (" + std::to_string(seat.startChips) +
         " in chips)");
  }
  line("Dealer : Set dealer [" + std::to_string(places.Button() + 1) + "]");

  // What each seat has put in this betting round and has left, to write raises "to" their total
  // and a bet of the whole stack as all-in.
  std::map<std::int32_t, std::uint64_t> round, left;
  for (const HandSeat& seat : hand.seats) left[seat.userIdx] = seat.startChips;
  // An event's money is what the player adds now, not his total: after a big blind of 100, a raise
  // event of 300 brings his round to 400 and is written "Raises 300 to 400". What is left stops at
  // 0, so a larger amount cannot wrap round.
  auto put = [&](const HandEvent& e) {
    round[e.userIdx] += e.money;
    left[e.userIdx] -= std::min(left[e.userIdx], e.money);
  };
  std::vector<std::uint8_t> board;
  bool dealt = false;
  std::string street = "FLOP";  // the next street, for the folds in the summary
  std::map<std::int32_t, std::string> foldedAt;
  // Opened by the first action, street or returned bet, so that the blinds stand above the
  // section, and written once however often this is called. Only seats whose cards are known get a
  // line.
  auto deal = [&] {
    if (dealt) return;
    dealt = true;
    line("*** HOLE CARDS ***");
    for (const HandSeat& seat : hand.seats) {
      if (seat.holeCards[0] != 0) line(places.Of(seat.userIdx) + " : Card dealt to a spot " + ExportCards({seat.holeCards[0], seat.holeCards[1]}));
    }
  };
  // Two or more seats that have not folded make a showdown. With one left, his cards are not shown
  // in the results even when they are known.
  std::size_t live = 0;
  for (const HandSeat& seat : hand.seats) live += seat.folded ? 0 : 1;
  const bool showdown = live > 1;
  for (const HandEvent& e : hand.events) {
    const std::string who = places.Of(e.userIdx);
    switch (e.kind) {
      // Blinds count towards the round's totals but do not call deal(), which would put them below
      // the hole cards.
      case Kind::SmallBlind:
        put(e);
        line(who + " : Small Blind " + std::to_string(e.money));
        break;
      case Kind::BigBlind:
        put(e);
        line(who + " : Big blind " + std::to_string(e.money));
        break;
      case Kind::Check: deal(); line(who + " : Checks"); break;
      case Kind::Call:
      case Kind::Bet:
      case Kind::Raise: {
        deal();
        put(e);
        // Looked at after put, so this action's chips already count: a call of 500 from a stack of
        // 500 leaves 0 and is written as all-in.
        const bool allIn = left[e.userIdx] == 0;
        const std::string amount = std::to_string(e.money);
        if (e.kind == Kind::Raise) {
          line(who + (allIn ? " : All-in (raise) " : " : Raises ") + amount + " to " + std::to_string(round[e.userIdx]));
        } else {
          line(who + (allIn ? " : All-in " : e.kind == Kind::Call ? " : Calls " : " : Bets ") + amount);
        }
        break;
      }
      case Kind::Fold:
        deal();
        line(who + " : Folds");
        // An empty board means the flop has not come. From then on `street` holds the street last
        // dealt, so a fold after the turn reads "Folded on the TURN".
        foldedAt[e.userIdx] = dealt && board.empty() ? "Folded before the FLOP" : "Folded on the " + street;
        break;
      case Kind::Flop:
      case Kind::Turn:
      case Kind::River: {
        deal();
        const std::string name = e.kind == Kind::Flop ? "FLOP" : e.kind == Kind::Turn ? "TURN" : "RIVER";
        std::string text = "*** " + name + " ***";
        // The earlier board is written before the new cards join it: a turn reads "*** TURN ***
        // [Ah Kd 2c] [7s]", and a flop has no first bracket.
        if (!board.empty()) text += " " + ExportCards(board);
        text += " " + ExportCards(e.cards);
        line(text);
        board.insert(board.end(), e.cards.begin(), e.cards.end());
        street = name;
        // Raise totals start again on each street, while the stacks in `left` run through the
        // whole hand.
        round.clear();
        break;
      }
      case Kind::Returned:
        deal();
        line(who + " : Return uncalled portion of bet " + std::to_string(e.money));
        break;
      // Shows and wins write nothing here; the showdown and result lines below are made from the
      // seats.
      default: break;
    }
  }
  // A hand with nothing but blinds before its result has not opened the section yet.
  deal();
  if (showdown) {
    for (const HandSeat& seat : hand.seats) {
      if (seat.folded || seat.holeCards[0] == 0) continue;
      std::vector<std::uint8_t> cards = {seat.holeCards[0], seat.holeCards[1]};
      // The strength is scored from the hole cards and the board, not taken from the seat's
      // handName, so that the wording is the one in Strength.
      cards.insert(cards.end(), board.begin(), board.end());
      line(places.Of(seat.userIdx) + " : Showdown " + ExportCards({seat.holeCards[0], seat.holeCards[1]}) + " (" +
           Strength(cards) + ")");
    }
  }
  for (const HandSeat& seat : hand.seats) {
    if (seat.collected > 0) line(places.Of(seat.userIdx) + " : Hand Result " + std::to_string(seat.collected));
  }
  line("*** SUMMARY ***");
  line("Total Pot(" + std::to_string(hand.TotalPot()) + ")");
  if (!board.empty()) line("Board " + ExportCards(board));
  for (std::size_t i = 0; i < hand.seats.size(); ++i) {
    const HandSeat& seat = hand.seats[i];
    std::string text = "Seat+" + std::to_string(i + 1) + ": " + places.Of(seat.userIdx, false) + " ";
    const bool shown = showdown && !seat.folded && seat.holeCards[0] != 0;
    std::vector<std::uint8_t> cards = {seat.holeCards[0], seat.holeCards[1]};
    std::vector<std::uint8_t> all = cards;
    all.insert(all.end(), board.begin(), board.end());
    if (seat.folded) {
      // A seat can be marked folded without a fold event in the course; it is then written as out
      // before the flop.
      text += foldedAt.contains(seat.userIdx) ? foldedAt[seat.userIdx] : "Folded before the FLOP";
    } else if (seat.collected > 0) {
      // A winner at showdown reads "900 with Two pair [As Kd]"; one who won because the others
      // folded, or whose cards are unknown, reads "900 [Does not show]".
      text += std::to_string(seat.collected) + (shown ? " with " + Strength(all) + " " + ExportCards(cards) : " [Does not show]");
    } else {
      text += shown ? "lose with " + Strength(all) + " " + ExportCards(cards) : "[Does not show]";
    }
    line(text);
  }
  return out;
}

int ExportHandFile(std::istream& in, std::ostream& out, const std::function<void(int, const std::string&)>& warn) {
  int written = 0;
  for (const HandFileEntry& entry : ReadHandFile(in, warn)) {
    std::string why;
    const std::optional<HandRecord> hand = RecordOfEntry(entry, why);
    // Both checks report through `why`. Each failure in RecordOfEntry sets it, so an empty `why`
    // also means there is a hand, which the export below relies on.
    if (hand) {
      if (const auto no = NotExportable(*hand)) why = *no;
    }
    if (!why.empty()) {
      warn(entry.line, why + ", hand not exported");
      continue;
    }
    // The start time's digits and the hand's number in the file.
    std::string number;
    for (char c : entry.time) {
      if (c >= '0' && c <= '9') number += c;
    }
    // Hand 7 begun at 2026-12-24 18:05:09 becomes 20261224180509007. The remainder keeps the
    // hand's number to three digits, so it cannot run into those of the time.
    const std::uint64_t id = std::stoull(number) * 1000 + entry.number % 1000;
    // The blank line goes before each hand but the first, so hands left out leave no gap behind.
    if (written > 0) out << "\n";
    out << ExportHand(*hand, id);
    ++written;
  }
  return written;
}

std::optional<DayExport> ExportDay(const HandLogFiles& files, std::int64_t now) {
  const std::string day = HandLogFiles::FileName(now);
  std::ifstream in(files.directory() + "/" + day, std::ios::binary);
  // A day without a file ends here quietly; only a failed write is logged.
  if (!in) return std::nullopt;
  std::ostringstream out;
  DayExport done;
  // The text is gathered in memory and written in one go, so a program watching the folder does
  // not meet a half-written export. Hands left out are not reported here, only missing from the
  // count.
  done.hands = ExportHandFile(in, out, [](int, const std::string&) {});
  const std::string folder = files.directory() + "/export";
  std::error_code ec;
  done.path = folder + "/" + day;
  if (!engine::CreatePrivateDirectories(folder, ec) || !engine::WriteFileAtomically(done.path, out.str())) {
    engine::Log::Error("Hand log: cannot write " + done.path);
    return std::nullopt;
  }
  return done;
}

}  // namespace table
