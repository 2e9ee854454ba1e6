/*
 * Reads and resets six optional toggles, treating an unset one as off. The toggles themselves hold
 * the selection; the only state kept here is which of call and check was shown last, so
 * SetCallCheckActive can tell a switch from a repeat.
 */
#include "cards/ReadyBettingToggle.h"

#include "engine/SceneObject.h"

namespace {

bool IsOn(const engine::Ref<engine::Toggle>& t) { return t && t->isOn(); }
void Off(const engine::Ref<engine::Toggle>& t) {
  if (t) t->SetIsOn(false);
}
void Show(const engine::Ref<engine::Toggle>& t, bool shown) {
  if (t) t->object().SetActive(shown);
}

}  // namespace

void ReadyBettingToggle::ResetBettingToggle() {
  for (const auto* t : {&m_CheckFold, &m_CallAny, &m_Fold, &m_Call, &m_Check, &m_Allin}) Off(*t);
}

// Repeating the same value keeps the player's selection. m_PrevCallCheck starts false, so a first
// call with true counts as a switch.
void ReadyBettingToggle::SetCallCheckActive(bool isCall) {
  if (isCall != m_PrevCallCheck) {
    // A pre-selected check must not turn into a call the player never chose, nor the reverse.
    Off(m_Call);
    Off(m_Check);
  }
  m_PrevCallCheck = isCall;
  Show(m_Call, isCall);
  Show(m_Check, !isCall);
}

// The order of the tests is the priority: with check/fold and all in both on, CheckFold is
// returned.
BettingType ReadyBettingToggle::GetReadyBettingType() const {
  if (IsOn(m_CheckFold)) return BettingType::CheckFold;
  if (IsOn(m_CallAny)) return BettingType::Call;
  if (IsOn(m_Fold)) return BettingType::Fold;
  if (IsOn(m_Call)) return BettingType::Call;
  if (IsOn(m_Check)) return BettingType::Check;
  if (IsOn(m_Allin)) return BettingType::Allin;
  return BettingType::None;
}

void ReadyBettingToggle::RemapReferences(const engine::CloneMap& map) {
  for (auto* t : {&m_CheckFold, &m_CallAny, &m_Fold, &m_Call, &m_Check, &m_Allin}) *t = map.Map(*t);
}
