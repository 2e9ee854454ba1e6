#pragma once
// Shared pieces of the protocol client tests: a loopback peer that records what the client
// sends, an engine with one behaviour to run routines on, the engine's manual clock as the
// client's time source, and a pause timer ticked by hand. Every network wait is bounded.

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/ClientNetwork.h"
#include "core/PeriodicTimer.h"
#include "engine/Engine.h"
#include "engine/net/Deflate.h"
#include "engine/net/WebSocketServer.h"

namespace clienttest {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

inline constexpr auto kWait = 5s;

inline Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline std::string ToText(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes Deflated(std::string_view s) { return engine::net::Compress(ToBytes(s)); }
inline std::string Inflated(const Bytes& b) { return ToText(engine::net::Decompress(b)); }

// The game server's side of one connection, on 127.0.0.1.
class Peer {
 public:
  explicit Peer(engine::net::WebSocketServerOptions options = {}) : server(Handlers(), std::move(options)) {}

  std::string Url() const { return "ws://127.0.0.1:" + std::to_string(server.Port()) + "/"; }

  bool WaitOpen(int n = 1) { return Wait([&] { return opens >= n; }); }
  bool WaitClosed(int n = 1) { return Wait([&] { return closes >= n; }); }
  bool WaitReceived(size_t n) { return Wait([&] { return received.size() >= n; }); }

  std::vector<Bytes> Received() {
    std::lock_guard lock(mutex);
    return received;
  }
  int Opens() {
    std::lock_guard lock(mutex);
    return opens;
  }
  // To the most recent connection.
  bool SendToClient(Bytes payload, bool binary = true) {
    engine::net::ConnectionId id;
    {
      std::lock_guard lock(mutex);
      id = last;
    }
    return server.Send(id, std::move(payload), binary);
  }
  void CloseClient() {
    std::lock_guard lock(mutex);
    server.Close(last);
  }

 private:
  engine::net::WebSocketServerHandlers Handlers() {
    engine::net::WebSocketServerHandlers h;
    h.onOpen = [this](engine::net::ConnectionId id) {
      Update([&] {
        ++opens;
        last = id;
      });
    };
    h.onClose = [this](engine::net::ConnectionId) { Update([&] { ++closes; }); };
    h.onMessage = [this](engine::net::ConnectionId, Bytes p) { Update([&] { received.push_back(std::move(p)); }); };
    return h;
  }
  template <class F>
  void Update(F&& f) {
    std::lock_guard lock(mutex);
    f();
    changed.notify_all();
  }
  template <class P>
  bool Wait(P&& pred) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, kWait, pred);
  }

  std::mutex mutex;
  std::condition_variable changed;
  int opens = 0;
  int closes = 0;
  engine::net::ConnectionId last = 0;
  std::vector<Bytes> received;

 public:
  engine::net::WebSocketServer server;  // last: stopped before the members its handlers use
};

// The resident memory of this process, for figures printed by tests (never checked).
inline long ResidentKiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A loopback port nobody listens on: a server's, after it stopped.
inline std::uint16_t ClosedPort() {
  engine::net::WebSocketServer server({});
  return server.Port();
}

// The engine's manual clock as a client time source.
inline WebSockClient::ClientNetwork::TimeSource EngineClock(const engine::Engine& e) {
  return [&e] { return WebSockClient::ClientNetwork::Clock::time_point(std::chrono::microseconds(e.timeMicros())); };
}

// Steps frames (without advancing the clock) until pred holds or a few seconds passed.
inline bool StepUntil(engine::Engine& e, const std::function<bool()>& pred) {
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    e.Step(0);
    std::this_thread::sleep_for(1ms);  // poll interval for the socket threads, not a timing assumption
  }
  return true;
}

// Something to run routines on.
class Host : public engine::Behaviour {};

// An engine with the scenes the driver knows, and a Host in the active one.
struct EngineFixture : ::testing::Test {
  engine::Engine engine;
  Host* host = nullptr;
  int introBuilds = 0;

  void SetUp() override {
    engine.scenes().Register("0_Intro", [this](engine::Scene& s) {
      ++introBuilds;
      host = &s.CreateRoot("Host").AddComponent<Host>();
    });
    engine.scenes().Register("3_LobbyHoldem", [this](engine::Scene& s) { host = &s.CreateRoot("Host").AddComponent<Host>(); });
    engine.scenes().LoadSceneNow("3_LobbyHoldem");
  }

  // Runs the client's connect routine to its end.
  bool Connect(WebSockClient::ClientNetwork& client, const std::string& url) {
    host->StartRoutine(client.Connect(url), "connect");
    return StepUntil(engine, [&] { return !host->IsRoutineRunning("connect"); });
  }
};

// A pause timer the test ticks itself.
class ManualTimer final : public WebSockClient::PeriodicTimer {
 public:
  void Configure(std::chrono::milliseconds i, Handler h) override {
    interval = i;
    onElapsed = std::move(h);
  }
  void Start() override { running = true; }
  void Stop() override { running = false; }
  // One tick, as the timer's thread would make it, while running.
  void Tick() {
    if (running && onElapsed) onElapsed();
  }

  std::chrono::milliseconds interval{0};
  Handler onElapsed;
  bool running = false;
};

// Restores the compression switch after a test that turned it off.
struct PlainPackets {
  PlainPackets() { WebSockClient::ClientNetwork::CompressPacket = false; }
  ~PlainPackets() { WebSockClient::ClientNetwork::CompressPacket = true; }
};

}  // namespace clienttest
