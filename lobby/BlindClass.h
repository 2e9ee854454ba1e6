#pragma once
// The blind classes of the rooms: what a room's page says about its blinds and minimum, and the
// wallet money a player needs to create or enter a room of that class. Only the wallet counts,
// never the bank.

#include <cstdint>
#include <optional>
#include <string>

namespace lobby {

struct BlindTexts {
  std::string blind;  // "100,000/200,000"
  std::string least;  // "10,000,000~"
};

// The texts of classes 0 to 4; none for any other class (its page keeps what it shows).
std::optional<BlindTexts> BlindTypeTexts(std::int32_t blindType);
// 20,000,000, 50,000,000 and 100,000,000 for classes 2, 3 and 4; 10,000,000 for every other.
std::int64_t NeededMoney(std::int32_t blindType);
// Whether a wallet may open or join a room of the class: never with nothing in it.
inline bool CanAffordRoom(std::int64_t wallet, std::int32_t blindType) {
  return wallet > 0 && wallet >= NeededMoney(blindType);
}
// The logged-in player's wallet, 0 without a player.
std::int64_t WalletMoney();

}  // namespace lobby
