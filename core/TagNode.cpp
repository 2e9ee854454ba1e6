#include "core/TagNode.h"

#include <algorithm>

#include "core/TagArena.h"
#include "core/TagParser.h"

namespace WebSockClient {

namespace {

// Allocates the shared_ptr's control block (which holds the arena) with `room` more bytes
// behind it, and says where those start. The arena is built after the allocation, so it can
// take them as its first block.
template <class T>
struct WithRoom {
  using value_type = T;
  size_t room;
  char** start;

  WithRoom(size_t room, char** start) : room(room), start(start) {}
  template <class U>
  WithRoom(const WithRoom<U>& other) : room(other.room), start(other.start) {}

  T* allocate(size_t n) {
    static_assert(alignof(T) >= alignof(TagNode) && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    char* p = static_cast<char*>(::operator new(n * sizeof(T) + room));
    *start = p + n * sizeof(T);
    return reinterpret_cast<T*>(p);
  }
  void deallocate(T* p, size_t) { ::operator delete(p); }
  template <class U>
  bool operator==(const WithRoom<U>&) const {
    return true;
  }
};

}  // namespace

std::shared_ptr<TagArena> TagArena::Make(size_t firstBlock) {
  char* first = nullptr;
  return std::allocate_shared<TagArena>(WithRoom<TagArena>(firstBlock, &first), &first,
                                        firstBlock);
}

TagArena::~TagArena() {
  while (m_Blocks) {
    Block* previous = m_Blocks->previous;
    ::operator delete(m_Blocks);
    m_Blocks = previous;
  }
}

void TagArena::Grow(size_t atLeast) {
  // Blocks double, so a tree built node by node costs a logarithmic number of allocations.
  constexpr size_t kMinBlock = 1024;
  const size_t size = std::max({atLeast + sizeof(Block), m_NextSize, kMinBlock});
  auto* block = static_cast<Block*>(::operator new(size));
  block->previous = m_Blocks;
  m_Blocks = block;
  m_At = reinterpret_cast<char*>(block + 1);
  m_End = reinterpret_cast<char*>(block) + size;
  m_NextSize = size * 2;
}

TagNode::TagNode(std::string_view name, std::string_view value) {
  if (!name.empty()) Name = Arena().Copy(name);
  if (!value.empty()) Value = Arena().Copy(value);
}

// Room for a request's few tags.
constexpr size_t kLoneBlock = 512;

TagArena& TagNode::Arena() {
  if (!m_Arena) {
    m_OwnArena = TagArena::Make(kLoneBlock);
    m_Arena = m_OwnArena.get();
  }
  return *m_Arena;
}

void TagNode::Append(TagNode* child) {
  if (m_Last) {
    m_Last->m_Next = child;
  } else {
    m_First = child;
  }
  m_Last = child;
  ++m_Count;
}

std::string TagNode::GetString() const { return TagParser::GetString(*this); }

namespace {

const TagNode* FindChild(const TagNode& parent, std::string_view name) {
  for (const TagNode* node : parent.Children()) {
    if (node->Name == name) return node;
  }
  return nullptr;
}

}  // namespace

std::shared_ptr<TagNode> TagNode::GetNode(std::string_view NodeName) const {
  const TagNode* node = FindChild(*this, NodeName);
  return node ? m_Arena->Share(node) : nullptr;
}

std::optional<std::string> TagNode::GetNodeValue(std::string_view NodeName) const {
  const TagNode* node = FindChild(*this, NodeName);
  if (!node) return std::nullopt;
  return std::string(node->Value);
}

std::shared_ptr<TagNode> TagNode::AddChild(std::string_view name, std::string_view value) {
  TagArena& arena = Arena();
  return arena.Share(arena.NewChild(*this, arena.Copy(name), arena.Copy(value)));
}

void TagNode::SetValue(std::string_view value) { Value = Arena().Copy(value); }

}  // namespace WebSockClient
