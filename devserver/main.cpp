// tamblor-devserver: the loopback game server with bots. Prints one line with its two addresses,
// serves until SIGINT or SIGTERM, then saves everything and stops.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <pthread.h>
#include <sys/resource.h>

#include "devserver/DevServer.h"
#include "devserver/Options.h"
#include "devserver/store/Store.h"
#include "engine/Log.h"
#include "engine/services/PrivateFiles.h"
#include "tamblor/Version.h"

namespace devserver {

// One line "id=ID idx=N nick=NICK wallet=W bank=B cash=C" from the store; 1 when there is no such
// account or the store cannot be read. The store holds what the server saved when it stopped.
int PrintAccount(const std::string& dataDir, const std::string& loginId) {
  try {
    Store store(dataDir + "/devserver.sqlite");
    for (const UserRow& row : store.LoadUsers()) {
      if (row.id != loginId) continue;
      std::cout << "id=" << row.id << " idx=" << row.idx << " nick=" << row.nick << " wallet=" << row.wallet
                << " bank=" << row.bank << " cash=" << row.cash << std::endl;
      return 0;
    }
    std::cerr << "tamblor-devserver: no account " << loginId << "\n";
  } catch (const std::exception& e) {
    std::cerr << "tamblor-devserver: " << e.what() << "\n";
  }
  return 1;
}

}  // namespace devserver

int main(int argc, char** argv) {
  std::string error;
  const auto options = devserver::ParseOptions({argv + 1, static_cast<size_t>(argc > 0 ? argc - 1 : 0)}, error);
  if (!options) {
    std::cerr << "tamblor-devserver: " << error << "\n" << devserver::UsageText();
    return 2;
  }
  if (options->help) {
    std::cout << devserver::UsageText();
    return 0;
  }
  if (options->version) {
    std::cout << "tamblor-devserver " << tamblor::kVersion << "\n";
    return 0;
  }

  const std::string dataDir = devserver::DataDirectory(*options);
  std::error_code ec;
  if (!engine::CreatePrivateDirectories(dataDir, ec)) {
    std::cerr << "tamblor-devserver: cannot make " << dataDir << ": " << ec.message() << "\n";
    return 1;
  }
  engine::Log::OpenFile(dataDir + "/devserver.log");
  engine::Log::Debug(std::string("tamblor-devserver ") + tamblor::kVersion + " starting");
  if (options->printAccount) return devserver::PrintAccount(dataDir, *options->printAccount);

  devserver::ServerConfig config = devserver::DefaultServerConfig();
  if (!devserver::LoadServerConfig(dataDir + "/devserver.json", config, error)) {
    std::cerr << "tamblor-devserver: " << error << "\n";
    return 1;
  }
  devserver::ApplyOptions(*options, config);

  // The signals are taken by sigwait below; every thread started from here on inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  // Every connection holds a descriptor: the connection cap, not the default soft limit of the
  // descriptor count, should be what turns peers away.
  if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }

  devserver::DevServer::Settings settings;
  settings.host = options->host;
  settings.port = options->port;
  settings.httpPort = options->httpPort;
  settings.databasePath = dataDir + "/devserver.sqlite";
  settings.tlsCert = options->tlsCert;
  settings.tlsKey = options->tlsKey;
  settings.config = std::move(config);
  const std::uint64_t seed = settings.config.service.seed;
  try {
    devserver::DevServer server(std::move(settings));
    engine::Log::Debug("tamblor-devserver: data in " + dataDir + ", seed " + std::to_string(seed) + ", speed " +
                       std::to_string(options->speed) + ", " + std::to_string(options->bots) + " bots per table");
    std::cout << server.StartLine() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    engine::Log::Debug(std::string("tamblor-devserver: stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
    server.Stop();
  } catch (const std::exception& e) {
    std::cerr << "tamblor-devserver: " << e.what() << "\n";
    return 1;
  }
  engine::Log::Debug("tamblor-devserver: stopped");
  return 0;
}
