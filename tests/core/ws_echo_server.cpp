// A loopback WebSocket echo server for the wscat test. Prints its port, then sends every message
// back: inflated and compressed again (raw DEFLATE), or as it came with --plain. A payload that
// does not inflate is answered with "bad payload". With --cert FILE --key FILE it serves wss;
// with --close-after N it closes each connection after answering N messages.
// Ends on SIGTERM or SIGINT, or after a minute.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/net/Deflate.h"
#include "engine/net/WebSocketServer.h"

int main(int argc, char** argv) {
  bool plain = false;
  long closeAfter = 0;
  engine::net::WebSocketServerOptions options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plain") == 0) {
      plain = true;
    } else if (std::strcmp(argv[i], "--cert") == 0 && i + 1 < argc) {
      options.certFile = argv[++i];
    } else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
      options.keyFile = argv[++i];
    } else if (std::strcmp(argv[i], "--close-after") == 0 && i + 1 < argc) {
      closeAfter = std::atol(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: ws_echo_server [--plain] [--cert FILE --key FILE] [--close-after N]\n");
      return 2;
    }
  }

  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTERM);
  sigaddset(&stop, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);  // before the server's threads start: they inherit it

  engine::net::WebSocketServer* self = nullptr;
  std::mutex answeredLock;
  std::map<engine::net::ConnectionId, long> answered;
  engine::net::WebSocketServerHandlers handlers;
  handlers.onMessage = [&](engine::net::ConnectionId id, std::vector<uint8_t> payload) {
    if (!plain) {
      try {
        payload = engine::net::Compress(engine::net::Decompress(payload));
      } catch (const engine::net::DeflateError&) {
        const std::string bad = "bad payload";
        payload = engine::net::Compress(std::vector<uint8_t>(bad.begin(), bad.end()));
      }
    }
    self->Send(id, std::move(payload));
    if (closeAfter <= 0) return;
    bool close = false;
    {
      std::lock_guard lock(answeredLock);
      close = ++answered[id] >= closeAfter;
    }
    if (close) self->Close(id);
  };
  engine::net::WebSocketServer server(handlers, options);
  self = &server;
  std::printf("%u\n", static_cast<unsigned>(server.Port()));
  std::fflush(stdout);

  const timespec limit{60, 0};
  sigtimedwait(&stop, nullptr, &limit);
  server.Stop();
  return 0;
}
