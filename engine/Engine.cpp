/*
 * Drives the frame loop and the lifecycle hooks of behaviours, and copies object trees. Step walks
 * the loaded scenes into a list of weak pointers and calls hooks from that list, so a hook may
 * create or drop objects without upsetting the loop. Destroy just queues; the queues are emptied
 * near the end of Step, after the end-of-frame routines and before a pending scene load. The free
 * functions find their engine through g_Current, which the constructor, destructor and Step set
 * and put back.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
Engine* g_Current = nullptr;

// A std::exception thrown by one hook is logged and ends that hook alone; the loop goes on with
// the next behaviour.
template <class Fn>
void Guarded(const char* hook, Behaviour& b, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + (b.gameObject() ? b.gameObject()->name() : "?") + " failed: " + e.what());
  }
}
}  // namespace

Engine::Engine(Services services)
    : m_Services(std::move(services)), m_Routines(m_Clock), m_Input(*this), m_Scenes(*this) {
  // The accessors dereference these pointers unchecked, so each one must be filled here.
  if (!m_Services.settings) m_Services.settings = std::make_unique<MemorySettings>();
  if (!m_Services.platform) m_Services.platform = std::make_unique<TestPlatform>();
  if (!m_Services.audio) m_Services.audio = std::make_unique<SilentAudioOut>();
  if (!m_Services.http) m_Services.http = std::make_unique<FakeHttp>();
  if (!m_Services.credentials) m_Services.credentials = std::make_unique<MemoryCredentialStore>();
  if (!m_Services.clipboard) m_Services.clipboard = std::make_unique<MemoryClipboard>();
  if (!m_Services.textMetrics) m_Services.textMetrics = std::make_unique<FixedTextMetrics>();
  if (!m_Services.webViews) m_Services.webViews = std::make_unique<FakeWebViews>();
  m_Previous = g_Current;
  g_Current = this;
}

Engine::~Engine() {
  Engine* saved = g_Current;
  g_Current = this;  // OnDestroy hooks may look up the engine
  m_Scenes.DestroyAll();
  // If another engine was current, it stays so; otherwise the one that was current before this
  // engine was made takes over again.
  g_Current = saved == this ? m_Previous : saved;
}

Vec2 Engine::canvasSize() const {
  return m_Layout == LayoutKind::Wide ? Vec2{kWideCanvasWidth, kWideCanvasHeight} : Vec2{kCanvasWidth, kCanvasHeight};
}

Engine& Engine::Current() {
  assert(g_Current && "no engine");
  return *g_Current;
}

Engine* Engine::CurrentOrNull() { return g_Current; }

std::vector<std::weak_ptr<Component>> Engine::ActiveBehaviours() {
  std::vector<std::weak_ptr<Component>> out;
  out.reserve(m_LastActiveCount);
  // The persistent scene first: the connection driver reads the network before the screens poll.
  std::vector<Scene*> scenes = m_Scenes.loadedScenes();
  std::reverse(scenes.begin(), scenes.end());
  for (Scene* s : scenes) {
    for (const auto& root : s->roots()) {
      root->Visit(false, [&](const SceneObject& o) {
        for (const auto& c : o.components()) {
          if (c->isBehaviour() && static_cast<const Behaviour*>(c.get())->enabled()) out.push_back(c);
        }
        return true;
      });
    }
  }
  m_LastActiveCount = out.size();
  return out;
}

void Engine::ForEachBehaviour(bool activeOnly, const std::function<void(Behaviour&)>& fn) {
  std::vector<std::weak_ptr<Component>> list;
  if (activeOnly) {
    list = ActiveBehaviours();
  } else {
    for (Scene* s : m_Scenes.loadedScenes()) {
      for (const auto& root : s->roots()) {
        root->Visit(true, [&](const SceneObject& o) {
          for (const auto& c : o.components()) {
            if (c->isBehaviour()) list.push_back(c);
          }
          return true;
        });
      }
    }
  }
  // The list is complete before the first call, and lock() skips components that an earlier call
  // has freed.
  for (const auto& w : list) {
    if (auto c = w.lock()) fn(static_cast<Behaviour&>(*c));
  }
}

void Engine::Step(double deltaSeconds) {
  Engine* saved = g_Current;
  g_Current = this;
  // The comparison is negated because NaN >= 0 is false; the clock therefore never runs backwards.
  if (!(deltaSeconds >= 0)) deltaSeconds = 0;  // also NaN
  m_DeltaTime = static_cast<float>(deltaSeconds);
  // Each step is rounded to whole microseconds: a step of 1/60 s adds 16667, so sixty of them give
  // 1000020.
  m_Clock.micros += std::llround(deltaSeconds * 1e6);
  ++m_Clock.frame;
  m_InFrame = true;

  m_Input.ProcessQueued();
  // The web views' events arrive with the input: before any Update reads them.
  m_Services.webViews->Poll();

  // Start and Update share this list, so a behaviour added by one of their hooks gets its Start in
  // the next frame at the earliest.
  auto behaviours = ActiveBehaviours();
  for (const auto& w : behaviours) {
    auto c = w.lock();
    auto* b = static_cast<Behaviour*>(c.get());
    if (b && !b->m_Started && b->isActiveAndEnabled()) {
      // Set before the call, so a Start that throws is not run again and Update still follows.
      b->m_Started = true;
      Guarded("Start", *b, [&] { b->Start(); });
    }
  }
  // A separate loop, so that every Start from the list has run before the first Update.
  for (const auto& w : behaviours) {
    auto c = w.lock();
    auto* b = static_cast<Behaviour*>(c.get());
    if (b && b->m_Started && b->isActiveAndEnabled()) Guarded("Update", *b, [&] { b->Update(); });
  }

  m_Routines.StepFrame();

  // Walked afresh to catch behaviours enabled during Update or the routines; those not yet started
  // are still passed over.
  for (const auto& w : ActiveBehaviours()) {
    auto c = w.lock();
    auto* b = static_cast<Behaviour*>(c.get());
    if (b && b->m_Started && b->isActiveAndEnabled()) Guarded("LateUpdate", *b, [&] { b->LateUpdate(); });
  }

  m_Routines.StepEndOfFrame();
  ApplyPendingDestroys();
  // Cleared before the load, so requestFrame() already gives the next frame's number to requests
  // made while scenes change.
  m_InFrame = false;
  m_Scenes.ApplyPendingLoad(m_Clock.frame);
  g_Current = saved ? saved : this;
}

void Engine::Destroy(SceneObject& object) { m_DestroyObjects.push_back(object.weak_from_this()); }

void Engine::Destroy(Component& component) { m_DestroyComponents.push_back(component.weak_from_this()); }

void Engine::ApplyPendingDestroys() {
  // The queue is moved out first: a Destroy called from a hook during the loop goes into the
  // emptied member and waits for the next pass.
  auto components = std::move(m_DestroyComponents);
  m_DestroyComponents.clear();
  for (const auto& w : components) {
    if (auto c = w.lock(); c && c->gameObject()) c->gameObject()->RemoveComponent(*c);
  }
  auto objects = std::move(m_DestroyObjects);
  m_DestroyObjects.clear();
  for (const auto& w : objects) {
    if (auto o = w.lock()) o->DestroyNow();
  }
}

void Engine::SetApplicationPause(bool paused) {
  // Set before the hooks run, so applicationPaused() already gives them the new value.
  m_Paused = paused;
  ForEachBehaviour(true, [&](Behaviour& b) { Guarded("OnApplicationPause", b, [&] { b.OnApplicationPause(paused); }); });
}

void Engine::ApplicationQuit() {
  ForEachBehaviour(true, [&](Behaviour& b) { Guarded("OnApplicationQuit", b, [&] { b.OnApplicationQuit(); }); });
}

SceneObject& CreateObject(std::string name) {
  Engine& e = Engine::Current();
  Scene* scene = e.scenes().activeScene();
  if (!scene) scene = &e.scenes().persistentScene();
  return scene->CreateRoot(std::move(name));
}

// Copies are made outside any live scene's view (no hooks run while the tree is half made), then
// attached and woken as one.
SceneObject& Instantiate(const SceneObject& original, SceneObject* parent) {
  Engine& e = Engine::Current();
  Scene* scene = parent ? parent->scene() : e.scenes().activeScene();
  if (!scene) scene = &e.scenes().persistentScene();
  CloneMap map;
  std::shared_ptr<SceneObject> copy = SceneObject::CloneTree(original, scene, map, parent);
  // Done once the whole tree is copied, because a component may refer to an object that is cloned
  // after it.
  for (const auto& [from, to] : map.components) to->RemapReferences(map);
  if (parent) {
    parent->m_Children.push_back(copy);
  } else {
    scene->m_Roots.push_back(copy);
  }
  if (scene->isLive() && copy->activeInHierarchy()) copy->PropagateActivation(true);
  return *copy;
}

// Copies parent first, then children recursively, recording each original and its copy in the map.
// The top copy knows its parent, but Instantiate adds it to the parent's child list.
std::shared_ptr<SceneObject> SceneObject::CloneTree(const SceneObject& original, Scene* scene, CloneMap& map,
                                                    SceneObject* parent) {
  auto copy = SceneObject::Make(original.name(), scene);
  copy->m_Parent = parent;
  copy->m_Active = original.activeSelf();
  copy->m_Rect = original.rectTransform();
  map.objects.emplace_back(&original, copy.get());
  for (const auto& c : original.components()) {
    std::shared_ptr<Component> cc = c->Clone();
    if (!cc) continue;
    // Component's copy constructor leaves the owner null, so it is set here.
    cc->m_Object = copy.get();
    copy->m_Components.push_back(cc);
    map.components.emplace_back(c.get(), cc.get());
  }
  for (const auto& child : original.children()) {
    copy->m_Children.push_back(CloneTree(*child, scene, map, copy.get()));
  }
  return copy;
}

}  // namespace engine
