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
#include <vector>

#include "core/TagNode.h"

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

// N when name is prefix followed by N in plain decimal (no sign, blanks or leading zeros), the
// exact name a list reply gives its N-th element; otherwise none.
std::optional<std::int32_t> ElementIndex(std::string_view name, std::string_view prefix);

// The numbered children prefix0 .. prefix(count-1) of n that the reply holds, found in one walk
// over its children and listed in number order, the first child of a name counting (as GetNode
// finds it). Lists are read through this so that decoding costs the reply's size, not its count
// times its size, and a huge count allocates nothing. A complete list has entry i numbered i.
struct NumberedChild {
  std::int32_t index;
  const TagNode* node;
};
std::vector<NumberedChild> NumberedChildren(const TagNode& n, std::string_view prefix, std::int32_t count);

// The node of entry i when list holds prefix0 .. prefix(i) without a gap; otherwise null.
inline const TagNode* EntryAt(const std::vector<NumberedChild>& list, std::int32_t i) {
  return i >= 0 && static_cast<std::size_t>(i) < list.size() && list[i].index == i ? list[i].node : nullptr;
}

}  // namespace WebSockClient::GameClientUtil
