#pragma once
// A scene of the program against a loopback peer that records every request. Replies are handed
// to the client by the test; the clock is the engine's manual one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/LoginSession.h"
#include "art/Art.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Graphic.h"
#include "scenes/Scenes.h"
#include "tests/core/ClientTestSupport.h"

namespace mailtest {

// One `mes`N element.
struct Mail {
  int idx;
  int recv = 0;
  // Left empty, it makes MailReply write "message " and the idx, so `{41}` alone arrives as
  // "message 41".
  std::string text = "";
  std::string date = "20240131235959";
};

// The elements follow the order of `mail` and are numbered from 0, whatever their idx. Text goes
// in as it stands, so it must not hold tags of its own.
inline std::string MailReply(const std::string& protocol, const std::vector<Mail>& mail) {
  std::string s = "<protocol>" + protocol + "</protocol><result>success</result><cou>" + std::to_string(mail.size()) + "</cou>";
  for (size_t i = 0; i < mail.size(); ++i) {
    const Mail& m = mail[i];
    const std::string tag = "mes" + std::to_string(i);
    s += "<" + tag + "><idx>" + std::to_string(m.idx) + "</idx><uidx>7</uidx><date>" + m.date + "</date><mes>" +
         (m.text.empty() ? "message " + std::to_string(m.idx) : m.text) + "</mes><type>2</type><recv>" +
         std::to_string(m.recv) + "</recv></" + tag + ">";
  }
  return s;
}

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    WebSockClient::PlayerInfo::ZeroSet();
    LoginSession::Instance().Init();
    LoginSession::Instance().m_LoginID = "bataa";
    // User 7 is the same one that MailReply writes as uidx, and the id matches the login set
    // above.
    auto player = std::make_shared<WebSockClient::UserInfo>();
    player->UserIdx = 7;
    player->UserId = "bataa";
    player->UserNick = "Bataa";
    player->Money = 50'000'000;
    WebSockClient::PlayerInfo::Player = player;
    WebSockClient::PlayerInfo::Cash = 1'000;
    art::RegisterAll(engine.sprites());
    scenes::RegisterAll(engine.scenes(), {});

    WebSockClient::GameClient& c = WebSockClient::GameClient::Instance();
    c.Init();
    c.ClearRecvData();
    Host& host = engine.scenes().persistentScene().CreateRoot("Host").AddComponent<Host>();
    host.StartRoutine(c.Connect(peer.Url()), "connect");
    ASSERT_TRUE(clienttest::StepUntil(engine, [&] { return !host.IsRoutineRunning("connect"); }));
    ASSERT_TRUE(peer.WaitOpen());
  }
  void TearDown() override {
    WebSockClient::GameClient::Instance().Disconnect();
    WebSockClient::GameClient::Instance().ClearRecvData();
    WebSockClient::PlayerInfo::ZeroSet();
    LoginSession::Instance().Init();
  }

  void Open(const std::string& scene) {
    engine.scenes().LoadSceneNow(scene);
    Step();
  }
  // The next request of `protocol` after those already taken (others are passed over), waiting
  // for it; "<nothing sent>" when none comes.
  std::string Next(const std::string& protocol) {
    const std::string tag = "<protocol>" + protocol + "</protocol>";
    for (;;) {
      if (!peer.WaitReceived(m_Seen + 1)) return "<nothing sent>";
      const std::string sent = clienttest::Inflated(peer.Received()[m_Seen++]);
      if (sent.find(tag) != std::string::npos) return sent;
    }
  }
  // Requests of `protocol` that arrived beyond those taken.
  size_t Pending(const std::string& protocol) {
    const std::vector<clienttest::Bytes> all = peer.Received();
    size_t n = 0;
    for (size_t i = m_Seen; i < all.size(); ++i) {
      n += clienttest::Inflated(all[i]).find("<protocol>" + protocol + "</protocol>") != std::string::npos;
    }
    return n;
  }
  // Requests of `protocol` sent so far beyond those taken, counted once a marker sent behind them
  // arrived (so a request still on its way is counted too).
  size_t Fenced(const std::string& protocol) {
    const std::string marker = "<protocol>test-fence</protocol><n>" + std::to_string(++m_Fences) + "</n>";
    WebSockClient::GameClient::Instance().Send(marker);
    const auto fenced = [&] {
      for (const auto& b : peer.Received()) {
        if (clienttest::Inflated(b).find(marker) != std::string::npos) return true;
      }
      return false;
    };
    for (size_t n = peer.Received().size(); !fenced() && peer.WaitReceived(n + 1); n = peer.Received().size()) {
    }
    return Pending(protocol);
  }
  // Every request that arrived, in order, as protocol names.
  std::vector<std::string> Protocols() {
    std::vector<std::string> out;
    for (const auto& bytes : peer.Received()) {
      const std::string s = clienttest::Inflated(bytes);
      const size_t a = s.find("<protocol>") + 10, b = s.find("</protocol>");
      out.push_back(s.substr(a, b - a));
    }
    return out;
  }
  // Hands a reply to the client and runs one frame, in which the screens poll for it.
  void Reply(const std::string& text) {
    WebSockClient::GameClient::Instance().AddRecvString(text);
    WebSockClient::GameClient::Instance().Update();
    Step();
  }
  void Step(double dt = 0.02) { engine.Step(dt); }
  void Run(double seconds) {
    const double until = engine.time() + seconds;
    while (engine.time() < until - 1e-9) Step(0.05);
  }
  engine::SceneObject* Find(const std::string& path) { return engine.scenes().FindObject("Canvas/" + path); }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  std::string TextOf(const std::string& path) {
    engine::SceneObject* o = Find(path);
    return o && o->GetComponent<engine::Text>() ? o->GetComponent<engine::Text>()->text : "<no text at " + path + ">";
  }
  void Tap(const std::string& path) {
    engine::SceneObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy()) << path;
    engine.input().Tap(*o);
    Step();
  }

  class Host : public engine::Behaviour {};
  engine::Engine engine;
  clienttest::Peer peer;
  engine::LogCapture log;
  size_t m_Seen = 0;
  size_t m_Fences = 0;
};

}  // namespace mailtest
