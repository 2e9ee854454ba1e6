/*
 * Hashes passwords and checks them through libsodium, which both paths initialise first.
 * HashPassword puts the salt and cost into the text it returns, so VerifyPassword needs no cost
 * setting and hashes made at different costs stay valid side by side.
 */
#include "devserver/store/Password.h"

#include <mutex>

#include <sodium.h>

namespace devserver {

namespace {

void InitSodium() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (sodium_init() < 0) std::abort();  // no random source: nothing safe can be done
  });
}

}  // namespace

std::optional<HashCost> ParseHashCost(std::string_view text) {
  if (text == "min") return HashCost::Minimum;
  if (text == "interactive") return HashCost::Interactive;
  if (text == "moderate") return HashCost::Moderate;
  return std::nullopt;
}

std::string HashPassword(std::string_view password, HashCost cost) {
  InitSodium();
  // Interactive is the starting point; the branches replace both limits together for the other two
  // levels.
  unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
  size_t mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  if (cost == HashCost::Minimum) {
    ops = crypto_pwhash_OPSLIMIT_MIN;
    mem = crypto_pwhash_MEMLIMIT_MIN;
  } else if (cost == HashCost::Moderate) {
    ops = crypto_pwhash_OPSLIMIT_MODERATE;
    mem = crypto_pwhash_MEMLIMIT_MODERATE;
  }
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem, crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return std::string(out);
}

bool VerifyPassword(std::string_view hash, std::string_view password) {
  InitSodium();
  // The library's size includes the terminating null, so a text that fills it completely is
  // already too long.
  if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
  const std::string terminated(hash);  // the library reads a C string
  return crypto_pwhash_str_verify(terminated.c_str(), password.data(), password.size()) == 0;
}

}  // namespace devserver
