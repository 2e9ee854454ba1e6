#pragma once
// Asynchronous GET of a small text page (address, version and notice pages, the currency rate).
//
//   auto req = Engine::Current().http().Get(url, std::chrono::milliseconds(5000));
//   co_await WaitUntil([&] { return req->isDone(); });
//   if (req->ok()) Use(req->body());
//
// A backend completes the transfer wherever it likes (the libcurl one on its worker thread) and
// publishes the outcome into the request under a lock; the waiting routine picks it up on the main
// thread when it polls isDone(). Dropping every reference to a request abandons it.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The outcome of one GET.
struct HttpResult {
  int status = 0;     // the server's last HTTP status; 0 when no response came
  std::string body;   // empty after a transport failure
  std::string error;  // empty on success; otherwise why it failed ("HTTP 404", "timed out ...")

  bool ok() const { return error.empty() && status >= 200 && status < 300; }
  static HttpResult Failure(std::string error, int status = 0);
  // A response as received: non-2xx statuses become the error "HTTP <status>", body kept.
  static HttpResult Response(int status, std::string body);
};

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : m_Url(std::move(url)) {}
  virtual ~HttpRequest() = default;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  const std::string& url() const { return m_Url; }

  // Main thread. isDone() is the poll a waiting routine makes once per frame; the others read the
  // outcome once it is done (before that: false, 0 and empty texts).
  bool isDone();
  bool ok() const;
  int status() const;
  const std::string& body() const;
  const std::string& error() const;

  // Any thread, once: later calls are ignored.
  void Complete(HttpResult result);

 protected:
  // Called by each isDone() before it looks for the outcome; the test backend counts polls here.
  virtual void OnPoll() {}

 private:
  const HttpResult& PickedUp() const;

  std::string m_Url;
  mutable std::mutex m_Lock;
  mutable std::optional<HttpResult> m_Published;  // guarded by m_Lock; emptied when picked up
  std::atomic<bool> m_HasPublished{false};
  // The main thread's copy, taken once from m_Published.
  mutable bool m_Done = false;
  mutable HttpResult m_Result;
};

class Http {
 public:
  // Larger bodies fail the request: these are small text pages.
  static constexpr std::size_t kMaxBodyBytes = std::size_t{1} << 20;
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

  virtual ~Http() = default;

  // Starts a GET of an http or https address that must complete within `timeout`. Anything else
  // (another scheme, blanks in the address, a time-out that is not positive) gives a request that
  // has already failed, and a log line; the backend never sees it.
  std::shared_ptr<HttpRequest> Get(const std::string& url, std::chrono::milliseconds timeout);

 protected:
  virtual std::shared_ptr<HttpRequest> Start(const std::string& url, std::chrono::milliseconds timeout) = 0;
};

// The address as it may appear in a log: scheme, host, port and path. User info, query and
// fragment are dropped, since a query can carry an access key.
std::string UrlForLog(const std::string& url);

// For tests: canned pages by exact address, and the list of what was asked, in order.
class FakeHttp : public Http {
 public:
  static constexpr int kNever = -1;  // the request never completes

  struct Page {
    HttpResult result;
    int polls = 0;  // isDone() answers false this many times before the outcome shows
  };
  struct Call {
    std::string url;
    std::chrono::milliseconds timeout;
  };

  // A response; a status outside 2xx fails as "HTTP <status>" with the body kept.
  void SetPage(const std::string& url, int status, std::string body, int polls = 0);
  // A transport failure such as "timed out" or "connection refused".
  void SetFailure(const std::string& url, std::string error, int polls = 0);
  void RemovePage(const std::string& url) { m_Pages.erase(url); }

  const std::vector<Call>& calls() const { return m_Calls; }
  std::vector<std::string> requestedUrls() const;

 protected:
  // Addresses without a page answer 404.
  std::shared_ptr<HttpRequest> Start(const std::string& url, std::chrono::milliseconds timeout) override;

 private:
  std::map<std::string, Page> m_Pages;
  std::vector<Call> m_Calls;
};

}  // namespace engine
