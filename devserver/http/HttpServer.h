#pragma once
// A small HTTP/1.1 server for GET (and HEAD) of short pages on loopback: one IO thread, one
// request per connection, bounded headers and a time-out, so a slow or hostile peer only ever
// costs itself. The handler runs on the IO thread and must be thread-safe.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace devserver {

struct HttpRequest {
  std::string method;
  std::string path;                          // percent-decoded, without the query
  std::map<std::string, std::string> query;  // percent-decoded; the last of a repeated name wins
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "text/plain; charset=utf-8";
  std::string body;
};

using HttpHandler = std::function<HttpResponse(const HttpRequest&)>;

// Splits a request target into path and query. False for a target that is not an absolute path
// or whose percent escapes are broken.
bool ParseTarget(std::string_view target, HttpRequest& out);

class HttpServer {
 public:
  // Binds and starts serving. Throws std::runtime_error when the address cannot be bound.
  HttpServer(HttpHandler handler, const std::string& host = "127.0.0.1", std::uint16_t port = 0);
  ~HttpServer();  // Stop()
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  std::uint16_t Port() const;
  // Stops listening, drops open connections and joins the IO thread.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace devserver
