#pragma once
// Amount texts of the money panels: digits only, at most 18 of them (every such number fits a
// signed 64-bit balance), never wrapping. The keypads and the desktop's digit keys edit them
// through these functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace money {

inline constexpr std::size_t kMaxAmountDigits = 18;

// The number an amount text holds: digits only, not empty, within a signed 64-bit integer.
std::optional<std::int64_t> ParseAmount(std::string_view text);

// "0" and "00": what the keypad replaces with the next digits.
bool IsZeroText(std::string_view text);

// The keypad's digit keys: the digits of `keys` appended (an input of "0" or "00" emptied
// first), up to kMaxAmountDigits.
std::string AppendDigits(std::string text, std::string_view keys);
// The "00" key: empties "0" and "00", otherwise appends "00" (within the limit).
std::string ZeroZero(std::string text);
std::string Backspace(std::string text);
// The current number (0 when empty) plus `add`; a text that is not an amount, or a sum beyond
// the limit, stays as it is.
std::string PlusAmount(const std::string& text, std::int64_t add);

}  // namespace money
