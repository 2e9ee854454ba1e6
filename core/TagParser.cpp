#include "core/TagParser.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace WebSockClient {

namespace {

constexpr size_t npos = std::string_view::npos;

// Nodes (each with its shared_ptr control block, one size) come from a free list of the thread
// that makes or frees them: a message costs no heap calls and no atomic steps beyond the
// shared_ptr's own, and a node kept from a message keeps only itself. A node freed on another
// thread joins that thread's list. A list keeps at most kKeep blocks (2 MiB); the rest go back
// to the heap.
class NodePool {
 public:
  static constexpr size_t kBlockBytes = 128;

  static void* Allocate(size_t bytes) {
    if (bytes > kBlockBytes || !t_List.head) return ::operator new(std::max(bytes, kBlockBytes));
    Free* block = t_List.head;
    t_List.head = block->next;
    --t_List.count;
    return block;
  }

  static void Deallocate(void* p, size_t bytes) {
    if (bytes > kBlockBytes || t_List.count >= kKeep) return ::operator delete(p);
    if (!t_List.head) t_ListReaper.Touch();
    auto* block = static_cast<Free*>(p);
    block->next = t_List.head;
    t_List.head = block;
    ++t_List.count;
  }

 private:
  static constexpr size_t kKeep = 1 << 14;
  struct Free {
    Free* next;
  };
  // Plain data, so that it stays usable after the thread's destructors ran: a node freed then
  // (by a static going away at exit) goes straight back to the heap.
  struct List {
    Free* head;
    size_t count;
  };
  struct Reaper {
    void Touch() {}  // odr-use, so the destructor is registered for the thread
    ~Reaper() {
      while (t_List.head) {
        Free* next = t_List.head->next;
        ::operator delete(t_List.head);
        t_List.head = next;
      }
      t_List.count = kKeep;
    }
  };
  static thread_local List t_List;
  static thread_local Reaper t_ListReaper;
};

thread_local NodePool::List NodePool::t_List{nullptr, 0};
thread_local NodePool::Reaper NodePool::t_ListReaper;

template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(NodePool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { NodePool::Deallocate(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const { return true; }
};

// Working lists reused by every parse on the thread, so that a message costs no allocations
// beyond its nodes. A parse never starts another one on the same thread.
struct Scratch {
  std::vector<size_t> opens;  // its size is room, not a count

  void Trim() {
    // Keep the memory of ordinary messages, not of a freak one.
    constexpr size_t kKeep = 1 << 14;
    if (opens.size() > kKeep) std::vector<size_t>().swap(opens);
  }
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

// Every '<' position of text, in order. This is the one pass that touches every byte, so on
// x86-64 it takes sixteen bytes at a step. The buffer grows with the count, not the text, and
// is never shrunk here (growing it zero-fills).
std::span<const size_t> ListOpenings(std::string_view text, std::vector<size_t>& buffer) {
  size_t count = 0;
  size_t* data = buffer.data();
  auto makeRoom = [&](size_t more) {
    if (buffer.size() - count < more) {
      buffer.resize(std::max(buffer.size() * 2, count + more + 256));
      data = buffer.data();
    }
  };
  size_t at = 0;
#ifdef __SSE2__
  const __m128i opening = _mm_set1_epi8('<');
  for (; at + 16 <= text.size(); at += 16) {
    makeRoom(16);
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, opening)));
    while (hits) {
      data[count++] = at + static_cast<size_t>(std::countr_zero(hits));
      hits &= hits - 1;
    }
  }
#endif
  makeRoom(text.size() - at);
  for (; at < text.size(); ++at) {
    if (text[at] == '<') data[count++] = at;
  }
  return {data, count};
}

// Parses one buffer by positions, without copying text or searching it again from the start.
//
// The defined algorithm cuts each element out of the remaining text and searches again from
// its beginning. Text before the cut holds no '<' (the cut started at the first one), so every
// later search can resume where the previous element ended: the first '<', the first '>' after
// it, and the closing tag, which cannot start inside `<name>` itself because the name holds no
// '>'. All three searches only ever stop at '<' positions, so the buffer's '<' positions are
// listed once and each level walks that list.
class ElementParser {
 public:
  explicit ElementParser(std::string_view text)
      : m_Text(text), m_Scratch(ThreadScratch()),
        m_Opens(ListOpenings(text, m_Scratch.opens)) {}
  ~ElementParser() { m_Scratch.Trim(); }
  ElementParser(const ElementParser&) = delete;
  ElementParser& operator=(const ElementParser&) = delete;

  std::shared_ptr<TagNode> MakeNode(std::string_view name, std::string_view value) {
    auto node = std::allocate_shared<TagNode>(PoolAllocator<TagNode>());
    // Appending to an empty string is a capacity check and a copy; assigning would take the
    // general replace path.
    node->Name.append(name);
    node->Value.append(value);
    return node;
  }

  // Parses the whole text as elements at `depth`.
  void ParseAll(int depth, TagNodeList& out, std::string& left) {
    Parse(0, m_Text.size(), 0, m_Opens.size(), depth, out, left);
  }

 private:
  // Parses the elements of m_Text[begin, end) made at `depth` into out, and appends the text
  // outside them to left. The '<' positions of the range are m_Opens[first, last).
  void Parse(size_t begin, size_t end, size_t first, size_t last, int depth, TagNodeList& out,
             std::string& left) {
    // Every element takes two of the range's '<', so the list is sized once; room left over
    // where children have children of their own is given back at the end.
    out.reserve(out.size() + (last - first) / 2);
    size_t pos = begin;
    size_t next = first;  // index of the first '<' at or after pos
    while (pos < end) {
      while (next < last && m_Opens[next] < pos) ++next;
      if (next == last) break;
      const size_t open = m_Opens[next];
      const size_t nameEnd = FindNameEnd(open + 1, end);
      if (nameEnd == npos) break;
      const std::string_view name = m_Text.substr(open + 1, nameEnd - open - 1);
      size_t inner = next + 1;  // first '<' of the content (the name may hold some)
      while (inner < last && m_Opens[inner] < nameEnd) ++inner;
      const size_t closeIndex = FindClosingTag(inner, end, name);
      if (closeIndex == npos) break;
      const size_t close = m_Opens[closeIndex];

      if (open > pos) left.append(m_Text.substr(pos, open - pos));
      const std::string_view content = m_Text.substr(nameEnd + 1, close - nameEnd - 1);
      if (closeIndex == inner || depth >= TagParser::MaxDepth) {
        // A leaf, or too deep to look into: the content is the value.
        out.emplace_back(MakeNode(name, content))->Child.emplace();
      } else {
        auto& node = out.emplace_back(MakeNode(name, {}));
        Parse(nameEnd + 1, close, inner, closeIndex, depth + 1, node->Child.emplace(), node->Value);
      }
      pos = close + name.size() + 3;
      next = closeIndex + 1;
    }
    if (pos < end) left.append(m_Text.substr(pos, end - pos));
    if (out.capacity() > 2 * out.size() + 8) out.shrink_to_fit();
  }

  // Index in m_Opens of the first `</name>` that ends before `end`, checking the '<' positions
  // from index `from` on; npos when there is none.
  size_t FindClosingTag(size_t from, size_t end, std::string_view name) {
    const size_t length = name.size() + 3;
    if (name.size() > kShortName) return FindLong(from, end, name);
    // At most kShortName + 3 bytes compared per '<', so linear in the text.
    for (size_t n = from; n < m_Opens.size(); ++n) {
      const size_t at = m_Opens[n];
      if (at >= end || end - at < length) return npos;
      if (m_Text[at + 1] == '/' && m_Text[at + length - 1] == '>' &&
          SameBytes(m_Text.data() + at + 2, name)) {
        return n;
      }
    }
    return npos;
  }

  // Names are a few bytes long: a plain loop beats a library call here.
  size_t FindNameEnd(size_t from, size_t end) const {
    for (size_t at = from; at < end; ++at) {
      if (m_Text[at] == '>') return at;
    }
    return npos;
  }

  // Two loads that overlap cover a name of 4 to 16 bytes; longer ones go word by word.
  static bool SameBytes(const char* text, std::string_view name) {
    const char* a = text;
    const char* b = name.data();
    size_t n = name.size();
    if (n >= 8) {
      for (; n > 16; n -= 8, a += 8, b += 8) {
        if (Load<std::uint64_t>(a) != Load<std::uint64_t>(b)) return false;
      }
      return Load<std::uint64_t>(a) == Load<std::uint64_t>(b) &&
             Load<std::uint64_t>(a + n - 8) == Load<std::uint64_t>(b + n - 8);
    }
    if (n >= 4) {
      return Load<std::uint32_t>(a) == Load<std::uint32_t>(b) &&
             Load<std::uint32_t>(a + n - 4) == Load<std::uint32_t>(b + n - 4);
    }
    for (size_t i = 0; i < n; ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  template <class Word>
  static Word Load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }

  // Long names: memmem, which stays linear however repetitive the name and the text are.
  size_t FindLong(size_t from, size_t end, std::string_view name) {
    if (from == m_Opens.size()) return npos;
    const size_t start = m_Opens[from];
    m_Needle.assign("</").append(name).push_back('>');
    if (start >= end || end - start < m_Needle.size()) return npos;
    const void* hit =
        memmem(m_Text.data() + start, end - start, m_Needle.data(), m_Needle.size());
    if (!hit) return npos;
    const size_t at = static_cast<size_t>(static_cast<const char*>(hit) - m_Text.data());
    return static_cast<size_t>(std::lower_bound(m_Opens.begin(), m_Opens.end(), at) -
                               m_Opens.begin());
  }

  static constexpr size_t kShortName = 64;
  std::string_view m_Text;
  Scratch& m_Scratch;
  std::span<const size_t> m_Opens;  // every '<' position of m_Text, ascending
  std::string m_Needle;
};

bool HasLineChars(std::string_view s) {
  if (s.empty()) return false;  // memchr must not see a view's null data
  return std::memchr(s.data(), '\n', s.size()) || std::memchr(s.data(), '\r', s.size()) ||
         std::memchr(s.data(), '\t', s.size());
}

bool IsLineChar(char c) { return c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

std::shared_ptr<TagNode> TagParser::Parser(std::string_view str) {
  // Line breaks and tabs never count, not even inside values; most messages have none, and
  // then the text is parsed where it stands.
  std::string cleaned;
  std::string_view text = str;
  if (HasLineChars(str)) {
    cleaned.reserve(str.size());
    std::remove_copy_if(str.begin(), str.end(), std::back_inserter(cleaned), IsLineChar);
    text = cleaned;
  }
  ElementParser parser(text);
  auto root = parser.MakeNode("root", {});
  parser.ParseAll(1, root->Child.emplace(), root->Value);
  return root;
}

TagNodeList TagParser::Parser(std::string_view str, std::string& V) {
  TagNodeList nodes;
  std::string left;  // str may view V itself, so V is written only at the end
  ElementParser(str).ParseAll(1, nodes, left);
  V = std::move(left);
  return nodes;
}

std::string TagParser::GetString(const std::optional<TagNodeList>& nodes) {
  return nodes ? GetString(*nodes) : std::string();
}

std::string TagParser::GetString(const TagNodeList& nodes) {
  // An explicit stack, so that a deep hand-built tree cannot exhaust the call stack.
  struct Level {
    const TagNodeList* list;
    size_t next;
    const TagNode* owner;  // whose closing tag follows the list; null for the top level
  };
  std::string out;
  std::vector<Level> stack;
  stack.push_back({&nodes, 0, nullptr});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == level.list->size()) {
      if (level.owner) out.append("</").append(level.owner->Name).push_back('>');
      stack.pop_back();
      continue;
    }
    const TagNode* node = (*level.list)[level.next++].get();
    if (!node) continue;
    out.push_back('<');
    out.append(node->Name).push_back('>');
    out.append(node->Value);
    if (node->Child && !node->Child->empty()) {
      stack.push_back({&*node->Child, 0, node});  // `level` is not used past this point
    } else {
      out.append("</").append(node->Name).push_back('>');
    }
  }
  return out;
}

}  // namespace WebSockClient
