#include "core/GameData.h"

#include <array>

#include "core/GameClient.h"

namespace WebSockClient {

namespace {

// One row per history type: the word on the wire and the member name in log lines.
struct HistoryWord {
  GameData::GameHistroyType type;
  std::string_view word;
  std::string_view name;
};

constexpr std::array<HistoryWord, 9> kHistoryWords{{
    {GameData::GameHistroyType::Start, "start", "Start"},
    {GameData::GameHistroyType::Call, "call", "Call"},
    {GameData::GameHistroyType::Fold, "fold", "Fold"},
    {GameData::GameHistroyType::Betting, "bet", "Betting"},
    {GameData::GameHistroyType::Blind, "blind", "Blind"},
    {GameData::GameHistroyType::Flob, "flob", "Flob"},
    {GameData::GameHistroyType::Turn, "turn", "Turn"},
    {GameData::GameHistroyType::River, "river", "River"},
    {GameData::GameHistroyType::Result, "result", "Result"},
}};

}  // namespace

GameData::GameHistroyType GameClient::GetType(std::string_view str) {
  for (const HistoryWord& w : kHistoryWords) {
    if (w.word == str) return w.type;
  }
  return GameData::GameHistroyType::Err;
}

std::string_view GameHistroyTypeName(GameData::GameHistroyType type) {
  for (const HistoryWord& w : kHistoryWords) {
    if (w.type == type) return w.name;
  }
  return "Err";
}

}  // namespace WebSockClient
