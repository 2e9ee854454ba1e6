// tamblor-tool parse: shows how the client reads a message. One message text per input line,
// one JSON line per message with the tree the parser makes.
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/TagParser.h"
#include "tools/Command.h"

namespace {

using Json = nlohmann::ordered_json;  // keeps Name, Value, Child in that order

Json ToJson(const WebSockClient::TagNode& node) {
  Json children = Json::array();
  for (const WebSockClient::TagNode* child : node.Children()) children.push_back(ToJson(*child));
  return Json{{"Name", node.Name}, {"Value", node.Value}, {"Child", std::move(children)}};
}

int Parse(std::span<const std::string> args) {
  if (!args.empty()) {
    std::cerr << "tamblor-tool parse: takes no arguments, reads messages from stdin\n";
    return 2;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    const auto root = WebSockClient::TagParser::Parser(line);
    // Messages are UTF-8, but a debugging tool must not choke on a broken one: bytes that are
    // not valid UTF-8 come out as U+FFFD.
    std::cout << ToJson(*root).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
  }
  return 0;
}

const tools::Command::Add kParse{
    "parse", "reads one message text per line from stdin, prints each parsed tree as JSON",
    Parse};

}  // namespace
