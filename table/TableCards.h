#pragma once
// Card lists of a snapshot as codes, in the forms the table's components take.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cards/CardCodes.h"

namespace table {

using Codes = std::optional<std::vector<std::uint8_t>>;

// The `count` codes of a "/"-joined card list; none when the list is absent. Throws for a list
// with more cards than `count`.
inline Codes CardCodes(const std::optional<std::string>& text, int count) {
  if (!text) return std::nullopt;
  return WebSockClient::GameClientUtil::GetCardStringByteArray(std::string_view(*text), count);
}

// The five community cards of a list.
inline Codes CommunityCodes(const std::optional<std::string>& text) { return CardCodes(text, 5); }

inline std::optional<std::span<const std::uint8_t>> AsCardList(const Codes& codes) {
  if (!codes) return std::nullopt;
  return std::span<const std::uint8_t>(*codes);
}

}  // namespace table
