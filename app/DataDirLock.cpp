/*
 * Keeps a second client off a data directory with a non-blocking flock, and narrows the
 * directory's permissions. The descriptor is the lock: Acquire hands it to the returned object, a
 * move passes it on and leaves -1 behind, and the last owner's destructor closes it.
 */
#include "app/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/services/PrivateFiles.h"

namespace app {

std::optional<DataDirLock> DataDirLock::Acquire(const std::string& dir, std::string& error) {
  const std::string path = dir + "/tamblor.lock";
  const int fd = engine::OpenPrivateFile(path, O_RDWR);
  if (fd < 0) {
    error = "Cannot make the lock file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, since close() may overwrite errno.
    const int why = errno;
    ::close(fd);
    error = why == EWOULDBLOCK ? "Another Tamblor client is running with the data directory " + dir
                               : "Cannot lock the data directory " + dir + ": " + std::strerror(why);
    return std::nullopt;
  }
  // The holder's process id, for a person looking at the directory.
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first: writing "42" over "1234567" would otherwise leave "4567" on a second line. A
  // failure here is ignored because the lock is already held.
  if (::ftruncate(fd, 0) == 0) (void)!::write(fd, pid.data(), pid.size());
  return DataDirLock(fd);
}

DataDirLock::~DataDirLock() {
  if (m_Fd >= 0) ::close(m_Fd);  // closing drops the lock
}

std::string DataDirLock::InUseText(const std::string& dir) {
  return "Tamblor аль хэдийн ажиллаж байна.\nЭнэ хавтсыг өөр цонх ашиглаж байна:\n" + dir;
}

bool TightenDataDir(const std::string& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
  if ((st.st_mode & 077) == 0) return false;
  // Keeps only the owner's bits: 0755 becomes 0700, 0550 becomes 0500.
  return ::chmod(dir.c_str(), st.st_mode & 0700) == 0;
}

}  // namespace app
