#pragma once
// The system clipboard: text only. The desktop backend is SDL's clipboard; tests and headless
// runs keep the text in memory.

#include <string>

namespace engine {

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string GetText() = 0;  // empty when the clipboard holds no text
  virtual void SetText(const std::string& utf8) = 0;
};

class MemoryClipboard : public Clipboard {
 public:
  std::string GetText() override { return text; }
  void SetText(const std::string& utf8) override { text = utf8; }

  std::string text;
};

}  // namespace engine
