#pragma once
// The room list's small charge dialog: amount, account holder and the player's login id. It
// files the same "deposit" request as the channel screen's dialog (the holder's name as the
// message), under the same rules: at least 20,000, digits only.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

namespace money {

class LobbyDepositRequest : public engine::Cloneable<LobbyDepositRequest, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_DepositRequestPanel;
  engine::Ref<engine::InputField> m_DRValue;
  engine::Ref<engine::InputField> m_BankAccountName;  // account holder
  engine::Ref<engine::Text> m_NickNameText;           // the login id

  void OnClick_DepositRequest();
  void OnClick_DepositRequestCancel();
  void OnClick_DepositRequestOk();

  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace money
