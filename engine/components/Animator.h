#pragma once
// Animation state that scenes set and the front-end and tests read: triggers, booleans,
// numbers and the current state name. The drawing of an animation is the front-end's business;
// the logic only ever sets these.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"

namespace engine {

class Animator : public Cloneable<Animator, Behaviour> {
 public:
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // Every trigger ever set, in order (for tests and the renderer's one-shot effects).
  const std::vector<std::string>& triggerHistory() const { return m_TriggerHistory; }

  void SetBool(const std::string& name, bool value) { m_Bools[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { m_Ints[name] = value; }
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { m_Floats[name] = value; }
  float GetFloat(const std::string& name) const;

  void Play(const std::string& state) { m_State = state; }
  const std::string& currentState() const { return m_State; }
  float speed = 1.0f;

 private:
  std::map<std::string, bool> m_Triggers;
  std::vector<std::string> m_TriggerHistory;
  std::map<std::string, bool> m_Bools;
  std::map<std::string, int> m_Ints;
  std::map<std::string, float> m_Floats;
  std::string m_State;
};

// Pointer events handed to plain callbacks, for scenes that react to a press or drag without a
// component of their own.
class PointerEvents : public Cloneable<PointerEvents, Behaviour>, public PointerHandler {
 public:
  std::function<void(const PointerEvent&)> onDown, onUp, onClick, onBeginDrag, onDrag, onEndDrag;

  bool BlocksPointer() const override { return enabled(); }
  bool HandlesPointerDown() const override { return onDown || onUp; }
  bool HandlesClick() const override { return static_cast<bool>(onClick); }
  bool HandlesDrag() const override { return onBeginDrag || onDrag || onEndDrag; }
  void OnPointerDown(const PointerEvent& e) override { if (onDown) onDown(e); }
  void OnPointerUp(const PointerEvent& e) override { if (onUp) onUp(e); }
  void OnPointerClick(const PointerEvent& e) override { if (onClick) onClick(e); }
  void OnBeginDrag(const PointerEvent& e) override { if (onBeginDrag) onBeginDrag(e); }
  void OnDrag(const PointerEvent& e) override { if (onDrag) onDrag(e); }
  void OnEndDrag(const PointerEvent& e) override { if (onEndDrag) onEndDrag(e); }
};

}  // namespace engine
