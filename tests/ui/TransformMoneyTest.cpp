/*
 * Pins down the two money texts: the short form in whole thousands and the fully grouped form with
 * commas. The cases sit where mistakes are likely, around 1000, at group borders and at the limits
 * of the integer types. Text input must be a plain unsigned 64-bit decimal, and anything else has
 * to throw.
 */
#include "ui/TransformMoney.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using TransformMoney::GroupedNumber;
using TransformMoney::MoneyTransform;

TEST(TransformMoney, ShortFormCountsWholeThousandsNeverRoundingUp) {
  const struct { std::uint64_t money; const char* text; } cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1999, "1K"},
      {25500, "25K"},
      {999999, "999K"},
      {1000000, "1,000K"},
      {1234567890, "1,234,567K"},
      {10000000000ull, "10,000,000K"},
      {std::numeric_limits<std::uint64_t>::max(), "18,446,744,073,709,551K"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MoneyTransform(c.money, false), c.text) << c.money;
    // The flag must make no difference to the result, so both values are held to the same text.
    EXPECT_EQ(MoneyTransform(c.money, true), c.text) << "the flag changed " << c.money;
    EXPECT_EQ(MoneyTransform(std::to_string(c.money)), c.text) << c.money;
  }
  // Leading zeros are accepted and do not count as digits: this is 1000.
  EXPECT_EQ(MoneyTransform(std::string("0001000")), "1K");
}

TEST(TransformMoney, TextThatIsNotAnUnsignedNumberIsRefused) {
  // Signs, spaces, separators and other notations are refused. 18446744073709551616 is 2^64, one
  // more than the type can hold.
  const char* cases[] = {
      "", "-1", "-0", "+1", " 1", "1 ", "12a", "0x10", "1,000", "1.5", "1e3",
      "18446744073709551616", "99999999999999999999999",
  };
  for (const char* text : cases) {
    EXPECT_THROW(MoneyTransform(std::string(text)), std::invalid_argument) << '"' << text << '"';
  }
  // The explicit length keeps the zero byte, which a parser stopping there would miss, reading 12.
  // The literal is split because "\03" would be a single octal escape.
  EXPECT_THROW(MoneyTransform(std::string("12\0" "3", 4)), std::invalid_argument);
}

TEST(TransformMoney, GroupedFormSplitsThreesAndKeepsTheSign) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(7u), "7");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1,000");
  EXPECT_EQ(GroupedNumber(25500), "25,500");
  EXPECT_EQ(GroupedNumber(100000), "100,000");
  EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
  EXPECT_EQ(GroupedNumber(-1), "-1");
  EXPECT_EQ(GroupedNumber(-999), "-999");
  EXPECT_EQ(GroupedNumber(-1000), "-1,000");
  EXPECT_EQ(GroupedNumber(std::int64_t{-1234567890123}), "-1,234,567,890,123");
  // The minimum has no positive counterpart in its own type, so negating it as a signed value
  // would overflow.
  EXPECT_EQ(GroupedNumber(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(GroupedNumber(std::numeric_limits<std::int64_t>::max()), "9,223,372,036,854,775,807");
  EXPECT_EQ(GroupedNumber(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
  EXPECT_EQ(GroupedNumber(std::numeric_limits<std::int32_t>::min()), "-2,147,483,648");
  // int8_t is usually a character type, so this checks that it is written as a number.
  EXPECT_EQ(GroupedNumber(std::int8_t{-128}), "-128");
}

}  // namespace
