/*
 * Puts a hand record into words, holding no state between calls. EventLine words one event, and
 * both the whole course and the single-step call go through it, so a step reads the same in
 * either. Lines are gathered piece by piece so that a card keeps its code beside its text; Plain
 * drops the codes and leaves the bare wording. The summary groups its amounts by threes, while the
 * course takes the style from its caller.
 */
#include "table/HandLogText.h"

#include <ctime>

#include "cards/CardData.h"
#include "ui/TransformMoney.h"

namespace table {

using Kind = HandEvent::Kind;

namespace {

std::string Money(std::uint64_t amount, MoneyStyle style) {
  return style == MoneyStyle::Grouped ? TransformMoney::GroupedNumber(amount) : std::to_string(amount);
}

// Only a gain gets a sign added here. In Digits style 250000 becomes "+250000", -500 keeps the
// minus of its digits and 0 stays bare.
std::string Signed(std::int64_t amount, MoneyStyle style) {
  const std::string digits = style == MoneyStyle::Grouped ? TransformMoney::GroupedNumber(amount) : std::to_string(amount);
  return amount > 0 ? "+" + digits : digits;
}

// Builds a line piece by piece.
class Line {
 public:
  Line& Add(std::string text) {
    // Empty text leaves no piece behind, so callers can pass WithHand's empty result without
    // testing it first.
    if (!text.empty()) m_Line.push_back({std::move(text), 0});
    return *this;
  }
  Line& Cards(const std::vector<std::uint8_t>& cards) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
      // The blank between cards is a text piece with code 0, so it belongs to no suit: two cards
      // make three pieces.
      if (i > 0) Add(" ");
      // Pushed directly, not through Add: a code that CardText cannot word still leaves its piece,
      // with empty text and the code kept.
      m_Line.push_back({CardText(cards[i]), cards[i]});
    }
    return *this;
  }
  // Moves the pieces out, so this has to be the last call on a Line.
  TextLine Done() { return std::move(m_Line); }

 private:
  TextLine m_Line;
};

std::vector<std::uint8_t> Hole(const HandSeat& seat) { return {seat.holeCards[0], seat.holeCards[1]}; }

std::string WithHand(const std::string& handName) { return handName.empty() ? "" : " · " + handName; }

TextLine EventLine(const HandRecord& hand, const HandEvent& e, MoneyStyle style) {
  const std::string who = hand.Name(e.userIdx);
  Line line;
  switch (e.kind) {
    case Kind::Start: line.Add("Гар эхэллээ"); break;
    case Kind::SmallBlind: line.Add(who + " бага блайнд " + Money(e.money, style)); break;
    case Kind::BigBlind: line.Add(who + " их блайнд " + Money(e.money, style)); break;
    case Kind::Check: line.Add(who + " шалгав"); break;
    case Kind::Call: line.Add(who + " дагав " + Money(e.money, style)); break;
    case Kind::Bet: line.Add(who + " бооцоо тавив " + Money(e.money, style)); break;
    case Kind::Raise: line.Add(who + " өсгөв " + Money(e.money, style)); break;
    case Kind::Fold: line.Add(who + " хаяв"); break;
    case Kind::Flop: line.Add("Флоп: ").Cards(e.cards); break;
    case Kind::Turn: line.Add("Тёрн: ").Cards(e.cards); break;
    case Kind::River: line.Add("Ривер: ").Cards(e.cards); break;
    case Kind::Missing:
      // A positive count tells how many actions were missed; otherwise the number is unknown and
      // the line only says that earlier ones were not seen.
      line.Add(e.count > 0 ? "… " + std::to_string(e.count) + " үйлдэл харагдаагүй" : "… өмнөх үйлдлүүд харагдаагүй");
      break;
    case Kind::Returned: line.Add(who + ": дагаагүй " + Money(e.money, style) + " буцав"); break;
    case Kind::Show: line.Add(who + " харуулав: ").Cards(e.cards).Add(WithHand(e.text)); break;
    case Kind::Win: line.Add(who + " хожив " + Money(e.money, style) + WithHand(e.text)); break;
    case Kind::Jackpot: line.Add(who + " JACKPOT хожив " + Money(e.money, style)); break;
  }
  return line.Done();
}

std::string Clock(std::int64_t seconds, const char* format) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  // The buffer goes in as a pointer and strftime runs before the string is built, so the copy sees
  // the finished text. The longest format used here gives 19 characters; a result that did not fit
  // would return 0 and so an empty string.
  return std::string(text, std::strftime(text, sizeof text, format, &local));
}

}  // namespace

TextLine EventText(const HandRecord& hand, const HandEvent& event, MoneyStyle style) {
  return EventLine(hand, event, style);
}

std::string CardText(std::uint8_t code) {
  static constexpr const char* kSuits[] = {"♣", "♦", "♥", "♠"};
  const int suit = code >> 4;
  const std::string_view rank = CardData::CardString(code);
  // The high four bits hold the suit, 1 to 4, so 0x2A takes kSuits[1], "♦". The range test must
  // stay ahead of the lookup: code 0 has suit 0 and would index before the array.
  if (suit < 1 || suit > 4 || rank.empty()) return "";
  return std::string(rank) + kSuits[suit - 1];
}

std::string Plain(const TextLine& line) {
  std::string text;
  for (const TextPiece& piece : line) text += piece.text;
  return text;
}

std::string LocalTimeText(std::int64_t seconds) { return Clock(seconds, "%Y-%m-%d %H:%M:%S"); }

// Gives three lines whatever the state of the hand: head, cards, outcome. A list may rely on that
// height.
std::vector<TextLine> SummaryLines(const HandRecord& hand) {
  std::vector<TextLine> lines;
  std::string head = Clock(hand.startTime, "%H:%M") + " · хаалт " + Money(hand.smallBlind, MoneyStyle::Grouped) +
                     "/" + Money(hand.bigBlind, MoneyStyle::Grouped);
  if (hand.finished) head += " · пот " + Money(hand.TotalPot(), MoneyStyle::Grouped);
  lines.push_back(Line().Add(std::move(head)).Done());

  Line cards;
  cards.Add("Ширээ: ");
  // No else is needed: Cards adds nothing for an empty board, so the dash stands alone.
  if (hand.board.empty()) cards.Add("—");
  cards.Cards(hand.board);
  if (const HandSeat* me = hand.MySeat(); me && me->holeCards[0] != 0) cards.Add("   Таны гар: ").Cards(Hole(*me));
  lines.push_back(cards.Done());

  Line outcome;
  if (hand.abandoned) {
    outcome.Add("Дүн харагдаагүй");
  } else if (!hand.finished) {
    outcome.Add("Явагдаж байна…");
  } else {
    std::string winners;
    for (const HandEvent& e : hand.events) {
      // One entry for each Win event, so a player with two of them is named twice; Jackpot events
      // are not listed.
      if (e.kind != Kind::Win) continue;
      if (!winners.empty()) winners += ", ";
      winners += hand.Name(e.userIdx) + " " + Money(e.money, MoneyStyle::Grouped) + WithHand(e.text);
    }
    outcome.Add(winners.empty() ? "Хожигчгүй" : "Хожив: " + winners);
    if (const auto net = hand.MyNet()) outcome.Add("   Та: " + Signed(*net, MoneyStyle::Grouped));
  }
  lines.push_back(outcome.Done());
  return lines;
}

std::vector<TextLine> CourseLines(const HandRecord& hand, MoneyStyle style) {
  std::vector<TextLine> lines;
  lines.push_back(Line().Add("Хаалт " + Money(hand.smallBlind, style) + "/" + Money(hand.bigBlind, style)).Done());
  // Left out when the button's index matches no seat of the record.
  if (hand.FindSeat(hand.buttonIdx)) lines.push_back(Line().Add("Дилер: " + hand.Name(hand.buttonIdx)).Done());
  for (const HandSeat& seat : hand.seats) {
    Line line;
    line.Add("Суудал: " + hand.Name(seat.userIdx) + (seat.userIdx == hand.myIdx ? " (та)" : "") + " " +
             Money(seat.startChips, style));
    lines.push_back(line.Done());
  }
  if (const HandSeat* me = hand.MySeat(); me && me->holeCards[0] != 0) {
    lines.push_back(Line().Add("Таны гар: ").Cards(Hole(*me)).Done());
  }
  for (const HandEvent& e : hand.events) lines.push_back(EventLine(hand, e, style));
  // A hand still running gets no closing line, so its course simply stops at the latest event.
  if (hand.finished) {
    Line end;
    end.Add("Пот " + Money(hand.TotalPot(), style));
    if (const auto net = hand.MyNet()) end.Add(" · та " + Signed(*net, style));
    lines.push_back(end.Done());
  } else if (hand.abandoned) {
    lines.push_back(Line().Add("Дүн харагдаагүй").Done());
  }
  return lines;
}

}  // namespace table
