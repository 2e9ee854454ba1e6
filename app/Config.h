#pragma once
// The endpoints the client talks to, read from config.json in the data directory and overridden
// by command-line flags. A plain value: the app keeps it and hands it to whoever needs it.
//
// config.json is one JSON object of texts, for example
//   { "addressPage": "https://example.org/servers.txt", "currencyKey": "..." }
// Every key is optional; a missing file means the defaults, which point at a development server
// on this machine. The access key has no built-in value.

#include <map>
#include <span>
#include <string>

#include "core/Config.h"

namespace app {

using Config = WebSockClient::Config;

// One setting: its key in config.json, its flag, and whether it must be an http(s) address.
struct ConfigField {
  const char* key;
  const char* flag;
  const char* metavar;
  const char* help;
  std::string Config::*member;
  bool isAddress;
  bool secret;  // never written to the log
};
std::span<const ConfigField> ConfigFields();
const ConfigField* FindConfigFieldByFlag(const std::string& flag);

// Reads the file; a missing one is the defaults, silently. A file that cannot be read or is not
// a JSON object logs one error line and gives the defaults; a field of the wrong type, an address
// that is not http or https, or an unknown key logs one error line each and keeps the default for
// that field.
Config LoadConfig(const std::string& path);

// Flag values by config key (see ConfigField::key), already checked by the option parser.
using ConfigOverrides = std::map<std::string, std::string>;
void ApplyOverrides(Config& config, const ConfigOverrides& overrides);

// Debug lines that say where the client will connect; the access key only as set or not set.
void LogConfig(const Config& config);

}  // namespace app
