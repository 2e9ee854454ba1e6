// tamblor-tool wscat: talks to a game server by hand. Sends every line of standard input as one
// tag message (raw DEFLATE compressed unless --plain) and prints the text of every received
// message as one line. After each line it waits for a reply (at most --wait seconds) before it
// sends the next, so replies follow their requests. Ends once the input has ended and nothing
// arrived for --wait seconds, or when the server closes the connection (which it reports).
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/ClientNetwork.h"
#include "engine/Engine.h"
#include "tools/Command.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kUsage =
    "URL [--plain] [--ca-file FILE] [--wait S]: sends stdin lines as messages, each after the last one's reply "
    "(or S seconds, default 1), prints replies";

struct Options {
  std::string url;
  bool plain = false;
  std::string caFile;
  double waitSeconds = 1.0;
};

std::optional<Options> ParseArgs(std::span<const std::string> args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--plain") {
      o.plain = true;
    } else if (a == "--ca-file" && i + 1 < args.size()) {
      o.caFile = args[++i];
    } else if (a == "--wait" && i + 1 < args.size()) {
      const std::string& v = args[++i];
      double s = -1;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s);
      if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(s) || s < 0) return std::nullopt;
      o.waitSeconds = s;
    } else if (!a.empty() && a[0] != '-' && o.url.empty()) {
      o.url = a;
    } else {
      return std::nullopt;
    }
  }
  if (o.url.empty()) return std::nullopt;
  return o;
}

// Standard input read on its own thread, so the frame loop never blocks on it. The thread is
// detached (a blocked read must not hold up the exit) and shares the state it writes.
class LineReader {
 public:
  LineReader() {
    std::thread([state = m_State] { Run(*state); }).detach();
  }

  std::optional<std::string> Pop() {
    std::lock_guard lock(m_State->mutex);
    if (m_State->lines.empty()) return std::nullopt;
    std::string line = std::move(m_State->lines.front());
    m_State->lines.pop_front();
    return line;
  }
  // Input has ended and every line was taken.
  bool Done() {
    std::lock_guard lock(m_State->mutex);
    return m_State->ended && m_State->lines.empty();
  }

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool ended = false;
  };
  static void Run(State& state) {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::lock_guard lock(state.mutex);
      state.lines.push_back(line);
    }
    std::lock_guard lock(state.mutex);
    state.ended = true;
  }

  std::shared_ptr<State> m_State = std::make_shared<State>();
};

// Runs the connect routine; the frame loop below does the rest.
class Connector : public engine::Behaviour {
 public:
  void Begin(WebSockClient::ClientNetwork& client, std::string url) {
    StartRoutine(Run(client, std::move(url)), "connect");
  }
  bool finished = false;
  std::string failure;

 private:
  engine::Routine Run(WebSockClient::ClientNetwork& client, std::string url) {
    try {
      co_await client.Connect(std::move(url));
    } catch (const std::exception& e) {
      failure = e.what();
    }
    finished = true;
  }
};

// One received text as one output line: the parser ignores line breaks, so dropping them
// keeps the message's meaning.
void PrintLine(std::string text) {
  std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
  std::cout << text << '\n' << std::flush;
}

int Wscat(std::span<const std::string> args) {
  const std::optional<Options> options = ParseArgs(args);
  if (!options) {
    std::cerr << "usage: tamblor-tool wscat " << kUsage << '\n';
    return 2;
  }
  WebSockClient::ClientNetwork::CompressPacket = !options->plain;

  engine::Engine engine;
  engine.scenes().Register("wscat", [](engine::Scene& s) { s.CreateRoot("wscat").AddComponent<Connector>(); });
  engine.scenes().LoadSceneNow("wscat");
  auto* connector = engine.scenes().FindObjectOfType<Connector>();

  WebSockClient::ClientNetwork client;
  engine::net::WebSocketClientOptions socketOptions;
  socketOptions.caFile = options->caFile;
  client.SetSocketOptions(socketOptions);
  connector->Begin(client, options->url);

  // A real clock drives the frames.
  auto last = Clock::now();
  auto step = [&] {
    std::this_thread::sleep_for(5ms);
    const auto now = Clock::now();
    engine.Step(std::chrono::duration<double>(now - last).count());
    last = now;
  };
  while (!connector->finished) step();
  if (!client.IsConnect()) {
    std::string why = connector->failure;
    if (why.empty() && client.Sock()) why = client.Sock()->error().value_or("the connection closed");
    std::cerr << "tamblor-tool wscat: cannot connect to " << options->url << ": " << why << '\n';
    return 1;
  }

  LineReader input;
  const auto wait = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options->waitSeconds));
  auto lastActivity = Clock::now();
  bool awaitingReply = false;
  long sent = 0;
  for (;;) {
    if (awaitingReply && Clock::now() - lastActivity >= wait) awaitingReply = false;  // no answer: go on
    if (!awaitingReply) {
      if (std::optional<std::string> line = input.Pop()) {
        client.Send(*line);
        ++sent;
        awaitingReply = true;
        lastActivity = Clock::now();
      }
    }
    const bool open = client.IsConnect();  // read before draining: messages come before the close
    while (std::optional<std::string> text = client.GetRecvString()) {
      PrintLine(std::move(*text));
      awaitingReply = false;
      lastActivity = Clock::now();
    }
    if (!open) {
      std::cerr << "tamblor-tool wscat: the server closed the connection after " << sent
                << (sent == 1 ? " line" : " lines") << (input.Done() ? "" : "; the rest was not sent") << '\n';
      return input.Done() ? 0 : 1;
    }
    if (input.Done() && !awaitingReply && Clock::now() - lastActivity >= wait) break;
    step();
  }
  client.Disconnect();
  return 0;
}

const tools::Command::Add kWscat{"wscat", kUsage, Wscat};

}  // namespace
