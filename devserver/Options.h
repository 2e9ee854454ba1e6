#pragma once
// The command line and the configuration file of tamblor-devserver.
//
//   tamblor-devserver [--host 127.0.0.1] [--port 0] [--http-port 0] [--data-dir DIR] [--bots N]
//                     [--seed S] [--speed X] [--turn-seconds 15] [--tls-cert PEM --tls-key PEM]
//                     [--hold-money-reply SECONDS]
//   tamblor-devserver [--data-dir DIR] --print-account LOGIN_ID
//
// The configuration file (devserver.json in the data directory, optional) holds the texts, the
// money rules and the payment test settings; see LoadServerConfig for its keys.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "devserver/http/WebPages.h"
#include "devserver/protocol/GameService.h"

namespace devserver {

struct ServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;      // WebSocket; 0 picks a free port
  std::uint16_t httpPort = 0;  // pages; 0 picks a free port
  std::string dataDir;         // empty: $XDG_DATA_HOME/tamblor-devserver
  int bots = 0;
  std::optional<std::uint64_t> seed;  // none: a fresh seed every start
  double speed = 1.0;
  int turnSeconds = 15;
  // Holds the first "bankinout" and the first "buycash" reply this many seconds (0: none).
  int holdMoneyReplySeconds = 0;
  // Both set: the game link is wss with this certificate chain and key (PEM files).
  std::string tlsCert;
  std::string tlsKey;
  bool help = false;
  bool version = false;
  // Prints the stored balances of one account and exits without serving (end-to-end tests read
  // the ledger this way after stopping the server, which saves every balance).
  std::optional<std::string> printAccount;
};

// Parses argv (without the program name). On a bad option returns none and sets `error`.
std::optional<ServerOptions> ParseOptions(std::span<const char* const> args, std::string& error);
std::string UsageText();
// The data directory the options name, or the default one.
std::string DataDirectory(const ServerOptions& options);

// Everything the server runs with besides the listeners.
struct ServerConfig {
  ServiceConfig service;
  PageSettings pages;
  std::size_t maxConnections = 2048;  // game connections; further peers are turned away
  std::optional<int> maxRooms;        // none: RoomsToSeat(maxConnections, bots per table)
  int passwordWorkers = 0;            // threads hashing passwords; 0: one per core
  // A game link silent this long (no answer to the ping sent halfway) is ended: a network gone
  // without FIN or RST (dead Wi-Fi, a dropped NAT entry) frees the account well within the
  // seat hold, so the player's next login is not refused as "overlap".
  std::chrono::milliseconds deadLinkAfter{30'000};
};

// The defaults: clearly fake payment test settings, the start money, the texts.
ServerConfig DefaultServerConfig();

// Reads the JSON object at `path` over `config`. A missing file changes nothing. Keys:
//   "version", "notice" (texts of the pages), "startWallet", "startBank", "startCash",
//   "startJackpot", "moneyTotal", "minGift", "moneyPerCash", "grantDelaySeconds", "eventPermille"
//   (0 to 1000, the chance of a money-event hand; 50), "jackpotHandPermille" (0 to 1000, the
//   chance of a hand dealt for a jackpot; 0),
//   "passwordHashCost" ("min", "interactive", "moderate"), "passwordWorkers" (0 to 256, 0: one
//   per core), "maxConnections" (1 to 65,536), "maxRooms" (1 to 65,536; rooms, created ones
//   included; by default as many as it takes to seat maxConnections players), "currencyKey", "mntUsdRate",
//   "billingAutoAnswer" ("", "success", "failure"), "payment" (object of "depositAccount",
//   "bankAccount", "paypalAccount", "paypalKey", "stripeAccount", "stripeKey"), "rooms" (array
//   of {"name", "blindType"}), "operatorMessages" (array of texts mailed to each player at his
//   first login of a run), "readMessages" (0 to 1000 older, read messages put first into an
//   empty mailbox with them), "deadLinkSeconds" (1 to 600, silence that ends a game link; 30).
// Returns false (with `error` saying what and where) for a file that cannot be read, is not a
// JSON object, or holds an unknown key or a value of the wrong type or range.
bool LoadServerConfig(const std::string& path, ServerConfig& config, std::string& error);

// How many tables seat `connections` players beside `botsPerTable` bots at each.
int RoomsToSeat(std::size_t connections, int botsPerTable);

// Folds the command-line options into the configuration (and fixes the room cap).
void ApplyOptions(const ServerOptions& options, ServerConfig& config);

}  // namespace devserver
