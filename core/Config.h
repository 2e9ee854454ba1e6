#pragma once
// The endpoints the client talks to: the server address page, the version and notice pages, the
// billing and currency services and the pages a forced update opens. A plain value, read at
// start-up (config.json and flags) and handed to the scenes that need it. The defaults point at
// a development server on this machine; the currency access key has no built-in value.

#include <string>
#include <vector>

namespace WebSockClient {

struct Config {
  std::string addressPage = "http://127.0.0.1:8700/servers.txt";  // game server list, host:port lines
  std::string versionPage = "http://127.0.0.1:8700/version.txt";  // latest published version
  std::string noticePage = "http://127.0.0.1:8700/notice.txt";    // channel screen notice
  std::string billingHost = "http://127.0.0.1:8700";              // card payment pages
  std::string currencyHost = "http://127.0.0.1:8700";             // currency-rate service
  std::string currencyKey;                                        // its access key: secret, never logged
  std::string productPage = "http://127.0.0.1:8700/";             // product web page
  std::string storePage = "http://127.0.0.1:8700/store";          // app-store page (forced update)
  std::string caFile;  // extra trusted CA certificates (PEM) for wss, besides the system's

  // Not from config.json: loopback addresses the link check treats as another machine, so that
  // tests of the plain-ws refusal never send anything off this machine.
  std::vector<std::string> remoteForTest;
  // Set when config.json exists but could not be used (the defaults stand): what to tell the player.
  std::string problem;

  bool operator==(const Config&) const = default;
};

}  // namespace WebSockClient
