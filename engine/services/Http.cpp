/*
 * Carries a GET from its checks to its outcome. Http::Get answers a bad address or time-out with
 * an already failed request and hands the rest to the backend's Start. Complete parks the result
 * under the lock; the main thread moves it into m_Result on its next read and needs no lock from
 * then on. FakeHttp answers from a table of pages and completes delayed requests from within the
 * polls.
 */
#include "engine/services/Http.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/services/Platform.h"

namespace engine {

HttpResult HttpResult::Failure(std::string error, int status) {
  HttpResult r;
  r.status = status;
  r.error = std::move(error);
  return r;
}

HttpResult HttpResult::Response(int status, std::string body) {
  HttpResult r;
  r.status = status;
  r.body = std::move(body);
  if (status < 200 || status >= 300) r.error = "HTTP " + std::to_string(status);
  return r;
}

void HttpRequest::Complete(HttpResult result) {
  std::lock_guard guard(m_Lock);
  // The first outcome wins. The flag stays set after PickedUp() empties m_Published, so a late
  // call cannot publish a second one.
  if (m_HasPublished.load(std::memory_order_relaxed)) return;
  m_Published = std::move(result);
  // Set last, so a reader that sees the flag finds m_Published filled.
  m_HasPublished.store(true, std::memory_order_release);
}

// Const for the getters' sake, yet it moves the outcome into mutable members, hence main thread
// only. m_Result is written once, so references taken after completion last as long as the
// request.
const HttpResult& HttpRequest::PickedUp() const {
  if (!m_Done && m_HasPublished.load(std::memory_order_acquire)) {
    std::lock_guard guard(m_Lock);
    m_Result = std::move(*m_Published);
    m_Published.reset();
    m_Done = true;
  }
  return m_Result;
}

bool HttpRequest::isDone() {
  // Polled before the pick-up, so an outcome completed inside OnPoll() shows in this same call.
  if (!m_Done) OnPoll();
  PickedUp();
  return m_Done;
}

bool HttpRequest::ok() const { return PickedUp().ok(); }
int HttpRequest::status() const { return PickedUp().status; }
const std::string& HttpRequest::body() const { return PickedUp().body; }
const std::string& HttpRequest::error() const { return PickedUp().error; }

std::shared_ptr<HttpRequest> Http::Get(const std::string& url, std::chrono::milliseconds timeout) {
  const char* refusal = nullptr;
  if (!IsOpenableUrl(url)) {
    refusal = "not an http or https address";
  } else if (timeout.count() <= 0) {
    refusal = "the time-out must be positive";
  }
  if (!refusal) return Start(url, timeout);
  Log::Error("HTTP GET " + UrlForLog(url) + " refused: " + refusal);
  auto request = std::make_shared<HttpRequest>(url);
  request->Complete(HttpResult::Failure(refusal));
  return request;
}

std::string UrlForLog(const std::string& url) {
  std::string rest = url;
  std::string scheme;
  if (auto colon = rest.find("://"); colon != std::string::npos) {
    scheme = rest.substr(0, colon + 3);
    rest.erase(0, colon + 3);
  }
  // The query goes first, so that a '/' or '@' inside it cannot be mistaken for part of the host
  // or path.
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Without a path, find gives npos and min turns it into the length. Only an '@' before the first
  // '/' ends user info: u:p@host/a@b becomes host/a@b.
  const std::size_t authorityEnd = std::min(rest.find('/'), rest.size());
  if (auto at = rest.rfind('@', authorityEnd); at != std::string::npos && at < authorityEnd) rest.erase(0, at + 1);
  std::string out = scheme + rest;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';  // one line per log entry
  }
  return out;
}

namespace {

class FakeHttpRequest : public HttpRequest {
 public:
  FakeHttpRequest(std::string url, FakeHttp::Page page) : HttpRequest(std::move(url)), m_Page(std::move(page)) {
    if (m_Page.polls == 0) Complete(std::move(m_Page.result));
  }

 protected:
  void OnPoll() override {
    // With polls = 2 the first two calls compare 0 and 1 and the third matches, so isDone() is
    // false twice. kNever fails the first test and never completes.
    if (m_Page.polls > 0 && m_Polls++ == m_Page.polls) Complete(std::move(m_Page.result));
  }

 private:
  FakeHttp::Page m_Page;
  int m_Polls = 0;
};

}  // namespace

void FakeHttp::SetPage(const std::string& url, int status, std::string body, int polls) {
  m_Pages[url] = Page{HttpResult::Response(status, std::move(body)), polls};
}

void FakeHttp::SetFailure(const std::string& url, std::string error, int polls) {
  m_Pages[url] = Page{HttpResult::Failure(std::move(error)), polls};
}

std::vector<std::string> FakeHttp::requestedUrls() const {
  std::vector<std::string> out;
  for (const Call& c : m_Calls) out.push_back(c.url);
  return out;
}

std::shared_ptr<HttpRequest> FakeHttp::Start(const std::string& url, std::chrono::milliseconds timeout) {
  m_Calls.push_back({url, timeout});
  auto it = m_Pages.find(url);
  // A copy, so the stored page can answer again and a later SetPage does not alter this request.
  Page page = it != m_Pages.end() ? it->second : Page{HttpResult::Response(404, ""), 0};
  return std::make_shared<FakeHttpRequest>(url, std::move(page));
}

}  // namespace engine
