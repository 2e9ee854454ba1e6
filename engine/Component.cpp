/*
 * Turns changes of a behaviour's enabled flag into lifecycle hooks and passes its routine calls on
 * to the engine's scheduler. Both need an object in a scene, and the hooks also need that scene
 * live and the object active in the hierarchy; otherwise SetEnabled just records the flag.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

namespace engine {

bool Behaviour::isActiveAndEnabled() const {
  return m_Enabled && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (m_Enabled == enabled) return;
  m_Enabled = enabled;
  SceneObject* o = gameObject();
  if (!o || !o->scene() || !o->scene()->isLive() || !o->activeInHierarchy()) return;
  // Awake runs once, before the first OnEnable, and OnDisable runs only after an OnEnable. Each
  // flag is set before its hook, so a hook that calls SetEnabled again sees the new state.
  if (enabled && !m_EnableCalled) {
    if (!m_Awoken) {
      m_Awoken = true;
      Awake();
    }
    m_EnableCalled = true;
    OnEnable();
  } else if (!enabled && m_EnableCalled) {
    m_EnableCalled = false;
    OnDisable();
  }
}

RoutineId Behaviour::StartRoutine(Routine routine, std::string name) {
  SceneObject* o = gameObject();
  if (!o || !o->scene()) {
    Log::Error("StartRoutine " + name + ": the behaviour is on no object");
    return 0;
  }
  return o->engine().routines().Start(*this, std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(const std::string& name) {
  if (SceneObject* o = gameObject(); o && o->scene()) o->engine().routines().Stop(*this, name);
}

void Behaviour::StopRoutine(RoutineId id) {
  if (SceneObject* o = gameObject(); o && o->scene()) o->engine().routines().Stop(id);
}

void Behaviour::StopAllRoutines() {
  if (SceneObject* o = gameObject(); o && o->scene()) o->engine().routines().StopAll(*this);
}

bool Behaviour::IsRoutineRunning(const std::string& name) const {
  SceneObject* o = gameObject();
  return o && o->scene() && o->engine().routines().IsRunning(*this, name);
}

}  // namespace engine
