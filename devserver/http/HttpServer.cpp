/*
 * Serves short HTTP answers from one background thread: Impl accepts a socket, hands it to a
 * Session and arms the next accept. A Session reads one request within its limits, has ParseTarget
 * split and decode the target, passes the result to the handler and writes the answer back.
 * Pending asynchronous operations keep a Session alive through shared pointers to itself, while
 * the sessions all refer to the one handler stored in Impl. The first accept must be queued before
 * the thread enters the run loop, and the thread must be joined before Impl is destroyed.
 */
#include "devserver/http/HttpServer.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "engine/Log.h"

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Applied anew to the read and to the write, so a connection may use ten seconds for each.
constexpr auto kTimeout = std::chrono::seconds(10);
constexpr std::uint32_t kHeaderLimit = 8 * 1024;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes percent escapes, replacing whatever out held. "%4a" gives 4 * 16 + 10 = 74, the letter J.
// On false, out keeps the part decoded before the broken escape.
bool Decode(std::string_view text, bool plusIsSpace, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must lie inside the text: in "%4" at index 0, 0 + 2 >= 2 and the escape is
      // rejected.
      if (i + 2 >= text.size()) return false;
      const int hi = HexValue(text[i + 1]);
      const int lo = HexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += plusIsSpace && c == '+' ? ' ' : c;
    }
  }
  return true;
}

// One connection: read one request, answer it, close.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, const HttpHandler& handler) : m_Stream(std::move(socket)), m_Handler(handler) {
    // Going over either limit makes the read fail, and OnRead then closes without an answer.
    m_Parser.header_limit(kHeaderLimit);
    m_Parser.body_limit(1024);
  }

  void Start() {
    m_Stream.expires_after(kTimeout);
    // The captured shared pointer is what keeps the session alive until the read completes, so
    // Start needs an object already owned by a shared_ptr.
    http::async_read(m_Stream, m_Buffer, m_Parser,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
  }

 private:
  void OnRead(beast::error_code ec) {
    if (ec) return;  // closed, timed out or not HTTP: nothing to answer
    const auto& req = m_Parser.get();
    HttpResponse answer;
    HttpRequest request;
    request.method = std::string(req.method_string());
    if (req.method() != http::verb::get && req.method() != http::verb::head) {
      answer = {405, "text/plain; charset=utf-8", "method not allowed\n"};
    } else if (!ParseTarget(std::string_view(req.target().data(), req.target().size()), request)) {
      answer = {400, "text/plain; charset=utf-8", "bad request\n"};
    } else {
      try {
        // Runs on the IO thread, so accepts and other sessions wait until it returns. HEAD
        // requests come here too.
        answer = m_Handler(request);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("http handler failed: ") + e.what());
        answer = {500, "text/plain; charset=utf-8", "server error\n"};
      }
    }
    // The query may hold an access key: only the path is logged.
    engine::Log::Debug("http " + request.method + " " + request.path.substr(0, 80) + " " + std::to_string(answer.status));

    m_Response.version(req.version());
    m_Response.result(static_cast<unsigned>(answer.status));
    m_Response.set(http::field::server, "tamblor-devserver");
    m_Response.set(http::field::content_type, answer.contentType);
    m_Response.set(http::field::cache_control, "no-store");
    m_Response.keep_alive(false);
    // Taken before the body is moved out, so that a HEAD answer announces the length the GET
    // answer would have, though it carries no body.
    const size_t length = answer.body.size();
    if (req.method() != http::verb::head) m_Response.body() = std::move(answer.body);
    m_Response.content_length(length);
    m_Stream.expires_after(kTimeout);
    // The write refers to m_Response until it completes, which is why the response is a member and
    // not a local. When this callback ends, the last reference goes and the socket closes.
    http::async_write(m_Stream, m_Response, [self = shared_from_this()](beast::error_code, size_t) {
      beast::error_code ignored;
      self->m_Stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    });
  }

  beast::tcp_stream m_Stream;
  const HttpHandler& m_Handler;
  beast::flat_buffer m_Buffer;
  http::request_parser<http::string_body> m_Parser;
  http::response<http::string_body> m_Response;
};

}  // namespace

// Splits on the raw separators first and decodes the pieces afterwards, so an escaped separator
// stays data: "/a%3Fb" is the path "/a?b" with no query. "/a?x=1&x=2&y" gives the path "/a", x =
// "2" and y = "". On false, out may be partly filled.
bool ParseTarget(std::string_view target, HttpRequest& out) {
  if (target.empty() || target.front() != '/') return false;
  const size_t question = target.find('?');
  if (!Decode(target.substr(0, question), false, out.path)) return false;
  out.query.clear();
  // Without this return, question + 1 would wrap to 0 and the path would be parsed as a query.
  if (question == std::string_view::npos) return true;
  std::string_view rest = target.substr(question + 1);
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view pair = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    std::string name, value;
    if (!Decode(pair.substr(0, eq), true, name)) return false;
    if (eq != std::string_view::npos && !Decode(pair.substr(eq + 1), true, value)) return false;
    out.query[name] = value;
  }
  return true;
}

struct HttpServer::Impl {
  // Declared before io and so destroyed after it: sessions still held by the context's pending
  // operations keep a reference to this handler.
  HttpHandler handler;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  std::thread thread;
  std::uint16_t port = 0;
  bool stopped = false;

  void Accept() {
    // Each accepted socket gets its own strand, so the callbacks of one session cannot overlap.
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
      if (ec) {
        if (ec == asio::error::operation_aborted) return;
        engine::Log::Debug("http accept failed: " + ec.message());
      } else {
        std::make_shared<Session>(std::move(socket), handler)->Start();
      }
      if (acceptor.is_open()) Accept();
    });
  }
};

// Each step runs only if the ones before it succeeded, so the exception reports the first error. A
// throw here happens before the thread exists, leaving nothing to join.
HttpServer::HttpServer(HttpHandler handler, const std::string& host, std::uint16_t port)
    : m_Impl(std::make_unique<Impl>()) {
  m_Impl->handler = std::move(handler);
  beast::error_code ec;
  const auto address = asio::ip::make_address(host, ec);
  if (ec) throw std::runtime_error("http: bad address " + host);
  const tcp::endpoint endpoint(address, port);
  m_Impl->acceptor.open(endpoint.protocol(), ec);
  if (!ec) m_Impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) m_Impl->acceptor.bind(endpoint, ec);
  if (!ec) m_Impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw std::runtime_error("http: cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message());
  // Read back from the socket because port 0 lets the system choose one.
  m_Impl->port = m_Impl->acceptor.local_endpoint().port();
  // Gives the context work before run() starts; with none, run() would return at once and the
  // thread would end.
  m_Impl->Accept();
  m_Impl->thread = std::thread([impl = m_Impl.get()] { impl->io.run(); });
}

HttpServer::~HttpServer() { Stop(); }

std::uint16_t HttpServer::Port() const { return m_Impl->port; }

// A second call returns early, so the destructor may follow an explicit Stop. It must not be
// called from the handler, as the IO thread would then join itself.
void HttpServer::Stop() {
  if (m_Impl->stopped) return;
  m_Impl->stopped = true;
  asio::post(m_Impl->io, [impl = m_Impl.get()] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
  });
  m_Impl->io.stop();  // open sessions are dropped with the context
  if (m_Impl->thread.joinable()) m_Impl->thread.join();
}

}  // namespace devserver
