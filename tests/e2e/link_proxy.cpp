// A loopback TCP proxy for the end-to-end tests: a slow, unsteady link between the client and
// the dev server. Every chunk read from one side reaches the other after a delay of
// delay ± jitter milliseconds, never before the chunk read ahead of it (so the byte stream keeps
// its order and nothing is lost). A control port takes one command per line and answers "ok" or
// "error: ...":
//
//   silence S    hold both directions for S seconds (what arrives meanwhile waits, then flows)
//   reset        ends every proxied connection with a TCP reset on both sides
//   blackhole    every proxied connection swallows all bytes from now on, keeping both sockets
//                open and passing neither end of stream nor reset (a network gone without a
//                word: dead Wi-Fi, a dropped NAT entry); connections made later flow normally
//   delay D J    a new delay and jitter, in milliseconds
//   stats        "connections N resets N bytes N blackholes N"
//
// An HTTP GET on the control port answers with the proxy's own host:port as a one-line address
// page, so a client pointed at it connects through the proxy.
//
//   tamblor-link-proxy --target PORT [--listen PORT] [--control PORT] [--delay MS] [--jitter MS]
//                      [--seed N] [--listen-host 127.X.Y.Z]
// --listen-host puts the proxied port on another loopback address (the page names it), which a
// test can tell the client to treat as another machine.
// prints "link-proxy listen=P control=C" once both ports are open. Loopback only.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

struct Settings {
  int target = 0;
  int listen = 0;
  int control = 0;
  int delayMs = 300;
  int jitterMs = 100;
  unsigned seed = 1;
  in_addr_t listenHost = htonl(INADDR_LOOPBACK);
};

int Listen(int port, in_addr_t host = htonl(INADDR_LOOPBACK)) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = host;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int PortOf(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// A blocking connect to the target on loopback (it is local: no wait worth a state machine).
int ConnectTarget(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

void CloseWithReset(int fd) {
  if (fd < 0) return;
  const linger hard{1, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  ::close(fd);
}

struct Chunk {
  Clock::time_point due;
  std::string bytes;
};

// One direction of one proxied connection.
struct Flow {
  static constexpr size_t kMaxQueued = 16 << 20;  // a side that outruns a silent link waits
  std::deque<Chunk> queue;
  size_t queued = 0;
  Clock::time_point lastDue{};
  bool readEnded = false;  // the source closed its side
};

struct Link {
  int client = -1;
  int server = -1;
  Flow up;    // client -> server
  Flow down;  // server -> client
  bool dead = false;
  bool blackHole = false;  // reads are dropped; closed once both sides have given up
};

class Proxy {
 public:
  explicit Proxy(Settings s) : m_Settings(s), m_Random(s.seed) {}

  bool Open() {
    m_Listen = Listen(m_Settings.listen, m_Settings.listenHost);
    m_Control = Listen(m_Settings.control);
    if (m_Listen < 0 || m_Control < 0) return false;
    std::printf("link-proxy listen=%d control=%d\n", PortOf(m_Listen), PortOf(m_Control));
    std::fflush(stdout);
    return true;
  }

  void Run() {
    for (;;) {
      std::vector<pollfd> fds;
      fds.push_back({m_Listen, POLLIN, 0});
      fds.push_back({m_Control, POLLIN, 0});
      for (const int c : m_ControlClients) fds.push_back({c, POLLIN, 0});
      const size_t linksAt = fds.size();
      for (const auto& link : m_Links) {
        fds.push_back({link->client, Events(link->up, link->down), 0});
        fds.push_back({link->server, Events(link->down, link->up), 0});
      }
      ::poll(fds.data(), fds.size(), Timeout());

      // The lists change below (accepts, commands, closed control clients): the links first,
      // while they match the poll entries, then everything found by descriptor.
      constexpr short kReady = POLLIN | POLLHUP | POLLERR;
      for (size_t i = 0; i < m_Links.size(); ++i) {
        Link& link = *m_Links[i];
        if (fds[linksAt + 2 * i].revents & kReady) Read(link, link.client, link.up);
        if (fds[linksAt + 2 * i + 1].revents & kReady) Read(link, link.server, link.down);
      }
      for (size_t i = 2; i < linksAt; ++i)
        if (fds[i].revents & kReady) ServeControl(fds[i].fd);
      if (fds[0].revents & POLLIN) Accept();
      if (fds[1].revents & POLLIN) AcceptControl();
      for (auto& link : m_Links) {
        Deliver(*link, link->up, link->server);
        Deliver(*link, link->down, link->client);
      }
      Reap();
    }
  }

 private:
  bool Silent() const { return Clock::now() < m_SilentUntil; }
  bool WantsWrite(const Flow& f) const { return !Silent() && !f.queue.empty() && f.queue.front().due <= Clock::now(); }

  // What to wait for on a socket that feeds `in` and is fed by `out`.
  short Events(const Flow& in, const Flow& out) const {
    short events = 0;
    if (!in.readEnded && in.queued < Flow::kMaxQueued) events |= POLLIN;
    if (WantsWrite(out)) events |= POLLOUT;
    return events;
  }

  int Timeout() const {
    auto next = Clock::time_point::max();
    for (const auto& link : m_Links)
      for (const Flow* f : {&link->up, &link->down})
        if (!f->queue.empty()) next = std::min(next, f->queue.front().due);
    if (next == Clock::time_point::max()) return 1000;
    next = std::max(next, m_SilentUntil);
    const auto wait = std::chrono::duration_cast<milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait + 1, 0, 1000));
  }

  void Accept() {
    const int client = ::accept4(m_Listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (client < 0) return;
    const int server = ConnectTarget(m_Settings.target);
    if (server < 0) {
      ::close(client);  // the target is down: as a refused connection would look
      return;
    }
    const int one = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    auto link = std::make_unique<Link>();
    link->client = client;
    link->server = server;
    m_Links.push_back(std::move(link));
    ++m_Connections;
  }

  void Read(Link& link, int fd, Flow& flow) {
    if (flow.readEnded) return;
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (link.blackHole) {
      if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) flow.readEnded = true;  // not passed on
      if (link.up.readEnded && link.down.readEnded) link.dead = true;
      return;
    }
    if (n > 0) {
      std::uniform_int_distribution<int> jitter(-m_Settings.jitterMs, m_Settings.jitterMs);
      auto due = Clock::now() + milliseconds(m_Settings.delayMs + jitter(m_Random));
      due = std::max(due, flow.lastDue);  // never ahead of what was read before it
      flow.lastDue = due;
      flow.queue.push_back({due, std::string(buffer, static_cast<size_t>(n))});
      flow.queued += static_cast<size_t>(n);
      m_Bytes += n;
      return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n < 0) {
      link.dead = true;  // a reset from one side passes straight on
      return;
    }
    flow.readEnded = true;
    flow.queue.push_back({std::max(Clock::now() + milliseconds(m_Settings.delayMs), flow.lastDue), {}});
  }

  void Deliver(Link& link, Flow& flow, int to) {
    if (link.blackHole) return;
    while (!link.dead && WantsWrite(flow)) {
      Chunk& chunk = flow.queue.front();
      if (chunk.bytes.empty()) {
        ::shutdown(to, SHUT_WR);  // the end of the stream, in its place
        flow.queue.pop_front();
        continue;
      }
      const ssize_t n = ::send(to, chunk.bytes.data(), chunk.bytes.size(), MSG_NOSIGNAL);
      if (n < 0) {
        if (errno != EAGAIN && errno != EINTR) link.dead = true;
        return;
      }
      chunk.bytes.erase(0, static_cast<size_t>(n));
      flow.queued -= static_cast<size_t>(n);
      if (chunk.bytes.empty()) flow.queue.pop_front();
    }
    if (link.up.readEnded && link.down.readEnded && link.up.queue.empty() && link.down.queue.empty()) link.dead = true;
  }

  void Reap() {
    for (auto it = m_Links.begin(); it != m_Links.end();) {
      if ((*it)->dead) {
        CloseWithReset((*it)->client);
        CloseWithReset((*it)->server);
        it = m_Links.erase(it);
      } else {
        ++it;
      }
    }
  }

  void AcceptControl() {
    const int fd = ::accept4(m_Control, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      m_ControlClients.push_back(fd);
      m_ControlInput.emplace_back();
    }
  }

  void ServeControl(int fd) {
    const auto at = std::find(m_ControlClients.begin(), m_ControlClients.end(), fd);
    if (at == m_ControlClients.end()) return;
    const auto i = static_cast<size_t>(at - m_ControlClients.begin());
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) return DropControl(i);
    std::string& in = m_ControlInput[i];
    in.append(buffer, static_cast<size_t>(n));
    if (in.size() > 4096) return DropControl(i);
    size_t end;
    while ((end = in.find('\n')) != std::string::npos) {
      std::string line = in.substr(0, end);
      in.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("GET ", 0) == 0) {
        char host[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &m_Settings.listenHost, host, sizeof host);
        const std::string page = std::string(host) + ":" + std::to_string(PortOf(m_Listen)) + "\n";
        const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n" + page;
        (void)!::write(fd, reply.data(), reply.size());
        return DropControl(i);
      }
      const std::string answer = Command(line) + "\n";
      (void)!::write(fd, answer.data(), answer.size());
    }
  }

  void DropControl(size_t i) {
    ::close(m_ControlClients[i]);
    m_ControlClients.erase(m_ControlClients.begin() + static_cast<long>(i));
    m_ControlInput.erase(m_ControlInput.begin() + static_cast<long>(i));
  }

  std::string Command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    if (verb == "silence") {
      double seconds = -1;
      if (!(words >> seconds) || seconds < 0 || seconds > 600) return "error: silence SECONDS";
      m_SilentUntil = Clock::now() + milliseconds(static_cast<long long>(seconds * 1000));
      std::fprintf(stderr, "link-proxy: silent for %.1f s\n", seconds);
      return "ok";
    }
    if (verb == "reset") {
      for (auto& link : m_Links) link->dead = true;  // closed with a reset at the end of this round
      ++m_Resets;
      std::fprintf(stderr, "link-proxy: reset %zu connection(s)\n", m_Links.size());
      return "ok";
    }
    if (verb == "blackhole") {
      for (auto& link : m_Links) {
        link->blackHole = true;
        for (Flow* f : {&link->up, &link->down}) {
          f->queue.clear();
          f->queued = 0;
        }
      }
      ++m_BlackHoles;
      std::fprintf(stderr, "link-proxy: black hole for %zu connection(s)\n", m_Links.size());
      return "ok";
    }
    if (verb == "delay") {
      int delay = -1, jitter = -1;
      if (!(words >> delay >> jitter) || delay < 0 || jitter < 0 || jitter > delay || delay > 60'000)
        return "error: delay MS JITTER_MS (jitter at most the delay)";
      m_Settings.delayMs = delay;
      m_Settings.jitterMs = jitter;
      return "ok";
    }
    if (verb == "stats") {
      return "connections " + std::to_string(m_Connections) + " resets " + std::to_string(m_Resets) + " bytes " +
             std::to_string(m_Bytes) + " blackholes " + std::to_string(m_BlackHoles);
    }
    return "error: unknown command";
  }

  Settings m_Settings;
  std::mt19937 m_Random;
  int m_Listen = -1;
  int m_Control = -1;
  std::vector<std::unique_ptr<Link>> m_Links;
  std::vector<int> m_ControlClients;
  std::vector<std::string> m_ControlInput;
  Clock::time_point m_SilentUntil{};
  long long m_Connections = 0, m_Resets = 0, m_Bytes = 0, m_BlackHoles = 0;
};

bool ReadInt(const char* text, int& out, int low, int high) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (!*text || *end || value < low || value > high) return false;
  out = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Settings s;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    int seed = 0;
    if (flag == "--listen-host") {
      in_addr a{};
      if (::inet_pton(AF_INET, argv[i + 1], &a) != 1 || (ntohl(a.s_addr) >> 24) != 127) {
        std::fprintf(stderr, "link-proxy: --listen-host must be a loopback address, not %s\n", argv[i + 1]);
        return 2;
      }
      s.listenHost = a.s_addr;
      continue;
    }
    const bool ok = flag == "--target"   ? ReadInt(argv[i + 1], s.target, 1, 65535)
                    : flag == "--listen"  ? ReadInt(argv[i + 1], s.listen, 0, 65535)
                    : flag == "--control" ? ReadInt(argv[i + 1], s.control, 0, 65535)
                    : flag == "--delay"   ? ReadInt(argv[i + 1], s.delayMs, 0, 60'000)
                    : flag == "--jitter"  ? ReadInt(argv[i + 1], s.jitterMs, 0, 60'000)
                    : flag == "--seed"    ? (ReadInt(argv[i + 1], seed, 0, 1 << 30) && ((s.seed = static_cast<unsigned>(seed)), true))
                                          : false;
    if (!ok) {
      std::fprintf(stderr, "link-proxy: bad option %s %s\n", argv[i], argv[i + 1]);
      return 2;
    }
  }
  if (argc % 2 == 0 || s.target == 0 || s.jitterMs > s.delayMs) {
    std::fprintf(stderr, "usage: %s --target PORT [--listen P] [--control P] [--delay MS] [--jitter MS] [--seed N]\n",
                 argv[0]);
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  Proxy proxy(s);
  if (!proxy.Open()) {
    std::fprintf(stderr, "link-proxy: cannot open the loopback ports: %s\n", std::strerror(errno));
    return 1;
  }
  proxy.Run();
}
