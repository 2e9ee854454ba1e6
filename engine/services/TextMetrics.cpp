/*
 * Estimates text width without fonts by counting UTF-8 lead bytes; continuation bytes (10xxxxxx)
 * add nothing, so "é" counts once.
 */
#include "engine/services/TextMetrics.h"

namespace engine {

float FixedTextMetrics::Width(std::string_view utf8, int fontSize, bool /*bold*/) {
  size_t characters = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++characters;
  }
  return static_cast<float>(characters) * advance * static_cast<float>(fontSize);
}

}  // namespace engine
