/*
 * Converts single cards and slash-separated lists between wire text and one-byte codes; a
 * malformed piece of a list becomes 0, while a surplus piece throws.
 */
#include "cards/CardCodes.h"

#include <array>
#include <stdexcept>

namespace WebSockClient::GameClientUtil {

namespace {

constexpr std::array<std::string_view, 13> kRankTexts = {"2", "3", "4",  "5", "6", "7", "8",
                                                         "9", "10", "J", "Q", "K", "A"};
// A letter's index plus one is its suit number, in both directions, so the order must not change.
constexpr std::string_view kSuitLetters = "CDHS";

}  // namespace

std::uint8_t GetCardStringByte(std::string_view cardStr) {
  if (cardStr.size() != 2 && cardStr.size() != 3) return 0;
  const auto suit = kSuitLetters.find(cardStr.front());
  if (suit == std::string_view::npos) return 0;
  const std::string_view rankText = cardStr.substr(1);
  for (std::size_t i = 0; i < kRankTexts.size(); ++i) {
    // Index i starts at rank 2: "H10" has suit index 2 and i = 8, giving 3 * 16 + 8 + 2 = 58.
    if (kRankTexts[i] == rankText) return static_cast<std::uint8_t>((suit + 1) * 16 + i + 2);
  }
  return 0;
}

std::vector<std::uint8_t> GetCardStringByteArray(std::optional<std::string_view> cardStr, int cou) {
  if (!cardStr) throw std::invalid_argument("GetCardStringByteArray: no card text");
  if (cou < 0) throw std::invalid_argument("GetCardStringByteArray: negative card count");
  std::vector<std::uint8_t> codes(static_cast<std::size_t>(cou), 0);
  std::string_view rest = *cardStr;
  // Splitting the empty text still gives one (empty) piece, as every split of a text does.
  for (std::size_t i = 0;; ++i) {
    const auto slash = rest.find('/');
    // Checked before the write to stay in bounds; with cou 0 even the empty text throws.
    if (i >= codes.size()) {
      throw std::invalid_argument("GetCardStringByteArray: more cards than " + std::to_string(cou));
    }
    codes[i] = GetCardStringByte(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return codes;
}

std::string CardByteToString(std::uint8_t c) {
  const int suit = c >> 4;
  // Also keeps the index suit - 1 inside kSuitLetters.
  if (suit < 1 || suit > 4) return {};
  int rank = c & 0x0F;
  // The low ace does not survive a round trip: 65 gives "SA", which parses to 78.
  if (rank == 1) rank = 14;
  std::string text(1, kSuitLetters[static_cast<std::size_t>(suit - 1)]);
  switch (rank) {
    case 11: return text + "J";
    case 12: return text + "Q";
    case 13: return text + "K";
    case 14: return text + "A";
    case 15: return text + "EE";
    default: return text + std::to_string(rank);
  }
}

}  // namespace WebSockClient::GameClientUtil
