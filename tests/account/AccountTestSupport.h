#pragma once
// The scripted server of the account tests. The program's client (through which every sender
// sends) is connected to a loopback Peer that records the requests; the replies are fed as texts
// into a fresh client of the test's own, which the driver ticks like the real one. Timed steps
// run on the engine's manual clock; only socket events are waited for in real time.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/LoginSession.h"
#include "core/ClientObject.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "tests/core/ClientTestSupport.h"

namespace accounttest {

using WebSockClient::ClientObject;
using WebSockClient::GameClient;
using WebSockClient::PlayerInfo;
using WebSockClient::TagNode;

struct AccountFixture : ::testing::Test {
  clienttest::Peer peer;
  engine::FakeHttp* http = nullptr;
  engine::MemorySettings* settings = nullptr;
  engine::MemoryCredentialStore* credentials = nullptr;
  engine::TestPlatform* platform = nullptr;
  engine::SilentAudioOut* audio = nullptr;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<GameClient> client;  // the scene's client
  ClientObject* driver = nullptr;
  clienttest::ManualTimer* timer = nullptr;
  clienttest::Host* host = nullptr;
  engine::LogCapture log;
  std::map<std::string, int> builds;  // scene name -> times built

  AccountFixture() {
    engine::Services services;
    auto h = std::make_unique<engine::FakeHttp>();
    auto s = std::make_unique<engine::MemorySettings>();
    auto c = std::make_unique<engine::MemoryCredentialStore>();
    auto p = std::make_unique<engine::TestPlatform>();
    auto a = std::make_unique<engine::SilentAudioOut>();
    http = h.get();
    settings = s.get();
    credentials = c.get();
    platform = p.get();
    audio = a.get();
    services.http = std::move(h);
    services.settings = std::move(s);
    services.credentials = std::move(c);
    services.platform = std::move(p);
    services.audio = std::move(a);
    engine = std::make_unique<engine::Engine>(std::move(services));
    client = std::make_unique<GameClient>(clienttest::EngineClock(*engine));
    client->Init();  // the start scene does it in the program
    client->AnswerRequestsOf(GameClient::Instance());  // the senders go through the program's client
    engine->scenes().Register("Boot", [this](engine::Scene& s) { host = &s.CreateRoot("Host").AddComponent<clienttest::Host>(); });
    for (const char* name : {"1_Title", "2_1Channel"}) Stub(name);
  }

  ~AccountFixture() override {
    client->Disconnect();
    GameClient::Instance().Disconnect();
    engine.reset();  // the driver goes with it
    PlayerInfo::ZeroSet();
    PlayerInfo::MessageCount = 0;
    PlayerInfo::WithdrawCheck = PlayerInfo::DepositRequestCheck = false;
    LoginSession::DestroySingleton();
  }

  // A scene that only counts its openings.
  void Stub(const std::string& name) {
    engine->scenes().Register(name, [this, name](engine::Scene& s) {
      ++builds[name];
      s.CreateRoot("Stub");
    });
  }

  // The program's client (and, when asked, the scene's) connected to the peer, then the driver
  // made with the scene's client and a pause timer that only ticks by hand.
  void Start(bool connectSceneClient) {
    engine->scenes().LoadSceneNow("Boot");
    ASSERT_TRUE(Connect(GameClient::Instance()));
    if (connectSceneClient) {
      ASSERT_TRUE(Connect(*client));
    }
    driver = ClientObject::Instance();
    ASSERT_NE(driver, nullptr);
    driver->m_Client = client.get();
    driver->m_QuitProcess = [] {};
    auto manual = std::make_unique<clienttest::ManualTimer>();
    timer = manual.get();
    driver->SetTimer(std::move(manual));
  }

  bool Connect(GameClient& c) {
    host->StartRoutine(c.Connect(peer.Url()), "connect");
    return clienttest::StepUntil(*engine, [&] { return !host->IsRoutineRunning("connect"); }) && c.IsConnect();
  }

  // Frames of dt seconds until pred holds; false after `limit` seconds of engine time.
  bool AdvanceUntil(const std::function<bool()>& pred, double dt = 0.05, double limit = 30) {
    const double end = engine->time() + limit;
    while (!pred()) {
      if (engine->time() > end) return false;
      engine->Step(dt);
    }
    return true;
  }
  void Advance(double seconds, double dt = 0.05) {
    const double end = engine->time() + seconds - 1e-9;
    while (engine->time() < end) engine->Step(dt);
  }
  // Frames without advancing the clock until pred holds (for socket events).
  bool WaitReal(const std::function<bool()>& pred) { return clienttest::StepUntil(*engine, pred); }

  const std::string& Scene() const { return engine->scenes().ActiveSceneName(); }

  // A reply from the server, as the scene's client receives it.
  void Reply(const std::string& text) { client->AddRecvString(text); }

  // Every request the program's client sent so far, oldest first. A marker sent behind them
  // shows that all of them have arrived.
  std::vector<std::shared_ptr<TagNode>> Sent() {
    static const std::string kMark = "<protocol>test-mark</protocol>";
    GameClient::Instance().Send(kMark);
    ++m_Marks;
    auto texts = [&] {
      std::vector<std::string> out;
      for (const auto& payload : peer.Received()) out.push_back(clienttest::Inflated(payload));
      return out;
    };
    const bool arrived = clienttest::StepUntil(*engine, [&] {
      int marks = 0;
      for (const auto& t : texts()) marks += t == kMark;
      return marks >= m_Marks;
    });
    EXPECT_TRUE(arrived) << "the peer did not receive the marker";
    std::vector<std::shared_ptr<TagNode>> requests;
    for (const auto& t : texts()) {
      if (t.empty() || t == kMark) continue;  // keep-alives and markers
      requests.push_back(WebSockClient::TagParser::Parser(t));
    }
    return requests;
  }
  std::vector<std::string> SentProtocols() {
    std::vector<std::string> out;
    for (const auto& r : Sent()) out.push_back(r->GetNodeValue("protocol").value_or("?"));
    return out;
  }

  // No log line holds `secret`.
  void ExpectNotLogged(const std::string& secret) {
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  }

 private:
  int m_Marks = 0;
};

// The value of a request's tag, "<none>" when absent.
inline std::string Tag(const std::shared_ptr<TagNode>& request, const char* tag) {
  return request->GetNodeValue(tag).value_or("<none>");
}

}  // namespace accounttest
