#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for the libcurl backend's tests: one thread per
// connection, canned answers by path, optional TLS with a certificate made at test time.
// Plain POSIX sockets and OpenSSL, so that what is tested is the client alone.

#include <openssl/ssl.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace desktoptest {

struct Reply {
  std::string raw;      // bytes sent as they are, then the connection is closed
  bool silent = false;  // read the request, answer nothing, wait for the client to hang up

  // A response with Content-Length (or without it when `sized` is false: the end of the body is
  // the end of the connection).
  static Reply Page(int status, const std::string& body, const std::string& headers = "", bool sized = true);
  static Reply Redirect(const std::string& location);
  static Reply Silent() { return Reply{"", true}; }
};

// A self-signed certificate for IP 127.0.0.1 and its key, made with the OpenSSL API.
struct SelfSignedCertificate {
  SelfSignedCertificate();
  ~SelfSignedCertificate();
  SelfSignedCertificate(const SelfSignedCertificate&) = delete;
  SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;
  std::string Pem() const;

  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<Reply(const std::string& path)>;
  // With `tls`, every connection is TLS with that certificate.
  explicit LoopbackHttpServer(Handler handler, const SelfSignedCertificate* tls = nullptr);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  std::uint16_t port() const { return m_Port; }
  std::string Url(const std::string& path) const;

  std::vector<std::string> paths() const;  // request paths in the order they were read
  int hangUps() const { return m_HangUps.load(); }  // silent connections the client closed

 private:
  void Accept();
  void Serve(int fd);

  Handler m_Handler;
  SSL_CTX* m_Tls = nullptr;
  int m_Listen = -1;
  std::uint16_t m_Port = 0;
  std::atomic<int> m_HangUps{0};
  mutable std::mutex m_Lock;
  bool m_Stopping = false;             // guarded by m_Lock
  std::vector<int> m_Open;             // connections being served; guarded by m_Lock
  std::vector<std::string> m_Paths;    // guarded by m_Lock
  std::vector<std::thread> m_Workers;  // guarded by m_Lock
  std::thread m_Acceptor;
};

// An address on loopback where nothing listens: connecting is refused.
std::uint16_t RefusedPort();

}  // namespace desktoptest
