#include "engine/net/WebSocketClient.h"

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <array>
#include <atomic>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <charconv>
#include <deque>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace ssl = boost::asio::ssl;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

// ---- Address parsing ----

namespace {

bool IsUrlSafe(char c) {
  // Control characters and spaces would end up in the HTTP request line or Host header.
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u != 0x7f;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

}  // namespace

std::optional<WebSocketUrl> WebSocketUrl::Parse(std::string_view url) {
  for (char c : url) {
    if (!IsUrlSafe(c) || c == '#') return std::nullopt;
  }
  const size_t schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  const std::string scheme = Lower(url.substr(0, schemeEnd));
  WebSocketUrl out;
  if (scheme == "ws") {
    out.secure = false;
    out.port = 80;
  } else if (scheme == "wss") {
    out.secure = true;
    out.port = 443;
  } else {
    return std::nullopt;
  }

  std::string_view rest = url.substr(schemeEnd + 3);
  const size_t authorityEnd = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, authorityEnd);
  std::string_view target =
      authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view portText;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    out.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      portText = after.substr(1);
      if (portText.empty()) return std::nullopt;
    }
    error_code ec;
    asio::ip::make_address_v6(out.host, ec);
    if (ec) return std::nullopt;
  } else {
    const size_t colon = authority.find(':');
    out.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) return std::nullopt;
    }
  }
  if (out.host.empty()) return std::nullopt;
  if (!portText.empty()) {
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    if (ec != std::errc{} || end != portText.data() + portText.size() || port == 0 || port > 65535) {
      return std::nullopt;
    }
    out.port = static_cast<uint16_t>(port);
  }
  out.target = target.empty() ? "/" : std::string(target);
  if (out.target.front() == '?') out.target.insert(0, "/");
  return out;
}

// ---- The connection ----

namespace {

std::string HostPort(const WebSocketUrl& url) {
  const bool v6 = url.host.find(':') != std::string::npos;
  return (v6 ? "[" + url.host + "]" : url.host) + ":" + std::to_string(url.port);
}

// A peer's close reason for a log line: control bytes become '?', so it cannot forge lines.
std::string Printable(std::string_view text) {
  std::string out(text.substr(0, 123));  // a close frame holds at most 123 bytes of reason
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return out;
}

bool IsIpLiteral(const std::string& host) {
  error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

// The reason OpenSSL gave for refusing the peer's certificate, if it did.
std::string VerifyFailure(SSL* ssl) {
  const long result = SSL_get_verify_result(ssl);
  if (result == X509_V_OK) return {};
  return std::string(" (") + X509_verify_cert_error_string(result) + ")";
}

// The part of the connection that differs between ws and wss lives in Session<Stream>; the
// client only sees this interface. Every member runs on the IO thread.
class Session {
 public:
  virtual ~Session() = default;
  virtual void Start() = 0;
  virtual void Write(std::vector<uint8_t> payload) = 0;
  virtual void Close() = 0;
  virtual void ResumeReading() = 0;
};

// Everything the IO thread shares with the client object.
struct ClientState {
  explicit ClientState(WebSocketClientOptions opts) : options(std::move(opts)) {}

  // Raises an event unless the owner is gone. A throwing callback is logged, not fatal: it
  // would otherwise end the IO thread and with it the process.
  template <class F, class... Args>
  void Raise(const F& callback, Args&&... args) {
    if (destroyed.load() || !callback) return;
    try {
      callback(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
      Log::Error(std::string("WebSocket: event handler failed: ") + e.what());
    }
  }

  WebSocketClientOptions options;
  std::function<void()> onOpen;
  std::function<void()> onClose;
  std::function<void(const std::string&)> onError;
  std::function<void(std::vector<uint8_t>)> onMessage;

  std::atomic<bool> destroyed{false};
  std::atomic<bool> open{false};
  std::atomic<bool> closeRequested{false};
  std::atomic<bool> readPaused{false};

  asio::io_context ioc;
  std::optional<ssl::context> tls;
  std::string setupError;     // a failure found before any IO, raised as the first event
  std::unique_ptr<Session> session;  // declared after ioc: destroyed before it
  std::thread thread;
};

template <class NextLayer>
class SessionImpl final : public Session {
  static constexpr bool kSecure = !std::is_same_v<NextLayer, beast::tcp_stream>;
  using Impl = ClientState;

 public:
  template <class... LayerArgs>
  SessionImpl(Impl& impl, WebSocketUrl url, LayerArgs&&... layerArgs)
      : m_Impl(impl),
        m_Url(std::move(url)),
        m_Name(HostPort(m_Url)),
        m_Resolver(impl.ioc),
        m_Deadline(impl.ioc),
        m_Ws(std::forward<LayerArgs>(layerArgs)...) {}

  void Start() override {
    if (!m_Impl.setupError.empty()) return FailAttempt(m_Impl.setupError);
    m_Deadline.expires_after(m_Impl.options.connectTimeout);
    m_Deadline.async_wait([this](error_code ec) {
      if (!ec) Abort("Connection to " + m_Name + " timed out after " +
                     std::to_string(m_Impl.options.connectTimeout.count()) + " ms");
    });
    m_Resolver.async_resolve(m_Url.host, std::to_string(m_Url.port),
                             [this](error_code ec, tcp::resolver::results_type results) {
                               OnResolved(ec, std::move(results));
                             });
  }

  void Write(std::vector<uint8_t> payload) override {
    if (m_State != State::Open) return;
    m_Queue.push_back(std::move(payload));
    if (!m_Writing) WriteNext();
  }

  void Close() override {
    switch (m_State) {
      case State::Connecting:
        Abort("Connection to " + m_Name + " closed before it opened");
        break;
      case State::Open:
        m_State = State::Closing;
        m_Impl.open = false;
        if (!m_Writing) SendClose();
        break;
      case State::Closing:
      case State::Ended:
        break;
    }
  }

  void ResumeReading() override {
    if (!m_ReadParked || m_State == State::Ended) return;
    m_ReadParked = false;
    ReadNext();
  }

 private:
  enum class State { Connecting, Open, Closing, Ended };

  // ---- Connecting ----

  // Ends a pending attempt: the operation in flight completes with an error and reports this.
  void Abort(std::string reason) {
    if (m_State != State::Connecting || !m_AbortReason.empty()) return;
    m_AbortReason = std::move(reason);
    m_Resolver.cancel();
    beast::get_lowest_layer(m_Ws).close();
  }

  // True (and the attempt reported as failed) when the step that just completed failed or the
  // attempt was aborted meanwhile.
  bool Failed(error_code ec, const std::string& what) {
    if (m_AbortReason.empty() && !ec) return false;
    FailAttempt(m_AbortReason.empty() ? what + ": " + ec.message() : m_AbortReason);
    return true;
  }

  void FailAttempt(const std::string& text) {
    Log::Error("WebSocket: " + text);
    m_State = State::Ended;
    m_Deadline.cancel();
    beast::get_lowest_layer(m_Ws).close();
    m_Impl.Raise(m_Impl.onError, text);
  }

  void OnResolved(error_code ec, tcp::resolver::results_type results) {
    if (Failed(ec, "Cannot resolve " + m_Url.host)) return;
    beast::get_lowest_layer(m_Ws).async_connect(
        results, [this](error_code ec2, const tcp::endpoint&) { OnConnected(ec2); });
  }

  void OnConnected(error_code ec) {
    if (Failed(ec, "Cannot connect to " + m_Name)) return;
    beast::get_lowest_layer(m_Ws).socket().set_option(tcp::no_delay(true), ec);
    if constexpr (kSecure) {
      if (!PrepareTls()) return;
      m_Ws.next_layer().async_handshake(ssl::stream_base::client,
                                        [this](error_code ec2) { OnTlsDone(ec2); });
    } else {
      StartWebSocketHandshake();
    }
  }

  // SNI and the name the certificate must carry; OpenSSL checks it during the handshake.
  bool PrepareTls() {
    SSL* ssl = m_Ws.next_layer().native_handle();
    X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    bool ok = false;
    if (IsIpLiteral(m_Url.host)) {
      // No SNI for addresses (RFC 6066); the certificate must list the address itself.
      ok = X509_VERIFY_PARAM_set1_ip_asc(param, m_Url.host.c_str()) == 1;
    } else {
      ok = SSL_set_tlsext_host_name(ssl, m_Url.host.c_str()) == 1 &&
           X509_VERIFY_PARAM_set1_host(param, m_Url.host.c_str(), 0) == 1;
    }
    if (!ok) FailAttempt("Cannot set up TLS for " + m_Name);
    return ok;
  }

  void OnTlsDone(error_code ec) {
    if (ec && m_AbortReason.empty()) {
      // OpenSSL's text says only "certificate verify failed"; add why.
      return FailAttempt("TLS handshake with " + m_Name + " failed: " + ec.message() +
                         VerifyFailure(m_Ws.next_layer().native_handle()));
    }
    if (Failed(ec, "TLS handshake with " + m_Name)) return;
    StartWebSocketHandshake();
  }

  void StartWebSocketHandshake() {
    websocket::stream_base::timeout timeouts{};
    // The close handshake is bounded like the opening one; the connect deadline covers opening.
    timeouts.handshake_timeout = m_Impl.options.connectTimeout;
    const auto ping = m_Impl.options.pingInterval;
    timeouts.idle_timeout = ping.count() > 0 ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(ping * 2)
                                             : websocket::stream_base::none();
    timeouts.keep_alive_pings = ping.count() > 0;
    m_Ws.set_option(timeouts);
    // Size is limited here, not by Beast: Beast fails the connection on a too-big message.
    m_Ws.read_message_max(0);
    m_Ws.binary(true);
    m_Ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
      req.set(beast::http::field::user_agent, "tamblor");
    }));
    const bool defaultPort = m_Url.port == (kSecure ? 443 : 80);
    std::string host = HostPort(m_Url);
    if (defaultPort) host.resize(host.rfind(':'));
    m_Ws.async_handshake(host, m_Url.target, [this](error_code ec) { OnOpened(ec); });
  }

  void OnOpened(error_code ec) {
    if (Failed(ec, "WebSocket handshake with " + m_Name + " failed")) return;
    m_Deadline.cancel();
    m_State = State::Open;
    m_Impl.open = true;
    m_Impl.Raise(m_Impl.onOpen);
    // A Close() asked for since then is already posted behind the sends made before it, so it
    // is not done here: that would close ahead of those sends and lose them.
    ReadNext();
  }

  // ---- Open ----

  void ReadNext() {
    m_Ws.async_read_some(asio::buffer(m_Chunk),
                         [this](error_code ec, size_t n) { OnRead(ec, n); });
  }

  void OnRead(error_code ec, size_t n) {
    // Once our close frame is out, Beast finishes the closing handshake inside the close
    // operation and aborts this read; the close handler reports the end.
    if (ec == asio::error::operation_aborted && m_CloseSent && !m_EndError) return;
    if (ec) return End(ec);
    const size_t max = m_Impl.options.maxMessageSize;
    m_MessageSize += n;
    if (m_MessageSize <= max) {
      m_Message.insert(m_Message.end(), m_Chunk.begin(), m_Chunk.begin() + static_cast<std::ptrdiff_t>(n));
    } else if (!m_Message.empty()) {
      std::vector<uint8_t>().swap(m_Message);  // over the limit: stop keeping it
    }
    if (m_Ws.is_message_done()) {
      if (m_MessageSize <= max) {
        m_Impl.Raise(m_Impl.onMessage, std::move(m_Message));
      } else {
        Log::Debug("WebSocket: dropped a message of " + std::to_string(m_MessageSize) +
                   " bytes from " + m_Name + " (limit " + std::to_string(max) + ")");
      }
      m_Message = {};
      m_MessageSize = 0;
    }
    if (m_State == State::Ended) return;
    // Paused between messages only, so that a parked read never holds half a message.
    if (m_Impl.readPaused && m_MessageSize == 0 && !m_CloseSent) {
      m_ReadParked = true;
      return;
    }
    ReadNext();
  }

  void WriteNext() {
    m_Writing = true;
    m_Ws.async_write(asio::buffer(m_Queue.front()), [this](error_code ec, size_t) {
      m_Writing = false;
      m_Queue.pop_front();
      if (ec) {
        // The read in flight fails as well once the socket is closed, and reports the end.
        if (!m_EndError) m_EndError = ec;
        beast::get_lowest_layer(m_Ws).close();
        return;
      }
      if (m_State == State::Ended) return;
      if (!m_Queue.empty()) return WriteNext();
      if (m_State == State::Closing) SendClose();
    });
  }

  void SendClose() {
    if (m_CloseSent) return;
    m_CloseSent = true;
    m_Ws.async_close(websocket::close_code::normal,
                     [this](error_code ec) { End(ec ? ec : websocket::error::closed); });
  }

  void End(error_code ec) {
    if (m_State == State::Ended) return;
    m_State = State::Ended;
    m_Impl.open = false;
    if (m_EndError) ec = m_EndError;
    const websocket::close_reason& close = m_Ws.reason();
    std::string code = close.code == websocket::close_code::none ? std::string("no close code")
                                                                  : "close code " + std::to_string(close.code);
    if (!close.reason.empty()) code += ", reason \"" + Printable(std::string_view(close.reason.data(), close.reason.size())) + "\"";
    if (ec != websocket::error::closed) {
      const std::string text = "Connection to " + m_Name + " lost: " + ec.message();
      Log::Error("WebSocket: " + text + " (" + code + ")");
      m_Impl.Raise(m_Impl.onError, text);
    } else {
      Log::Debug("WebSocket: connection to " + m_Name + " closed (" + code + ")");
    }
    beast::get_lowest_layer(m_Ws).close();
    m_Impl.Raise(m_Impl.onClose);
  }

  Impl& m_Impl;
  const WebSocketUrl m_Url;
  const std::string m_Name;  // host:port, for messages
  tcp::resolver m_Resolver;
  asio::steady_timer m_Deadline;
  websocket::stream<NextLayer> m_Ws;
  State m_State = State::Connecting;
  std::string m_AbortReason;
  error_code m_EndError;

  std::deque<std::vector<uint8_t>> m_Queue;
  bool m_Writing = false;
  bool m_CloseSent = false;
  bool m_ReadParked = false;  // reading paused; ResumeReading starts it again

  std::array<uint8_t, 16 * 1024> m_Chunk{};
  std::vector<uint8_t> m_Message;
  size_t m_MessageSize = 0;
};

}  // namespace

struct WebSocketClient::Impl : ClientState {
  using ClientState::ClientState;
};

WebSocketClient::WebSocketClient(WebSocketClientOptions options)
    : m_Impl(std::make_shared<Impl>(std::move(options))) {}

WebSocketClient::~WebSocketClient() {
  m_Impl->destroyed = true;
  m_Impl->ioc.stop();
  if (m_Impl->thread.joinable()) {
    if (m_Impl->thread.get_id() == std::this_thread::get_id()) {
      // Destroyed from one of our own callbacks: the IO thread holds the state and frees it
      // when its loop returns.
      m_Impl->thread.detach();
    } else {
      m_Impl->thread.join();
    }
  }
}

void WebSocketClient::Connect(std::string_view url) {
  if (m_Impl->session) throw std::logic_error("WebSocketClient::Connect called twice");
  std::optional<WebSocketUrl> parsed = WebSocketUrl::Parse(url);
  if (!parsed) {
    // The address itself is left out: it may carry credentials.
    throw std::invalid_argument("Invalid WebSocket address (expected ws:// or wss://host[:port][/path])");
  }

  Impl& impl = *m_Impl;
  impl.onOpen = onOpen;
  impl.onClose = onClose;
  impl.onError = onError;
  impl.onMessage = onMessage;

  if (parsed->secure) {
    impl.tls.emplace(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(impl.tls->native_handle(), TLS1_2_VERSION);
    impl.tls->set_verify_mode(ssl::verify_peer);
    error_code ec;
    impl.tls->set_default_verify_paths(ec);
    if (!impl.options.caFile.empty()) {
      impl.tls->load_verify_file(impl.options.caFile, ec);
      if (ec) {
        impl.setupError = "Cannot load CA file " + impl.options.caFile + ": " + ec.message();
      }
    }
    impl.session = std::make_unique<SessionImpl<beast::ssl_stream<beast::tcp_stream>>>(
        impl, std::move(*parsed), impl.ioc, *impl.tls);
  } else {
    impl.session = std::make_unique<SessionImpl<beast::tcp_stream>>(impl, std::move(*parsed), impl.ioc);
  }

  asio::post(impl.ioc, [s = impl.session.get()] { s->Start(); });
  impl.thread = std::thread([keep = m_Impl] {
    try {
      keep->ioc.run();
    } catch (const std::exception& e) {
      Log::Error(std::string("WebSocket: IO thread stopped: ") + e.what());
    }
  });
}

bool WebSocketClient::Send(std::vector<uint8_t> payload) {
  if (!m_Impl->open || m_Impl->closeRequested) return false;
  asio::post(m_Impl->ioc, [s = m_Impl->session.get(), p = std::move(payload)]() mutable {
    s->Write(std::move(p));
  });
  return true;
}

void WebSocketClient::Close() {
  if (!m_Impl->session || m_Impl->closeRequested.exchange(true)) return;
  asio::post(m_Impl->ioc, [s = m_Impl->session.get()] { s->Close(); });
}

bool WebSocketClient::IsOpen() const { return m_Impl->open && !m_Impl->closeRequested; }

void WebSocketClient::PauseReading() { m_Impl->readPaused = true; }

void WebSocketClient::ResumeReading() {
  if (!m_Impl->session || !m_Impl->readPaused.exchange(false)) return;
  asio::post(m_Impl->ioc, [s = m_Impl->session.get()] { s->ResumeReading(); });
}

}  // namespace engine::net
