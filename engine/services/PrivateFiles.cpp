/*
 * Creates directories as 0700 and files as 0600, naming the mode in the creating call so that a
 * new entry never starts out with a wider one.
 */
#include "engine/services/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace engine {

bool CreatePrivateDirectories(const std::string& dir, std::error_code& ec) {
  namespace fs = std::filesystem;
  ec.clear();
  std::vector<fs::path> missing;
  // Collects from the deepest level up to the first existing ancestor; the loop below creates them
  // parent first.
  for (fs::path p = fs::path(dir).lexically_normal(); !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST passes because a trailing slash lists the same directory twice, as "d/" and "d".
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      ec.assign(errno, std::generic_category());
      return false;
    }
  }
  return fs::is_directory(dir, ec);
}

int OpenPrivateFile(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) (void)::fchmod(fd, 0600);  // a file left from an earlier, laxer version
  return fd;
}

}  // namespace engine
