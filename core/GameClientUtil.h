#pragma once
// Strict conversions for the message decoders: an absent tag gives the default, a present but
// malformed value is an error that travels to the decoder's caller (the dispatch logs and drops
// the message). The lenient forms, which never fail, are GameClient::StringInt and friends.
//
// Accepted number text: optional blanks (space, TAB, LF, VT, FF, CR), an optional + or -,
// decimal digits, optional blanks; the value must fit the type.

#include <cstdint>
#include <optional>
#include <string_view>

namespace WebSockClient::GameClientUtil {

// def when str is absent; otherwise true exactly when str is "t".
bool stringBool(std::optional<std::string_view> str, bool def);

// def when str is absent; otherwise its value. Throws std::invalid_argument for text that is not
// a number and std::out_of_range for one that does not fit.
std::int32_t stringInt(std::optional<std::string_view> str, std::int32_t def);

// 0 when str is absent; otherwise its value, as strictly as stringInt.
std::int64_t stringInt64(std::optional<std::string_view> str);

// The shared readers: none for text that is not a number of the type.
std::optional<std::int32_t> TryParseInt32(std::string_view str);
std::optional<std::int64_t> TryParseInt64(std::string_view str);

}  // namespace WebSockClient::GameClientUtil
