#pragma once
// The engine: one frame is input, Start of new behaviours, Update, routines, LateUpdate,
// end-of-frame waits, pending destruction, pending scene load. Rendering is the front-end's,
// after Step. Headless runs and tests drive the same frame with Step(dt): a manual clock.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/EventSystem.h"
#include "engine/RoutineScheduler.h"
#include "engine/SceneManager.h"
#include "engine/Sprite.h"
#include "engine/services/AudioOut.h"
#include "engine/services/Clipboard.h"
#include "engine/services/CredentialStore.h"
#include "engine/services/Http.h"
#include "engine/services/Platform.h"
#include "engine/services/Settings.h"
#include "engine/services/TextMetrics.h"
#include "engine/services/WebView.h"

namespace engine {

// The engine's services; a missing one is given its test backend.
struct Services {
  std::unique_ptr<Settings> settings;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<AudioOut> audio;
  std::unique_ptr<Http> http;
  std::unique_ptr<CredentialStore> credentials;
  std::unique_ptr<Clipboard> clipboard;
  std::unique_ptr<TextMetrics> textMetrics;
  std::unique_ptr<WebViews> webViews;
};

class Engine {
 public:
  explicit Engine(Services services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run (the most recently made one still alive). Static lookups such as
  // the scene singletons and Time go through it.
  static Engine& Current();
  static Engine* CurrentOrNull();

  // Advances the clock by dt seconds and runs one frame.
  void Step(double deltaSeconds);

  double time() const { return static_cast<double>(m_Clock.micros) / 1e6; }
  std::int64_t timeMicros() const { return m_Clock.micros; }
  float deltaTime() const { return m_DeltaTime; }
  std::uint64_t frameCount() const { return m_Clock.frame; }
  // The frame a request made now belongs to: the running one, or between frames the next one.
  std::uint64_t requestFrame() const { return m_InFrame ? m_Clock.frame : m_Clock.frame + 1; }

  SceneManager& scenes() { return m_Scenes; }
  const SceneManager& scenes() const { return m_Scenes; }
  RoutineScheduler& routines() { return m_Routines; }
  EventSystem& input() { return m_Input; }
  SpriteLibrary& sprites() { return m_Sprites; }
  Settings& settings() { return *m_Services.settings; }
  Platform& platform() { return *m_Services.platform; }
  AudioOut& audio() { return *m_Services.audio; }
  Http& http() { return *m_Services.http; }
  CredentialStore& credentials() { return *m_Services.credentials; }
  Clipboard& clipboard() { return *m_Services.clipboard; }
  TextMetrics& textMetrics() { return *m_Services.textMetrics; }
  WebViews& webViews() { return *m_Services.webViews; }
  Services& services() { return m_Services; }

  // The layout the scenes are laid out in, and the size of its canvas. Set it through
  // engine::SwitchLayout (engine/components/Layout.h), which lays out the loaded scenes again.
  LayoutKind layout() const { return m_Layout; }
  Vec2 canvasSize() const;
  void SetLayoutKind(LayoutKind kind) { m_Layout = kind; }

  // Destroys the object (with its children) or the component at the end of this frame.
  void Destroy(SceneObject& object);
  void Destroy(Component& component);

  // Application events, delivered to every behaviour of the loaded scenes.
  void SetApplicationPause(bool paused);
  bool applicationPaused() const { return m_Paused; }
  void ApplicationQuit();

 private:
  void ForEachBehaviour(bool activeOnly, const std::function<void(Behaviour&)>& fn);
  std::vector<std::weak_ptr<Component>> ActiveBehaviours();
  void ApplyPendingDestroys();

  Services m_Services;
  RoutineScheduler::Clock m_Clock;
  float m_DeltaTime = 0;
  size_t m_LastActiveCount = 0;  // size of the last walk, to reserve the next one
  bool m_Paused = false;
  LayoutKind m_Layout = LayoutKind::Tall;
  bool m_InFrame = false;
  RoutineScheduler m_Routines;
  SpriteLibrary m_Sprites;
  EventSystem m_Input;
  std::vector<std::weak_ptr<SceneObject>> m_DestroyObjects;
  std::vector<std::weak_ptr<Component>> m_DestroyComponents;
  Engine* m_Previous = nullptr;
  SceneManager m_Scenes;  // last: its scenes are destroyed first
};

// Frame time of the current engine.
namespace Time {
inline float deltaTime() { return Engine::Current().deltaTime(); }
inline double time() { return Engine::Current().time(); }
inline std::uint64_t frameCount() { return Engine::Current().frameCount(); }
}  // namespace Time

// Object operations on the current engine.
// A copy of `original` and its subtree (components copied through Clone) as the last child of
// `parent`, or as a root of the active scene. References inside the tree are pointed at the copies.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent);
inline void Destroy(SceneObject& object) { Engine::Current().Destroy(object); }
inline void Destroy(Component& component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(SceneObject& object) { Engine::Current().scenes().DontDestroyOnLoad(object); }
// A new root object in the active scene.
SceneObject& CreateObject(std::string name);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().scenes().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
