#pragma once
// The corrections the login and sign-up screens apply to their fields every frame, so typed and
// pasted text is put right as soon as it appears.

#include <string>
#include <string_view>

namespace account {

// Ids, names, bank data and nicknames: every character outside a-z, A-Z and 0-9 removed.
std::string RemoveSpecialCharacters(std::string_view str);

// Passwords: every "'" removed, each "<<" made "<", each ">>" made ">", every space removed
// (one pass, left to right; the next frame's pass takes what is left).
std::string FilterPassword(std::string_view str);

// FilterPassword repeated until the text no longer changes: what the field shows after a few frames.
std::string FilterPasswordFully(std::string_view str);

}  // namespace account
