#pragma once
// The persistent driver of the connection: a scene object made by the start scene that
// survives every scene change. Every frame it lets the protocol client read and dispatch what
// arrived, sends the player back to the start scene when the connection is gone (a table with a
// way back due stays on screen under a cover instead), and sends a
// keep-alive after 29.5 s without sending. It counts how long the application stays paused and
// drops the connection after 300 s of pause, so that resuming goes through the start scene.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/GameClient.h"
#include "core/PeriodicTimer.h"
#include "core/UserMgr.h"
#include "core/UtilSingleton.h"
#include "core/WayBack.h"
#include "engine/Scene.h"

namespace WebSockClient {

class ClientObject : public UtilObjectSingleton<ClientObject> {
 public:
  static inline const std::string IntroScene{"0_Intro"};
  static constexpr std::chrono::milliseconds KeepAliveAfter{29'500};
  static constexpr std::chrono::milliseconds PauseTimerInterval{1'000};

  // Taken when the object wakes; tests may point them at their own objects before the first frame.
  GameClient* m_Client = nullptr;
  UserMgr* m_UserMgr = nullptr;
  // The cache's record of m_UserIdx, refreshed every frame.
  std::shared_ptr<::UserInfo> m_UserInfo;
  std::int32_t m_RoomIdx = -1;
  std::int32_t m_UserIdx = -1;
  std::int32_t m_BlindType = -1;
  // The seat to return to after a dropped link: noted by the connection watch, taken by the
  // room list once the start scene has logged in again.
  WayBack m_WayBack;
  // Puts the outage cover over the table scene (dimmed, with the reconnect banner, reconnecting
  // from there) and answers true; a drop at the table with a way back due then leaves the table
  // on screen instead of loading the start scene. Answers true at once when the cover is up.
  // Set by the start scene; without it every drop loads the start scene.
  std::function<bool(engine::Scene&)> m_CoverOutage;
  static constexpr std::int32_t m_ApplicationPauseTimeLimit = 300;
  // Ticks of the current pause; written on the timer's thread.
  std::atomic<std::int32_t> m_PauseTime{0};
  // Ends the process after quitting. By default it asks the platform to quit, which ends the
  // frame loop once every quit hook has run; tests replace it.
  std::function<void()> m_QuitProcess;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // The link was up during this run and is down now (the start scene says so while it
  // reconnects).
  bool LinkLost() const { return m_LinkLost; }

  // Replaces the pause timer (stopping the old one) and attaches the tick handler to it.
  void SetTimer(std::unique_ptr<PeriodicTimer> timer);
  PeriodicTimer* timer() const { return m_Timer.get(); }

 private:
  // One pause tick, on the timer's thread.
  void OnPauseTimerElapsed(PeriodicTimer& timer);
  void ReleaseTimer();

  bool m_Connected = false;  // as seen by the last frame's watch
  bool m_LinkLost = false;

  // Last: destroyed first, so no tick runs after the fields it uses are gone.
  std::unique_ptr<PeriodicTimer> m_Timer;
};

}  // namespace WebSockClient
