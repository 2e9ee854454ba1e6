/*
 * Turns two facts, whether a check is possible and whether the player may act, into which betting
 * controls are shown. CheckBtnInteractable stores the check rule without touching a button, so it
 * must run before SetBtnInteractable for a new rule to show. SetActionsEnabled is independent of
 * both: it changes whether buttons can be pressed, not whether they are seen.
 */
#include "cards/BettingButtons.h"

#include "engine/SceneObject.h"

namespace {

template <class T>
void Show(const engine::Ref<T>& ref, bool shown) {
  if (!ref) return;
  // A scene object is switched directly; other types are components, switched through their owning
  // object.
  if constexpr (std::is_same_v<T, engine::SceneObject>) {
    ref->SetActive(shown);
  } else {
    ref->object().SetActive(shown);
  }
}

}  // namespace

void BettingButtons::CheckBtnInteractable(std::uint64_t callMoney, std::uint64_t nowBettingMoney) {
  m_IsCheckAvailable = callMoney == nowBettingMoney;
}

void BettingButtons::SetBtnInteractable(bool isActive) {
  Show(m_FoldBtn, isActive);
  Show(m_BetBtn, isActive);
  Show(m_CheckBtn, m_IsCheckAvailable && isActive);
  Show(m_CallBtn, !m_IsCheckAvailable && isActive);
  Show(m_BettingSliderPanel, isActive);
}

void BettingButtons::SetActionsEnabled(bool enabled) {
  for (const auto* b : {&m_FoldBtn, &m_CheckBtn, &m_CallBtn, &m_BetBtn}) {
    if (engine::Button* button = b->get()) button->interactable = enabled;
  }
  for (const auto& b : m_WindowBtns) {
    if (engine::Button* button = b.get()) button->interactable = enabled;
  }
}

void BettingButtons::RemapReferences(const engine::CloneMap& map) {
  m_FoldBtn = map.Map(m_FoldBtn);
  m_CheckBtn = map.Map(m_CheckBtn);
  m_CallBtn = map.Map(m_CallBtn);
  m_BetBtn = map.Map(m_BetBtn);
  m_CallBtn_CallMoney = map.Map(m_CallBtn_CallMoney);
  m_BettingSliderPanel = map.Map(m_BettingSliderPanel);
  for (auto& b : m_WindowBtns) b = map.Map(b);
}
