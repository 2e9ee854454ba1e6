/*
 * Turns slash-separated card text into code bytes and back through GameClientUtil, so that tests
 * read hands as text and print them in failures.
 */
#pragma once
// Hands written the way the server writes them ("SA/SK/H10"), for readable card tests.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardCodes.h"

namespace cardtest {

inline std::vector<std::uint8_t> Hand(std::string_view text) {
  std::vector<std::uint8_t> codes;
  while (!text.empty()) {
    const auto slash = text.find('/');
    const std::string_view piece = text.substr(0, slash);
    const std::uint8_t code = WebSockClient::GameClientUtil::GetCardStringByte(piece);
    // Code 0 stands for text that names no card, so a misspelt hand stops the test here.
    if (code == 0) throw std::invalid_argument("not a card: " + std::string(piece));
    codes.push_back(code);
    // No slash left means an empty rest, which ends the loop. A trailing slash ends it too: "SA/"
    // gives one card.
    text = slash == std::string_view::npos ? std::string_view{} : text.substr(slash + 1);
  }
  return codes;
}

inline std::string Texts(const std::vector<std::uint8_t>& codes) {
  std::string text;
  for (std::uint8_t code : codes) {
    if (!text.empty()) text += '/';
    text += WebSockClient::GameClientUtil::CardByteToString(code);
  }
  return text;
}

}  // namespace cardtest
