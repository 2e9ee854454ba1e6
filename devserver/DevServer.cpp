/*
 * Starts and runs the whole server process: it builds the service and both listeners, then carries
 * each client message from the network to the game thread and the answers back. OnPayload inflates
 * and parses a message and Post queues it; GameLoop swaps out the queue, advances the timers and
 * hands each event to the service. Slow work takes a detour through Offload and WorkerLoop, whose
 * second half returns to the same queue as a Call. Two mutexes guard the two queues and their stop
 * flags, and the service is touched only by the game thread once that runs.
 */
#include "devserver/DevServer.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <future>

#include "core/TagParser.h"
#include "engine/Log.h"
#include "engine/net/Deflate.h"
#include "tamblor/Version.h"

namespace devserver {

namespace {

// Applied twice: to a message as the listener receives it, and again to its inflated text in
// OnPayload.
constexpr size_t kMaxMessageBytes = 64 * 1024;  // requests are a few hundred bytes
// Only Message events are held to this; Open, Close and Call are queued even beyond it.
constexpr size_t kMaxQueuedEvents = 100'000;    // past this the game thread is hopelessly behind
constexpr auto kTick = std::chrono::milliseconds(10);

// The cores this process may run on (a server started under taskset gets that many workers).
int UsableCores() {
  // The affinity call fails when the machine has more CPUs than cpu_set_t can hold. The fallback
  // may report 0 for an unknown count, hence the floor of 1.
  cpu_set_t cpus;
  if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) return CPU_COUNT(&cpus);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

// m_Settings is declared before m_Store, so the database path is already in place when the store
// opens it.
DevServer::DevServer(Settings settings) : m_Settings(std::move(settings)), m_Store(m_Settings.databasePath) {
  m_Service = std::make_unique<GameService>(m_Settings.config.service, m_Store,
                                            [this](ConnectionId conn, std::string text) {
                                              // The service is built before the listener, so m_Ws
                                              // is still null if anything is sent during that
                                              // time.
                                              if (!m_Ws) return;
                                              const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
                                              m_Ws->Send(conn, engine::net::Compress({bytes, text.size()}));
                                            },
                                            [this](std::function<void()> slow, std::function<void()> finish) {
                                              Offload(std::move(slow), std::move(finish));
                                            });

  engine::net::WebSocketServerHandlers handlers;
  // The handlers only queue. An event that arrives before the game thread has started waits in
  // m_Events.
  handlers.onOpen = [this](engine::net::ConnectionId conn) { Post({Event::Kind::Open, conn, nullptr, {}}); };
  handlers.onClose = [this](engine::net::ConnectionId conn) { Post({Event::Kind::Close, conn, nullptr, {}}); };
  handlers.onMessage = [this](engine::net::ConnectionId conn, std::vector<std::uint8_t> payload) {
    OnPayload(conn, std::move(payload));
  };
  engine::net::WebSocketServerOptions wsOptions;
  wsOptions.host = m_Settings.host;
  wsOptions.port = m_Settings.port;
  wsOptions.maxMessageSize = kMaxMessageBytes;
  wsOptions.certFile = m_Settings.tlsCert;
  wsOptions.keyFile = m_Settings.tlsKey;
  wsOptions.maxConnections = m_Settings.config.maxConnections;
  wsOptions.idleTimeout = m_Settings.config.deadLinkAfter;
  m_Ws = std::make_unique<engine::net::WebSocketServer>(std::move(handlers), wsOptions);

  PageSettings pages = m_Settings.config.pages;
  // The port is read back from the listener because the configured one may be 0, which picks a
  // free port.
  const std::string hostPort = m_Settings.host + ":" + std::to_string(m_Ws->Port());
  pages.servers = {m_Ws->Secure() ? "wss://" + hostPort : hostPort};
  // The handler owns its copy of the page settings, so the HTTP thread needs no lock to read them.
  m_Http = std::make_unique<HttpServer>([pages](const HttpRequest& request) { return ServePage(pages, request); },
                                        m_Settings.host, m_Settings.httpPort);
  int workers = m_Settings.config.passwordWorkers;
  if (workers <= 0) workers = UsableCores();
  for (int i = 0; i < workers; ++i) m_Workers.emplace_back([this] { WorkerLoop(); });
  // Started last: GameLoop uses m_Service unchecked, and its answers go out through m_Ws.
  m_GameThread = std::thread([this] { GameLoop(); });
}

DevServer::~DevServer() { Stop(); }

std::uint16_t DevServer::Port() const { return m_Ws->Port(); }
std::uint16_t DevServer::HttpPort() const { return m_Http->Port(); }

std::string DevServer::StartLine() const {
  return std::string("tamblor-devserver ") + (m_Ws->Secure() ? "wss=" : "ws=") + m_Settings.host + ":" + std::to_string(Port()) + " http=http://" + m_Settings.host +
         ":" + std::to_string(HttpPort()) + " version=" + tamblor::kVersion;
}

// Does the inflating and parsing before the event is queued, so the game thread receives a
// finished tree. A payload that does not inflate costs only itself: it is logged and dropped, and
// the connection is not closed here.
void DevServer::OnPayload(engine::net::ConnectionId conn, std::vector<std::uint8_t> payload) {
  std::vector<std::uint8_t> text;
  try {
    text = engine::net::Decompress(payload, kMaxMessageBytes);
  } catch (const engine::net::DeflateError& e) {
    engine::Log::Debug("conn " + std::to_string(conn) + ": payload dropped: " + e.what());
    return;
  }
  auto root = WebSockClient::TagParser::Parser(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
  Post({Event::Kind::Message, conn, std::move(root), {}});
}

// Adds one event for the game thread, or silently discards it once stopping has begun. With
// 100,000 events waiting a Message is dropped, while a Close still goes in, since the service has
// to learn that the connection ended.
void DevServer::Post(Event event) {
  {
    std::lock_guard lock(m_Lock);
    if (m_Stopping) return;
    if (m_Events.size() >= kMaxQueuedEvents && event.kind == Event::Kind::Message) {
      engine::Log::Error("game queue full: a message of conn " + std::to_string(event.conn) + " was dropped");
      return;
    }
    m_Events.push_back(std::move(event));
  }
  m_Wake.notify_one();
}

// `slow` runs on a worker, `finish` later on the game thread, where it may use the service. Once
// the workers are stopping neither of them runs.
void DevServer::Offload(std::function<void()> slow, std::function<void()> finish) {
  {
    std::lock_guard lock(m_JobLock);
    if (m_JobsStopping) return;
    m_Jobs.emplace_back(std::move(slow), std::move(finish));
  }
  m_JobWake.notify_one();
}

void DevServer::WorkerLoop() {
  for (;;) {
    std::pair<std::function<void()>, std::function<void()>> job;
    {
      std::unique_lock lock(m_JobLock);
      m_JobWake.wait(lock, [this] { return m_JobsStopping || !m_Jobs.empty(); });
      // Tested before the queue is looked at, so jobs still waiting at shutdown are abandoned.
      if (m_JobsStopping) return;
      job = std::move(m_Jobs.front());
      m_Jobs.pop_front();
    }
    // Runs without the lock, so the other workers can take jobs meanwhile.
    job.first();
    Post({Event::Kind::Call, 0, nullptr, [finish = std::move(job.second)](GameService&) { finish(); }});
  }
}

// Must not be called from the game thread, which would then wait for itself. Returns without
// running `work` when the server is already stopping. It queues the event itself instead of using
// Post, because Post does not tell whether it dropped the event, and the wait below would then
// never end.
void DevServer::RunOnGameThread(const std::function<void(GameService&)>& work) {
  std::promise<void> done;
  auto finished = done.get_future();
  {
    std::lock_guard lock(m_Lock);
    if (m_Stopping) return;
    m_Events.push_back({Event::Kind::Call, 0, nullptr, [&](GameService& service) {
                          work(service);
                          done.set_value();
                        }});
  }
  m_Wake.notify_one();
  finished.wait();
}

void DevServer::GameLoop() {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  std::deque<Event> batch;
  for (;;) {
    {
      std::unique_lock lock(m_Lock);
      // The timeout lets the timers advance about every 10 ms even when no event arrives.
      m_Wake.wait_for(lock, kTick, [this] { return m_Stopping || !m_Events.empty(); });
      if (m_Stopping) break;
      // `batch` is empty here, so the swap also empties the shared queue, and the lock is not held
      // while the events are handled.
      batch.swap(m_Events);
    }
    const auto now = Clock::now();
    // Time moves first, so a timer that has run out takes effect before the messages of this
    // batch.
    m_Service->Advance(std::chrono::duration_cast<Duration>(now - last));
    last = now;
    for (Event& event : batch) {
      switch (event.kind) {
        case Event::Kind::Open: m_Service->Open(event.conn); break;
        case Event::Kind::Message: m_Service->Handle(event.conn, *event.message); break;
        case Event::Kind::Close: m_Service->Close(event.conn); break;
        case Event::Kind::Call: event.call(*m_Service); break;
      }
    }
    batch.clear();
  }
  // Everyone is saved as he stands, seated players with their chips from before a running hand;
  // the connections that close after this change nothing.
  try {
    // A store failure is caught so that the waiting calls below are still answered.
    m_Service->SaveAll();
  } catch (const StoreError& e) {
    engine::Log::Error(std::string("saving at shutdown failed: ") + e.what());
  }
  // Callers of RunOnGameThread still waiting must not hang.
  std::lock_guard lock(m_Lock);
  // m_Stopping keeps new events out by now, so this is the final content of the queue. Calls are
  // run; opens, messages and closes are discarded.
  for (Event& event : m_Events)
    if (event.kind == Event::Kind::Call) event.call(*m_Service);
  m_Events.clear();
}

// Must not run on the game thread or a worker, since it joins them. Joining a worker waits for the
// job it has in hand, whose outcome Post then discards.
void DevServer::Stop() {
  if (m_Stopped) return;
  m_Stopped = true;
  {
    std::lock_guard lock(m_Lock);
    m_Stopping = true;
  }
  m_Wake.notify_one();
  {
    std::lock_guard lock(m_JobLock);
    m_JobsStopping = true;
  }
  m_JobWake.notify_all();
  for (std::thread& worker : m_Workers) worker.join();
  m_Workers.clear();
  if (m_GameThread.joinable()) m_GameThread.join();
  // The listener outlives the game thread, which may send through it until it is joined.
  if (m_Ws) m_Ws->Stop();
  if (m_Http) m_Http->Stop();
}

}  // namespace devserver
