// The libcurl backend against an in-process server on 127.0.0.1.

#include "engine/desktop/CurlHttp.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/Log.h"
#include "tests/desktop/LoopbackHttpServer.h"

using namespace engine;
using namespace std::chrono_literals;
using desktoptest::LoopbackHttpServer;
using desktoptest::Reply;

namespace {

// Polls as a routine would, bounded so that a fault fails the test instead of hanging it.
template <class Pred>
bool Eventually(Pred pred, std::chrono::milliseconds limit = 5000ms) {
  // The steady clock keeps the bound right when the system time is changed. The predicate is
  // tested before the deadline, so it runs at least once, and a condition that came true during
  // the last sleep still counts.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!pred()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

bool Done(const std::shared_ptr<HttpRequest>& req) {
  // Uses the default bound of five seconds. A true result means only that the request has ended,
  // so callers check ok(), status() and error() afterwards.
  return Eventually([&] { return req->isDone(); });
}

Reply Pages(const std::string& path) {
  // One byte over the limit: "/too-big" sends it whole, and "/full" drops the first byte to land
  // exactly on the largest body that is accepted.
  const std::string big(Http::kMaxBodyBytes + 1, 'x');
  if (path == "/page" || path.starts_with("/page?")) return Reply::Page(200, "hello\n");
  if (path.starts_with("/missing")) return Reply::Page(404, "no such page");
  if (path.starts_with("/redirect/")) {
    // "/redirect/" is 10 characters long, so the rest of the path is the number of hops left.
    // "/redirect/3" leads to 2, 1 and 0, which makes three redirects before "arrived"; starting
    // from 4 needs a fourth.
    const int hops = std::stoi(path.substr(10));
    return hops == 0 ? Reply::Page(200, "arrived") : Reply::Redirect("/redirect/" + std::to_string(hops - 1));
  }
  if (path == "/to-file") return Reply::Redirect("file:///etc/hostname");
  if (path == "/full") return Reply::Page(200, big.substr(1));
  if (path == "/too-big") return Reply::Page(200, big);
  // Without a Content-Length the client can't refuse the body from the headers and has to notice
  // the excess while receiving it.
  if (path == "/too-big-unsized") return Reply::Page(200, big, "", /*sized=*/false);
  if (path == "/silent") return Reply::Silent();
  return Reply::Page(404, "");
}

TEST(CurlHttp, AnswersFromALoopbackServer) {
  LoopbackHttpServer server(Pages);
  CurlHttp http;
  const std::string tooBig = "the page is larger than 1048576 bytes";
  struct Case {
    std::string path;
    bool ok;
    int status;
    std::string body, error;
  };
  // A 404 fails but keeps its page as the body, while a refused redirect or an oversized page
  // leaves the body empty. In those cases the status is still that of the last response received:
  // 302 or 200.
  const Case cases[] = {
      {"/page", true, 200, "hello\n", ""},
      {"/missing", false, 404, "no such page", "HTTP 404"},
      {"/redirect/1", true, 200, "arrived", ""},
      {"/redirect/3", true, 200, "arrived", ""},
      {"/redirect/4", false, 302, "", "Maximum (3) redirects followed"},
      {"/to-file", false, 302, "", "Protocol \"file\" not supported or disabled in libcurl"},
      {"/full", true, 200, std::string(Http::kMaxBodyBytes, 'x'), ""},
      {"/too-big", false, 200, "", tooBig},
      {"/too-big-unsized", false, 200, "", tooBig},
  };
  // All at once: they run side by side on the one worker.
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (const Case& c : cases) requests.push_back(http.Get(server.Url(c.path), 5000ms));
  // Requests were added in table order, so requests[i] belongs to cases[i] whatever order the
  // transfers finish in.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(Done(requests[i]));
    EXPECT_EQ(requests[i]->ok(), c.ok);
    EXPECT_EQ(requests[i]->status(), c.status);
    // Sizes are compared on their own and the contents through EXPECT_TRUE, because EXPECT_EQ on
    // the strings would print up to a megabyte when they differ.
    EXPECT_EQ(requests[i]->body().size(), c.body.size());
    EXPECT_TRUE(requests[i]->body() == c.body);
    EXPECT_EQ(requests[i]->error(), c.error);
  }
}

TEST(CurlHttp, AFailureIsLoggedWithoutTheQuery) {
  LoopbackHttpServer server(Pages);
  CurlHttp http;
  LogCapture log;
  auto req = http.Get(server.Url("/missing?apiKey=SECRET"), 5000ms);
  ASSERT_TRUE(Done(req));
  // The whole log must be this one line, with the address cut before the '?'. The server's record
  // below shows that the query was still sent.
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"HTTP GET " + server.Url("/missing") + " failed: HTTP 404"});
  EXPECT_EQ(server.paths(), std::vector<std::string>{"/missing?apiKey=SECRET"});
}

TEST(CurlHttp, TimeOutAndRefusedConnection) {
  LoopbackHttpServer server(Pages);
  CurlHttp http;
  // Started first so that its 300 ms run while the refused connection is being checked.
  auto silent = http.Get(server.Url("/silent"), 300ms);
  auto refused = http.Get("http://127.0.0.1:" + std::to_string(desktoptest::RefusedPort()) + "/page", 5000ms);
  ASSERT_TRUE(Done(refused));
  EXPECT_FALSE(refused->ok());
  // Status 0 means that no HTTP response arrived, unlike a 404, which fails with its own status.
  EXPECT_EQ(refused->status(), 0);
  // The missing first letter lets the check match both "Connect" and "connect".
  EXPECT_NE(refused->error().find("onnect"), std::string::npos) << refused->error();
  ASSERT_TRUE(Done(silent));
  EXPECT_FALSE(silent->ok());
  EXPECT_EQ(silent->status(), 0);
  EXPECT_EQ(silent->error(), "timed out after 300 ms");
}

TEST(CurlHttp, ASlowPageDelaysNoOtherAndAnAbandonedOneIsHungUp) {
  LoopbackHttpServer server(Pages);
  CurlHttp http;
  auto slow = http.Get(server.Url("/silent"), 60'000ms);
  // Waits until the server has read the request, so the silent transfer is really under way before
  // the quick one starts.
  ASSERT_TRUE(Eventually([&] { return server.paths().size() == 1; }));
  auto quick = http.Get(server.Url("/page"), 5000ms);
  ASSERT_TRUE(Done(quick));
  EXPECT_TRUE(quick->ok());
  // With a time-out of a minute the silent request can't have ended by itself, so the quick page
  // was answered while it was still pending.
  EXPECT_FALSE(slow->isDone());

  slow.reset();  // the waiting routine went away
  // The server counts a hang-up when its blocked read ends, so this shows that the connection was
  // really closed and not merely forgotten by the client.
  EXPECT_TRUE(Eventually([&] { return server.hangUps() == 1; }));
}

TEST(CurlHttp, DestructionCancelsRunningTransfers) {
  LoopbackHttpServer server(Pages);
  auto http = std::make_unique<CurlHttp>();
  auto req = http->Get(server.Url("/silent"), 60'000ms);
  ASSERT_TRUE(Eventually([&] { return server.paths().size() == 1; }));
  http.reset();  // joins the worker; must not wait for the minute-long time-out
  // Checked without polling: the request must already be finished when the destructor returns. The
  // test's own pointer keeps it readable after the client is gone.
  ASSERT_TRUE(req->isDone());
  EXPECT_EQ(req->error(), "cancelled");
  EXPECT_TRUE(Eventually([&] { return server.hangUps() == 1; }));
}

TEST(CurlHttp, HttpsVerifiesTheServerCertificate) {
  desktoptest::SelfSignedCertificate cert;
  // Declared before the TLS server, whose handler captures it by reference to build the
  // "/to-plain" address.
  LoopbackHttpServer plain(Pages);
  LoopbackHttpServer tls(
      [&](const std::string& path) { return path == "/to-plain" ? Reply::Redirect(plain.Url("/page")) : Pages(path); },
      &cert);

  // Untrusted: the handshake fails and the page is never asked for.
  CurlHttp system;
  auto untrusted = system.Get(tls.Url("/page"), 5000ms);
  ASSERT_TRUE(Done(untrusted));
  EXPECT_FALSE(untrusted->ok());
  EXPECT_EQ(untrusted->status(), 0);
  EXPECT_NE(untrusted->error().find("certificate"), std::string::npos) << untrusted->error();
  EXPECT_TRUE(tls.paths().empty());

  // Trusted, the same server answers; and an https page may not send us on to plain http.
  CurlHttpOptions options;
  // The PEM text is handed over at construction, so this client trusts the test certificate while
  // the one above goes on without it.
  options.trustedCertificatesPem = cert.Pem();
  CurlHttp trusting(options);
  auto page = trusting.Get(tls.Url("/page"), 5000ms);
  ASSERT_TRUE(Done(page));
  EXPECT_TRUE(page->ok()) << page->error();
  EXPECT_EQ(page->body(), "hello\n");
  auto downgraded = trusting.Get(tls.Url("/to-plain"), 5000ms);
  ASSERT_TRUE(Done(downgraded));
  EXPECT_FALSE(downgraded->ok());
  EXPECT_EQ(downgraded->error(), "Protocol \"http\" not supported or disabled in libcurl");
  // The redirect was refused before anything was requested from the plain server, not after
  // fetching its page.
  EXPECT_TRUE(plain.paths().empty());
  // The self-signed certificate names 127.0.0.1 only: another name for the same host fails.
  auto otherName = trusting.Get("https://localhost:" + std::to_string(tls.port()) + "/page", 5000ms);
  ASSERT_TRUE(Done(otherName));
  EXPECT_FALSE(otherName->ok());
  EXPECT_NE(otherName->error().find("subject name"), std::string::npos) << otherName->error();
}

}  // namespace
