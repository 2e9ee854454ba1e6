/*
 * Shortens text by code points rather than bytes and turns the server's date digits into a
 * readable date.
 */
#include "mail/MessageText.h"

namespace mail {

std::string CutForDisplay(std::string_view text, std::size_t maxChars) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80) continue;  // inside a code point
    // Tested at the start of the next code point: with maxChars 2, "abc" is cut at i = 2 and gives
    // "ab…", while "ab" comes back whole.
    if (chars == maxChars) return std::string(text.substr(0, i)) + "…";
    ++chars;
  }
  return std::string(text);
}

std::string DateText(std::string_view d) {
  if (d.size() < 14) return std::string(d);
  std::string out;
  out.reserve(19);
  out.append(d.substr(0, 4)).append("-").append(d.substr(4, 2)).append("-").append(d.substr(6, 2));
  out.append(" ").append(d.substr(8, 2)).append(":").append(d.substr(10, 2)).append(":").append(d.substr(12, 2));
  return out;
}

}  // namespace mail
