#pragma once
// The storage of one tag tree: nodes and the text they view, bump-allocated from a chain of
// blocks that are freed together when the last shared_ptr into the tree goes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string_view>

#include "core/TagNode.h"

namespace WebSockClient {

class TagArena : public std::enable_shared_from_this<TagArena> {
 public:
  // `firstBlock` bytes come in the same allocation as the arena and its shared_ptr count: the
  // parser sizes it so that a message fits whole.
  static std::shared_ptr<TagArena> Make(size_t firstBlock);

  // Use Make. `first` is the room allocated with the arena.
  TagArena(char* const* first, size_t firstBlock)
      : m_At(*first), m_End(*first + firstBlock), m_NextSize(2 * firstBlock) {}
  ~TagArena();
  TagArena(const TagArena&) = delete;
  TagArena& operator=(const TagArena&) = delete;

  // A node of this tree. Its destructor never runs: it owns nothing (see TagNode::m_OwnArena).
  TagNode* NewNode(std::string_view name, std::string_view value) {
    auto* node = new (Allocate(sizeof(TagNode), alignof(TagNode))) TagNode();
    node->Name = name;
    node->Value = value;
    node->m_Arena = this;
    return node;
  }

  // A new last child of parent, which must be of this tree.
  TagNode* NewChild(TagNode& parent, std::string_view name, std::string_view value) {
    TagNode* node = NewNode(name, value);
    parent.Append(node);
    return node;
  }

  // Room for `bytes` bytes of text.
  char* AllocateText(size_t bytes) { return static_cast<char*>(Allocate(bytes, 1)); }

  std::string_view Copy(std::string_view text) {
    if (text.empty()) return {};
    char* at = AllocateText(text.size());
    std::char_traits<char>::copy(at, text.data(), text.size());
    return {at, text.size()};
  }

  // A pointer to `node` (one of this tree's) that keeps the tree alive.
  std::shared_ptr<TagNode> Share(const TagNode* node) {
    return std::shared_ptr<TagNode>(shared_from_this(), const_cast<TagNode*>(node));
  }

 private:
  // A block taken after the first one; the first is freed with the arena's own allocation.
  struct Block {
    Block* previous;
  };

  void* Allocate(size_t bytes, size_t align) {
    auto at = (reinterpret_cast<std::uintptr_t>(m_At) + align - 1) & ~(align - 1);
    if (at + bytes > reinterpret_cast<std::uintptr_t>(m_End)) {
      Grow(bytes + align);
      at = (reinterpret_cast<std::uintptr_t>(m_At) + align - 1) & ~(align - 1);
    }
    m_At = reinterpret_cast<char*>(at + bytes);
    return reinterpret_cast<void*>(at);
  }

  void Grow(size_t atLeast);

  Block* m_Blocks = nullptr;
  char* m_At = nullptr;
  char* m_End = nullptr;
  size_t m_NextSize = 0;
};

}  // namespace WebSockClient
