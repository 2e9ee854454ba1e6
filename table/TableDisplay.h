#pragma once
// Small display steps the table's managers and seats share: each skips a reference the scene
// did not set.

#include <algorithm>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"

namespace table {

inline void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.get()) o->SetActive(active);
}

// Shows or hides the object a component sits on.
template <class T>
void SetObjectActive(const engine::Ref<T>& component, bool active) {
  if (T* c = component.get()) c->object().SetActive(active);
}

// The straight-line blend from `from` to `to` by t, held at `to` once t reaches 1.
inline engine::Vec3 Blend(engine::Vec3 from, engine::Vec3 to, float t) { return from + (to - from) * std::min(t, 1.0f); }

inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->text = std::move(value);
}

}  // namespace table
