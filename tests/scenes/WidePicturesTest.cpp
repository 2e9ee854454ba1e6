// TAMBLOR_WIDE_SHOTS=DIR draws, with the real art and fonts at half the landscape canvas, what the
// wide tour cannot reach: the hand log's column on the table scene as built (the list, a hand's
// course, its replay, the strip shown while the player's turn has put the log away), and the
// channel's deposit check and card payment dialogs. For looking at them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Fonts.h"
#include "app/Renderer.h"
#include "engine/components/Layout.h"
#include "scenes/Scenes.h"
#include "tests/scenes/SceneLookups.h"
#include "tests/scenes/TestPlayer.h"
#include "tests/table/TableTestSupport.h"

namespace {

using WebSockClient::PlayerInfo;

// Half the canvas as drawn now, to DIR/name.
void Shoot(engine::Engine& engine, app::FontCache& fonts, const std::string& dir, const std::string& name) {
  for (int i = 0; i < 4; ++i) engine.Step(0.05);
  auto shot = app::RenderOffscreen(engine.scenes(), fonts);
  ASSERT_TRUE(shot);
  app::SurfacePtr half(SDL_CreateRGBSurfaceWithFormat(0, shot->w / 2, shot->h / 2, 32, shot->format->format));
  ASSERT_TRUE(half && SDL_SoftStretchLinear(shot.get(), nullptr, half.get(), nullptr) == 0);
  std::string error;
  ASSERT_TRUE(app::SavePng(half.get(), dir + "/" + name, error)) << error;
}

// An engine measuring texts with the real fonts, in the wide layout.
std::unique_ptr<engine::Engine> WideEngine(app::FontCache& fonts) {
  engine::Services services;
  services.settings = std::make_unique<engine::MemorySettings>();
  services.audio = std::make_unique<engine::SilentAudioOut>();
  services.textMetrics = std::make_unique<app::FontMetrics>(fonts);
  auto engine = std::make_unique<engine::Engine>(std::move(services));
  art::RegisterAll(engine->sprites());
  scenes::RegisterAll(engine->scenes(), WebSockClient::Config{});
  engine::SwitchLayout(*engine, engine::LayoutKind::Wide);
  return engine;
}

// Skipped unless TAMBLOR_WIDE_SHOTS names the folder; the real fonts for drawing and measuring.
struct WidePictures : ::testing::Test {
  const char* dir = std::getenv("TAMBLOR_WIDE_SHOTS");
  std::unique_ptr<app::FontCache> ownFonts;

  void SetUp() override {
    if (!dir) GTEST_SKIP() << "set TAMBLOR_WIDE_SHOTS=DIR to write the pictures";
    std::string error;
    auto files = app::FindFonts(error);
    ASSERT_TRUE(files) << error;
    ownFonts = std::make_unique<app::FontCache>(*files);
  }
};

tabletest::Snap TurnOf(int user, const std::vector<std::string>& history) {
  tabletest::Snap snap = tabletest::CallingRound({3, 7, 9, 1, 5, 2}, user);
  snap.History(0, history);
  return snap;
}

TEST_F(WidePictures, WritesTheHandLogColumnOnTheTableWhenAsked) {
  app::FontCache& fonts = *ownFonts;
  auto own = WideEngine(fonts);
  engine::Engine& engine = *own;
  engine.scenes().LoadSceneNow(scenes::kTableScene);
  engine.scenes().FindObjectOfType<HoldemLogic>()->m_Requests = std::make_shared<tabletest::RecordingRequests>();
  auto* logic = engine.scenes().FindObjectOfType<THLogic>();
  auto apply = [&](const tabletest::Snap& snap) {
    const auto tree = WebSockClient::TagParser::Parser(snap.Text());
    logic->OnRecvGameData(WebSockClient::GameClient::ReadGameData(*tree->GetNode("gamedata")));
    for (int i = 0; i < 4; ++i) engine.Step(0.05);
  };
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 9;
  PlayerInfo::Player->Money = 5000000;
  apply(TurnOf(3, {"start/0/0", "blind/7/100000"}));
  engine.scenes().FindObjectOfType<HoldemPlayerMgr>()->m_MyPlayerIdx = 9;
  apply(TurnOf(3, {"start/0/0", "blind/7/100000", "blind/3/200000", "call/1/200000", "call/5/200000"}));
  auto shoot = [&](const std::string& name) { Shoot(engine, fonts, dir, name); };
  auto tap = [&](const std::string& path) {
    engine::SceneObject* o = scenetest::Find(engine, path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    engine.input().Tap(*o);
    for (int i = 0; i < 4; ++i) engine.Step(0.05);
  };
  const std::string window = "Canvas/HandLog/HandLogPanel/Window";
  engine.input().KeyPress(engine::Key::H);
  shoot("table-log.png");
  tap(window + "/List/Content/Item0/Plate");
  shoot("table-log-course.png");
  tap(window + "/HandLogReplay");
  for (int i = 0; i < 60; ++i) engine.Step(0.05);
  shoot("table-log-replay.png");
  apply(TurnOf(9, {"start/0/0", "blind/7/100000", "blind/3/200000", "call/1/200000", "call/5/200000"}));
  shoot("table-log-turn.png");
  PlayerInfo::ZeroSet();
}

TEST_F(WidePictures, WritesTheDepositCheckAndTheCardPaymentWhenAsked) {
  app::FontCache& fonts = *ownFonts;
  scenetest::SignInTestPlayer();
  auto own = WideEngine(fonts);
  engine::Engine& engine = *own;
  engine.scenes().LoadSceneNow(scenes::kChannelScene);
  engine.Step(0.05);
  for (const char* dialog : {"SendDepositOverlap", "CardPaymentPanel"}) {
    engine::SceneObject* panel = scenetest::Find(engine, std::string("Canvas/") + dialog);
    ASSERT_NE(panel, nullptr) << dialog;
    panel->SetActive(true);
    Shoot(engine, fonts, dir, dialog == std::string("CardPaymentPanel") ? "card-payment.png" : "deposit-check.png");
    panel->SetActive(false);
  }
  scenetest::SignOutTestPlayer();
}

}  // namespace
