#pragma once
// The pages the client fetches besides the game itself: the address page, the version and
// notice pages, the two test billing pages and the currency-rate endpoint. Plain values in,
// responses out: no state, so the HTTP thread may call it freely.

#include <string>
#include <vector>

#include "devserver/http/HttpServer.h"

namespace devserver {

struct PageSettings {
  std::vector<std::string> servers;  // "host:port" of every WebSocket listener
  std::string version = "0.1.0";
  std::string notice;
  double mntUsdRate = 0.000351;
  std::string currencyKey;        // empty: any key is accepted
  std::string billingAutoAnswer;  // "", "success" or "failure": what the billing pages do by themselves
};

HttpResponse ServePage(const PageSettings& settings, const HttpRequest& request);

}  // namespace devserver
