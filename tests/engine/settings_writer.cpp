// Writes the settings file over and over through FileSettings, as the client does, until it is
// killed: generation N holds "gen" = N and "blob" = N's digits repeated, so a reader can tell a
// whole file from a torn one.
#include <string>

#include "engine/services/Settings.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  engine::FileSettings settings(argv[1]);
  // Each run goes on from the generation the last one left, so versions only ever grow.
  for (long gen = std::stol(settings.GetString("gen").value_or("0")) + 1;; ++gen) {
    const std::string n = std::to_string(gen);
    std::string blob;
    while (blob.size() < 200'000) blob += n + ",";
    settings.SetString("blob", blob);
    settings.SetString("gen", n);
  }
}
