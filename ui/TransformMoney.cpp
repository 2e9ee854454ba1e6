/*
 * Formats money amounts as text: the short forms cut to whole thousands by integer division, then
 * use the same comma grouping as the full form.
 */
#include "ui/TransformMoney.h"

#include <charconv>
#include <stdexcept>

namespace TransformMoney {

std::string MoneyTransform(std::uint64_t pMoney, bool /*isDecPoint*/) {
  // 999 stays "999", 1000 becomes "1K" and 1234567 becomes "1,234K".
  if (pMoney < 1000) return std::to_string(pMoney);
  return GroupedNumber(pMoney / 1000) + "K";
}

std::string MoneyTransform(std::string_view money) {
  std::uint64_t value = 0;
  const char* first = money.data();
  const char* last = first + money.size();
  // from_chars takes no sign, blank or separator for an unsigned number; overflow is an error.
  const auto [end, ec] = std::from_chars(first, last, value);
  // The end test catches trailing text: for "12a" from_chars reads 12 and reports no error.
  if (money.empty() || ec != std::errc{} || end != last) {
    throw std::invalid_argument("MoneyTransform: not an unsigned 64-bit decimal number");
  }
  return MoneyTransform(value, false);
}

namespace detail {

std::string Grouped(std::uint64_t magnitude, bool negative) {
  const std::string digits = std::to_string(magnitude);
  std::string text;
  text.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) text += '-';
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three. For 1234567 that is
    // at i = 1 (six left) and i = 4 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

}  // namespace detail

}  // namespace TransformMoney
