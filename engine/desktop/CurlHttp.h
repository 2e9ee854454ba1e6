#pragma once
// The Http service on libcurl. One worker thread drives every transfer through a curl multi
// handle, so a slow page never delays another page's start or its time-out. Certificates and
// host names are always verified; only http and https are spoken, redirects are few and never
// leave https for http. Destruction cancels what is still running and joins the worker.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/services/Http.h"

namespace engine {

struct CurlHttpOptions {
  std::size_t maxBodyBytes = Http::kMaxBodyBytes;
  long maxRedirects = 3;
  // PEM certificates to trust in place of the system's store; empty: the system's. For tests
  // that run their own certificate authority on loopback.
  std::string trustedCertificatesPem;
};

class CurlHttp : public Http {
 public:
  explicit CurlHttp(CurlHttpOptions options = {});
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

 protected:
  std::shared_ptr<HttpRequest> Start(const std::string& url, std::chrono::milliseconds timeout) override;

 private:
  struct Worker;
  std::unique_ptr<Worker> m_Worker;
};

}  // namespace engine
