#pragma once
// The parse exactly as the message format describes it, with copies: cut each element out of
// the remaining text and search again from its start. Slow and obviously faithful; the tests
// and the fuzzer check the real parser against it. Header-only so the fuzz harness can use it.

#include <memory>
#include <string>

#include "core/TagNode.h"
#include "core/TagParser.h"

namespace WebSockClient::reference {

// Parses s into the children of parent; parent's Value and V receive the text left over.
inline void ParseInto(TagNode& parent, std::string s, std::string& V, int depth = 1) {
  while (!s.empty()) {
    const size_t i = s.find('<');
    if (i == std::string::npos) break;
    const size_t j = s.find('>', i);
    if (j == std::string::npos) break;
    const std::string name = s.substr(i + 1, j - i - 1);
    const size_t k = s.find("</" + name + ">");
    if (k == std::string::npos) break;
    const std::string content = s.substr(j + 1, k - j - 1);
    auto node = parent.AddChild(name, "");
    if (depth >= TagParser::MaxDepth) {
      node->SetValue(content);
    } else {
      std::string left;
      ParseInto(*node, content, left, depth + 1);
    }
    s.erase(i, k + name.size() + 3 - i);
  }
  parent.SetValue(s);
  V = s;
}

inline std::shared_ptr<TagNode> Parser(std::string s, std::string& V) {
  auto top = std::make_shared<TagNode>();
  ParseInto(*top, std::move(s), V);
  return top;
}

inline std::shared_ptr<TagNode> Parser(std::string str) {
  std::erase(str, '\t');
  std::erase(str, '\r');
  std::erase(str, '\n');
  auto root = std::make_shared<TagNode>("root", "");
  std::string left;
  ParseInto(*root, str, left);
  return root;
}

// Same children, in order, with the same names, values and children.
inline bool SameChildren(const TagNode& a, const TagNode& b);

// Same tree: names, values and children alike.
inline bool SameTree(const TagNode& a, const TagNode& b) {
  return a.Name == b.Name && a.Value == b.Value && SameChildren(a, b);
}

inline bool SameChildren(const TagNode& a, const TagNode& b) {
  if (a.Children().size() != b.Children().size()) return false;
  auto other = b.Children().begin();
  for (const TagNode* child : a.Children()) {
    if (!SameTree(*child, **other++)) return false;
  }
  return true;
}

// A compact, readable form for tables and failure messages: name="value"[child, child].
inline void Dump(const TagNode& node, std::string& out) {
  out += node.Name;
  out += "=\"";
  out += node.Value;
  out += '"';
  if (!node.Children().empty()) {
    out += '[';
    for (const TagNode* child : node.Children()) {
      if (child != node.Children().front()) out += ", ";
      Dump(*child, out);
    }
    out += ']';
  }
}

inline std::string Dump(const TagNode& node) {
  std::string out;
  Dump(node, out);
  return out;
}

}  // namespace WebSockClient::reference
