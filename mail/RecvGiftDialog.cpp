/*
 * Shows and hides the gift panel; opening it also drops the selection left in its box.
 */
#include "mail/RecvGiftDialog.h"

#include "engine/Routine.h"

void RecvGiftDialog::OnClick_RecvGift() {
  if (engine::SceneObject* panel = m_RecvGiftPanel.get()) panel->SetActive(true);
  if (MessageBox* box = m_MessageBoxGift.get()) box->m_SeletedMessageIdx = -1;
}

void RecvGiftDialog::OnClick_RecvGiftCancel() {
  if (engine::SceneObject* panel = m_RecvGiftPanel.get()) panel->SetActive(false);
}

void RecvGiftDialog::RefreshMessageGiftBox() {
  // The lambda captures nothing, so the routine can outlive the temporary closure that made it.
  StartRoutine([]() -> engine::Routine { co_await engine::NextFrame(); }(), "RefreshMessageGiftBox");
}

void RecvGiftDialog::RemapReferences(const engine::CloneMap& map) {
  m_RecvGiftPanel = map.Map(m_RecvGiftPanel);
  m_MessageBoxGift = map.Map(m_MessageBoxGift);
}
