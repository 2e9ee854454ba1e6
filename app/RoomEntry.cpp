/*
 * Takes the player into a room by index and keeps the outcome in `result`, which stays Running
 * until the attempt ends. StartRoomEntry puts a RoomEntry on a new root object of the active scene
 * and starts its routine, which first asks the server for the room's class if the caller has none.
 * The lobby's own entry code then does the rest and reports back through a callback. AutoRoomEntry
 * triggers this once, when the channel scene is up.
 */
#include "app/RoomEntry.h"

#include <memory>

#include "core/GameClient.h"
#include "core/RoomInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "lobby/RoomIn.h"
#include "ui/AlertPanel.h"

namespace app {

using WebSockClient::GameClient;

const char* Describe(RoomEntryResult result) {
  switch (result) {
    case RoomEntryResult::Running: return "still entering";
    case RoomEntryResult::Entered: return "entered";
    case RoomEntryResult::NoMoney: return "not enough money in the wallet for the room's class";
    case RoomEntryResult::FullRoom: return "the room is full";
    case RoomEntryResult::NoRoom: return "there is no such room";
    case RoomEntryResult::Unexpected: return "the server answered with another room";
  }
  return "?";
}

void RoomEntry::RoomIn(std::int32_t roomIdx, std::int32_t blindType) {
  // Set before the routine starts, so an outcome the routine writes is not overwritten.
  result = RoomEntryResult::Running;
  StartRoutine(RoomInWork(roomIdx, blindType), "RoomInWork");
}

namespace {

RoomEntryResult Of(lobby::RoomInResult r) {
  switch (r) {
    case lobby::RoomInResult::NoMoney: return RoomEntryResult::NoMoney;
    case lobby::RoomInResult::Entered: return RoomEntryResult::Entered;
    case lobby::RoomInResult::Full: return RoomEntryResult::FullRoom;
    case lobby::RoomInResult::NoRoom: return RoomEntryResult::NoRoom;
    case lobby::RoomInResult::Unexpected: return RoomEntryResult::Unexpected;
    case lobby::RoomInResult::NoAnswer: return RoomEntryResult::Unexpected;
  }
  return RoomEntryResult::Unexpected;
}

}  // namespace

engine::Routine RoomEntry::RoomInWork(std::int32_t roomIdx, std::int32_t blindType) {
  // Negative means the class is unknown: StartRoomEntry passes -1 and so asks, while 0 or above
  // goes straight to the lobby code.
  if (blindType < 0) {
    // The room list has the class from the room's page; without one the server is asked.
    GameClient::Send_RoomInfo(roomIdx);
    std::shared_ptr<GameClient::RoomInfo> info;
    // The wait ends once an answer is in; `info` still null after it means there is no such room.
    co_await engine::WaitUntil([&] { return GameClient::CheckRecvRoomInfo(info); });
    if (!info) {
      engine::Log::Debug("ParserLobby.RoomInfo_Robby Data is Null");
      if (auto* panel = engine::FindObjectOfType<AlertPanel>()) panel->StartAlert(1, AlertType::NoRoom);
      result = RoomEntryResult::NoRoom;
      co_return;
    }
    blindType = info->BlindType;
  }
  // From here exactly what the room list's play button does.
  lobby::RoomInOptions options;
  // The callback may run after this routine has ended, so it holds a Ref and drops the outcome if
  // the entry is gone.
  options.onDone = [self = engine::Ref<RoomEntry>(this)](lobby::RoomInResult r) {
    if (RoomEntry* entry = self.get()) entry->result = Of(r);
  };
  if (!lobby::StartRoomIn(*this, roomIdx, blindType, std::move(options))) result = RoomEntryResult::NoMoney;
}

RoomEntry* StartRoomEntry(engine::SceneManager& scenes, std::int32_t roomIdx) {
  engine::Scene* scene = scenes.activeScene();
  if (!scene) return nullptr;
  RoomEntry& entry = scene->CreateRoot("RoomEntry").AddComponent<RoomEntry>();
  entry.RoomIn(roomIdx, -1);
  return &entry;
}

void AutoRoomEntry::Tick(engine::SceneManager& scenes) {
  // Ticks before the channel scene leave the flag unset, so the check repeats until that scene is
  // active.
  if (m_Started || scenes.ActiveSceneName() != kChannelScene) return;
  m_Started = true;
  engine::Log::Debug("Taking a seat in room " + std::to_string(m_RoomIdx));
  StartRoomEntry(scenes, m_RoomIdx);
}

}  // namespace app
