#pragma once
// What the system around the client offers: its kind, the application version, quitting,
// keeping the screen awake and opening an address with the system's opener.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, LinuxEditor };

class Platform {
 public:
  virtual ~Platform() = default;
  virtual RuntimePlatform kind() const = 0;
  virtual std::string applicationVersion() const = 0;
  virtual void Quit() = 0;
  virtual void SetKeepAwake(bool keepAwake) = 0;
  // Opens the address in the system browser (http, https) or store; other schemes are refused.
  // False when it is refused or the opener cannot be started.
  virtual bool OpenURL(const std::string& url) = 0;
};

// The desktop: xdg-open for addresses (started without a shell), quitting through a callback
// the front-end installs.
class DesktopPlatform : public Platform {
 public:
  explicit DesktopPlatform(std::string version) : m_Version(std::move(version)) {}
  RuntimePlatform kind() const override { return RuntimePlatform::LinuxPlayer; }
  std::string applicationVersion() const override { return m_Version; }
  void Quit() override;
  void SetKeepAwake(bool keepAwake) override;
  bool OpenURL(const std::string& url) override;

  std::function<void()> onQuit;
  std::function<void(bool)> onKeepAwake;

 private:
  std::string m_Version;
};

// For tests: records what was asked.
class TestPlatform : public Platform {
 public:
  RuntimePlatform kind() const override { return platformKind; }
  std::string applicationVersion() const override { return version; }
  void Quit() override { ++quitCount; }
  void SetKeepAwake(bool k) override { keepAwake = k; }
  bool OpenURL(const std::string& url) override {
    openedUrls.push_back(url);
    return canOpen;
  }

  RuntimePlatform platformKind = RuntimePlatform::LinuxPlayer;
  std::string version = "1.0.0";
  int quitCount = 0;
  bool keepAwake = false;
  std::vector<std::string> openedUrls;
  bool canOpen = true;
};

// Whether an address may be handed to the system opener: http or https only.
bool IsOpenableUrl(const std::string& url);

}  // namespace engine
