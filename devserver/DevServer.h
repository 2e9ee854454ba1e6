#pragma once
// The running development server: the store, the game service on its own game thread, the
// WebSocket listener of the game protocol and the HTTP listener of the pages.
//
// Threads. The WebSocket IO thread inflates and parses each message and queues it; the one game
// thread takes the queue in order, answers through the service, and moves the tables on with a
// steady clock (the service's speed factor shortens every game timer). A pool of workers (one per
// core unless set) hashes and checks passwords (a fifth of a second each, on purpose) and queues
// the outcome back to the game thread, so logins never stall the tables and a rush of sign-ups
// takes every core. The HTTP thread serves fixed pages. Nothing but the
// two queues is shared.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devserver/Options.h"
#include "devserver/http/HttpServer.h"
#include "devserver/protocol/GameService.h"
#include "devserver/store/Store.h"
#include "engine/net/WebSocketServer.h"

namespace devserver {

class DevServer {
 public:
  struct Settings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    std::uint16_t httpPort = 0;
    std::string databasePath;  // the SQLite file
    // Both set: the game link is wss and the address page lists wss://host:port.
    std::string tlsCert;
    std::string tlsKey;
    ServerConfig config;
  };

  // Opens the store, loads the accounts, binds both listeners and starts serving. Throws
  // StoreError or std::runtime_error when any of that fails.
  explicit DevServer(Settings settings);
  ~DevServer();  // Stop()
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  std::uint16_t Port() const;
  std::uint16_t HttpPort() const;
  // "tamblor-devserver ws=127.0.0.1:PORT http=http://127.0.0.1:PORT version=X.Y.Z" (wss= with TLS);
  // scripts read the addresses from it, so new fields go at the end.
  std::string StartLine() const;

  // Runs `work` on the game thread and waits for it (tests look at the service this way).
  void RunOnGameThread(const std::function<void(GameService&)>& work);

  // Saves every balance, then closes the listeners and joins the threads. Idempotent.
  void Stop();

 private:
  struct Event {
    enum class Kind { Open, Message, Close, Call } kind;
    engine::net::ConnectionId conn = 0;
    std::shared_ptr<TagNode> message;
    std::function<void(GameService&)> call;
  };
  void Post(Event event);
  void GameLoop();
  void OnPayload(engine::net::ConnectionId conn, std::vector<std::uint8_t> payload);
  void Offload(std::function<void()> slow, std::function<void()> finish);
  void WorkerLoop();

  Settings m_Settings;
  Store m_Store;
  std::unique_ptr<GameService> m_Service;
  std::unique_ptr<engine::net::WebSocketServer> m_Ws;
  std::unique_ptr<HttpServer> m_Http;

  std::mutex m_Lock;  // m_Events, m_Stopping
  std::condition_variable m_Wake;
  std::deque<Event> m_Events;
  bool m_Stopping = false;
  bool m_Stopped = false;
  std::thread m_GameThread;

  std::mutex m_JobLock;  // m_Jobs, m_JobsStopping
  std::condition_variable m_JobWake;
  std::deque<std::pair<std::function<void()>, std::function<void()>>> m_Jobs;
  bool m_JobsStopping = false;
  std::vector<std::thread> m_Workers;
};

}  // namespace devserver
