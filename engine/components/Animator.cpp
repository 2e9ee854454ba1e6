/*
 * Keeps animation parameters in maps by name; the getters use find, so reading an unknown name
 * gives false or zero and adds no entry.
 */
#include "engine/components/Animator.h"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
  m_Triggers[name] = true;
  // Grows on each call, even when the trigger is already set; ResetTrigger leaves it alone.
  m_TriggerHistory.push_back(name);
}

void Animator::ResetTrigger(const std::string& name) { m_Triggers[name] = false; }

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = m_Triggers.find(name);
  return it != m_Triggers.end() && it->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = m_Bools.find(name);
  return it != m_Bools.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = m_Ints.find(name);
  return it == m_Ints.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = m_Floats.find(name);
  return it == m_Floats.end() ? 0.0f : it->second;
}

}  // namespace engine
