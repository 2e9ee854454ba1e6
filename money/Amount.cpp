/*
 * Works on amount texts as plain values: an edit takes the current text and returns the new one,
 * so the caller must store the result itself.
 */
#include "money/Amount.h"

#include "core/GameClientUtil.h"

namespace money {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::int64_t> ParseAmount(std::string_view text) {
  // The largest signed 64-bit number has 19 digits, so longer text is refused before parsing, even
  // with leading zeros.
  if (text.empty() || text.size() > 19) return std::nullopt;
  for (char c : text)
    if (!IsDigit(c)) return std::nullopt;
  return WebSockClient::GameClientUtil::TryParseInt64(text);
}

bool IsZeroText(std::string_view text) { return text == "0" || text == "00"; }

std::string AppendDigits(std::string text, std::string_view keys) {
  if (IsZeroText(text)) text.clear();
  for (char c : keys) {
    if (IsDigit(c) && text.size() < kMaxAmountDigits) text.push_back(c);
  }
  return text;
}

std::string ZeroZero(std::string text) {
  if (IsZeroText(text)) return "";
  return AppendDigits(std::move(text), "00");
}

std::string Backspace(std::string text) {
  if (!text.empty()) text.pop_back();
  return text;
}

std::string PlusAmount(const std::string& text, std::int64_t add) {
  const std::optional<std::int64_t> current = text.empty() ? std::optional<std::int64_t>(0) : ParseAmount(text);
  if (!current || add < 0) return text;
  std::int64_t sum = 0;
  if (__builtin_add_overflow(*current, add, &sum)) return text;
  std::string out = std::to_string(sum);
  // 999999999999999999 plus 1 fits 64 bits but has 19 digits, so the old text comes back.
  return out.size() > kMaxAmountDigits ? text : out;
}

}  // namespace money
