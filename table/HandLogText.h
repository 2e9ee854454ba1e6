#pragma once
// The hand record in words: the few lines of a hand in the log's list, its whole course, and
// the plain-text block the hand files hold. One wording serves the panel and the files; the panel
// draws each card of a line in its suit's colour, so a line is kept as pieces of text and cards.

#include <cstdint>
#include <string>
#include <vector>

#include "table/HandLog.h"

namespace table {

struct TextPiece {
  std::string text;       // for a card: its rank and suit sign ("10♥")
  std::uint8_t card = 0;  // the card code, 0 for plain text
};
using TextLine = std::vector<TextPiece>;

// "A♠", "10♥"; empty for a code that is not a card.
std::string CardText(std::uint8_t code);
// The pieces of a line joined into one text.
std::string Plain(const TextLine& line);

// How amounts are written: grouped by threes for the screen, bare digits in the files.
enum class MoneyStyle { Grouped, Digits };

// The hand at a glance: when, blinds and pot; board and own cards; who won what.
std::vector<TextLine> SummaryLines(const HandRecord& hand);
// Every step in order, starting with who sat with how many chips.
std::vector<TextLine> CourseLines(const HandRecord& hand, MoneyStyle style = MoneyStyle::Grouped);

// One step of the course in words ("Bold дагав 200").
TextLine EventText(const HandRecord& hand, const HandEvent& event, MoneyStyle style = MoneyStyle::Grouped);

// Local time of a record's start, "2026-12-24 19:30:05".
std::string LocalTimeText(std::int64_t seconds);

}  // namespace table
