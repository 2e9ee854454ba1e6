#include "engine/sdl/SdlClipboard.h"

#include <SDL.h>

#include <cstring>

#include "engine/Log.h"

namespace engine {

std::string SdlClipboard::GetText() {
  if (!SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string out(text, ::strnlen(text, kMaxBytes));
  SDL_free(text);
  // A cut in the middle of a character would leave a broken tail: drop its partial bytes.
  if (out.size() == kMaxBytes) {
    size_t lead = out.size() - 1;
    while (lead > 0 && (static_cast<unsigned char>(out[lead]) & 0xC0) == 0x80) --lead;
    const auto b = static_cast<unsigned char>(out[lead]);
    const size_t len = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (lead + len > out.size()) out.resize(lead);
  }
  return out;
}

void SdlClipboard::SetText(const std::string& utf8) {
  if (SDL_SetClipboardText(utf8.c_str()) != 0) Log::Error(std::string("Cannot set the clipboard: ") + SDL_GetError());
}

}  // namespace engine
