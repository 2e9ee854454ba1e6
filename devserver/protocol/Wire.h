#pragma once
// Reading request values and building replies in the tag format, which has no escaping: every
// text the server writes goes through AddText, which drops the characters that would break the
// format (and logs that it had to), so no stored or computed text can change a reply's shape.
// Values from the client are read strictly: a number is plain decimal or it is refused.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/TagNode.h"

namespace devserver {

using WebSockClient::TagNode;

// A request's value of `tag` (a direct child of the message root); none when absent.
std::optional<std::string_view> ReadText(const TagNode& request, std::string_view tag);
// Plain decimal: an optional '-' and 1 to 19 digits, nothing else (no blanks, no '+').
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<std::int64_t> ReadInt64(const TagNode& request, std::string_view tag);
std::optional<std::int32_t> ReadInt32(const TagNode& request, std::string_view tag);
// "t" or "f"; none for anything else.
std::optional<bool> ReadFlag(const TagNode& request, std::string_view tag);

// Valid UTF-8 of at most maxBytes bytes without control characters, '<' or '>'.
bool IsSafeText(std::string_view text, size_t maxBytes);
// Only a-z, A-Z, 0-9, with a length in [minLength, maxLength].
bool IsAlnum(std::string_view text, size_t minLength, size_t maxLength);
// ASCII lower case, for case-blind name lookups.
std::string Lower(std::string_view text);

// A reply root whose first child is `protocol`.
std::shared_ptr<TagNode> MakeReply(std::string_view protocol);
void AddText(TagNode& parent, std::string_view name, std::string_view text);
void AddNumber(TagNode& parent, std::string_view name, std::int64_t value);
void AddFlag(TagNode& parent, std::string_view name, bool value);
// An element that will get children.
std::shared_ptr<TagNode> AddElement(TagNode& parent, std::string_view name);
// name + decimal index: "seat3", "mes0".
std::string Indexed(std::string_view name, std::int64_t index);

}  // namespace devserver
