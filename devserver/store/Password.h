#pragma once
// Passwords are kept only as salted, deliberately slow hashes (Argon2id through libsodium, in its
// self-describing text form that carries the salt and the cost). The cost is a setting: the
// interactive level for real use, the library's minimum for fast test runs.

#include <optional>
#include <string>
#include <string_view>

namespace devserver {

enum class HashCost { Minimum, Interactive, Moderate };

// "min", "interactive", "moderate"; none for anything else.
std::optional<HashCost> ParseHashCost(std::string_view text);

// The hash text of `password`; empty when the library fails (out of memory).
std::string HashPassword(std::string_view password, HashCost cost);
// True when `password` matches `hash`. A malformed hash never matches.
bool VerifyPassword(std::string_view hash, std::string_view password);

}  // namespace devserver
