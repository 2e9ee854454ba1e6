// The secret-service store where no service can be reached. A binary of its own: the session
// bus connection is the process's, so these must never share a process with a working bus.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Log.h"
#include "engine/desktop/SecretCredentialStore.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

bool IsUnavailableLine(const std::string& text, const std::string& reason = "") {
  const std::string head = "Secret service unavailable (";
  const std::string tail = "): the password is not kept";
  return text.starts_with(head) && text.ends_with(tail) &&
         (reason.empty() || text == head + reason + tail);
}

// Tries every operation on a store that cannot reach a service.
void ExpectNothingKept(SecretCredentialStore& store, LogCapture& log) {
  EXPECT_FALSE(store.available());
  EXPECT_FALSE(store.Store("LoginPass", "hunter2"));
  EXPECT_FALSE(store.Store("LoginPass", "hunter2"));
  EXPECT_EQ(store.Lookup("LoginPass"), std::nullopt);
  store.Clear("LoginPass");
  ASSERT_EQ(log.Lines().size(), 1u) << "logged once, not per call";
  EXPECT_TRUE(IsUnavailableLine(log.Lines()[0].text)) << log.Lines()[0].text;
  for (const std::string& text : log.Texts()) EXPECT_EQ(text.find("hunter2"), std::string::npos);
}

TEST(SecretCredentialStoreAbsent, NoBusAtTheAddress) {
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tamblor-test-bus", 1);
  LogCapture log;
  SecretCredentialStore store;
  ExpectNothingKept(store, log);
}

// A bus that accepts the connection and never says a word: every call is bounded.
TEST(SecretCredentialStoreAbsent, ABusThatNeverAnswersIsGivenUpAfterTheTimeOut) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tamblor-bus-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string path = (dir / "bus").string();
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);  // the kernel completes the connection; nobody reads it
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);

  LogCapture log;
  SecretCredentialStoreOptions options;
  options.timeout = 200ms;
  SecretCredentialStore store(options);
  ExpectNothingKept(store, log);
  EXPECT_TRUE(IsUnavailableLine(log.Lines().at(0).text, "no answer within 200 ms")) << log.Lines()[0].text;

  close(listener);
  fs::remove_all(dir);
}

}  // namespace
