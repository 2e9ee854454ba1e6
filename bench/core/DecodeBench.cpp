// List decoders against reply size: a room list, a room's seats and a mail page of N elements,
// decoded from the parsed tree (and, for the room list, parsed as well). Time should grow
// linearly with N.
#include <benchmark/benchmark.h>

#include <string>

#include "core/GameClient.h"
#include "core/RoomInfo.h"
#include "core/TagParser.h"
#include "core/UserMessageData.h"

namespace {

using namespace WebSockClient;

// For n = 2 the list ends in <room0>1000</room0><room1>1001</room1>: the tag carries the position,
// the text the room index. The tag numbers must run from 0 without a gap and agree with <cou>.
std::string RoomList(int n) {
  std::string s = "<protocol>roomidxlist</protocol><cou>" + std::to_string(n) + "</cou>";
  for (int i = 0; i < n; ++i) s += "<room" + std::to_string(i) + ">" + std::to_string(1000 + i) + "</room" + std::to_string(i) + ">";
  return s;
}

// Both usercou and seatcou are n, so the reply describes a full room. The seats are nested inside
// <roominfo>, unlike the entries of the other two lists, which sit at the top level.
std::string RoomInfoReply(int n) {
  std::string s = "<protocol>roominfo</protocol><result>success</result><roominfo><idx>1</idx><name>Gobi</name>"
                  "<blind>1</blind><usercou>" + std::to_string(n) + "</usercou><seatcou>" + std::to_string(n) + "</seatcou>";
  for (int i = 0; i < n; ++i) {
    const std::string tag = "user" + std::to_string(i);
    s += "<" + tag + "><seat>" + std::to_string(i) + "</seat><idx>" + std::to_string(i) + "</idx><nick>Bat</nick>"
         "<avatar>3</avatar><money>1000</money></" + tag + ">";
  }
  return s + "</roominfo>";
}

std::string MailList(int n) {
  std::string s = "<protocol>meslist</protocol><result>success</result><cou>" + std::to_string(n) + "</cou>";
  for (int i = 0; i < n; ++i) {
    const std::string tag = "mes" + std::to_string(i);
    s += "<" + tag + "><idx>" + std::to_string(i) + "</idx><uidx>7</uidx><date>20240201000000</date><mes>Sain</mes>"
         "<type>1</type></" + tag + ">";
  }
  return s;
}

// The tree is parsed once, before the loop, so the timing holds only the walk over its n elements.
// The root stays alive in this function while the decoder reads it by reference.
void BM_DecodeRoomList(benchmark::State& state) {
  const auto root = TagParser::Parser(RoomList(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(GameClient::sRecvRoomIdxList(*root));
  state.SetComplexityN(state.range(0));
}
// The range runs 1000, 10,000, 100,000. Complexity() without an argument lets the library pick the
// best fitting curve, so growth worse than linear shows up in the report.
BENCHMARK(BM_DecodeRoomList)->RangeMultiplier(10)->Range(1000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_ParseAndDecodeRoomList(benchmark::State& state) {
  const std::string text = RoomList(static_cast<int>(state.range(0)));
  // The parsed root is a temporary that lives until the end of the full expression, so it outlasts
  // the decoding call that reads it.
  for (auto _ : state) benchmark::DoNotOptimize(GameClient::sRecvRoomIdxList(*TagParser::Parser(text)));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseAndDecodeRoomList)->RangeMultiplier(10)->Range(1000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DecodeRoomSeats(benchmark::State& state) {
  const auto root = TagParser::Parser(RoomInfoReply(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(GameClient::RecvRoomInfoData(*root));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeRoomSeats)->RangeMultiplier(10)->Range(1000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_DecodeMailList(benchmark::State& state) {
  const std::string text = MailList(static_cast<int>(state.range(0)));
  GameClient client;
  client.Init();
  for (auto _ : state) {
    // The decoder takes its reply from the client, so a newly parsed one is queued for each
    // iteration, with the clock stopped to keep the parse out of the result.
    state.PauseTiming();
    client.AddRecvData({"meslist", TagParser::Parser(text), nullptr});
    state.ResumeTiming();
    // Declared inside the loop, so each iteration starts without a value. Its destruction falls in
    // the timed part.
    std::optional<std::vector<UserMessageData>> mail;
    GameClient::sRecvMessageList(mail, client);
    benchmark::DoNotOptimize(mail);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DecodeMailList)->RangeMultiplier(10)->Range(1000, 100'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
