#pragma once
// One client per data directory: a second client on the same directory would overwrite the
// first one's settings and book every hand twice. The lock is an flock on a file in the
// directory, held for as long as this object lives; the kernel drops it when the process ends,
// however it ends, so a crash never leaves a stale lock.

#include <optional>
#include <string>

namespace app {

class DataDirLock {
 public:
  // The lock on `dir`, or none with `error` saying why (another client holds it, or the lock
  // file cannot be made).
  static std::optional<DataDirLock> Acquire(const std::string& dir, std::string& error);

  DataDirLock(DataDirLock&& other) noexcept : m_Fd(other.m_Fd) { other.m_Fd = -1; }
  DataDirLock& operator=(DataDirLock&&) = delete;
  DataDirLock(const DataDirLock&) = delete;
  ~DataDirLock();

  // What a second start shows on screen: the directory is named.
  static std::string InUseText(const std::string& dir);

 private:
  explicit DataDirLock(int fd) : m_Fd(fd) {}
  int m_Fd = -1;
};

// Narrows an existing data directory of ours to 0700 (an earlier version may have left 0755);
// one that belongs to another user is left alone. True when it was changed.
bool TightenDataDir(const std::string& dir);

}  // namespace app
