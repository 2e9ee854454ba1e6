// tamblor-load: starts a development server on loopback, opens N game connections that sign up,
// log in, sit six to a table (the first of each six opens the room, the other five enter it) and
// poll their table three times a second, then reports the reply times per request kind, how many
// players were seated, the errors, and the server's CPU and memory.
//
//   tamblor-load --server build/default/devserver/tamblor-devserver [--clients 1000] [--seconds 30]
//                [--poll-hz 3] [--server-cpus 0-3] [--workers N] [--hash-cost interactive]
//
// Sign-ups, logins, room openings and seat requests go out all at once, one phase after the other, so each
// phase shows how the server takes a rush; then the polls run for the given time, spread evenly.
// Every wait is bounded: a phase that has not finished within three minutes counts what is missing as
// errors and the run goes on. Loopback only: the server is started here, on a fresh data
// directory that is removed at the end.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/TagParser.h"
#include "engine/net/Deflate.h"
#include "engine/net/WebSocketClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kPhaseLimit = 180s;  // a thousand interactive password hashes on a few cores take over a minute
constexpr int kPerTable = 6;

struct Args {
  std::string server;
  int clients = 1000;
  double seconds = 30;
  double pollHz = 3;
  std::string serverCpus;  // "0-3" or "0,2,4"; empty: no pinning
  int workers = 0;         // 0: the server's default
  std::string hashCost = "interactive";
};

// Flags come in pairs with their values. An unknown flag, a flag without a value or a number
// outside the limits gives nullopt, which main answers with the usage text.
std::optional<Args> ParseArgs(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    if (flag == "--server") a.server = value;
    else if (flag == "--clients") a.clients = std::stoi(value);
    else if (flag == "--seconds") a.seconds = std::stod(value);
    else if (flag == "--poll-hz") a.pollHz = std::stod(value);
    else if (flag == "--server-cpus") a.serverCpus = value;
    else if (flag == "--workers") a.workers = std::stoi(value);
    else if (flag == "--hash-cost") a.hashCost = value;
    else return std::nullopt;
  }
  if (a.server.empty() || a.clients < 1 || a.clients > 4000 || a.seconds <= 0 || a.seconds > 600 || a.pollHz <= 0)
    return std::nullopt;
  return a;
}

// Fills the set from a list of single numbers and inclusive ranges: "0-2,5" gives CPUs 0, 1, 2 and
// 5. Returns false when the list names none, and the caller then leaves the server unpinned.
bool ParseCpus(const std::string& list, cpu_set_t& set) {
  CPU_ZERO(&set);
  std::stringstream in(list);
  std::string part;
  while (std::getline(in, part, ',')) {
    const auto dash = part.find('-');
    // Without a dash, find() gives npos and substr(0, npos) is the whole part, so a single number
    // becomes a range of one.
    const int first = std::stoi(part.substr(0, dash));
    const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
    for (int c = first; c <= last; ++c) CPU_SET(c, &set);
  }
  return CPU_COUNT(&set) > 0;
}

// The server as a child process: its game port, and its CPU time and memory from /proc.
class ServerProcess {
 public:
  // Starts the server with its standard output on a pipe and waits for its start line, which names
  // the address to connect to. The configuration must already be in dataDir by now.
  ServerProcess(const Args& args, const std::string& dataDir) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    m_Pid = fork();
    if (m_Pid < 0) throw std::runtime_error("fork failed");
    if (m_Pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      // Its log goes to devserver.log as well; on the terminal it would drown the report.
      if (const int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      cpu_set_t cpus;
      // The CPU mask survives exec, so setting it here, in the child, pins the server with the
      // threads it starts later and leaves this tool unpinned.
      if (!args.serverCpus.empty() && ParseCpus(args.serverCpus, cpus)) sched_setaffinity(0, sizeof cpus, &cpus);
      execl(args.server.c_str(), args.server.c_str(), "--port", "0", "--http-port", "0", "--data-dir",
            dataDir.c_str(), "--bots", "0", static_cast<char*>(nullptr));
      // Reached only when exec fails. _exit skips the exit handlers and the stdio buffers copied
      // from the parent, which would otherwise run or be written twice.
      _exit(127);
    }
    // The parent must drop its copy of the write end. Otherwise the pipe would never report end of
    // file when the child dies, and ReadLine would wait out its whole limit.
    close(out[1]);
    m_Out = out[0];
    const std::string line = ReadLine(10s);
    const auto ws = line.find("ws=");
    const auto space = line.find(' ', ws);
    if (ws == std::string::npos) throw std::runtime_error("no start line from the server: \"" + line + "\"");
    // With "ws=" at 6 and the next space at 20, this takes 11 characters from position 9. If no
    // space follows, the count is huge and substr stops at the end of the line.
    m_Address = line.substr(ws + 3, space - ws - 3);
  }
  // Asks the server to stop, then waits for it to exit. main leaves the scope of this object
  // before it deletes the data directory, so the server is no longer writing there.
  ~ServerProcess() {
    if (m_Pid > 0) {
      kill(m_Pid, SIGTERM);
      int status = 0;
      waitpid(m_Pid, &status, 0);
    }
    if (m_Out >= 0) close(m_Out);
  }
  const std::string& address() const { return m_Address; }

  // User + system seconds so far.
  double CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(m_Pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::stringstream fields(text.substr(text.rfind(')') + 2));  // the name may hold spaces
    std::string field;
    long ticks = 0;
    // The text now begins at field 3 of the stat line, the process state, so i counts fields as
    // the proc manual does. Fields 14 and 15 are the user and system time in clock ticks: 250
    // ticks at 100 per second are 2.5 seconds.
    for (int i = 3; fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stol(field);
      if (i == 15) break;
    }
    return static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  // A line of /proc/PID/status in MiB ("VmRSS", "VmHWM").
  double MemoryMiB(const std::string& key) const {
    std::ifstream in("/proc/" + std::to_string(m_Pid) + "/status");
    for (std::string line; std::getline(in, line);) {
      // The key must stand at the start of the line with its colon. The value is in kB and stod
      // stops before the unit, so 204800 kB comes out as 200. A missing key gives 0.
      if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return 0;
  }

 private:
  // Reads one byte at a time, so nothing after the newline is taken from the pipe. Polling in
  // slices of 100 ms lets the loop check the time limit. At the limit or at end of file the
  // partial line is returned, and the constructor decides whether it is usable.
  std::string ReadLine(std::chrono::milliseconds limit) {
    std::string line;
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      pollfd p{m_Out, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c;
      if (read(m_Out, &c, 1) != 1) break;
      if (c == '\n') return line;
      line += c;
    }
    return line;
  }

  pid_t m_Pid = -1;
  int m_Out = -1;
  std::string m_Address;
};

enum Kind { Register, Login, CreateRoom, RoomIn, GameData, kKinds };
constexpr const char* kKindNames[kKinds] = {"userregister", "login", "createroom", "roomin", "gamedata"};

// An answer that reports an error still adds its time to millis, so the reply count includes the
// errors.
struct Stats {
  std::vector<double> millis;
  long errors = 0;
  std::string firstError;
};

// One player: one request out at a time, its reply timed.
class Player {
 public:
  // The mutex and the condition variable are shared by all players, so that main can wait for the
  // whole crowd at once. They are held by reference and must outlive the player.
  Player(int index, std::mutex& lock, std::condition_variable& changed)
      : m_Index(index), m_Lock(lock), m_Changed(changed) {
    engine::net::WebSocketClientOptions options;
    options.pingInterval = 0ms;
    m_Ws = std::make_unique<engine::net::WebSocketClient>(options);
  }

  // The callbacks are set before the connection starts, so no early event is missed.
  void Connect(const std::string& address) {
    m_Ws->onOpen = [this] { Settle(m_Opened, true); };
    m_Ws->onError = [this](const std::string& error) {
      std::lock_guard lock(m_Lock);
      if (m_Error.empty()) m_Error = error;
      m_Failed = true;
      m_Changed.notify_all();
    };
    // A close also counts as a failure. Without it a player that lost its connection with a
    // request out would keep settle() waiting until the phase limit.
    m_Ws->onClose = [this] { Settle(m_Failed, true); };
    m_Ws->onMessage = [this](std::vector<std::uint8_t> payload) { OnReply(std::move(payload)); };
    m_Ws->Connect("ws://" + address + "/");
  }

  // Sends one request of `kind` unless one is still out; false when it could not go.
  bool Send(Kind kind, int room) {
    std::string text = std::string("<protocol>") + kKindNames[kind] + "</protocol>";
    const std::string id = "load" + std::to_string(100000 + m_Index);
    switch (kind) {
      case Register: text += "<id>" + id + "</id><pass>secret" + id + "</pass><nick>L" + id + "</nick>"; break;
      case Login: text += "<id>" + id + "</id><pass>secret" + id + "</pass>"; break;
      case CreateRoom: text += "<roomname>Load " + std::to_string(m_Index / kPerTable + 1) + "</roomname><blindtype>1</blindtype>"; break;
      case RoomIn:
      case GameData: text += "<idx>" + std::to_string(room) + "</idx>"; break;
      default: break;
    }
    {
      std::lock_guard lock(m_Lock);
      if (m_Out || m_Failed) return false;
      m_Out = true;
      m_OutKind = kind;
      m_SentAt = Clock::now();
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    if (!m_Ws->Send(engine::net::Compress({bytes, text.size()}))) {
      std::lock_guard lock(m_Lock);
      m_Out = false;
      return false;
    }
    return true;
  }

  // Under the shared lock.
  bool opened() const { return m_Opened; }
  bool failed() const { return m_Failed; }
  bool busy() const { return m_Out; }
  // The idx of the last answer: the room opened, the room entered, or -3 for a full table.
  int replyIdx() const { return m_ReplyIdx; }
  const std::string& error() const { return m_Error; }
  std::array<Stats, kKinds>& stats() { return m_Stats; }
  void Close() { m_Ws->Close(); }

 private:
  // The flag changes under the lock that settle() holds while it checks its condition, so the
  // wake-up cannot slip in between that check and the wait.
  void Settle(bool& flag, bool value) {
    std::lock_guard lock(m_Lock);
    flag = value;
    m_Changed.notify_all();
  }

  void OnReply(std::vector<std::uint8_t> payload) {
    const auto now = Clock::now();
    std::string protocol, result, idx;
    try {
      const auto text = engine::net::Decompress(payload);
      const auto root = WebSockClient::TagParser::Parser(
          std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
      protocol = root->GetNodeValue("protocol").value_or("");
      result = root->GetNodeValue("result").value_or("");
      idx = root->GetNodeValue("idx").value_or("");
    } catch (const std::exception& e) {
      result = std::string("unreadable reply: ") + e.what();
    }
    std::lock_guard lock(m_Lock);
    if (!m_Out || protocol != kKindNames[m_OutKind]) return;  // not the answer waited for
    m_Out = false;
    m_ReplyIdx = idx.empty() ? -1 : std::atoi(idx.c_str());
    Stats& stats = m_Stats[m_OutKind];
    stats.millis.push_back(std::chrono::duration<double, std::milli>(now - m_SentAt).count());
    // A full table is an answer, not a failure: the player watches it instead.
    if (result != "success") {
      ++stats.errors;
      if (stats.firstError.empty()) stats.firstError = result;
    }
    m_Changed.notify_all();
  }

  int m_Index;
  std::mutex& m_Lock;
  std::condition_variable& m_Changed;
  bool m_Opened = false;
  bool m_Failed = false;
  bool m_Out = false;
  Kind m_OutKind = Register;
  int m_ReplyIdx = -1;
  Clock::time_point m_SentAt;
  std::string m_Error;
  std::array<Stats, kKinds> m_Stats;
  std::unique_ptr<engine::net::WebSocketClient> m_Ws;  // last: its callbacks touch the members above
};

// Nearest rank, with p above 0: of 200 values the 99th percentile is the 198th smallest, at index
// 197. Sorts the caller's vector in place; no values give 0.
double Percentile(std::vector<double>& v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(v.size()))) - 1;
  return v[std::min(at, v.size() - 1)];
}

int Tables(const Args& args) { return (args.clients + kPerTable - 1) / kPerTable; }

// No rooms of its own: the players open every one, so the room cap must allow one per six.
void WriteConfig(const Args& args, const std::string& dataDir) {
  std::ofstream out(dataDir + "/devserver.json");
  out << "{\"passwordHashCost\": \"" << args.hashCost << "\", \"maxConnections\": " << std::max(2048, args.clients + 16)
      << ", \"maxRooms\": " << Tables(args) << ", \"rooms\": []";
  if (args.workers > 0) out << ", \"passwordWorkers\": " << args.workers;
  out << "}\n";
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = ParseArgs(argc, argv);
  if (!parsed) {
    std::cerr << "usage: tamblor-load --server PATH [--clients 1000] [--seconds 30] [--poll-hz 3]\n"
                 "                    [--server-cpus 0-3] [--workers N] [--hash-cost interactive|min|moderate]\n";
    return 2;
  }
  const Args& args = *parsed;
  signal(SIGPIPE, SIG_IGN);
  char dirTemplate[] = "/tmp/tamblor-load.XXXXXX";
  if (!mkdtemp(dirTemplate)) return 1;
  const std::string dataDir = dirTemplate;
  WriteConfig(args, dataDir);
  const int rooms = Tables(args);

  int status = 0;
  try {
    ServerProcess server(args, dataDir);
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < args.clients; ++i) players.push_back(std::make_unique<Player>(i, lock, changed));
    std::vector<int> roomOf(players.size(), -1);  // the room each player sits in, once known

    // Waits until no player is busy (or connecting) or the phase limit; returns the seconds taken.
    auto settle = [&](Clock::time_point start, auto done) {
      std::unique_lock guard(lock);
      changed.wait_until(guard, start + kPhaseLimit, [&] {
        return std::all_of(players.begin(), players.end(), [&](const auto& p) { return done(*p); });
      });
      return std::chrono::duration<double>(Clock::now() - start).count();
    };
    struct Phase {
      std::string name;
      double wall, cpu;
    };
    std::vector<Phase> phases;

    double cpu0 = server.CpuSeconds();
    auto start = Clock::now();
    for (auto& p : players) p->Connect(server.address());
    double wall = settle(start, [](const Player& p) { return p.opened() || p.failed(); });
    phases.push_back({"connect", wall, server.CpuSeconds() - cpu0});

    // The first of each six opens the room, the other five enter the room he got.
    auto leader = [](std::size_t i) { return i % kPerTable == 0; };
    std::size_t seated = 0;
    for (Kind kind : {Register, Login, CreateRoom, RoomIn}) {
      cpu0 = server.CpuSeconds();
      start = Clock::now();
      for (std::size_t i = 0; i < players.size(); ++i) {
        if ((kind == CreateRoom && !leader(i)) || (kind == RoomIn && leader(i))) continue;
        if (kind == RoomIn) {
          std::lock_guard guard(lock);
          roomOf[i] = roomOf[i - i % kPerTable];
          if (roomOf[i] < 0) continue;  // his room was never opened
        }
        players[i]->Send(kind, roomOf[i]);
      }
      wall = settle(start, [](const Player& p) { return !p.busy() || p.failed(); });
      phases.push_back({kKindNames[kind], wall, server.CpuSeconds() - cpu0});
      std::lock_guard guard(lock);
      for (std::size_t i = 0; i < players.size(); ++i) {
        const bool took = (kind == CreateRoom && leader(i)) || (kind == RoomIn && !leader(i));
        if (!took || players[i]->busy() || players[i]->failed()) continue;
        const int idx = players[i]->replyIdx();
        if (kind == CreateRoom && idx > 0) roomOf[i] = idx;
        if (idx > 0 && idx == roomOf[i]) ++seated;
      }
    }

    // Polls spread evenly over each period; a player whose last poll is unanswered skips a turn
    // (counted, since that is a reply later than a whole period).
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / args.pollHz));
    long skipped = 0;
    cpu0 = server.CpuSeconds();
    start = Clock::now();
    const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(args.seconds));
    std::vector<Clock::time_point> due(players.size());
    for (std::size_t i = 0; i < players.size(); ++i) due[i] = start + period * static_cast<long>(i) / static_cast<long>(players.size());
    while (Clock::now() < end) {
      const auto now = Clock::now();
      auto next = end;
      for (std::size_t i = 0; i < players.size(); ++i) {
        if (due[i] <= now) {
          if (roomOf[i] > 0 && !players[i]->Send(GameData, roomOf[i])) ++skipped;
          due[i] += period;
        }
        next = std::min(next, due[i]);
      }
      std::this_thread::sleep_until(next);
    }
    wall = settle(Clock::now(), [](const Player& p) { return !p.busy() || p.failed(); });
    phases.push_back({"polling", std::chrono::duration<double>(Clock::now() - start).count(), server.CpuSeconds() - cpu0});
    const double rss = server.MemoryMiB("VmRSS");
    const double peak = server.MemoryMiB("VmHWM");

    std::lock_guard guard(lock);
    long connectErrors = 0, unanswered = 0;
    std::string firstConnectError;
    std::array<Stats, kKinds> all;
    for (auto& p : players) {
      if (p->failed()) {
        ++connectErrors;
        if (firstConnectError.empty()) firstConnectError = p->error();
      }
      if (p->busy()) ++unanswered;
      for (int k = 0; k < kKinds; ++k) {
        Stats& s = p->stats()[static_cast<std::size_t>(k)];
        Stats& a = all[static_cast<std::size_t>(k)];
        a.millis.insert(a.millis.end(), s.millis.begin(), s.millis.end());
        a.errors += s.errors;
        if (a.firstError.empty()) a.firstError = s.firstError;
      }
    }
    std::printf("clients %d, rooms %d, poll %.1f/s for %.0f s, hash cost %s, server cpus %s, workers %s\n",
                args.clients, rooms, args.pollHz, args.seconds, args.hashCost.c_str(),
                args.serverCpus.empty() ? "any" : args.serverCpus.c_str(),
                args.workers > 0 ? std::to_string(args.workers).c_str() : "default");
    std::printf("%-13s %8s %9s %9s %9s %7s\n", "request", "replies", "p50 ms", "p99 ms", "max ms", "errors");
    for (int k = 0; k < kKinds; ++k) {
      Stats& s = all[static_cast<std::size_t>(k)];
      const double max = s.millis.empty() ? 0 : *std::max_element(s.millis.begin(), s.millis.end());
      const double p50 = Percentile(s.millis, 50);
      const double p99 = Percentile(s.millis, 99);
      std::printf("%-13s %8zu %9.2f %9.2f %9.2f %7ld%s%s\n", kKindNames[k], s.millis.size(), p50, p99, max, s.errors,
                  s.firstError.empty() ? "" : "  first: ", s.firstError.c_str());
    }
    std::printf("%-13s %8s %9s\n", "phase", "wall s", "srv cores");
    for (const Phase& phase : phases) {
      std::printf("%-13s %8.2f %9.2f\n", phase.name.c_str(), phase.wall, phase.wall > 0 ? phase.cpu / phase.wall : 0);
    }
    std::printf("seated %zu of %d at %d tables\n", seated, args.clients, rooms);
    std::printf("connection errors %ld%s%s, unanswered %ld, polls skipped (previous unanswered) %ld\n", connectErrors,
                firstConnectError.empty() ? "" : " first: ", firstConnectError.c_str(), unanswered, skipped);
    std::printf("server memory: resident %.1f MiB, peak %.1f MiB\n", rss, peak);
    long errors = connectErrors + unanswered + skipped;
    for (const Stats& s : all) errors += s.errors;
    status = errors == 0 && seated == players.size() ? 0 : 1;
    for (auto& p : players) p->Close();
  } catch (const std::exception& e) {
    std::cerr << "tamblor-load: " << e.what() << "\n";
    status = 1;
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return status;
}
