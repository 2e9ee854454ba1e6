// The per-frame driver with the engine's manual clock: connection watch, keep-alive, pause
// timer, resume and quit.

#include <gtest/gtest.h>

#include "core/ClientObject.h"
#include "core/PlayerInfo.h"
#include "core/WayBack.h"
#include "engine/Log.h"
#include "tests/core/ClientTestSupport.h"

using namespace WebSockClient;
using namespace clienttest;

namespace {

struct ClientObjectTest : EngineFixture {
  GameClient client{EngineClock(engine)};
  ClientObject* driver = nullptr;
  ManualTimer* timer = nullptr;
  int quits = 0;

  void SetUp() override {
    EngineFixture::SetUp();
    BeforeDriver();
    driver = ClientObject::Instance();
    ASSERT_NE(driver, nullptr);
    driver->m_Client = &client;
    driver->m_QuitProcess = [this] { ++quits; };
    auto manual = std::make_unique<ManualTimer>();
    timer = manual.get();
    driver->SetTimer(std::move(manual));
  }
  virtual void BeforeDriver() {}
  void TearDown() override {
    PlayerInfo::ZeroSet();
    UserMgr::Instance().Clear();
  }
  const std::string& Scene() { return engine.scenes().ActiveSceneName(); }
};

// Connected before the driver exists: while it connects, the driver's watch would already
// send the player to the intro.
struct ConnectedDriverTest : ClientObjectTest {
  Peer peer;
  void BeforeDriver() override {
    ASSERT_TRUE(Connect(client, peer.Url()));
    ASSERT_TRUE(client.IsConnect());
  }
  // Keep-alives received: empty texts.
  size_t KeepAlives() {
    size_t n = 0;
    for (const auto& p : peer.Received()) n += Inflated(p).empty();
    return n;
  }
};

TEST_F(ClientObjectTest, WithoutAConnectionEveryFrameClearsPendingAndPlayerAndIntroLoadsOnce) {
  PlayerInfo::MessageCount = 3;
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    PlayerInfo::Cash = 100;
    PlayerInfo::DepositAccount = "acc";
    client.AddRecvData({"userinfo", std::make_shared<TagNode>(), nullptr});
    engine.Step(0.1);
    EXPECT_EQ(Scene(), "0_Intro");
    EXPECT_TRUE(client.PendingRecvData().empty());
    EXPECT_EQ(PlayerInfo::Player, nullptr);
    EXPECT_EQ(PlayerInfo::Cash, 0);
    EXPECT_EQ(PlayerInfo::DepositAccount, std::nullopt);
    EXPECT_EQ(PlayerInfo::MessageCount, 3);
  }
  EXPECT_EQ(introBuilds, 1);
  // The driver survived the scene change.
  EXPECT_EQ(ClientObject::Instance(), driver);
}

TEST_F(ClientObjectTest, UserRecordFollowsTheUserIndex) {
  auto cached = std::make_shared<::UserInfo>();
  cached->UserIdx = 5;
  UserMgr::Instance().AddUserInfo(cached);
  driver->m_UserIdx = 5;
  engine.Step(0.1);
  EXPECT_EQ(driver->m_UserInfo, cached);
  driver->m_UserIdx = 6;
  engine.Step(0.1);
  EXPECT_EQ(driver->m_UserInfo, nullptr);
}

TEST_F(ConnectedDriverTest, ConnectedDriverDispatchesAndKeepsTheScene) {
  client.Init();
  ASSERT_TRUE(peer.WaitOpen());
  ASSERT_TRUE(peer.SendToClient(Deflated("<protocol>meslist</protocol>")));
  ASSERT_TRUE(StepUntil(engine, [&] { return !client.PendingRecvData().empty(); }));
  EXPECT_EQ(Scene(), "3_LobbyHoldem");
  EXPECT_TRUE(client.PopRecvData("meslist"));
}

TEST_F(ConnectedDriverTest, KeepAliveAfter29AndAHalfSecondsOfSilenceThenAgain) {
  engine.Step(29.4);
  EXPECT_EQ(client.LastSendTimeSapn(), 29400ms);  // nothing sent yet
  engine.Step(0.1);
  EXPECT_EQ(client.LastSendTimeSapn(), 0ms);
  ASSERT_TRUE(peer.WaitReceived(1));
  EXPECT_EQ(KeepAlives(), 1u);

  // A real send restarts the wait.
  engine.Step(10);
  client.Send("<protocol>userinfo</protocol>");
  engine.Step(29.4);
  EXPECT_EQ(client.LastSendTimeSapn(), 29400ms);
  engine.Step(0.1);
  EXPECT_EQ(client.LastSendTimeSapn(), 0ms);
  ASSERT_TRUE(peer.WaitReceived(3));
  EXPECT_EQ(KeepAlives(), 2u);
}

TEST_F(ConnectedDriverTest, PauseOf299TicksKeepsTheConnectionAndTheScene) {
  EXPECT_EQ(timer->interval, 1000ms);
  engine::LogCapture log;
  engine.SetApplicationPause(true);
  EXPECT_TRUE(timer->running);
  for (int i = 0; i < 299; ++i) timer->Tick();
  EXPECT_TRUE(client.IsConnect());
  EXPECT_TRUE(timer->running);
  EXPECT_TRUE(log.Contains("pause time elapsed : 1"));
  EXPECT_TRUE(log.Contains("pause time elapsed : 299"));

  engine.SetApplicationPause(false);
  EXPECT_FALSE(timer->running);
  EXPECT_EQ(driver->m_PauseTime, 0);
  engine.Step(0.1);
  engine.Step(0.1);
  EXPECT_EQ(Scene(), "3_LobbyHoldem");
  EXPECT_EQ(introBuilds, 0);
  EXPECT_TRUE(log.Contains("OnApplicationPause : true"));
  EXPECT_TRUE(log.Contains("OnApplicationPause : false"));
}

TEST_F(ConnectedDriverTest, PauseOf300TicksDropsTheConnectionAndResumeGoesToTheIntro) {
  engine.SetApplicationPause(true);
  for (int i = 0; i < 299; ++i) timer->Tick();
  ASSERT_TRUE(client.IsConnect());
  timer->Tick();
  EXPECT_FALSE(client.IsConnect());
  EXPECT_EQ(client.Sock(), nullptr);
  EXPECT_FALSE(timer->running);
  EXPECT_TRUE(peer.WaitClosed());

  engine.SetApplicationPause(false);
  EXPECT_EQ(driver->m_PauseTime, 0);
  engine.Step(0.1);
  EXPECT_EQ(Scene(), "0_Intro");
  EXPECT_EQ(introBuilds, 1);
}

// The resume itself goes to the intro after a long pause, even when a connection exists again.
TEST_F(ConnectedDriverTest, ResumeAfterTheLimitLoadsTheIntroWhileConnected) {
  engine.SetApplicationPause(true);
  driver->m_PauseTime = 300;
  engine.SetApplicationPause(false);
  engine.Step(0.1);
  EXPECT_TRUE(client.IsConnect());
  EXPECT_EQ(Scene(), "0_Intro");
  EXPECT_EQ(driver->m_PauseTime, 0);
}

TEST_F(ConnectedDriverTest, QuitDisconnectsReleasesTheTimerAndEndsTheProcess) {
  engine.ApplicationQuit();
  EXPECT_FALSE(client.IsConnect());
  EXPECT_EQ(driver->timer(), nullptr);
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(peer.WaitClosed());
}

// Without a replacement the quit asks the platform to end the run.
TEST_F(ClientObjectTest, DefaultQuitAsksThePlatform) {
  ClientObject::DestroySingleton();
  engine.Step(0.1);
  ClientObject* fresh = ClientObject::Instance();
  fresh->m_Client = &client;
  engine.ApplicationQuit();
  EXPECT_EQ(static_cast<engine::TestPlatform&>(engine.platform()).quitCount, 1);
}

// The way back as a value: where a drop finds the player decides, and a drop on the way back
// starts it over with the same room, never a second one.
TEST(WayBackTest, DropsAtTheTableOnTheWayAndElsewhere) {
  const SeatRoom room{12, 2};
  struct Step {
    const char* what;  // drop:<scene> | begin | scene:<name> | clear
    WayBack::State after;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  using S = WayBack::State;
  const Case cases[] = {
      {"drop at the table, back in", {{"drop:4_HoldemPlay", S::Due}, {"begin", S::Entering}, {"scene:4_HoldemPlay", S::Idle}}},
      {"drop on the way back restarts it",
       {{"drop:4_HoldemPlay", S::Due}, {"begin", S::Entering}, {"drop:3_LobbyHoldem", S::Due}, {"begin", S::Entering},
        {"scene:4_HoldemPlay", S::Idle}}},
      {"drops before the login change nothing", {{"drop:4_HoldemPlay", S::Due}, {"drop:0_Intro", S::Due}, {"begin", S::Entering}}},
      {"a refusal ends it", {{"drop:4_HoldemPlay", S::Due}, {"begin", S::Entering}, {"clear", S::Idle}, {"begin", S::Idle}}},
      {"a drop outside a table has no way back", {{"drop:3_LobbyHoldem", S::Idle}, {"drop:2_1Channel", S::Idle}, {"begin", S::Idle}}},
      {"the table before the entry is not the end", {{"drop:4_HoldemPlay", S::Due}, {"scene:4_HoldemPlay", S::Due}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WayBack way;
    int begun = 0;
    for (const Step& step : c.steps) {
      const std::string what = step.what;
      if (what.starts_with("drop:")) way.OnLinkLost(what.substr(5), room);
      if (what.starts_with("scene:")) way.OnScene(what.substr(6));
      if (what == "clear") way.Clear();
      if (what == "begin") {
        const auto got = way.Begin();
        if (got) {
          ++begun;
          EXPECT_EQ(*got, room);
        }
        EXPECT_EQ(way.Begin(), std::nullopt) << "handed out twice";
      }
      EXPECT_EQ(way.state(), step.after) << what;
    }
    EXPECT_LE(begun, 2);
  }
  // No room entered yet: nothing to go back to even from the table.
  WayBack none;
  none.OnLinkLost(WayBack::TableScene, {-1, -1});
  EXPECT_EQ(none.state(), WayBack::State::Idle);
}

// The driver notes the drop where it happens: at the table the way back is due and the start
// scene says the link is lost until it is back.
TEST_F(ConnectedDriverTest, ADropAtTheTableMakesTheWayBackDue) {
  engine.scenes().Register("4_HoldemPlay", [](engine::Scene& s) { s.CreateRoot("Table"); });
  engine.scenes().LoadSceneNow("4_HoldemPlay");
  driver->m_RoomIdx = 12;
  driver->m_BlindType = 2;
  engine.Step(0.1);
  EXPECT_FALSE(driver->LinkLost());
  peer.CloseClient();
  ASSERT_TRUE(StepUntil(engine, [&] { return Scene() == "0_Intro"; }));
  EXPECT_TRUE(driver->LinkLost());
  EXPECT_TRUE(driver->m_WayBack.IsDue());
  EXPECT_EQ(driver->m_WayBack.room(), (SeatRoom{12, 2}));
  // Back: no longer lost, still due until the room list takes it.
  ASSERT_TRUE(Connect(client, peer.Url()));
  engine.Step(0.1);
  EXPECT_FALSE(driver->LinkLost());
  EXPECT_TRUE(driver->m_WayBack.IsDue());
}

TEST_F(ConnectedDriverTest, ADropOnTheRoomListHasNoWayBack) {
  driver->m_RoomIdx = 12;  // a room entered earlier and left
  engine.Step(0.1);
  peer.CloseClient();
  ASSERT_TRUE(StepUntil(engine, [&] { return Scene() == "0_Intro"; }));
  EXPECT_TRUE(driver->LinkLost());
  EXPECT_EQ(driver->m_WayBack.state(), WayBack::State::Idle);
}

}  // namespace
