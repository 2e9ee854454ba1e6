/*
 * Maps a blind type to its display texts and required money, and reads the player's balance, which
 * counts as 0 when there is no player.
 */
#include "lobby/BlindClass.h"

#include <array>

#include "core/PlayerInfo.h"

namespace lobby {

std::optional<BlindTexts> BlindTypeTexts(std::int32_t blindType) {
  switch (blindType) {
    case 0: return BlindTexts{"-", "-"};
    case 1: return BlindTexts{"100,000/200,000", "10,000,000~"};
    case 2: return BlindTexts{"250,000/500,000", "20,000,000~"};
    case 3: return BlindTexts{"500,000/1,000,000", "50,000,000~"};
    case 4: return BlindTexts{"1,000,000/2,000,000", "100,000,000~"};
    default: return std::nullopt;
  }
}

// These amounts repeat the minimums shown by BlindTypeTexts, so change both together. Type 3 reads
// index 1, 50,000,000; types outside 2 to 4 need 10,000,000.
std::int64_t NeededMoney(std::int32_t blindType) {
  static constexpr std::array<std::int64_t, 3> kUpperClasses{20'000'000, 50'000'000, 100'000'000};
  if (blindType >= 2 && blindType <= 4) return kUpperClasses[static_cast<size_t>(blindType - 2)];
  return 10'000'000;
}

std::int64_t WalletMoney() {
  const auto& player = WebSockClient::PlayerInfo::Player;
  return player ? player->Money : 0;
}

}  // namespace lobby
