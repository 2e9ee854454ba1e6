#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Log.h"
#include "engine/desktop/GtkWebView.h"

namespace engine {

namespace {

using MakeFunction = WebViews* (*)(const WebViewHost*);

// Beside the running program first (an installed client), then the build's own place.
std::string ModulePath() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = self.parent_path() / "libtamblor_webkit.so";
    if (std::filesystem::exists(beside, error)) return beside.string();
  }
  return TAMBLOR_WEBKIT_MODULE;
}

// Holds the views; the real backend is loaded with the first one and does the work from then on.
class LoadingWebViews : public WebViews {
 public:
  explicit LoadingWebViews(WebViewHost host) : m_Host(std::move(host)) {}

 protected:
  std::shared_ptr<WebView> DoCreate(const Rect& frame) override {
    if (!Load()) return nullptr;
    return DoCreateIn(*m_Backend, frame);
  }
  void Pump() override {
    if (m_Backend) PumpIn(*m_Backend);
  }

 private:
  bool Load() {
    if (m_Tried) return m_Backend != nullptr;
    m_Tried = true;
    const std::string path = ModulePath();
    // Never closed: GTK keeps threads and handlers of its own once started.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      Log::Error(std::string("Web view: cannot load ") + path + ": " + dlerror());
      return false;
    }
    auto make = reinterpret_cast<MakeFunction>(dlsym(module, "TamblorMakeGtkWebViews"));
    if (!make) {
      Log::Error("Web view: " + path + " is not the web view module");
      return false;
    }
    m_Backend.reset(make(&m_Host));
    return m_Backend != nullptr;
  }

  WebViewHost m_Host;
  std::unique_ptr<WebViews> m_Backend;
  bool m_Tried = false;
};

}  // namespace

std::unique_ptr<WebViews> MakeGtkWebViews(WebViewHost host) {
  return std::make_unique<LoadingWebViews>(std::move(host));
}

}  // namespace engine
