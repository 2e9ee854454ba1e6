#pragma once
// How wide a line of text is drawn, so the engine can place a field's caret, scroll its text and
// map a click to a character. The front-end measures with its fonts; tests use a fixed advance.

#include <string_view>

namespace engine {

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // Width in canvas pixels of one line of UTF-8 text at the font size.
  virtual float Width(std::string_view utf8, int fontSize, bool bold) = 0;
};

// Every character advances by `advance` times the font size.
class FixedTextMetrics : public TextMetrics {
 public:
  float Width(std::string_view utf8, int fontSize, bool bold) override;
  float advance = 0.5f;
};

}  // namespace engine
