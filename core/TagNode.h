#pragma once
// One element of a tag message: its name, its own text and its child elements. Nodes are shared
// by reference (a reply's tree is handed to whoever handles it) and never copied.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace WebSockClient {

class TagNode;
using TagNodeList = std::vector<std::shared_ptr<TagNode>>;

class TagNode {
 public:
  TagNode() {}  // user-provided: a new node is not zero-filled before its members are built
  TagNode(std::string name, std::string value) : Name(std::move(name)), Value(std::move(value)) {}
  TagNode(const TagNode&) = delete;
  TagNode& operator=(const TagNode&) = delete;

  // Serialises the children only; the node's own Name and Value are not written. A request is
  // a nameless node whose children are its tags.
  std::string GetString() const;

  // First direct child named exactly NodeName; null when there is none.
  std::shared_ptr<TagNode> GetNode(std::string_view NodeName) const;
  // Value of GetNode(NodeName); absent when there is no such child.
  std::optional<std::string> GetNodeValue(std::string_view NodeName) const;

  // Appends a childless node (its own Child list absent) and returns it.
  std::shared_ptr<TagNode> AddChild(std::string name, std::string value);

  std::string Name;
  std::string Value;
  // Absent on a node built with AddChild until it gets a child; the parser always sets it.
  // Absent and empty mean the same to every operation here.
  std::optional<TagNodeList> Child;
};

}  // namespace WebSockClient
