// The tamblor-devserver program itself: its start line, its pages, and a clean stop on SIGTERM.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "devserver/store/Store.h"
#include "tamblor/Version.h"

// The environment is handed to posix_spawn as it stands, so the server program runs with the
// test's own variables.
extern char** environ;

namespace {

using namespace std::chrono_literals;

// Returns the text after the blank line that ends the headers. It is empty when the connection
// fails or no complete header block arrives, so a caller sees a failed fetch as a mismatch, not as
// an error of its own.
std::string HttpBody(int port, const std::string& target) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Five seconds bound a single recv, not the whole reply. On expiry recv returns -1 and the read
  // loop ends with whatever has arrived.
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string response;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // Connection: close matters to the loop below, which reads until the server ends the
    // connection and does not look at any length header.
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    (void)::send(fd, request.data(), request.size(), 0);
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) response.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  const size_t body = response.find("\r\n\r\n");
  return body == std::string::npos ? "" : response.substr(body + 4);
}

TEST(Executable, PrintsItsAddressesServesAndStopsCleanlyOnSigterm) {
  // The process id keeps test runs going on at once apart, and remove_all clears what an earlier
  // run with the same id may have left.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tamblor-devserver-exe-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes its stdout into the pipe and drops the read end. The parent closes its own
  // write end after the spawn; otherwise a child that died early would give no end of file and the
  // wait would last to its deadline.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string dataDir = dir.string();
  // No port is passed, so the test learns both ports from the start line.
  const char* argv[] = {TAMBLOR_DEVSERVER_BINARY, "--data-dir", dataDir.c_str(), "--bots", "2", "--speed", "20",
                        "--seed", "1", nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);

  // The first line, within ten seconds.
  std::string line;
  // The line may come in several pieces. The deadline is fixed once and the time left is worked
  // out before each poll, so slow pieces cannot stretch the ten seconds.
  for (auto until = std::chrono::steady_clock::now() + 10s; line.find('\n') == std::string::npos;) {
    pollfd p{out[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= 0ms || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  std::smatch match;
  // regex_match must cover the whole text read, up to and including the newline. Group 1 is the
  // game port and group 2 the HTTP port.
  const bool started =
      std::regex_match(line, match, std::regex(R"(tamblor-devserver ws=127\.0\.0\.1:(\d+) http=http://127\.0\.0\.1:(\d+) version=)" +
                                                 std::string(tamblor::kVersion) + "\n"));
  // EXPECT and not ASSERT: returning here would leave the child running.
  EXPECT_TRUE(started) << line;
  if (started) {
    EXPECT_EQ(HttpBody(std::stoi(match[2]), "/servers.txt"), "127.0.0.1:" + match[1].str());
  }

  ::kill(pid, SIGTERM);
  // A status of -1 does not read as a normal exit, so a child that is never reaped in the loop
  // below goes on to the SIGKILL branch.
  int status = -1;
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    // WNOHANG keeps a hung server from hanging the test; it is asked again after each 20 ms sleep.
    if (::waitpid(pid, &status, WNOHANG) == pid) break;
    std::this_thread::sleep_for(20ms);
  }
  if (!WIFEXITED(status)) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << "did not stop on SIGTERM";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(out[0]);
  EXPECT_TRUE(std::filesystem::exists(dir / "devserver.sqlite"));
  EXPECT_TRUE(std::filesystem::exists(dir / "devserver.log"));
  std::filesystem::remove_all(dir);
}

TEST(Executable, RefusesBadOptions) {
  const char* argv[] = {TAMBLOR_DEVSERVER_BINARY, "--bots", "many", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // This wait has no deadline: the program has to end by itself when it refuses its options.
  int status = -1;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2);
}

// The ledger an end-to-end test reads after stopping the server.
TEST(Executable, PrintsOneStoredAccountAndExits) {
  const auto dir = std::filesystem::temp_directory_path() / ("devserver-print-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // The inner block destroys this Store before the program opens the same database file.
    devserver::Store store((dir / "devserver.sqlite").string());
    devserver::UserRow row;
    row.id = "bataa01";
    row.nick = "Bataa";
    row.wallet = 48'350'000;
    row.bank = 120;
    row.cash = 7;
    store.InsertUser(row);
  }
  // Runs the program through the shell and returns its stdout. The status is the one pclose gives,
  // in waitpid's form, so the same macros read it; it is -1 if the pipe could not be opened.
  auto run = [&](const char* id, int& status) {
    const std::string command = std::string(TAMBLOR_DEVSERVER_BINARY) + " --data-dir " + dir.string() +
                                " --print-account " + id + " 2>/dev/null";
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[256];
    for (size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    status = pipe ? ::pclose(pipe) : -1;
    return out;
  };
  int status = -1;
  // The store gives out idx, so any digits pass, while the other fields must match the row
  // exactly.
  EXPECT_TRUE(std::regex_match(run("bataa01", status),
                               std::regex("id=bataa01 idx=[0-9]+ nick=Bataa wallet=48350000 bank=120 cash=7\n")));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // An unknown id prints nothing on stdout and exits with 1, distinct from the 2 that bad options
  // give.
  EXPECT_EQ(run("nobody", status), "");
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  std::filesystem::remove_all(dir);
}

}  // namespace
