#pragma once
// DejaVu Sans, which covers the Cyrillic of the Mongolian texts, opened with SDL_ttf at the sizes
// the screens ask for.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/services/TextMetrics.h"

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace app {

struct FontFiles {
  std::string regular;
  std::string bold;
};

// The copies installed beside the program (<data dir>/fonts, when the install has them) first, then
// Debian's fonts-dejavu-core location, then fontconfig (fc-match). On failure `error` says what is
// missing and how to get it.
std::optional<FontFiles> FindFonts(std::string& error);

// The installed programs' own files: kDataDirFromBinary from the folder of the running binary.
// From the build tree that folder does not exist and the system's files are used.
std::filesystem::path InstalledDataDir();

// Open fonts, one per size and weight, the least recently asked for closed past `kOpenAtMost`:
// best-fit texts try many sizes once and would otherwise keep every one (about 150 KB each).
// A pointer from Get is good until the next Get.
class FontCache {
 public:
  static constexpr size_t kOpenAtMost = 24;

  explicit FontCache(FontFiles files);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // nullptr (logged once per file) when the font cannot be opened.
  TTF_Font* Get(int pixelSize, bool bold);
  size_t OpenCount() const { return m_Fonts.size(); }

 private:
  struct Open {
    TTF_Font* font = nullptr;
    unsigned long long lastAsked = 0;
  };
  void CloseLeastRecent();

  FontFiles m_Files;
  bool m_Ready = false;
  std::map<std::pair<int, bool>, Open> m_Fonts;
  unsigned long long m_Asked = 0;
  bool m_Reported[2] = {false, false};
};

// Widths as the renderer draws them, for the engine's text fields. The cache outlives the engine.
class FontMetrics : public engine::TextMetrics {
 public:
  explicit FontMetrics(FontCache& fonts) : m_Fonts(fonts) {}
  float Width(std::string_view utf8, int fontSize, bool bold) override;

 private:
  FontCache& m_Fonts;
};

}  // namespace app
