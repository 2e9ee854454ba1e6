#pragma once
// One element of a tag message: its name, its own text and its child elements. A tree lives in
// one TagArena: its nodes and text sit in a few large blocks that go away together, and every
// shared_ptr to a node of the tree keeps the whole tree alive. Nodes are never copied.

#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace WebSockClient {

class TagArena;

class TagNode {
 public:
  // The child elements in order: a forward range of `const TagNode*`.
  class ChildList {
   public:
    class iterator {
     public:
      using iterator_category = std::forward_iterator_tag;
      using value_type = const TagNode*;
      using difference_type = std::ptrdiff_t;
      using pointer = const value_type*;
      using reference = const TagNode*;
      iterator() = default;
      explicit iterator(const TagNode* node) : m_Node(node) {}
      const TagNode* operator*() const { return m_Node; }
      iterator& operator++() {
        m_Node = m_Node->m_Next;
        return *this;
      }
      iterator operator++(int) {
        iterator before = *this;
        ++*this;
        return before;
      }
      bool operator==(const iterator&) const = default;

     private:
      const TagNode* m_Node = nullptr;
    };

    explicit ChildList(const TagNode& parent) : m_Parent(&parent) {}
    iterator begin() const { return iterator(m_Parent->m_First); }
    iterator end() const { return iterator(); }
    size_t size() const { return m_Parent->m_Count; }
    bool empty() const { return m_Parent->m_Count == 0; }
    const TagNode* front() const { return m_Parent->m_First; }

   private:
    const TagNode* m_Parent;
  };

  // A node of its own, not part of a tree yet: its children and their text go to an arena it
  // makes and owns on the first AddChild (or at once, for a name or value).
  TagNode() {}  // user-provided: a new node is not zero-filled before its members are built
  TagNode(std::string_view name, std::string_view value);
  TagNode(const TagNode&) = delete;
  TagNode& operator=(const TagNode&) = delete;

  // Serialises the children only; the node's own Name and Value are not written. A request is
  // a nameless node whose children are its tags.
  std::string GetString() const;

  ChildList Children() const { return ChildList(*this); }

  // First direct child named exactly NodeName; null when there is none. The pointer shares
  // ownership of the whole tree.
  std::shared_ptr<TagNode> GetNode(std::string_view NodeName) const;
  // Value of GetNode(NodeName); absent when there is no such child.
  std::optional<std::string> GetNodeValue(std::string_view NodeName) const;

  // Appends a childless node, its name and value copied into the tree, and returns it.
  std::shared_ptr<TagNode> AddChild(std::string_view name, std::string_view value);
  // Replaces Value with a copy kept by the tree.
  void SetValue(std::string_view value);

  // Views of text the tree owns (or of static text). Assign only text that outlives the tree.
  std::string_view Name;
  std::string_view Value;

 private:
  friend class TagArena;

  TagArena& Arena();
  void Append(TagNode* child);

  TagNode* m_First = nullptr;
  TagNode* m_Last = nullptr;
  TagNode* m_Next = nullptr;
  std::uint32_t m_Count = 0;
  TagArena* m_Arena = nullptr;  // the tree's arena; null on a lone node that has none yet
  // Set only on a node made on its own: it owns the arena of its tree. Nodes inside an arena
  // leave it empty, so the arena may drop them without running their destructors.
  std::shared_ptr<TagArena> m_OwnArena;
};

}  // namespace WebSockClient
