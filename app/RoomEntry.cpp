#include "app/RoomEntry.h"

#include <memory>

#include "core/ClientObject.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/RoomInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "table/THGameInfo.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"

namespace app {

using WebSockClient::GameClient;

std::int64_t NeededRoomMoney(std::int32_t blindType) {
  static constexpr std::int64_t kByClass[] = {20'000'000, 50'000'000, 100'000'000};
  if (blindType >= 2 && blindType <= 4) return kByClass[blindType - 2];
  return 10'000'000;
}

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

namespace {

// Looked up without the singletons' complaint: a scene may have no alert panel or sounds.
void Alert(AlertType type) {
  if (auto* panel = engine::FindObjectOfType<AlertPanel>()) panel->StartAlert(1, type);
}

}  // namespace

void RoomEntry::RoomIn(std::int32_t roomIdx, std::int32_t blindType) {
  result = RoomEntryResult::Running;
  StartRoutine(RoomInWork(roomIdx, blindType), "RoomInWork");
}

void RoomEntry::Finish(RoomEntryResult r) {
  result = r;
  switch (r) {
    case RoomEntryResult::NoMoney: Alert(AlertType::NoMoney); break;
    case RoomEntryResult::FullRoom: Alert(AlertType::FullRoom); break;
    case RoomEntryResult::NoRoom: Alert(AlertType::NoRoom); break;
    default: break;
  }
}

engine::Routine RoomEntry::RoomInWork(std::int32_t roomIdx, std::int32_t blindType) {
  if (blindType < 0) {
    // The room list has the class from the room's page; without one the server is asked.
    GameClient::Send_RoomInfo(roomIdx);
    std::shared_ptr<GameClient::RoomInfo> info;
    co_await engine::WaitUntil([&] { return GameClient::CheckRecvRoomInfo(info); });
    if (!info) {
      engine::Log::Debug("ParserLobby.RoomInfo_Robby Data is Null");
      Finish(RoomEntryResult::NoRoom);
      co_return;
    }
    blindType = info->BlindType;
  }

  const auto& player = WebSockClient::PlayerInfo::Player;
  const std::int64_t wallet = player ? player->Money : 0;
  if (wallet <= 0 || wallet < NeededRoomMoney(blindType)) {
    Finish(RoomEntryResult::NoMoney);
    co_return;
  }

  co_await engine::NextFrame();
  engine::Log::Debug("방입장중");
  GameClient::Send_RoonIn(roomIdx);
  std::optional<GameClient::RecvNode> reply;
  co_await engine::WaitUntil([&] {
    reply = GameClient::Instance().PopRecvData("roomin");
    return reply.has_value();
  });
  std::int32_t entered = -1;
  try {
    entered = reply->data ? GameClient::sRecvRoomIn(*reply->data) : -1;
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("roomin reply: ") + e.what());
    entered = -1;
  }
  if (entered == -3) {
    engine::Log::Debug("방꽉참");
    Finish(RoomEntryResult::FullRoom);
    co_return;
  }
  if (entered == -1) {
    engine::Log::Debug("방없음");
    Finish(RoomEntryResult::NoRoom);
    co_return;
  }
  if (entered != roomIdx) {
    engine::Log::Debug("알수없는오류");
    Finish(RoomEntryResult::Unexpected);
    co_return;
  }

  THGameInfo::m_RoomIdx = roomIdx;
  if (auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>()) {
    driver->m_RoomIdx = roomIdx;
    driver->m_BlindType = blindType;
  }
  if (auto* sound = engine::FindObjectOfType<SoundMgr>()) sound->PlaySoundFx(SoundFXType::RoomIn);
  co_await engine::WaitSeconds(1);
  result = RoomEntryResult::Entered;
  engine::Engine::Current().scenes().LoadSceneAsync(kTableScene);
}

RoomEntry* StartRoomEntry(engine::SceneManager& scenes, std::int32_t roomIdx) {
  engine::Scene* scene = scenes.activeScene();
  if (!scene) return nullptr;
  RoomEntry& entry = scene->CreateRoot("RoomEntry").AddComponent<RoomEntry>();
  entry.RoomIn(roomIdx, -1);
  return &entry;
}

void AutoRoomEntry::Tick(engine::SceneManager& scenes) {
  if (m_Started || scenes.ActiveSceneName() != kChannelScene) return;
  m_Started = true;
  engine::Log::Debug("Taking a seat in room " + std::to_string(m_RoomIdx));
  StartRoomEntry(scenes, m_RoomIdx);
}

}  // namespace app
