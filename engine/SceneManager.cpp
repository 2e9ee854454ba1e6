/*
 * Swaps scenes by name around one persistent scene that outlives every load. LoadScene and
 * LoadSceneAsync only queue a request with the earliest frame it may run in; ApplyPendingLoad
 * later picks one and passes it to Load. Load tears down the active scene, runs the builder on a
 * new one that is not live yet, then wakes its active roots. Lookups follow loadedScenes, so the
 * active scene is searched first.
 */
#include "engine/SceneManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

namespace {
const std::string kPersistentSceneName = "DontDestroyOnLoad";
}

SceneManager::SceneManager(Engine& engine)
    : m_Engine(engine), m_Persistent(std::make_unique<Scene>(kPersistentSceneName, engine)) {
  // No builder runs for this scene, so it must be live from the start, or activation hooks would
  // be skipped in it.
  m_Persistent->m_Live = true;
}

SceneManager::~SceneManager() { DestroyAll(); }

void SceneManager::DestroyAll() {
  if (m_Active) m_Active->DestroyAll();
  if (m_Persistent) m_Persistent->DestroyAll();
  m_Active.reset();
}

void SceneManager::Register(std::string name, Builder builder) { m_Builders[std::move(name)] = std::move(builder); }

bool SceneManager::IsRegistered(const std::string& name) const { return m_Builders.count(name) != 0; }

void SceneManager::LoadScene(const std::string& name) {
  m_Pending.push_back({name, m_Engine.requestFrame(), nullptr});
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->sceneName = name;
  m_Pending.push_back({name, m_Engine.requestFrame() + 1, op});
  return op;
}

void SceneManager::LoadSceneNow(const std::string& name) { Load(name); }

const std::string& SceneManager::ActiveSceneName() const {
  static const std::string none;
  return m_Active ? m_Active->name() : none;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  if (m_Active) out.push_back(m_Active.get());
  out.push_back(m_Persistent.get());
  return out;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent()) root = root->parent();
  if (root->scene() == m_Persistent.get()) return;
  auto self = root->shared_from_this();
  // A root finds its sibling list through its scene, so it has to leave the old list before the
  // scene pointer changes. `self` keeps it alive in between.
  std::erase(root->SiblingList(), self);
  root->SetSceneRecursive(m_Persistent.get());
  m_Persistent->m_Roots.push_back(self);
}

SceneObject* SceneManager::FindObject(std::string_view path) const {
  for (Scene* s : loadedScenes()) {
    if (SceneObject* o = s->Find(path)) return o;
  }
  return nullptr;
}

void SceneManager::ApplyPendingLoad(std::uint64_t frame) {
  // The newest due request wins; requests not yet due stay.
  std::vector<Pending> due, later;
  for (auto& p : m_Pending) (p.notBeforeFrame <= frame ? due : later).push_back(std::move(p));
  // Stored before Load runs, so a request queued by a hook or builder during the load survives for
  // a later call. With entries for frames 10 and 11, a call for frame 10 loads the first and keeps
  // the second.
  m_Pending = std::move(later);
  if (due.empty()) return;
  Load(due.back().name);
  // Superseded requests are marked done as well, though their scenes were not built.
  for (auto& p : due) {
    if (p.operation) p.operation->isDone = true;
  }
}

void SceneManager::Load(const std::string& name) {
  auto it = m_Builders.find(name);
  if (it == m_Builders.end()) {
    Log::Error("Scene '" + name + "' is not registered");
    return;
  }
  if (m_Active) m_Active->DestroyAll();
  m_Active = std::make_unique<Scene>(name, m_Engine);
  Scene& scene = *m_Active;
  try {
    it->second(scene);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' failed to build: " + e.what());
  }
  scene.m_Live = true;
  // Walks a copy, because the hooks woken here may add, move or destroy roots.
  for (const auto& root : std::vector(scene.m_Roots)) {
    if (root->activeSelf()) root->PropagateActivation(true);
  }
  // Art only the old scene showed goes once nothing holds it any more.
  m_Engine.sprites().ReleaseGroups();
}

}  // namespace engine
