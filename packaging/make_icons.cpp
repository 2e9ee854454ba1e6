// tamblor-icons DIR SIZE...: writes the client's icon as DIR/<S>x<S>/apps/<app id>.png for each
// size, the folders of the desktop's hicolor icon theme. Run by the build; not installed.
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/AppIcon.h"
#include "tamblor/Version.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tamblor-icons DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    int size = 0;
    const auto [end, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), size);
    if (ec != std::errc() || end != arg.data() + arg.size() || size < 16 || size > 1024) {
      std::fprintf(stderr, "tamblor-icons: not a size from 16 to 1024: %s\n", argv[i]);
      return 2;
    }
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = root / folder / "apps";
    std::error_code fsError;
    std::filesystem::create_directories(dir, fsError);
    std::string error;
    const app::SurfacePtr surface = app::ToSurface(app::DrawAppIcon(size));
    if (fsError || !app::SavePng(surface.get(), (dir / (std::string(tamblor::kAppId) + ".png")).string(), error)) {
      std::fprintf(stderr, "tamblor-icons: %s\n", fsError ? fsError.message().c_str() : error.c_str());
      return 1;
    }
  }
  return 0;
}
