#include "tests/desktop/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <stdexcept>

namespace desktoptest {

namespace {

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("loopback server: ") + what);
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Status";
  }
}

sockaddr_in Loopback(std::uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// Asks the kernel for the port it picked when the socket was bound to port 0, and turns it into
// host byte order.
std::uint16_t BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  Check(getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0, "getsockname");
  return ntohs(a.sin_port);
}

void AddExtension(X509* cert, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // The certificate is passed as both issuer and subject because it signs itself.
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  Check(ext != nullptr, "certificate extension");
  // Position -1 appends. The certificate stores its own copy, so the extension is freed here.
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

}  // namespace

// Extra headers must be whole lines ending in CRLF, since the blank line follows directly. With
// sized false, only the closing of the connection marks the end of the body.
Reply Reply::Page(int status, const std::string& body, const std::string& headers, bool sized) {
  std::string raw = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
  raw += "Content-Type: text/plain\r\nConnection: close\r\n" + headers;
  if (sized) raw += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return Reply{raw + "\r\n" + body};
}

Reply Reply::Redirect(const std::string& location) { return Page(302, "", "Location: " + location + "\r\n"); }

SelfSignedCertificate::SelfSignedCertificate() {
  key = EVP_EC_gen("P-256");
  // X.509 versions count from zero, so the 2 set below means v3, which extensions require.
  cert = X509_new();
  Check(key && cert, "key and certificate");
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from an hour ago until a day from now, so a small clock difference does no harm.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
  X509_set_pubkey(cert, key);
  // This points into the certificate, so adding the entry changes the subject in place; the same
  // name then becomes the issuer.
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
  // Signing comes last because the signature covers all the fields set above. X509_sign returns
  // the signature's size, hence the test for more than 0.
  Check(X509_sign(cert, key, EVP_sha256()) > 0, "signing");
}

SelfSignedCertificate::~SelfSignedCertificate() {
  X509_free(cert);
  EVP_PKEY_free(key);
}

std::string SelfSignedCertificate::Pem() const {
  BIO* bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(bio, cert);
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  // The bytes belong to the BIO, so they are copied before it is freed.
  std::string pem(data, static_cast<size_t>(size));
  BIO_free(bio);
  return pem;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, const SelfSignedCertificate* tls)
    : m_Handler(std::move(handler)) {
  // This applies to the whole process. SSL_write has no counterpart to the MSG_NOSIGNAL that the
  // plain send uses.
  std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-body must not end the test
  if (tls) {
    m_Tls = SSL_CTX_new(TLS_server_method());
    Check(m_Tls && SSL_CTX_use_certificate(m_Tls, tls->cert) == 1 && SSL_CTX_use_PrivateKey(m_Tls, tls->key) == 1,
          "TLS context");
  }
  m_Listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(m_Listen >= 0, "socket");
  sockaddr_in a = Loopback(0);
  Check(bind(m_Listen, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(m_Listen, 16) == 0, "listen");
  m_Port = BoundPort(m_Listen);
  // Started last, because the thread uses the listening socket and its workers use the TLS
  // context.
  m_Acceptor = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  shutdown(m_Listen, SHUT_RDWR);  // wakes accept()
  // Once the acceptor has ended, no worker can be added behind the swap below.
  m_Acceptor.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard guard(m_Lock);
    // Set before the sockets are shut down, so that silent connections ended here are not counted
    // as client hang-ups.
    m_Stopping = true;
    for (int fd : m_Open) shutdown(fd, SHUT_RDWR);  // wakes reads of silent connections
    workers.swap(m_Workers);
  }
  // Joined without the lock, which the workers need in order to finish.
  for (auto& w : workers) w.join();
  close(m_Listen);
  if (m_Tls) SSL_CTX_free(m_Tls);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return std::string(m_Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<std::string> LoopbackHttpServer::paths() const {
  std::lock_guard guard(m_Lock);
  return m_Paths;
}

void LoopbackHttpServer::Accept() {
  for (;;) {
    const int fd = accept4(m_Listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Held until the worker is stored, so the socket is listed before that worker can remove it.
    std::lock_guard guard(m_Lock);
    m_Open.push_back(fd);
    m_Workers.emplace_back([this, fd] { Serve(fd); });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  SSL* ssl = nullptr;
  auto read = [&](char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : static_cast<int>(recv(fd, buf, n, 0)); };
  auto finish = [&] {
    if (ssl) SSL_free(ssl);
    // Removing and closing under one lock keeps the destructor from shutting down a descriptor
    // number that has since been reused.
    std::lock_guard guard(m_Lock);
    std::erase(m_Open, fd);
    close(fd);
  };
  if (m_Tls) {
    ssl = SSL_new(m_Tls);
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) != 1) return finish();  // e.g. the client refused the certificate
  }

  std::string request;
  char buf[4096];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    const int n = read(buf, sizeof buf);
    if (n <= 0) return finish();
    request.append(buf, static_cast<size_t>(n));
  }
  // In "GET /page HTTP/1.1" the start is 4 and the next blank is at 9, so the path is the 5
  // characters "/page". A query stays part of it.
  const size_t start = request.find(' ') + 1;
  const std::string path = request.substr(start, request.find(' ', start) - start);
  {
    // Recorded before the reply is made, so a client that has its answer can already find the path
    // here.
    std::lock_guard guard(m_Lock);
    m_Paths.push_back(path);
  }

  const Reply reply = m_Handler(path);
  if (reply.silent) {
    while (read(buf, sizeof buf) > 0) {
    }
    std::lock_guard guard(m_Lock);
    if (!m_Stopping) ++m_HangUps;
  } else {
    size_t sent = 0;
    while (sent < reply.raw.size()) {
      // Both calls may take less than offered, so the loop advances by what was sent. A reply of
      // 70000 bytes needs at least two rounds, of 65536 and 4464.
      const int chunk = static_cast<int>(std::min<size_t>(reply.raw.size() - sent, 65536));
      const int n = ssl ? SSL_write(ssl, reply.raw.data() + sent, chunk)
                        : static_cast<int>(send(fd, reply.raw.data() + sent, static_cast<size_t>(chunk), MSG_NOSIGNAL));
      if (n <= 0) break;  // the client gave up (a body past its limit)
      sent += static_cast<size_t>(n);
    }
    if (ssl) SSL_shutdown(ssl);
  }
  finish();
}

std::uint16_t RefusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(fd >= 0, "socket");
  sockaddr_in a = Loopback(0);
  Check(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0, "bind");
  const std::uint16_t port = BoundPort(fd);
  close(fd);  // bound, never listened on, now free: connections to it are refused
  return port;
}

}  // namespace desktoptest
