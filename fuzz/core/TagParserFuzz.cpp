// Differential fuzz target: the tag parser must give exactly the trees of the defined,
// copy-based algorithm on any input, malformed or not, and must never crash.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/TagParser.h"
#include "tests/core/TagParserReference.h"

namespace {

[[noreturn]] void Mismatch(const char* what, const std::string& text, const std::string& fast,
                           const std::string& slow) {
  std::fprintf(stderr, "tag parser differs from reference (%s)\ninput: %s\nfast: %s\nreference: %s\n",
               what, text.c_str(), fast.c_str(), slow.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace WebSockClient;
  // The reference is quadratic; past this size it only slows the search down.
  if (size > 16384) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);

  const auto fast = TagParser::Parser(text);
  const auto slow = reference::Parser(text);
  if (!reference::SameTree(*fast, *slow)) {
    Mismatch("whole message", text, reference::Dump(*fast), reference::Dump(*slow));
  }

  std::string fastLeft, slowLeft;
  const auto fastInner = TagParser::Parser(text, fastLeft);
  const auto slowInner = reference::Parser(text, slowLeft);
  if (fastLeft != slowLeft || !reference::SameChildren(*fastInner, *slowInner)) {
    Mismatch("inner parse", text, fastLeft, slowLeft);
  }

  // The parse only moves text around: each element serialises to as many bytes as it was read
  // from, so its children's text plus the root's value is the cleaned input, byte for byte long.
  const size_t cleaned = text.size() - std::count_if(text.begin(), text.end(), [](char c) {
                           return c == '\t' || c == '\r' || c == '\n';
                         });
  if (fast->GetString().size() + fast->Value.size() != cleaned) {
    Mismatch("serialised length", text, fast->GetString(), "");
  }
  return 0;
}
