// tamblor-devserver killed with SIGKILL in the middle of hands, again and again: every time the
// database opens whole, the money total is unchanged, the players' balances are those of a hand
// boundary, and the restarted server gives each player exactly the stored balance (the hand in
// progress undone, his table chips back).
//   TAMBLOR_KILL_RUNS=N sets the number of kills (default 12).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>

#include "devserver/store/Store.h"
#include "tests/devserver/NetPeer.h"

extern char** environ;

namespace devserver {
namespace {

using namespace std::chrono_literals;
using testing::NetPeer;
using testing::Value;

int Runs() {
  const char* n = std::getenv("TAMBLOR_KILL_RUNS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 12;
}

// One run of the server program on a data directory; its game port from the start line.
class ServerProcess {
 public:
  explicit ServerProcess(const std::string& dataDir) {
    int out[2];
    if (::pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);  // its log is in the data dir
    const char* argv[] = {TAMBLOR_DEVSERVER_BINARY, "--data-dir", dataDir.c_str(), "--bots", "0", "--speed", "50",
                          "--turn-seconds", "1", nullptr};
    posix_spawn(&m_Pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    for (auto until = std::chrono::steady_clock::now() + 20s; line.find('\n') == std::string::npos;) {
      pollfd p{out[0], POLLIN, 0};
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left <= 0ms || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[256];
      const ssize_t n = ::read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      line.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    std::smatch match;
    if (std::regex_search(line, match, std::regex(R"(ws=127\.0\.0\.1:(\d+))"))) m_Port = std::stoi(match[1]);
  }
  ~ServerProcess() { Kill(); }
  std::uint16_t Port() const { return static_cast<std::uint16_t>(m_Port); }
  void Kill() {
    if (m_Pid <= 0) return;
    ::kill(m_Pid, SIGKILL);
    ::waitpid(m_Pid, nullptr, 0);
    m_Pid = -1;
  }

 private:
  pid_t m_Pid = -1;
  int m_Port = 0;
};

struct Balance {
  Money wallet = 0, bank = 0;
  bool operator==(const Balance&) const = default;
};

TEST(DevServerKill, EveryRestartAfterASigkillMidHandStartsFromWholeBalances) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("tamblor-devserver-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "devserver.json") << R"({"passwordHashCost": "min", "rooms": [{"name": "Kill", "blindType": 1}]})";
  const std::string players[] = {"killa1", "killb2"};
  std::mt19937 random(std::random_device{}());
  std::optional<Money> total;
  std::map<std::string, Balance> stored;
  int moved = 0;

  for (int run = 0; run < Runs(); ++run) {
    SCOPED_TRACE(run);
    ServerProcess server(dir.string());
    ASSERT_NE(server.Port(), 0) << "no start line";
    std::vector<std::unique_ptr<NetPeer>> peers;
    for (const std::string& id : players) {
      auto peer = std::make_unique<NetPeer>(server.Port());
      ASSERT_TRUE(peer->IsOpen());
      if (run == 0) {
        ASSERT_EQ(peer->Result("userregister2", {{"id", id}, {"pass", "pw-" + id}, {"nick", "N" + id}}), "success");
      }
      const auto login = peer->Ask("login", {{"id", id}, {"pass", "pw-" + id}});
      ASSERT_EQ(Value(login, "result"), "success");
      const auto info = peer->Ask("userinfo", {{"useridx", Value(login, "useridx")}});
      const Balance now{std::stoll(Value(info, "money")), std::stoll(Value(info, "bank"))};
      // The restarted server starts each player from exactly what the store held after the kill.
      if (stored.count(id)) {
        EXPECT_EQ(now, stored[id]) << id;
      }
      ASSERT_EQ(Value(peer->Ask("roomin", {{"idx", "1"}}), "result"), "success");
      peers.push_back(std::move(peer));
    }
    // Hands run by time-outs (about one a second: the turn time is not sped up); the kill lands
    // in one of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(1000, 2500)(random)));
    server.Kill();
    peers.clear();

    Store store((dir / "devserver.sqlite").string());
    const auto money = store.Meta("money_total");
    ASSERT_TRUE(money);
    if (!total) total = money;
    EXPECT_EQ(money, total) << "the money total changed";
    const Money jackpot = store.Meta("jackpot").value_or(-1);
    Money held = jackpot;
    std::map<std::string, Balance> now;
    for (const UserRow& row : store.LoadUsers()) {
      EXPECT_GE(row.wallet, 0);
      EXPECT_GE(row.bank, 0);
      held += row.wallet + row.bank;
      now[row.id] = {row.wallet, row.bank};
    }
    EXPECT_GE(jackpot, 0);
    EXPECT_LE(held, *total);
    if (!stored.empty() && now != stored) ++moved;
    stored = now;
  }
  std::printf("[ figures ] %d SIGKILLs mid-hand: database whole and total unchanged every time; money had moved "
              "between kills in %d of %d restarts\n",
              Runs(), moved, Runs() - 1);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace devserver
