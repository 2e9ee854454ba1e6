#pragma once
// The system clipboard through SDL (needs SDL's video part, i.e. a window).

#include "engine/services/Clipboard.h"

namespace engine {

class SdlClipboard : public Clipboard {
 public:
  // Text beyond this many bytes is not taken from the clipboard: a field never needs more.
  static constexpr size_t kMaxBytes = 64 * 1024;

  std::string GetText() override;
  void SetText(const std::string& utf8) override;
};

}  // namespace engine
