/*
 * Turns the settings file into a Config, lays flag values over it and writes the result to the
 * debug log. One table ties each key and flag to a Config member, and reading, overriding and
 * logging all go through it. LoadConfig starts from a default Config and replaces single members,
 * so whatever it rejects leaves that member's default in place. ApplyOverrides has to run after
 * LoadConfig to win, since both simply assign.
 */
#include "app/Config.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/services/Platform.h"

namespace app {

namespace {

// The start screen's line for a config.json that could not be used.
const std::string kConfigUnusableText = "config.json уншигдсангүй, үндсэн хаягийг ашиглав";

// The two booleans closing a row are isAddress and secret. The size is spelled out, so a tenth row
// needs the 9 raised; a row removed without lowering it would leave an entry with a null key for
// the lookups to compare against.
const std::array<ConfigField, 9> kFields{{
    {"addressPage", "--address-page", "URL", "page listing the game servers (host:port lines)",
     &Config::addressPage, true, false},
    {"versionPage", "--version-page", "URL", "page with the minimum app version", &Config::versionPage, true,
     false},
    {"noticePage", "--notice-page", "URL", "page with the channel notices", &Config::noticePage, true, false},
    {"billingHost", "--billing-host", "URL", "host of the card payment pages", &Config::billingHost, true, false},
    {"currencyHost", "--currency-host", "URL", "host of the currency-rate service", &Config::currencyHost, true,
     false},
    {"currencyKey", "--currency-key", "KEY", "access key of the currency-rate service", &Config::currencyKey,
     false, true},
    {"productPage", "--product-page", "URL", "product web page", &Config::productPage, true, false},
    {"storePage", "--store-page", "URL", "app-store page for updates", &Config::storePage, true, false},
    {"caFile", "--ca-file", "FILE", "extra trusted CA certificates (PEM) for wss", &Config::caFile, false, false},
}};

const ConfigField* FindByKey(const std::string& key) {
  for (const ConfigField& f : kFields) {
    if (key == f.key) return &f;
  }
  return nullptr;
}

}  // namespace

std::span<const ConfigField> ConfigFields() { return kFields; }

const ConfigField* FindConfigFieldByFlag(const std::string& flag) {
  for (const ConfigField& f : kFields) {
    if (flag == f.flag) return &f;
  }
  return nullptr;
}

Config LoadConfig(const std::string& path) {
  Config config;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return config;

  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  // A directory can open like a file and fail only on reading, hence the second test. An empty
  // file passes here, because only the fail bit of `text` is set, and is then reported as invalid
  // JSON.
  if (!in || std::filesystem::is_directory(path, ec)) {
    engine::Log::Error("Config " + path + ": cannot be read; using the default endpoints");
    config.problem = kConfigUnusableText;
    return config;
  }

  // Without exceptions a syntax error comes back as a discarded value. It is tested before
  // is_object(), which would be false for it too and log the wrong reason.
  nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    engine::Log::Error("Config " + path + ": not valid JSON; using the default endpoints");
    config.problem = kConfigUnusableText;
    return config;
  }
  if (!doc.is_object()) {
    engine::Log::Error("Config " + path + ": expected a JSON object; using the default endpoints");
    config.problem = kConfigUnusableText;
    return config;
  }
  for (const auto& [key, value] : doc.items()) {
    const ConfigField* field = FindByKey(key);
    // Values never appear in these lines: one of them may be the access key.
    if (!field) {
      engine::Log::Error("Config " + path + ": unknown setting \"" + key + "\" ignored");
    } else if (!value.is_string()) {
      // This test has to precede the branches below: get<std::string>() throws on a number, a list
      // or null.
      engine::Log::Error("Config " + path + ": \"" + key + "\" must be a text; keeping the default");
    } else if (field->isAddress && !engine::IsOpenableUrl(value.get<std::string>())) {
      engine::Log::Error("Config " + path + ": \"" + key + "\" is not an http or https address; keeping the default");
    } else {
      config.*(field->member) = value.get<std::string>();
    }
  }
  return config;
}

void ApplyOverrides(Config& config, const ConfigOverrides& overrides) {
  for (const auto& [key, value] : overrides) {
    // A key without a row is passed over silently. An empty value is assigned like any other and
    // so clears the member.
    if (const ConfigField* field = FindByKey(key)) config.*(field->member) = value;
  }
}

void LogConfig(const Config& config) {
  for (const ConfigField& f : kFields) {
    const std::string& value = config.*(f.member);
    engine::Log::Debug(std::string("Config ") + f.key + ": " +
                       (f.secret ? (value.empty() ? "not set" : "set") : value));
  }
}

}  // namespace app
