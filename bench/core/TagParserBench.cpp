// How fast a table snapshot is read and written, against a general XML parser on the same text,
// and how the parse time grows with the size of a flat message.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/GameClient.h"
#include "core/TagNode.h"
#include "core/TagParser.h"

#ifdef TAMBLOR_BENCH_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

using WebSockClient::TagNode;
using WebSockClient::TagParser;

// A full 9-seat gamedata reply in the middle of a hand: the message the table polls three
// times a second, so the one whose cost matters.
std::shared_ptr<TagNode> GameDataReply() {
  static const char* const kNicks[] = {"Бат-Эрдэнэ", "Сараа", "Ganbold", "Тэмүүжин", "Oyuka",
                                       "Мөнхбат", "Nomin", "Болд", "Enkhjin_88"};
  static const char* const kStates[] = {"Betting", "Call", "Fold", "AllIn", "Call",
                                        "ReadyUser", "Call", "Fold", "None"};
  static const char* const kHands[] = {"S10/HA", "D7/C7", "HK/HQ", "S2/D9", "CA/SA",
                                       "H5/H6", "DJ/CJ", "S3/C8", "D4/H4"};
  auto reply = std::make_shared<TagNode>();
  reply->AddChild("protocol", "gamedata");
  reply->AddChild("result", "success");
  auto game = reply->AddChild("gamedata", "");
  for (const auto& [tag, value] : std::initializer_list<std::pair<const char*, const char*>>{
           {"roomname", "Өндөр бооцоо 3"}, {"button", "1042"}, {"sb", "500"}, {"sbidx", "1077"},
           {"bb", "1000"}, {"bbidx", "1103"}, {"pot", "128500"}, {"call", "4000"},
           {"jackpot", "15482300"}, {"bettinguseridx", "1121"}, {"bettinglefttime", "62.5"},
           {"minbettingmoney", "1000"}, {"delaytime", "0"}, {"oncard", "S10/HA/D7"},
           {"showdown", "f"}, {"event", "t"}, {"evtv", "20"}, {"jackpotcou", "1"}}) {
    game->AddChild(tag, value);
  }
  auto winner = game->AddChild("jackpotu0", "");
  winner->AddChild("idx", "1042");
  winner->AddChild("money", "3500000");
  game->AddChild("seatcou", "9");
  for (int s = 0; s < 9; ++s) {
    auto seat = game->AddChild("seat" + std::to_string(s), "");
    seat->AddChild("idx", std::to_string(1042 + 11 * s));
    seat->AddChild("nick", kNicks[s]);
    seat->AddChild("money", std::to_string(250000 + 73100 * s));
    seat->AddChild("avatar", std::to_string(s % 6 + 1));
    seat->AddChild("totbet", std::to_string(1000 * (s + 1)));
    seat->AddChild("nowbet", s % 3 ? "4000" : "0");
    seat->AddChild("state", kStates[s]);
    seat->AddChild("rank", "-1");
    seat->AddChild("resultcard", "");
    seat->AddChild("resultname", "");
    seat->AddChild("winmoney", "-1");
    seat->AddChild("exit", s == 4 ? "t" : "f");
    seat->AddChild("scard", "f");
  }
  for (int s = 0; s < 9; ++s) game->AddChild("handcard" + std::to_string(s), kHands[s]);
  auto history = game->AddChild("history", "");
  history->AddChild("srchistory", "37");
  const char* const kEntries[] = {"blind/1077/500", "blind/1103/1000", "call/1121/1000",
                                  "bet/1042/4000", "fold/1053/0"};
  for (int h = 0; h < 5; ++h) history->AddChild("history" + std::to_string(37 + h), kEntries[h]);
  return reply;
}

const std::string& GameDataText() {
  static const std::string text = GameDataReply()->GetString();
  return text;
}

void BM_TagParser_GameData(benchmark::State& state) {
  const std::string& text = GameDataText();
  for (auto _ : state) benchmark::DoNotOptimize(TagParser::Parser(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_TagParser_GameData);

// What the table pays per snapshot after the parse: reading every field into a GameData, one
// lookup by name per field.
void BM_TagParser_ReadGameData(benchmark::State& state) {
  const auto root = TagParser::Parser(GameDataText());
  const auto gamedata = root->GetNode("gamedata");
  for (auto _ : state) benchmark::DoNotOptimize(WebSockClient::GameClient::ReadGameData(*gamedata));
}
BENCHMARK(BM_TagParser_ReadGameData);

void BM_TagParser_SerialiseGameData(benchmark::State& state) {
  const auto reply = GameDataReply();
  for (auto _ : state) benchmark::DoNotOptimize(reply->GetString());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * GameDataText().size()));
}
BENCHMARK(BM_TagParser_SerialiseGameData);

#ifdef TAMBLOR_BENCH_PUGIXML
// The same text under one root element, so that it is a well-formed XML document.
void PugixmlGameData(benchmark::State& state, unsigned options) {
  const std::string text = "<root>" + GameDataText() + "</root>";
  for (auto _ : state) {
    pugi::xml_document doc;
    const auto result = doc.load_buffer(text.data(), text.size(), options);
    if (!result) state.SkipWithError(result.description());
    benchmark::DoNotOptimize(doc.first_child());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void BM_Pugixml_GameData(benchmark::State& state) {
  PugixmlGameData(state, pugi::parse_default);
}
void BM_Pugixml_GameDataMinimal(benchmark::State& state) {
  PugixmlGameData(state, pugi::parse_minimal);
}
BENCHMARK(BM_Pugixml_GameData);
BENCHMARK(BM_Pugixml_GameDataMinimal);
#endif

// A flat message of n elements, the shape of most replies; the parse should grow linearly.
void BM_TagParser_Flat(benchmark::State& state) {
  std::string text = "<protocol>roomidxlist</protocol>";
  for (int64_t n = 0; n < state.range(0); ++n) {
    text += "<room" + std::to_string(n) + ">" + std::to_string(100000 + n * 7) + "</room" +
            std::to_string(n) + ">";
  }
  for (auto _ : state) benchmark::DoNotOptimize(TagParser::Parser(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TagParser_Flat)->Arg(100)->Arg(1000)->Arg(10000)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
