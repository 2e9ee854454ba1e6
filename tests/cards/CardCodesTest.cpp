/*
 * Checks the conversions between card texts such as H10, their one-byte codes, and slash-separated
 * lists of cards. A code is suit * 16 + rank, with suits C, D, H, S as 1 to 4 and J, Q, K, A as 11
 * to 14. A single bad card text gives 0, whereas a list that is absent or has too many pieces
 * throws.
 */
#include "cards/CardCodes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cards/CardData.h"

namespace GameClientUtil = WebSockClient::GameClientUtil;

namespace {

TEST(CardCodes, CardTextGivesItsCode) {
  // H10 is 3 * 16 + 10 = 58 and SA is 4 * 16 + 14 = 78.
  const struct { const char* text; int code; } cases[] = {
      {"C2", 18}, {"C10", 26}, {"CA", 30}, {"DQ", 44}, {"H10", 58},
      {"HJ", 59}, {"SK", 77},  {"SA", 78}, {"S5", 69}, {"D9", 41},
  };
  for (const auto& c : cases) EXPECT_EQ(GameClientUtil::GetCardStringByte(c.text), c.code) << c.text;
}

TEST(CardCodes, AnythingButAnExactCardTextGivesZero) {
  const char* cases[] = {
      "",    "S",    "X5",   "S1",   "S01",  "HEE",  "s5",   "D0",  "Sa",  "S11", "S1O", "10",
      "SAA", "S10 ", " SA",  "SA ",  "S+2",  "S-2",  "/SA", "H 9", "CJJ", "D100",
  };
  for (const char* text : cases) EXPECT_EQ(GameClientUtil::GetCardStringByte(text), 0) << '"' << text << '"';
  // A non-ASCII suit of two bytes must not pass for a three-character card text.
  EXPECT_EQ(GameClientUtil::GetCardStringByte("\xC3\x88" "2"), 0);
  // The explicit length keeps the zero byte in the string. Without it the text would end after S.
  EXPECT_EQ(GameClientUtil::GetCardStringByte(std::string("S\0", 2)), 0);
}

TEST(CardCodes, EveryDeckCodeRoundTripsThroughItsText) {
  // Holds because the deck stores aces as rank 14. A low ace such as 17 reads as CA, which
  // converts back to 30.
  for (std::uint8_t code : CardData::sDefaultCard) {
    const std::string text = GameClientUtil::CardByteToString(code);
    EXPECT_EQ(GameClientUtil::GetCardStringByte(text), code) << text;
  }
}

TEST(CardCodes, CodeToTextCoversLowAceAndBrokenCodes) {
  // 63 is suit 3 with rank 15, which has no card and prints as EE. Suit 0 (codes 0 and 15) and
  // suits above 4 (95 is suit 5) give an empty text.
  const struct { int code; const char* text; } cases[] = {
      {26, "C10"}, {78, "SA"}, {17, "CA"}, {63, "HEE"}, {16, "C0"}, {34, "D2"},
      {0, ""},     {15, ""},   {95, ""},   {0xFE, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameClientUtil::CardByteToString(static_cast<std::uint8_t>(c.code)), c.text) << c.code;
  }
}

TEST(CardCodes, CardListFillsOneEntryPerPieceAndLeavesTheRestZero) {
  using Codes = std::vector<std::uint8_t>;
  // Each piece keeps its place, so the unreadable XX leaves a 0 between two good cards. Trailing
  // slashes make empty pieces: S5/H9/CK// has five and just fits.
  const struct { const char* text; int cou; Codes codes; } cases[] = {
      {"DQ/CA", 2, {44, 30}},
      {"S5/H9/CK//", 5, {69, 57, 29, 0, 0}},
      {"", 5, {0, 0, 0, 0, 0}},
      {"SA", 2, {78, 0}},
      {"SA/XX/H10", 5, {78, 0, 58, 0, 0}},
      {"/", 2, {0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameClientUtil::GetCardStringByteArray(std::string(c.text), c.cou), c.codes) << c.text;
  }
}

TEST(CardCodes, CardListRefusesMissingTextAndTooManyPieces) {
  EXPECT_THROW(GameClientUtil::GetCardStringByteArray(std::nullopt, 5), std::invalid_argument);
  EXPECT_THROW(GameClientUtil::GetCardStringByteArray("SA/SK/SQ", 2), std::invalid_argument);
  // One more slash than in the list above makes six pieces for five places. Empty pieces count
  // too.
  EXPECT_THROW(GameClientUtil::GetCardStringByteArray("S5/H9/CK///", 5), std::invalid_argument);
  EXPECT_THROW(GameClientUtil::GetCardStringByteArray("SA", -1), std::invalid_argument);
  // Even the empty text is one piece, so it needs room for one card.
  EXPECT_THROW(GameClientUtil::GetCardStringByteArray("", 0), std::invalid_argument);
  // A text that may be absent is accepted as it comes.
  const std::optional<std::string> stored = "DQ/CA";
  EXPECT_EQ(GameClientUtil::GetCardStringByteArray(stored, 2), (std::vector<std::uint8_t>{44, 30}));
}

}  // namespace
