#pragma once
// The parse exactly as the message format describes it, with copies: cut each element out of
// the remaining text and search again from its start. Slow and obviously faithful; the tests
// and the fuzzer check the real parser against it. Header-only so the fuzz harness can use it.

#include <memory>
#include <string>

#include "core/TagNode.h"
#include "core/TagParser.h"

namespace WebSockClient::reference {

inline TagNodeList Parser(std::string s, std::string& V, int depth = 1) {
  TagNodeList result;
  while (!s.empty()) {
    const size_t i = s.find('<');
    if (i == std::string::npos) break;
    const size_t j = s.find('>', i);
    if (j == std::string::npos) break;
    const std::string name = s.substr(i + 1, j - i - 1);
    const size_t k = s.find("</" + name + ">");
    if (k == std::string::npos) break;
    const std::string content = s.substr(j + 1, k - j - 1);
    auto node = std::make_shared<TagNode>(name, "");
    if (depth >= TagParser::MaxDepth) {
      node->Child.emplace();
      node->Value = content;
    } else {
      std::string left;
      node->Child = Parser(content, left, depth + 1);
      node->Value = left;
    }
    result.push_back(node);
    s.erase(i, k + name.size() + 3 - i);
  }
  V = s;
  return result;
}

inline std::shared_ptr<TagNode> Parser(std::string str) {
  std::erase(str, '\t');
  std::erase(str, '\r');
  std::erase(str, '\n');
  auto root = std::make_shared<TagNode>("root", "");
  std::string left;
  root->Child = Parser(str, left);
  root->Value = left;
  return root;
}

// Same tree: names, values and children alike; an absent child list equals an empty one.
inline bool SameTree(const TagNode& a, const TagNode& b) {
  if (a.Name != b.Name || a.Value != b.Value) return false;
  const size_t na = a.Child ? a.Child->size() : 0;
  const size_t nb = b.Child ? b.Child->size() : 0;
  if (na != nb) return false;
  for (size_t n = 0; n < na; ++n) {
    if (!SameTree(*(*a.Child)[n], *(*b.Child)[n])) return false;
  }
  return true;
}

// A compact, readable form for tables and failure messages: name="value"[child, child].
inline void Dump(const TagNode& node, std::string& out) {
  out += node.Name;
  out += "=\"";
  out += node.Value;
  out += '"';
  if (node.Child && !node.Child->empty()) {
    out += '[';
    for (size_t n = 0; n < node.Child->size(); ++n) {
      if (n) out += ", ";
      Dump(*(*node.Child)[n], out);
    }
    out += ']';
  }
}

inline std::string Dump(const TagNode& node) {
  std::string out;
  Dump(node, out);
  return out;
}

inline bool SameList(const TagNodeList& a, const TagNodeList& b) {
  if (a.size() != b.size()) return false;
  for (size_t n = 0; n < a.size(); ++n) {
    if (!SameTree(*a[n], *b[n])) return false;
  }
  return true;
}

}  // namespace WebSockClient::reference
