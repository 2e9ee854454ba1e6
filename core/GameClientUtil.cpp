/*
 * Turns the text of server replies into numbers, flags and ordered element lists. Integers go
 * through ParseInteger, which tells malformed text from overflow; ParseStrict turns those failures
 * into exceptions, while the TryParse forms turn both into none. NumberedChildren uses
 * ElementIndex to pick list elements out of a reply by name. Nothing here keeps state between
 * calls.
 */
#include "core/GameClientUtil.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <string>

namespace WebSockClient::GameClientUtil {

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

enum class Parse { Ok, Malformed, Overflow };

// Writes out only when it returns Ok; on failure the caller's value stays as it was.
template <class T>
Parse ParseInteger(std::string_view s, T& out) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // A digit must follow the sign directly, so "+-5", "- 5" and a lone "-" are malformed, and
  // from_chars is sure to find at least one digit.
  if (s.empty() || s.front() < '0' || s.front() > '9') return Parse::Malformed;
  // Read the magnitude unsigned so that the most negative value parses too.
  using U = std::make_unsigned_t<T>;
  U magnitude = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude);
  if (end != s.data() + s.size()) {
    // Digits followed by something else; a run of digits too long for U is an overflow.
    if (ec == std::errc::result_out_of_range) {
      // Malformed wins over too large: "99999999999x" is not a number, whatever its size.
      for (const char* p = end; p < s.data() + s.size(); ++p) {
        if (*p < '0' || *p > '9') return Parse::Malformed;
      }
      return Parse::Overflow;
    }
    return Parse::Malformed;
  }
  if (ec == std::errc::result_out_of_range) return Parse::Overflow;
  // For 32 bits the limit is 2147483647, or 2147483648 after a minus. 3000000000 fits U, so
  // from_chars accepts it and only this check rejects it.
  const U limit = negative ? U(std::numeric_limits<T>::max()) + 1 : U(std::numeric_limits<T>::max());
  if (magnitude > limit) return Parse::Overflow;
  // Negating in U avoids signed overflow: for -2147483648 the magnitude 2147483648 has no positive
  // counterpart in T.
  out = negative ? static_cast<T>(U(0) - magnitude) : static_cast<T>(magnitude);
  return Parse::Ok;
}

// The value as it appears in an error text, cut short: it comes from the server.
std::string Quoted(std::string_view s) {
  constexpr size_t kMax = 40;
  return "\"" + std::string(s.substr(0, kMax)) + (s.size() > kMax ? "...\"" : "\"");
}

template <class T>
T ParseStrict(std::string_view s, const char* typeName) {
  T value{};
  switch (ParseInteger(s, value)) {
    case Parse::Ok:
      return value;
    case Parse::Overflow:
      throw std::out_of_range("Value " + Quoted(s) + " is out of range for " + typeName);
    case Parse::Malformed:
      break;
  }
  throw std::invalid_argument("Value " + Quoted(s) + " is not " + typeName);
}

}  // namespace

std::optional<std::int32_t> TryParseInt32(std::string_view str) {
  std::int32_t v = 0;
  if (ParseInteger(str, v) != Parse::Ok) return std::nullopt;
  return v;
}

std::optional<std::int64_t> TryParseInt64(std::string_view str) {
  std::int64_t v = 0;
  if (ParseInteger(str, v) != Parse::Ok) return std::nullopt;
  return v;
}

bool stringBool(std::optional<std::string_view> str, bool def) { return str ? *str == "t" : def; }

// The default covers absence only; a present but empty text throws.
std::int32_t stringInt(std::optional<std::string_view> str, std::int32_t def) {
  return str ? ParseStrict<std::int32_t>(*str, "a 32-bit integer") : def;
}

std::int64_t stringInt64(std::optional<std::string_view> str) {
  return str ? ParseStrict<std::int64_t>(*str, "a 64-bit integer") : 0;
}

std::optional<std::int32_t> ElementIndex(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  // Ten digits are enough for 2147483647. A larger ten-digit number passes here and is refused by
  // TryParseInt32.
  if (digits.empty() || digits.size() > 10 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  // TryParseInt32 alone would accept a sign or blanks, letting "mes+1" pass for element 1.
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return TryParseInt32(digits);
}

std::vector<NumberedChild> NumberedChildren(const TagNode& n, std::string_view prefix, std::int32_t count) {
  std::vector<NumberedChild> list;
  if (count <= 0) return list;
  for (const TagNode* child : n.Children()) {
    const std::optional<std::int32_t> i = ElementIndex(child->Name, prefix);
    // The entries point into n's tree, so the list must not outlive it.
    if (i && *i < count) list.push_back({*i, child});
  }
  // Stable, so that of two children with one name the first stays in front and is kept.
  std::stable_sort(list.begin(), list.end(), [](const NumberedChild& a, const NumberedChild& b) { return a.index < b.index; });
  // Needs the sorted order, as unique drops only neighbours: children room1, room0, room1 sort to
  // 0, 1, 1 and leave 0, 1.
  list.erase(std::unique(list.begin(), list.end(), [](const NumberedChild& a, const NumberedChild& b) { return a.index == b.index; }),
             list.end());
  return list;
}

}  // namespace WebSockClient::GameClientUtil
