#include "core/TagNode.h"

#include "core/TagParser.h"

namespace WebSockClient {

std::string TagNode::GetString() const { return TagParser::GetString(Child); }

namespace {

// The list entry of the first child named `name`, so that a lookup copies no shared_ptr (a
// counter step each way) unless the caller keeps the node.
const std::shared_ptr<TagNode>* FindChild(const std::optional<TagNodeList>& children,
                                          std::string_view name) {
  if (!children) return nullptr;
  for (const auto& node : *children) {
    if (node && node->Name == name) return &node;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<TagNode> TagNode::GetNode(std::string_view NodeName) const {
  const auto* node = FindChild(Child, NodeName);
  return node ? *node : nullptr;
}

std::optional<std::string> TagNode::GetNodeValue(std::string_view NodeName) const {
  const auto* node = FindChild(Child, NodeName);
  if (!node) return std::nullopt;
  return (*node)->Value;
}

std::shared_ptr<TagNode> TagNode::AddChild(std::string name, std::string value) {
  auto node = std::make_shared<TagNode>(std::move(name), std::move(value));
  if (!Child) Child.emplace();
  Child->push_back(node);
  return node;
}

}  // namespace WebSockClient
