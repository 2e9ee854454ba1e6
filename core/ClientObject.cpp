/*
 * Received messages are dispatched first and the link is judged after that, so a drop found during
 * the tick is acted on in the same frame. Going from connected to not connected is noted once,
 * while the scene check and the data reset repeat in every frame without a link. Pause ticks run
 * on the timer's thread: they count and disconnect, and leave the scene change to the resume.
 */
#include "core/ClientObject.h"

#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace WebSockClient {

void ClientObject::Awake() {
  m_Client = &GameClient::Instance();
  m_UserMgr = &UserMgr::Instance();
  m_QuitProcess = [] {
    if (engine::Engine* e = engine::Engine::CurrentOrNull()) e->platform().Quit();
  };
  SetTimer(std::make_unique<ThreadTimer>());
}

void ClientObject::SetTimer(std::unique_ptr<PeriodicTimer> timer) {
  ReleaseTimer();
  m_Timer = std::move(timer);
  if (!m_Timer) return;
  PeriodicTimer* t = m_Timer.get();
  // The handler gets the timer as a captured pointer, so a tick never reads m_Timer from the other
  // thread.
  m_Timer->Configure(PauseTimerInterval, [this, t] { OnPauseTimerElapsed(*t); });
}

void ClientObject::ReleaseTimer() {
  if (!m_Timer) return;
  m_Timer->Stop();
  m_Timer.reset();  // the real timer joins its thread here
}

void ClientObject::Update() {
  m_Client->Update();
  m_UserMgr->Update();
  m_UserInfo = m_UserIdx > 0 ? m_UserMgr->GetUserInfo(m_UserIdx) : nullptr;

  engine::SceneManager& scenes = engine::Engine::Current().scenes();
  m_WayBack.OnScene(scenes.ActiveSceneName());
  const bool connected = m_Client->IsConnect();
  if (connected) m_LinkLost = false;
  if (m_Connected && !connected) {
    m_LinkLost = true;
    // Must run before IsDue is asked below, which decides whether the table may stay.
    m_WayBack.OnLinkLost(scenes.ActiveSceneName(), {m_RoomIdx, m_BlindType}, m_UserIdx);
  }
  m_Connected = connected;
  if (!connected) {
    // The table stays on screen under its cover while the way back to it is due.
    const bool covered = m_WayBack.IsDue() && scenes.ActiveSceneName() == WayBack::TableScene && m_CoverOutage &&
                         scenes.activeScene() && m_CoverOutage(*scenes.activeScene());
    // Without the name check the start scene would be loaded again in every offline frame.
    if (!covered && scenes.ActiveSceneName() != IntroScene) scenes.LoadScene(IntroScene);
    m_Client->ClearRecvData();
    PlayerInfo::ZeroSet();
  }

  // A failed send keeps the old time, so the next frame tries again.
  if (m_Client->LastSendTimeSapn() >= KeepAliveAfter) m_Client->Send(std::string());
}

void ClientObject::OnApplicationPause(bool paused) {
  engine::Log::Debug(std::string("OnApplicationPause : ") + (paused ? "true" : "false"));
  if (paused) {
    if (m_Timer) m_Timer->Start();
    return;
  }
  if (m_Timer) m_Timer->Stop();
  // 299 ticks resume in place; 300 load the start scene.
  if (m_PauseTime >= m_ApplicationPauseTimeLimit) engine::Engine::Current().scenes().LoadScene(IntroScene);
  m_PauseTime = 0;
}

void ClientObject::OnPauseTimerElapsed(PeriodicTimer& timer) {
  const std::int32_t count = ++m_PauseTime;
  engine::Log::Debug("pause time elapsed : " + std::to_string(count));
  if (count >= m_ApplicationPauseTimeLimit) {
    if (m_Client->IsConnect()) m_Client->Disconnect();
    timer.Stop();
  }
}

void ClientObject::OnApplicationQuit() {
  m_Client->Disconnect();
  ReleaseTimer();
  if (m_QuitProcess) m_QuitProcess();
}

void ClientObject::OnDestroy() { ReleaseTimer(); }

}  // namespace WebSockClient
