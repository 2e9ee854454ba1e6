#pragma once
// Files only their owner may read: data directories, logs and databases hold players' ids,
// balances and diagnostic lines.

#include <string>
#include <system_error>

namespace engine {

// Creates `dir` and any missing parents; the directories made here get mode 0700. Directories
// that already exist keep their mode (a shared parent such as ~/.local/share is not ours).
// True when `dir` is a directory afterwards.
bool CreatePrivateDirectories(const std::string& dir, std::error_code& ec);

// Opens (creating when missing) `path` for writing with mode 0600, also narrowing the mode of an
// existing file of ours. A file descriptor, or -1 with errno set.
int OpenPrivateFile(const std::string& path, int flags);

}  // namespace engine
