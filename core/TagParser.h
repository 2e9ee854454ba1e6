#pragma once
// The text form of tag messages: `<name>value<child>...</child></name>`, no attributes, no
// escapes. The parser never fails: malformed text stops the parse and stays as text.

#include <memory>
#include <string>
#include <string_view>

#include "core/TagNode.h"

namespace WebSockClient {

class TagParser {
 public:
  // Elements at this depth (the root's children are at depth 1) are not parsed further: their
  // whole content becomes their Value and they get no children. Bounds the recursion
  // on hostile input.
  static constexpr int MaxDepth = 64;

  // Parses a whole message: TAB, CR and LF are removed everywhere first, then the top-level
  // elements become the children of a node named "root", the text outside them its Value.
  static std::shared_ptr<TagNode> Parser(std::string_view str);

  // Parses one stretch of text as top-level elements (depth 1), the children of the nameless
  // node returned; V receives the text left over (also that node's Value): everything outside
  // the elements, plus the unparsed rest from where the parse stopped.
  static std::shared_ptr<TagNode> Parser(std::string_view str, std::string& V);

  // `<Name>Value` + children + `</Name>` for each child of parent in order.
  static std::string GetString(const TagNode& parent);

  TagParser() = delete;
};

}  // namespace WebSockClient
