// Amount texts: digits only, at most 18, never wrapping; the keypad's keys on them.

#include <gtest/gtest.h>

#include "money/Amount.h"

namespace {

// The last two texts are one past the largest signed value and 2^64. The second would wrap to 0 in
// unsigned arithmetic, so a reader without a range check could return it as a believable amount.
TEST(Amount, ReadsDigitsOnlyWithinASigned64BitNumber) {
  const struct {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {{"0", 0},           {"00", 0},         {"5000000", 5'000'000},
               {"", std::nullopt}, {"-5", std::nullopt}, {" 5", std::nullopt},
               {"5a", std::nullopt}, {"+5", std::nullopt}, {"9223372036854775807", INT64_MAX},
               {"9223372036854775808", std::nullopt}, {"18446744073709551616", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(money::ParseAmount(c.text), c.value) << '"' << c.text << '"';
}

TEST(Amount, KeypadKeys) {
  // A text of zeros alone becomes empty instead of growing, while "5" gains both zeros.
  EXPECT_EQ(money::ZeroZero("0"), "");
  EXPECT_EQ(money::ZeroZero("00"), "");
  EXPECT_EQ(money::ZeroZero("5"), "500");
  EXPECT_EQ(money::AppendDigits("0", "7"), "7");
  EXPECT_EQ(money::AppendDigits("00", "12"), "12");
  EXPECT_EQ(money::AppendDigits("4", "0a0"), "400");  // only the digits of a key
  EXPECT_EQ(money::AppendDigits(std::string(17, '9'), "123"), std::string(17, '9') + "1");  // 18 at most
  // Only one of the two zeros fits after 17 digits; the other is dropped.
  EXPECT_EQ(money::ZeroZero(std::string(17, '1')), std::string(17, '1') + "0");
  EXPECT_EQ(money::Backspace("120"), "12");
  EXPECT_EQ(money::Backspace(""), "");
}

// A sum that would need 19 digits leaves the text alone: 18 nines plus 1 stays as it was, and so
// does the largest signed value.
TEST(Amount, AddingNeverWrapsOrGrowsPastTheLimit) {
  EXPECT_EQ(money::PlusAmount("", 20'000), "20000");
  EXPECT_EQ(money::PlusAmount("30000", 50'000), "80000");
  EXPECT_EQ(money::PlusAmount("abc", 10), "abc");  // not an amount: left as it is
  EXPECT_EQ(money::PlusAmount(std::string(18, '9'), 1), std::string(18, '9'));
  EXPECT_EQ(money::PlusAmount("9223372036854775807", 1), "9223372036854775807");
}

}  // namespace
