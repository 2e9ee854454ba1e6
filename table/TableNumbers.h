#pragma once
// The numbers the table reads from a snapshot, strictly: a missing or malformed value throws
// std::invalid_argument naming the field (never echoing the value), so that the snapshot stops
// at that step and the failure is logged by the caller.

#include <charconv>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/GameClientUtil.h"

namespace table {

[[noreturn]] inline void NotANumber(std::string_view field) {
  throw std::invalid_argument(std::string(field) + " is not a number");
}

// An amount of money: decimal digits only, within 64 bits.
inline std::uint64_t ParseMoney(const std::optional<std::string>& text, std::string_view field) {
  if (!text || text->empty()) NotANumber(field);
  std::uint64_t value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc() || ptr != end) NotANumber(field);
  return value;
}

// A user index or another 32-bit whole number.
inline std::int32_t ParseInt(const std::optional<std::string>& text, std::string_view field) {
  if (!text) NotANumber(field);
  const std::optional<std::int32_t> value = WebSockClient::GameClientUtil::TryParseInt32(*text);
  if (!value) NotANumber(field);
  return *value;
}

// A decimal that may carry a fraction ("37.5").
inline float ParseFloat(const std::optional<std::string>& text, std::string_view field) {
  if (!text || text->empty()) NotANumber(field);
  float value = 0;
  const char* end = text->data() + text->size();
  const auto [ptr, ec] = std::from_chars(text->data(), end, value);
  if (ec != std::errc() || ptr != end || !(value == value)) NotANumber(field);
  return value;
}

}  // namespace table
