/*
 * Accepts TCP connections, runs the optional TLS handshake and the WebSocket handshake on them,
 * and passes their events to the caller's handlers from a pool of threads sharing one io_context.
 * Each accepted socket has its own strand, and the public methods reach a connection by finding
 * its session under the mutex and posting work to that strand. A session keeps one read pending
 * and at most one write in flight. Finish ends a connection: it raises onClose if the connection
 * had opened, then takes the session out of the map. Stop relies on that removal, waiting for the
 * map to empty before it ends the threads.
 */
#include "engine/net/WebSocketServer.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "engine/Log.h"

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

namespace {

// One accepted connection; every member except the constructor runs on its strand.
class ServerSession {
 public:
  virtual ~ServerSession() = default;
  virtual void Start() = 0;
  virtual void Send(std::vector<uint8_t> payload, bool binary) = 0;
  virtual void Close() = 0;
  virtual void Kill() = 0;  // ends the connection at once
  virtual bool IsOpen() const = 0;  // any thread
  virtual void Post(std::function<void()> work) = 0;  // runs `work` on the session's strand
};

// State shared by the accept loop, the sessions and the public methods. Handlers and options are
// set before the threads start and only read afterwards, so they need no lock.
struct ServerState {
  ServerState(WebSocketServerHandlers h, WebSocketServerOptions o)
      : handlers(std::move(h)), options(std::move(o)), acceptor(asio::make_strand(ioc)) {}

  // Skips handlers that were not set. A std::exception from a handler is caught here because it
  // would otherwise unwind through ioc.run() and end that IO thread.
  template <class F, class... Args>
  void Raise(const F& handler, Args&&... args) {
    if (callbacksOff.load() || !handler) return;
    try {
      handler(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      Log::Error(std::string("WebSocket server: event handler failed: ") + e.what());
    }
  }

  void Accept();
  void OnAccepted(error_code ec, tcp::socket socket);

  // Returns an owning pointer, so the session stays valid for the caller even if Forget erases it
  // once the lock is released.
  std::shared_ptr<ServerSession> Find(ConnectionId id) {
    std::lock_guard lock(mutex);
    auto it = sessions.find(id);
    return it == sessions.end() ? nullptr : it->second;
  }

  void Forget(ConnectionId id) {
    {
      std::lock_guard lock(mutex);
      sessions.erase(id);
    }
    sessionsChanged.notify_all();
  }

  WebSocketServerHandlers handlers;
  WebSocketServerOptions options;
  std::optional<ssl::context> tls;  // before ioc: outlives every stream
  asio::io_context ioc;
  // Has a strand of its own, so accept completions and the close posted by Stop never overlap.
  tcp::acceptor acceptor;
  uint16_t port = 0;
  std::atomic<bool> stopping{false};
  // Separate from `stopping` because the onClose events raised while Stop waits must still get
  // through.
  std::atomic<bool> callbacksOff{false};
  std::atomic<ConnectionId> nextId{1};

  std::mutex mutex;  // guards sessions
  std::condition_variable sessionsChanged;
  std::unordered_map<ConnectionId, std::shared_ptr<ServerSession>> sessions;

  std::vector<std::thread> threads;
};

// NextLayer is a plain TCP stream or a TLS stream over one. Completion handlers hold
// shared_from_this(), so a session outlives its pending operations even after Forget has dropped
// it from the map.
template <class NextLayer>
class ServerSessionImpl final : public ServerSession,
                                public std::enable_shared_from_this<ServerSessionImpl<NextLayer>> {
  static constexpr bool kSecure = !std::is_same_v<NextLayer, beast::tcp_stream>;
  using Impl = ServerState;

 public:
  template <class... LayerArgs>
  ServerSessionImpl(Impl& impl, ConnectionId id, LayerArgs&&... layerArgs)
      : m_Impl(impl), m_Id(id), m_Ws(std::forward<LayerArgs>(layerArgs)...) {}

  void Start() override {
    if constexpr (kSecure) {
      // This timer covers only the TLS handshake; the WebSocket handshake then gets its own. With
      // a handshakeTimeout of 10 s, a secure peer may take nearly 20 s in all.
      beast::get_lowest_layer(m_Ws).expires_after(m_Impl.options.handshakeTimeout);
      m_Ws.next_layer().async_handshake(
          ssl::stream_base::server, [self = this->shared_from_this()](error_code ec) {
            if (ec) return self->Finish(ec, "TLS handshake");
            self->AcceptWebSocket();
          });
    } else {
      AcceptWebSocket();
    }
  }

  // Checks the state again, because the connection may have begun closing between the public Send
  // and this call on the strand.
  void Send(std::vector<uint8_t> payload, bool binary) override {
    if (m_State != State::Open) return;
    m_QueuedBytes += payload.size();
    // The total includes the message being written. With a limit of 1000 and 900 bytes unsent,
    // another 100 are accepted, but 200 make 1100 and end the connection.
    if (m_QueuedBytes > m_Impl.options.maxQueuedBytes) {
      Log::Debug("WebSocket server: connection " + std::to_string(m_Id) +
                 " is not reading; disconnected");
      return Kill();
    }
    m_Queue.push_back({std::move(payload), binary});
    // Beast allows one write at a time; if one is in flight, its completion handler picks up the
    // new message.
    if (!m_Writing) WriteNext();
  }

  // Messages already queued still go out: with a write in flight, the close frame waits until
  // WriteNext has emptied the queue. Before the handshake is done there is nobody to say goodbye
  // to, so the connection is just cut.
  void Close() override {
    if (m_State == State::Open) {
      m_State = State::Closing;
      m_Open = false;
      if (!m_Writing) SendClose();
    } else if (m_State == State::Handshake) {
      Kill();
    }
  }

  void Kill() override {
    if (m_State == State::Ended) return;
    // Tells the read handler to report the abort itself, and Finish to log nothing. The state
    // stays as it is, since Finish needs it to decide whether onClose is due.
    m_Killed = true;
    beast::get_lowest_layer(m_Ws).close();  // operations in flight end and call Finish
  }

  bool IsOpen() const override { return m_Open; }

  // asio::post never runs the work inline, so a Send or Close made inside a handler takes effect
  // after that handler returns.
  void Post(std::function<void()> work) override { asio::post(m_Ws.get_executor(), std::move(work)); }

 private:
  enum class State { Handshake, Open, Closing, Ended };
  struct Outgoing {
    std::vector<uint8_t> payload;
    bool binary;
  };

  void AcceptWebSocket() {
    beast::get_lowest_layer(m_Ws).expires_never();  // the websocket timeouts take over
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = m_Impl.options.handshakeTimeout;
    const auto idle = m_Impl.options.idleTimeout;
    timeouts.idle_timeout = idle.count() > 0 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(idle)
                                             : websocket::stream_base::none();
    // Beast pings after half the idle timeout, so with 60 s a quiet peer is pinged at about 30 s
    // and dropped only if it stays silent.
    timeouts.keep_alive_pings = idle.count() > 0;
    m_Ws.set_option(timeouts);
    m_Ws.read_message_max(m_Impl.options.maxMessageSize);
    m_Ws.async_accept([self = this->shared_from_this()](error_code ec) {
      if (ec) return self->Finish(ec, "handshake");
      // The state is set before onOpen so that a Send from that handler is accepted. Reading
      // starts after it returns, so no message can precede onOpen.
      self->m_State = State::Open;
      self->m_Open = true;
      self->m_Impl.Raise(self->m_Impl.handlers.onOpen, self->m_Id);
      self->ReadNext();
    });
  }

  void ReadNext() {
    m_Ws.async_read(m_Buffer, [self = this->shared_from_this()](error_code ec, size_t) {
      // Sending the close frame aborts this read; the close handler then calls Finish with the
      // real result. After a Kill, the abort is reported from here.
      if (ec == asio::error::operation_aborted && self->m_CloseSent && !self->m_Killed) return;
      if (ec) return self->Finish(ec, "read");
      const auto data = self->m_Buffer.cdata();
      const auto* bytes = static_cast<const uint8_t*>(data.data());
      std::vector<uint8_t> payload(bytes, bytes + data.size());
      // The next read appends to the buffer, so without this the next message would start with the
      // bytes of this one.
      self->m_Buffer.clear();
      if (self->m_State == State::Ended) return;
      self->m_Impl.Raise(self->m_Impl.handlers.onMessage, self->m_Id, std::move(payload));
      // The next read waits for onMessage to return, which keeps messages in order and lets a slow
      // handler hold back its own peer.
      if (self->m_State != State::Ended) self->ReadNext();
    });
  }

  // Needs a non-empty queue and no write in flight. The message stays at the front until the write
  // completes, because the write refers to its bytes; pushing to the back of a deque does not move
  // them.
  void WriteNext() {
    m_Writing = true;
    m_Ws.binary(m_Queue.front().binary);
    m_Ws.async_write(asio::buffer(m_Queue.front().payload),
                     [self = this->shared_from_this()](error_code ec, size_t) {
                       self->m_Writing = false;
                       self->m_QueuedBytes -= self->m_Queue.front().payload.size();
                       self->m_Queue.pop_front();
                       if (ec) return self->Kill();  // the read in flight reports the end
                       if (self->m_State == State::Ended) return;
                       if (!self->m_Queue.empty()) return self->WriteNext();
                       if (self->m_State == State::Closing) self->SendClose();
                     });
  }

  void SendClose() {
    if (m_CloseSent) return;
    m_CloseSent = true;
    // Beast completes the closing handshake here and aborts the read in flight.
    m_Ws.async_close(websocket::close_code::normal, [self = this->shared_from_this()](error_code ec) {
      // A clean close arrives without an error and is turned into `closed`, which Finish does not
      // log.
      self->Finish(ec ? ec : websocket::error::closed, "close");
    });
  }

  // Only the first call has an effect; later completions find the state Ended. Closing counts as
  // having been open, so each onOpen is matched by one onClose.
  void Finish(error_code ec, const char* stage) {
    if (m_State == State::Ended) return;
    const bool wasOpen = m_State != State::Handshake;
    m_State = State::Ended;
    m_Open = false;
    if (ec != websocket::error::closed && !m_Killed) {
      Log::Debug("WebSocket server: connection " + std::to_string(m_Id) + " ended (" + stage +
                 "): " + ec.message());
    }
    beast::get_lowest_layer(m_Ws).close();
    if (wasOpen) m_Impl.Raise(m_Impl.handlers.onClose, m_Id);
    m_Impl.Forget(m_Id);  // after onClose: Stop waits for this to end its connections' events
  }

  Impl& m_Impl;
  const ConnectionId m_Id;
  websocket::stream<NextLayer> m_Ws;
  State m_State = State::Handshake;
  std::atomic<bool> m_Open{false};  // m_State == Open, readable from other threads
  beast::flat_buffer m_Buffer;
  std::deque<Outgoing> m_Queue;
  size_t m_QueuedBytes = 0;
  bool m_Writing = false;
  bool m_CloseSent = false;
  bool m_Killed = false;
};

void ServerState::Accept() {
  // The new socket is bound to a fresh strand, which the session's stream takes over as its
  // executor.
  acceptor.async_accept(asio::make_strand(ioc), [this](error_code ec, tcp::socket socket) {
    OnAccepted(ec, std::move(socket));
  });
}

void ServerState::OnAccepted(error_code ec, tcp::socket socket) {
  if (stopping) return;
  if (ec) {
    if (ec == asio::error::operation_aborted) return;
    // Out of descriptors and the like: keep serving the peers we have.
    Log::Debug("WebSocket server: accept failed: " + ec.message());
    return Accept();
  }
  // A peer turned away at the limit also uses up an id, so ids may have gaps.
  const ConnectionId id = nextId++;
  std::shared_ptr<ServerSession> session;
  {
    std::lock_guard lock(mutex);
    // Checked again under the lock: Stop takes its list of sessions under it.
    if (stopping) return;
    // Sessions still in their handshake count too: with a limit of 2, one open and one
    // handshaking, a third peer is closed at once.
    if (sessions.size() >= options.maxConnections) {
      Log::Debug("WebSocket server: connection limit reached; peer turned away");
      socket.close(ec);
      return Accept();
    }
    socket.set_option(tcp::no_delay(true), ec);
    if (tls) {
      session = std::make_shared<ServerSessionImpl<beast::ssl_stream<beast::tcp_stream>>>(
          *this, id, std::move(socket), *tls);
    } else {
      session = std::make_shared<ServerSessionImpl<beast::tcp_stream>>(*this, id, std::move(socket));
    }
    // Stored before Start is posted, so that onOpen can already use the id with Send or Close.
    sessions.emplace(id, session);
  }
  session->Post([session] { session->Start(); });
  Accept();
}

}  // namespace

struct WebSocketServer::Impl : ServerState {
  using ServerState::ServerState;
};

// Loads the certificates and binds the port before any thread exists, so a failure reaches the
// caller as an exception.
WebSocketServer::WebSocketServer(WebSocketServerHandlers handlers, WebSocketServerOptions options)
    : m_Impl(std::make_unique<Impl>(std::move(handlers), std::move(options))) {
  Impl& impl = *m_Impl;
  const WebSocketServerOptions& o = impl.options;
  if (!o.certFile.empty() || !o.keyFile.empty()) {
    impl.tls.emplace(ssl::context::tls_server);
    SSL_CTX_set_min_proto_version(impl.tls->native_handle(), TLS1_2_VERSION);
    error_code ec;
    impl.tls->use_certificate_chain_file(o.certFile, ec);
    if (ec) throw std::runtime_error("Cannot load certificate " + o.certFile + ": " + ec.message());
    impl.tls->use_private_key_file(o.keyFile, ssl::context::pem, ec);
    if (ec) throw std::runtime_error("Cannot load private key " + o.keyFile + ": " + ec.message());
  }

  error_code ec;
  // Takes only a literal IP address; no name is looked up.
  const auto address = asio::ip::make_address(o.host, ec);
  if (ec) throw std::runtime_error("Cannot listen on " + o.host + ": not an IP address");
  const tcp::endpoint endpoint(address, o.port);
  const std::string where = o.host + ":" + std::to_string(o.port);
  if (impl.acceptor.open(endpoint.protocol(), ec); ec) {
    throw std::runtime_error("Cannot listen on " + where + ": " + ec.message());
  }
  impl.acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (impl.acceptor.bind(endpoint, ec); ec) {
    throw std::runtime_error("Cannot listen on " + where + ": " + ec.message());
  }
  if (impl.acceptor.listen(asio::socket_base::max_listen_connections, ec); ec) {
    throw std::runtime_error("Cannot listen on " + where + ": " + ec.message());
  }
  // Read back from the socket, so that with port 0 it holds the one the system chose.
  impl.port = impl.acceptor.local_endpoint().port();

  // Posted before the threads start, since ioc.run() returns at once when there is no work. After
  // that the pending accept keeps it running.
  asio::post(impl.acceptor.get_executor(), [&impl] { impl.Accept(); });
  const int threads = o.threads > 0 ? o.threads : 1;
  for (int i = 0; i < threads; ++i) {
    impl.threads.emplace_back([&impl] {
      try {
        impl.ioc.run();
      } catch (const std::exception& e) {
        Log::Error(std::string("WebSocket server: IO thread stopped: ") + e.what());
      }
    });
  }
}

WebSocketServer::~WebSocketServer() { Stop(); }

uint16_t WebSocketServer::Port() const { return m_Impl->port; }

bool WebSocketServer::Secure() const { return m_Impl->tls.has_value(); }

// True means the message was handed to the session's strand, not that it was written; the
// connection may still end first.
bool WebSocketServer::Send(ConnectionId id, std::vector<uint8_t> payload, bool binary) {
  std::shared_ptr<ServerSession> session = m_Impl->Find(id);
  if (!session || !session->IsOpen()) return false;
  session->Post([session, binary, p = std::move(payload)]() mutable {
    session->Send(std::move(p), binary);
  });
  return true;
}

void WebSocketServer::Close(ConnectionId id) {
  if (std::shared_ptr<ServerSession> session = m_Impl->Find(id)) {
    session->Post([session] { session->Close(); });
  }
}

void WebSocketServer::Stop() {
  Impl& impl = *m_Impl;
  // Only the first call does the work, so the destructor may follow an explicit Stop.
  if (impl.stopping.exchange(true)) return;
  for (const std::thread& t : impl.threads) {
    if (t.get_id() == std::this_thread::get_id()) {
      throw std::logic_error("WebSocketServer::Stop called from one of its handlers");
    }
  }
  // The acceptor is not thread-safe, so it is closed on its strand; the pending accept then ends
  // with operation_aborted.
  asio::post(impl.acceptor.get_executor(), [&impl] {
    error_code ignored;
    impl.acceptor.close(ignored);
  });
  std::vector<std::shared_ptr<ServerSession>> all;
  {
    std::lock_guard lock(impl.mutex);
    // OnAccepted checks `stopping` under this same lock, so no session can be added after this
    // copy is made.
    for (auto& [id, session] : impl.sessions) all.push_back(session);
  }
  for (auto& session : all) session->Post([session] { session->Kill(); });
  {
    // Each killed connection raises onClose on its strand; give them a moment, never forever.
    std::unique_lock lock(impl.mutex);
    impl.sessionsChanged.wait_for(lock, std::chrono::seconds(5), [&] { return impl.sessions.empty(); });
  }
  // Set after the wait, so onClose events get through until then; a session that outlasted the 5
  // seconds raises no further events.
  impl.callbacksOff = true;
  impl.ioc.stop();
  for (std::thread& t : impl.threads) t.join();
  impl.threads.clear();
  std::lock_guard lock(impl.mutex);
  // Sessions left after a timed-out wait are released here, once no thread can be running them and
  // while ioc and tls still exist.
  impl.sessions.clear();
}

}  // namespace engine::net
