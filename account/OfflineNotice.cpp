/*
 * Adds up frame time while the client is disconnected and shows or hides the notice accordingly.
 */
#include "account/OfflineNotice.h"

#include "account/StoredLogin.h"
#include "core/GameClient.h"
#include "engine/Engine.h"

void OfflineNotice::Start() {
  if (engine::SceneObject* n = m_Notice.get()) n->SetActive(false);
}

void OfflineNotice::Update() {
  engine::SceneObject* notice = m_Notice.get();
  if (account::SceneClient().IsConnect()) {
    // The count starts over on connection, so two outages of 6 s do not reach the 10 s delay
    // together.
    m_Waited = 0;
    if (notice && notice->activeSelf()) notice->SetActive(false);
    return;
  }
  m_Waited += object().engine().deltaTime();
  if (notice && m_Waited >= Delay && !notice->activeSelf()) notice->SetActive(true);
}

void OfflineNotice::OnClick_ExitGame() { object().engine().platform().Quit(); }
