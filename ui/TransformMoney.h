#pragma once
// Money on screen, in whole units. Two forms: the short table form, whole thousands with a "K"
// (25,500 -> "25K", never rounded up), and the full grouped form of "{0:#,##0}" (1,234,567).
// The group separator is always a comma, whatever the device's language, so an amount reads the
// same on every phone and in every log.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace TransformMoney {

// The short form. isDecPoint is what some callers pass (the call button, the quick-bet
// fractions); it does not change the text.
std::string MoneyTransform(std::uint64_t pMoney, bool isDecPoint = false);

// The short form of a decimal text from the server. Throws std::invalid_argument unless the text
// is one or more digits 0-9 whose value fits 64 bits (no sign, blank or separator).
std::string MoneyTransform(std::string_view money);

namespace detail {
std::string Grouped(std::uint64_t magnitude, bool negative);
}

// The grouped form "{0:#,##0}": at least one digit, threes split by commas from the right, a
// leading "-" for a negative number ("-1,234"). Every 64-bit value is written in full
// ("-9,223,372,036,854,775,808", "18,446,744,073,709,551,615").
template <std::integral T>
  requires(!std::same_as<T, bool>)
std::string GroupedNumber(T value) {
  if constexpr (std::is_signed_v<T>) {
    const auto v = static_cast<std::int64_t>(value);
    // Negate in unsigned arithmetic: the magnitude of the lowest value has no signed form.
    const auto magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    return detail::Grouped(magnitude, v < 0);
  } else {
    return detail::Grouped(static_cast<std::uint64_t>(value), false);
  }
}

}  // namespace TransformMoney
