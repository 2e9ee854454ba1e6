#include "engine/services/Platform.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace engine {

bool IsOpenableUrl(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!starts("http://") && !starts("https://")) return false;
  for (unsigned char c : url) {
    if (c < 0x21 || c == 0x7f) return false;  // no blanks or control characters
  }
  return true;
}

void DesktopPlatform::Quit() {
  if (onQuit) onQuit();
}

void DesktopPlatform::SetKeepAwake(bool keepAwake) {
  if (onKeepAwake) onKeepAwake(keepAwake);
}

bool DesktopPlatform::OpenURL(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Error("Refused to open an address that is not http or https");
    return false;
  }
  // Straight to the opener's argument list: no shell sees the address.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Error(std::string("Cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // Reap it without blocking the frame: xdg-open returns once the browser is asked.
  std::thread([pid] {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace engine
