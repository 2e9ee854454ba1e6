/*
 * Turns the tags of a request into checked values and builds the tag tree of a reply. The number
 * readers build on each other: ReadText finds the tag, ParseInt64 checks and converts it, and
 * ReadInt32 narrows the result. They return nullopt for an absent tag and a malformed one alike,
 * so callers need a single test. A reply starts at MakeReply and grows through the Add functions;
 * nothing is shared between calls.
 */
#include "devserver/protocol/Wire.h"

#include <charconv>

#include "engine/Log.h"

namespace devserver {

// The first child with the name wins when a tag is repeated. The view points into the child's own
// text, so it must not outlive the request.
std::optional<std::string_view> ReadText(const TagNode& request, std::string_view tag) {
  for (const TagNode* child : request.Children())
    if (child->Name == tag) return child->Value;
  return std::nullopt;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
  const size_t digits = text.size() - (text.starts_with('-') ? 1 : 0);
  // A lone "-" has no digits and is refused. Nineteen digits can still be too large, which
  // from_chars reports below as an error.
  if (digits == 0 || digits > 19) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "12a" parses as 12 but stops before the "a".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ReadInt64(const TagNode& request, std::string_view tag) {
  const auto text = ReadText(request, tag);
  return text ? ParseInt64(*text) : std::nullopt;
}

std::optional<std::int32_t> ReadInt32(const TagNode& request, std::string_view tag) {
  const auto value = ReadInt64(request, tag);
  // 2147483648 is refused here instead of wrapping to a negative number.
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

std::optional<bool> ReadFlag(const TagNode& request, std::string_view tag) {
  const auto text = ReadText(request, tag);
  if (text == "t") return true;
  if (text == "f") return false;
  return std::nullopt;
}

bool IsSafeText(std::string_view text, size_t maxBytes) {
  if (text.size() > maxBytes) return false;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      if (c < 0x20 || c == 0x7F || c == '<' || c == '>') return false;
      ++i;
      continue;
    }
    // A multi-byte sequence: the lead byte gives its length; overlong forms, surrogates and
    // values past U+10FFFF are refused.
    size_t length = 0;
    std::uint32_t code = 0;
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length, the smallest value that needs that many bytes: C0 AF decodes to 0x2F,
    // below 0x80, and is refused as overlong.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    if (code >= 0x80 && code < 0xA0) return false;  // C1 controls
    i += length;
  }
  return true;
}

bool IsAlnum(std::string_view text, size_t minLength, size_t maxLength) {
  if (text.size() < minLength || text.size() > maxLength) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  // Bytes of multi-byte characters are outside A to Z and pass through unchanged.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::shared_ptr<TagNode> MakeReply(std::string_view protocol) {
  auto root = std::make_shared<TagNode>();
  AddText(*root, "protocol", protocol);
  return root;
}

void AddText(TagNode& parent, std::string_view name, std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != '<' && c != '>' && c != '\t' && c != '\r' && c != '\n') clean += c;
  if (clean.size() != text.size())
    engine::Log::Error("reply value of <" + std::string(name) + "> held tag or line characters; they were dropped");
  parent.AddChild(std::string(name), std::move(clean));
}

// Digits and a minus sign can't break the format, so the filter in AddText isn't needed.
void AddNumber(TagNode& parent, std::string_view name, std::int64_t value) {
  parent.AddChild(std::string(name), std::to_string(value));
}

void AddFlag(TagNode& parent, std::string_view name, bool value) {
  parent.AddChild(std::string(name), value ? "t" : "f");
}

std::shared_ptr<TagNode> AddElement(TagNode& parent, std::string_view name) {
  return parent.AddChild(std::string(name), "");
}

std::string Indexed(std::string_view name, std::int64_t index) {
  return std::string(name) + std::to_string(index);
}

}  // namespace devserver
