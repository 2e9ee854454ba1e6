#pragma once
// The actions a player may pre-select while waiting for the turn: check/fold, call any, fold,
// call, check, all in. The table manager acts on the one of highest priority when the turn comes.

#include "cards/BettingType.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Selectable.h"

class ReadyBettingToggle : public engine::Cloneable<ReadyBettingToggle, engine::Behaviour> {
 public:
  engine::Ref<engine::Toggle> m_CheckFold, m_CallAny, m_Fold, m_Call, m_Check, m_Allin;
  bool m_PrevCallCheck = false;  // the call toggle (true) or the check toggle was shown last

  void ResetBettingToggle();
  // The call toggle when isCall, else the check toggle; a switch between the two clears both.
  void SetCallCheckActive(bool isCall);
  BettingType GetReadyBettingType() const;

  void RemapReferences(const engine::CloneMap& map) override;
};
