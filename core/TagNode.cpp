#include "core/TagNode.h"

#include "core/TagParser.h"

namespace WebSockClient {

std::string TagNode::GetString() const { return TagParser::GetString(Child); }

std::shared_ptr<TagNode> TagNode::GetNode(std::string_view NodeName) const {
  if (!Child) return nullptr;
  for (const auto& node : *Child) {
    if (node && node->Name == NodeName) return node;
  }
  return nullptr;
}

std::optional<std::string> TagNode::GetNodeValue(std::string_view NodeName) const {
  auto node = GetNode(NodeName);
  if (!node) return std::nullopt;
  return node->Value;
}

std::shared_ptr<TagNode> TagNode::AddChild(std::string name, std::string value) {
  auto node = std::make_shared<TagNode>(std::move(name), std::move(value));
  if (!Child) Child.emplace();
  Child->push_back(node);
  return node;
}

}  // namespace WebSockClient
