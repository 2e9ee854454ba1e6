/*
 * Keeps the inbox badge current and passes clock ticks and clicks on to hooks set from outside.
 * Update drives two timers, one for the badge and one for the one-second hook, and the badge
 * routine shows the known count, asks for the player's record and shows the count again. A hook
 * left empty is skipped, or answered with an alert for the inbox.
 */
#include "lobby/LobbyHoldemExtra.h"

#include "account/LoginSession.h"
#include "account/UserInfoSet.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/ReplyWait.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "lobby/Navigation.h"
#include "ui/AlertPanel.h"

void LobbyHoldemExtra::Start() {
  // Called only here, so the pop-up hook has to be set before Start runs.
  BeginUnreadMessageWork();
  // The badge is right from the first frame instead of after the first period.
  CheckMessageBoxBadge();
}

void LobbyHoldemExtra::Update() {
  const auto dt = static_cast<float>(object().engine().deltaTime());
  m_RefreshTime += dt;
  if (m_RefreshTime > 5.0f) {
    m_RefreshTime -= m_RefreshTimeLimit;
    CheckMessageBoxBadge();
  }
  m_TickTime += dt;
  if (m_TickTime > 1.0f) {
    m_TickTime -= 1.0f;
    OneSecondWork();
  }
}

void LobbyHoldemExtra::CheckMessageBoxBadge() {
  // A request may take longer than the period, so a tick that finds the routine still running is
  // dropped.
  if (!m_MessageBoxBadge || IsRoutineRunning("MessageBoxBadgeWork")) return;
  StartRoutine(MessageBoxBadgeWork(), "MessageBoxBadgeWork");
}

engine::Routine LobbyHoldemExtra::MessageBoxBadgeWork() {
  co_await engine::NextFrame();
  ShowMessageCount();
  // The unread count comes with the player's record, which nothing else on this screen asks for.
  WebSockClient::GameClient& client = WebSockClient::GameClient::Instance();
  // Read before the request goes out: if it stood at 4, the wait ends once it is no longer 4. Read
  // afterwards, it might already include the reply, and the wait would miss it.
  const std::uint64_t records = client.PlayerRecordCount();
  if (!WebSockClient::GameClient::Send_UserInfo()) co_return;
  WebSockClient::WaitResult waited = WebSockClient::WaitResult::Stopped;
  std::function<bool()> reread = [&client, records] { return client.PlayerRecordCount() != records; };
  co_await WebSockClient::WaitForReply("userinfo for the inbox badge", std::move(reread), waited);
  // Runs however the wait ended; without a new record it shows the old count again.
  ShowMessageCount();
}

void LobbyHoldemExtra::ShowMessageCount() {
  if (engine::SceneObject* badge = m_MessageBoxBadge.get()) {
    badge->SetActive(WebSockClient::PlayerInfo::MessageCount > 0);
  }
}

void LobbyHoldemExtra::OnClick_ItemShop() {
  if (!engine::Engine::Current().scenes().IsRegistered(ShopScene)) {
    lobby::LoadSceneIfAvailable(ShopScene);  // logs that it is not there
    return;
  }
  // The shop goes back to the screen named here.
  LoginSession::Instance().m_PrevScene = "LobbyHoldem";
  lobby::LoadSceneIfAvailable(ShopScene);
}

void LobbyHoldemExtra::OnClick_MessageBox() {
  if (m_OnMessageBox) {
    m_OnMessageBox();
    return;
  }
  engine::Log::Debug("The inbox is not available in this build");
  if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert("Захидлын хайрцаг удахгүй нээгдэнэ.");
}

void LobbyHoldemExtra::RemapReferences(const engine::CloneMap& map) {
  m_UserInfo = map.Map(m_UserInfo);
  m_MessageBoxBadge = map.Map(m_MessageBoxBadge);
}
