/*
 * Finds the regular and bold DejaVu Sans files, opens them on demand at the sizes asked for and
 * measures text with them. FindFonts yields the two paths, FontCache is built from them and owns
 * the open fonts, and FontMetrics asks that cache for each width. SDL_ttf runs for exactly as long
 * as the cache lives, so no font pointer may be used after it.
 */
#include "app/Fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/Log.h"
#include "tamblor/Version.h"

namespace app {

namespace {

constexpr const char* kDebianDir = "/usr/share/fonts/truetype/dejavu/";

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Asks fontconfig for the file of a pattern. The command is fixed text: nothing from outside
// reaches the shell.
std::string FcMatch(const char* pattern) {
  // The pattern sits inside single quotes, so it must not hold one itself. The format prints the
  // bare path without a line break, so the output can be used as it comes.
  const std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) return {};
  std::string out;
  std::array<char, 512> buf{};
  size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), pipe.get())) > 0) out.append(buf.data(), n);
  return out;
}

// fc-match always answers with something; only a DejaVu Sans file will do.
std::string FindOne(const char* file, const char* pattern) {
  // An unknown binary location gives no folder, never one relative to the working directory.
  if (const std::filesystem::path dir = InstalledDataDir(); !dir.empty()) {
    if (std::string p = (dir / "fonts" / file).string(); IsFile(p)) return p;
  }
  if (std::string p = std::string(kDebianDir) + file; IsFile(p)) return p;
  std::string p = FcMatch(pattern);
  // Comparing the file name also stops the regular face from standing in for a missing bold one.
  if (IsFile(p) && std::filesystem::path(p).filename() == file) return p;
  return {};
}

}  // namespace

std::filesystem::path InstalledDataDir() {
  std::error_code ec;
  const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // The ".." parts are resolved in the text alone, so this gives a path even when the folder does
  // not exist.
  return (binary.parent_path() / tamblor::kDataDirFromBinary).lexically_normal();
}

std::optional<FontFiles> FindFonts(std::string& error) {
  FontFiles files{FindOne("DejaVuSans.ttf", "DejaVu Sans:style=Book"),
                  FindOne("DejaVuSans-Bold.ttf", "DejaVu Sans:style=Bold")};
  if (files.regular.empty() || files.bold.empty()) {
    error = "cannot find the DejaVu Sans fonts (DejaVuSans.ttf and DejaVuSans-Bold.ttf); "
            "install them, for example with 'apt-get install fonts-dejavu-core'";
    return std::nullopt;
  }
  engine::Log::Debug("Fonts: " + files.regular + ", " + files.bold);
  return files;
}

FontCache::FontCache(FontFiles files) : m_Files(std::move(files)) {
  m_Ready = TTF_Init() == 0;
  if (!m_Ready) engine::Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts must be closed before TTF_Quit, which runs only to balance a TTF_Init that worked.
  for (auto& [key, open] : m_Fonts) {
    if (open.font) TTF_CloseFont(open.font);
  }
  if (m_Ready) TTF_Quit();
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  if (!m_Ready) return nullptr;
  // Clamped before the key is made, so sizes 600 and 512 share one entry and 0 is opened as 1.
  pixelSize = std::clamp(pixelSize, 1, 512);
  const auto key = std::make_pair(pixelSize, bold);
  if (auto it = m_Fonts.find(key); it != m_Fonts.end()) {
    it->second.lastAsked = ++m_Asked;
    return it->second.font;
  }
  // Reached only on a miss. Making room before opening keeps the map at 24 entries or fewer, and
  // it is why an earlier pointer may be dead after this call.
  if (m_Fonts.size() >= kOpenAtMost) CloseLeastRecent();
  const std::string& path = bold ? m_Files.bold : m_Files.regular;
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
  if (!font && !m_Reported[bold]) {
    m_Reported[bold] = true;
    engine::Log::Error("Cannot open the font " + path + ": " + TTF_GetError());
  }
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A failed open is stored as nullptr too, so the file is not tried again at this size and weight
  // until the entry is dropped.
  m_Fonts[key] = Open{font, ++m_Asked};
  return font;
}

void FontCache::CloseLeastRecent() {
  const auto oldest = std::min_element(m_Fonts.begin(), m_Fonts.end(), [](const auto& a, const auto& b) {
    return a.second.lastAsked < b.second.lastAsked;
  });
  if (oldest == m_Fonts.end()) return;
  if (oldest->second.font) TTF_CloseFont(oldest->second.font);
  m_Fonts.erase(oldest);
}

float FontMetrics::Width(std::string_view utf8, int fontSize, bool bold) {
  TTF_Font* font = m_Fonts.Get(fontSize, bold);
  int w = 0, h = 0;
  // The view need not end in a zero byte, which SDL_ttf requires, hence the copy. A missing font
  // or a failed measurement counts as width 0.
  if (!font || utf8.empty() || TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

}  // namespace app
