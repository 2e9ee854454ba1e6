#pragma once
// The received-gifts dialog: a list of the gift kind that nothing fills yet, so it opens empty
// and says so.

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "mail/MessageBox.h"

class RecvGiftDialog : public engine::Cloneable<RecvGiftDialog, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_RecvGiftPanel;
  engine::Ref<MessageBox> m_MessageBoxGift;

  void OnClick_RecvGift();
  void OnClick_RecvGiftCancel();
  // Nothing to load: waits a frame.
  void RefreshMessageGiftBox();

  void RemapReferences(const engine::CloneMap& map) override;
};
