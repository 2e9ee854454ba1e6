#pragma once
// Marks an object as a dialog that owns the input while it is shown. The top-most shown modal
// (in drawing order) takes every key, press and wheel turn; what is under it takes nothing, so
// a key that the dialog does not use cannot reach a screen or another dialog behind it.
//
// A dialog's keys are often read by the screen's manager, which lives outside the dialog's
// objects: such a manager is named in `keys` and is asked after the dialog's own handlers.

#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace engine {

class Modal : public Cloneable<Modal, Behaviour> {
 public:
  // Key handlers outside the dialog that serve it; each must also be a KeyHandler.
  std::vector<Ref<Behaviour>> keys;

  // Adds a handler to `keys`.
  template <class T>
  void AddKeys(T& handler) {
    static_assert(std::is_base_of_v<KeyHandler, T> && std::is_base_of_v<Behaviour, T>);
    keys.emplace_back(&handler);
  }

  void RemapReferences(const CloneMap& map) override {
    for (Ref<Behaviour>& k : keys) k = map.Map(k);
  }
};

}  // namespace engine
