#pragma once
// The player's action buttons: fold, check or call, bet, and the bet slider panel. The table
// manager decides when they show; this only shows and hides them by the check rule.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

class BettingButtons : public engine::Cloneable<BettingButtons, engine::Behaviour> {
 public:
  engine::Ref<engine::Button> m_FoldBtn, m_CheckBtn, m_CallBtn, m_BetBtn;
  engine::Ref<engine::Text> m_CallBtn_CallMoney;  // the amount to call, written by the manager
  engine::Ref<engine::SceneObject> m_BettingSliderPanel;
  // The slider window's own action controls (confirm, quick bets, all in, plus and minus): they
  // are made inert with the others.
  std::vector<engine::Ref<engine::Button>> m_WindowBtns;
  bool m_IsCheckAvailable = false;  // the check button stands in place of the call button

  void CheckBtnInteractable(std::uint64_t callMoney, std::uint64_t nowBettingMoney);
  // Shows or hides fold and bet, check or call (by m_IsCheckAvailable; the other always hidden),
  // and the slider panel. Buttons the scene did not set are skipped.
  void SetBtnInteractable(bool isActive);
  // Every action control can be pressed, or none (shown greyed out); keys follow the controls.
  void SetActionsEnabled(bool enabled);

  void RemapReferences(const engine::CloneMap& map) override;
};
