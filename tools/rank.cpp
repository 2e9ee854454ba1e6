// tamblor-tool rank: ranks hands the way the seat labels and the result texts do, so a label seen
// on a table can be checked against the cards behind it.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardCodes.h"
#include "cards/CardData.h"
#include "tools/Command.h"

namespace {

namespace GameClientUtil = WebSockClient::GameClientUtil;
using nlohmann::ordered_json;

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The codes of a hand text such as "SA/SK/H10", or the reason it is not a hand.
std::string ParseHand(std::string_view text, std::vector<std::uint8_t>& codes) {
  if (text.empty()) return "no cards";
  for (std::size_t from = 0;;) {
    const auto slash = text.find('/', from);
    const std::string_view piece = text.substr(from, slash - from);
    const std::uint8_t code = GameClientUtil::GetCardStringByte(piece);
    if (code == 0) return "not a card: '" + std::string(piece) + "'";
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
      return "card given twice: " + std::string(piece);
    }
    codes.push_back(code);
    if (slash == std::string_view::npos) break;
    from = slash + 1;
  }
  if (codes.size() < 2 || codes.size() > CardData::kMaxCards) {
    return "a hand has 2 to 7 cards, not " + std::to_string(codes.size());
  }
  return {};
}

ordered_json RankHand(std::string_view line, bool& failed) {
  const std::string_view text = Trim(line);
  std::vector<std::uint8_t> codes;
  if (const std::string error = ParseHand(text, codes); !error.empty()) {
    failed = true;
    return {{"error", error}, {"input", std::string(line)}};
  }
  std::vector<std::uint8_t> useCard(std::min<std::size_t>(5, codes.size()), 0);
  const int score = CardData::GetScore(codes, useCard);
  std::vector<std::uint8_t> scratch(codes.size(), 0);
  const std::string_view name = CardData::GetScoreString(codes, scratch);
  // The result call ranks the seat's own array in place.
  std::vector<std::uint8_t> resultCards = codes;
  const std::string result = CardData::GetResultScoreString(resultCards, resultCards);

  ordered_json used = ordered_json::array();
  for (std::uint8_t code : useCard) used.push_back(GameClientUtil::CardByteToString(code));
  return {{"score", score},
          {"type", CardData::CardScoreTypeName(CardData::GetScoreToCardType(score))},
          {"name", name},
          {"result", result},
          {"useCard", used}};
}

void Print(const ordered_json& line) {
  // Input is echoed in errors and may hold any bytes: replace what is not UTF-8.
  std::cout << line.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

int Rank(std::span<const std::string> args) {
  bool failed = false;
  if (!args.empty()) {
    for (const std::string& hand : args) Print(RankHand(hand, failed));
  } else {
    for (std::string line; std::getline(std::cin, line);) Print(RankHand(line, failed));
  }
  std::cout.flush();
  return failed ? 1 : 0;
}

const tools::Command::Add kRank(
    "rank",
    "[HAND...]  rank hands of 2-7 card texts joined by \"/\" (SA/SK/SQ/SJ/S10/H2/C3), one per stdin "
    "line when none given; one JSON line each: score, type, name, result, useCard, or error (exit 1)",
    Rank);

}  // namespace
