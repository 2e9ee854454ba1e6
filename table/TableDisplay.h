#pragma once
// Small display steps the table's managers and seats share: each skips a reference the scene
// did not set.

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

inline void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->text = std::move(value);
}

}  // namespace table
