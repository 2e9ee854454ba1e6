/*
 * Resets the table through its two managers, skipping one that is not set, and on leaving sends
 * RoomOut before loading the lobby scene, or the channel scene when the lobby is not registered.
 */
#include "table/HoldemLogic.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayerMgr.h"

void HoldemLogic::Init() {
  if (HoldemPlayerMgr* players = m_PlayerMgr.get()) players->Init();
  if (HoldemPlayMgr* play = m_PlayMgr.get()) play->Init();
}

void HoldemLogic::Start() { Init(); }

void HoldemLogic::ExitToLobby() {
  requests().RoomOut();
  engine::SceneManager& scenes = engine::Engine::Current().scenes();
  if (scenes.IsRegistered(LobbyScene)) {
    scenes.LoadScene(LobbyScene);
    return;
  }
  engine::Log::Debug("Scene " + LobbyScene + " is not available in this build; going to " + ChannelScene);
  scenes.LoadScene(ChannelScene);
}
