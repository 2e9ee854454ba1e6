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

#include "core/TagArena.h"

namespace WebSockClient {

namespace {

constexpr size_t npos = std::string_view::npos;

// Working lists reused by every parse on the thread, so that a message costs no allocations
// beyond its arena. A parse never starts another one on the same thread.
struct Scratch {
  std::vector<size_t> opens;  // its size is room, not a count
  std::string cleaned;        // the text without line characters, when it had some

  void Trim() {
    // Keep the memory of ordinary messages, not of a freak one.
    constexpr size_t kKeep = 1 << 14;
    if (opens.size() > kKeep) std::vector<size_t>().swap(opens);
    if (cleaned.capacity() > kKeep) std::string().swap(cleaned);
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
  // The tree's text is a copy of `text` in a new arena, sized so that the copy and every node
  // the parse can make fit in its first block: an element takes two '<' and five bytes. Past
  // a few thousand nodes the arena grows as the nodes come, so that a text of many '<' and few
  // elements does not reserve far more than it uses.
  explicit ElementParser(std::string_view text)
      : m_Scratch(ThreadScratch()), m_Opens(ListOpenings(text, m_Scratch.opens)),
        m_Arena(TagArena::Make(text.size() + MostNodes(text) * sizeof(TagNode) + alignof(TagNode))),
        m_Text(m_Arena->Copy(text)) {}
  ~ElementParser() { m_Scratch.Trim(); }
  ElementParser(const ElementParser&) = delete;
  ElementParser& operator=(const ElementParser&) = delete;

  // Parses the whole text as elements at `depth` into the children and Value of a new node.
  std::shared_ptr<TagNode> ParseAll(std::string_view name, int depth) {
    TagNode* top = m_Arena->NewNode(name, {});
    Parse(0, m_Text.size(), 0, m_Opens.size(), depth, *top);
    return m_Arena->Share(top);
  }

 private:
  // Parses the elements of m_Text[begin, end) made at `depth` into the children of parent, and
  // makes the text outside them its Value. The '<' positions of the range are m_Opens[first, last).
  void Parse(size_t begin, size_t end, size_t first, size_t last, int depth, TagNode& parent) {
    // The text left over is usually one piece or none: a view of it. Only pieces split by
    // elements are joined, in a string that costs nothing until then.
    std::string_view left;
    std::string joined;
    auto keep = [&](std::string_view piece) {
      if (left.empty() && joined.empty()) {
        left = piece;
        return;
      }
      if (joined.empty()) joined.assign(left);
      joined.append(piece);
    };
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

      if (open > pos) keep(m_Text.substr(pos, open - pos));
      const std::string_view content = m_Text.substr(nameEnd + 1, close - nameEnd - 1);
      if (closeIndex == inner || depth >= TagParser::MaxDepth) {
        // A leaf, or too deep to look into: the content is the value.
        m_Arena->NewChild(parent, name, content);
      } else {
        TagNode* node = m_Arena->NewChild(parent, name, {});
        Parse(nameEnd + 1, close, inner, closeIndex, depth + 1, *node);
      }
      pos = close + name.size() + 3;
      next = closeIndex + 1;
    }
    if (pos < end) keep(m_Text.substr(pos, end - pos));
    parent.Value = joined.empty() ? left : m_Arena->Copy(joined);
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

  size_t MostNodes(std::string_view text) const {
    constexpr size_t kReservedNodes = 4096;
    return std::min({m_Opens.size() / 2, text.size() / 5, kReservedNodes}) + 1;
  }

  static constexpr size_t kShortName = 64;
  Scratch& m_Scratch;
  std::span<const size_t> m_Opens;  // every '<' position of m_Text, ascending
  std::shared_ptr<TagArena> m_Arena;
  std::string_view m_Text;  // the arena's copy of the text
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
  // then the text is parsed as it stands.
  std::string_view text = str;
  if (HasLineChars(str)) {
    std::string& cleaned = ThreadScratch().cleaned;
    cleaned.clear();
    std::remove_copy_if(str.begin(), str.end(), std::back_inserter(cleaned), IsLineChar);
    text = cleaned;
  }
  return ElementParser(text).ParseAll("root", 1);
}

std::shared_ptr<TagNode> TagParser::Parser(std::string_view str, std::string& V) {
  auto top = ElementParser(str).ParseAll({}, 1);
  V = top->Value;  // str may view V itself: the tree has its own copy
  return top;
}

std::string TagParser::GetString(const TagNode& parent) {
  // An explicit stack, so that a deep hand-built tree cannot exhaust the call stack.
  struct Level {
    TagNode::ChildList::iterator next;
    const TagNode* owner;  // whose children these are
  };
  std::string out;
  std::vector<Level> stack;
  stack.push_back({parent.Children().begin(), &parent});
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next == TagNode::ChildList::iterator()) {
      const TagNode* owner = level.owner;
      stack.pop_back();
      if (!stack.empty()) out.append("</").append(owner->Name).push_back('>');  // not the top
      continue;
    }
    const TagNode* node = *level.next++;
    out.push_back('<');
    out.append(node->Name).push_back('>');
    out.append(node->Value);
    if (!node->Children().empty()) {
      stack.push_back({node->Children().begin(), node});  // `level` is not used past this point
    } else {
      out.append("</").append(node->Name).push_back('>');
    }
  }
  return out;
}

}  // namespace WebSockClient
