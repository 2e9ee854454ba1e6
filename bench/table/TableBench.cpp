// The table's costs per frame: applying one snapshot (nine seats, five new history entries), one
// frame of the scene's per-frame work with every seat busy and chips in flight, and drawing that
// busy table offscreen, whole and as a window draws it in play, beside the floor of a frame (one
// full-canvas copy) in the same run.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Fonts.h"
#include "app/Renderer.h"
#include "art/Art.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "scenes/Scenes.h"
#include "scenes/Table.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayerMgr.h"
#include "table/THLogic.h"
#include "table/UserSeat.h"

namespace {

using WebSockClient::GameData;

constexpr int kMe = 1;
constexpr double kFrame = 1.0 / 60;

class NoRequests final : public table::TableRequests {
 public:
  void GameData(std::int32_t) override {}
  void Call() override {}
  void Betting(std::int64_t) override {}
  void Fold() override {}
  void ExitReady(bool) override {}
  void ShowCard(bool) override {}
  void RoomOut() override {}
};

// A full table on the turn: nine players, four community cards, a bet to call, and the history
// entries from `first` on (five of them: calls, bets and a fold).
std::string Snapshot(int first) {
  std::string t = "<protocol>gamedata</protocol><gamedata><roomname>Bench</roomname><button>3</button>"
                  "<sb>50000</sb><sbidx>4</sbidx><bb>100000</bb><bbidx>5</bbidx><pot>2350000</pot>"
                  "<call>400000</call><jackpot>50632500</jackpot><bettinguseridx>2</bettinguseridx>"
                  "<bettinglefttime>64.5</bettinglefttime><minbettingmoney>400000</minbettingmoney>"
                  "<delaytime>0</delaytime><oncard>SA/H10/D7/C2</oncard><showdown>f</showdown><seatcou>9</seatcou>";
  const char* hands[] = {"SK/HK", "", "", "", "", "", "", "", ""};
  for (int i = 0; i < 9; ++i) {
    const std::string n = std::to_string(i);
    t += "<seat" + n + "><idx>" + std::to_string(i + 1) + "</idx><nick>Player" + n + "</nick><money>" +
         std::to_string(12'000'000 + i * 1'250'000) + "</money><avatar>" + std::to_string(i) +
         "</avatar><totbet>600000</totbet><nowbet>" + (i % 3 ? "400000" : "0") + "</nowbet><state>" +
         (i % 4 == 3 ? "Fold" : "Call") + "</state><rank>1</rank><resultcard></resultcard><winmoney>-1</winmoney>"
         "<exit>f</exit><scard>f</scard></seat" + n + "><handcard" + n + ">" + hands[i] + "</handcard" + n + ">";
  }
  const char* entries[] = {"call/6/400000", "bet/7/400000", "fold/8/0", "call/9/400000", "bet/2/800000"};
  t += "<history><srchistory>" + std::to_string(first) + "</srchistory>";
  for (int i = 0; i < 5; ++i) {
    const std::string name = "history" + std::to_string(first + i);
    t += "<" + name + ">" + entries[i] + "</" + name + ">";
  }
  return t + "</history></gamedata>";
}

std::shared_ptr<GameData> Decode(const std::string& text) {
  const auto root = WebSockClient::TagParser::Parser(text);
  return WebSockClient::GameClient::ReadGameData(*root->GetNode("gamedata"));
}

// The table scene, opened and filled with a busy hand.
struct Table {
  Table() {
    engine::Log::SetEchoToStderr(false);
    art::RegisterAll(engine.sprites());
    scenes::RegisterAll(engine.scenes(), WebSockClient::Config{});
    engine.scenes().LoadSceneNow(scenes::kTableScene);
    engine.scenes().FindObjectOfType<HoldemLogic>()->m_Requests = std::make_shared<NoRequests>();
    logic = engine.scenes().FindObjectOfType<THLogic>();
    players = engine.scenes().FindObjectOfType<HoldemPlayerMgr>();
    WebSockClient::PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    WebSockClient::PlayerInfo::Player->UserIdx = kMe;
    WebSockClient::PlayerInfo::Player->Money = 12'000'000;
    engine.Step(kFrame);
    logic->OnRecvGameData(Decode(Snapshot(0)));
    players->m_MyPlayerIdx = kMe;
    logic->OnRecvGameData(Decode(Snapshot(5)));
    for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  }
  ~Table() { WebSockClient::PlayerInfo::Player.reset(); }

  // Every seat bets again: chips fly into all nine piles.
  void BetEverywhere() {
    for (const auto& seat : players->m_Players) {
      if (UserSeat* view = seat ? seat->m_UserSeat.get() : nullptr) view->SetBettingMoney(900'000);
    }
  }

  engine::Engine engine;
  THLogic* logic = nullptr;
  HoldemPlayerMgr* players = nullptr;
};

void BM_ApplySnapshot(benchmark::State& state) {
  Table table;
  // Decoded beforehand: the reading of the reply is the parser's cost, not the table's.
  std::vector<std::shared_ptr<GameData>> snapshots;
  for (int i = 0; i < 64; ++i) snapshots.push_back(Decode(Snapshot(10 + 5 * i)));
  size_t i = 0;
  for (auto _ : state) {
    table.logic->OnRecvGameData(snapshots[i]);
    i = (i + 1) % snapshots.size();
    // As in play: replies come 0.3 s apart, and the frames between them run the motion started.
    state.PauseTiming();
    for (int f = 0; f < 18; ++f) table.engine.Step(kFrame);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ApplySnapshot)->Unit(benchmark::kMicrosecond);

void BM_TableFrame(benchmark::State& state) {
  Table table;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 20 == 0) {
      state.PauseTiming();
      table.BetEverywhere();
      state.ResumeTiming();
    }
    table.engine.Step(kFrame);
  }
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMicrosecond);

// A software renderer on a canvas-sized surface, as offscreen; the window's renderer keeps its
// frames in a canvas texture there too.
struct Canvas {
  Canvas()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(engine::kCanvasWidth),
                                               static_cast<int>(engine::kCanvasHeight), 32, SDL_PIXELFORMAT_ARGB8888)),
        sdl(SDL_CreateSoftwareRenderer(surface.get())) {}
  ~Canvas() { SDL_DestroyRenderer(sdl); }
  app::SurfacePtr surface;
  SDL_Renderer* sdl;
};

std::optional<app::FontCache> Fonts(benchmark::State& state) {
  std::string error;
  const auto files = app::FindFonts(error);
  if (!files) {
    state.SkipWithError(error.c_str());
    return std::nullopt;
  }
  return std::optional<app::FontCache>(std::in_place, *files);
}

// The floor of a frame in a window: one alpha-blended copy of a full canvas texture.
void BM_CanvasCopy(benchmark::State& state) {
  Canvas canvas;
  SDL_Texture* texture = SDL_CreateTexture(canvas.sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           static_cast<int>(engine::kCanvasWidth), static_cast<int>(engine::kCanvasHeight));
  std::vector<std::uint32_t> pixels(static_cast<size_t>(engine::kCanvasWidth * engine::kCanvasHeight), 0x80406080u);
  SDL_UpdateTexture(texture, nullptr, pixels.data(), static_cast<int>(engine::kCanvasWidth) * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  for (auto _ : state) {
    SDL_RenderCopy(canvas.sdl, texture, nullptr, nullptr);
    SDL_RenderFlush(canvas.sdl);
  }
  SDL_DestroyTexture(texture);
}
BENCHMARK(BM_CanvasCopy)->Unit(benchmark::kMillisecond);

// The busy table drawn whole every frame (a new window, or a frame where everything moved).
void BM_RenderBusyTable(benchmark::State& state) {
  auto fonts = Fonts(state);
  if (!fonts) return;
  Table table;
  table.BetEverywhere();
  for (int i = 0; i < 3; ++i) table.engine.Step(kFrame);
  Canvas canvas;
  app::Renderer renderer(canvas.sdl, *fonts);
  renderer.Render(table.engine.scenes());  // textures made once, as in a running window
  for (auto _ : state) {
    renderer.Invalidate();
    renderer.Render(table.engine.scenes());
    SDL_RenderFlush(canvas.sdl);
  }
}
BENCHMARK(BM_RenderBusyTable)->Unit(benchmark::kMillisecond);

// Frames of the busy table in play, as a window draws them (what changed since the last frame):
// /0 only the turn ring and the clock run, /1 chips fly into every pile every 20 frames. The
// scene's own frame is not counted.
void BM_RenderTableInPlay(benchmark::State& state) {
  auto fonts = Fonts(state);
  if (!fonts) return;
  const bool chips = state.range(0) != 0;
  Table table;
  Canvas canvas;
  app::Renderer renderer(canvas.sdl, *fonts);
  renderer.Render(table.engine.scenes());
  int frame = 0;
  double redrawn = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (chips && frame % 20 == 0) table.BetEverywhere();
    ++frame;
    table.engine.Step(kFrame);
    state.ResumeTiming();
    renderer.Render(table.engine.scenes());
    SDL_RenderFlush(canvas.sdl);
    for (const SDL_Rect& r : renderer.lastDamage()) redrawn += static_cast<double>(r.w) * r.h;
  }
  state.counters["redrawn_share"] =
      benchmark::Counter(redrawn / (engine::kCanvasWidth * engine::kCanvasHeight), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RenderTableInPlay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
