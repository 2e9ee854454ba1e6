/*
 * Takes a player into a room: the wallet check, the request to the server, the reading of its
 * answer, and the table scene. StartRoomIn checks and starts RoomInWork on the caller's behaviour,
 * and the caller follows the outcome through the callbacks in the options. NoteSeated and
 * LoadTable are separate steps, which lets room creation use them without the entry request.
 */
#include "lobby/RoomIn.h"

#include "core/ClientObject.h"
#include "core/GameClient.h"
#include "core/ReplyWait.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "lobby/BlindClass.h"
#include "lobby/Navigation.h"
#include "table/THGameInfo.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"

namespace lobby {

namespace {

using WebSockClient::GameClient;

void ShowAlert(AlertType type) {
  if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert(1, type);
}

void SetShown(const engine::Ref<engine::SceneObject>& panel, bool shown) {
  if (engine::SceneObject* p = panel.get()) p->SetActive(shown);
}

// A late "roomin" reply: the player gave up on the room, so a seat the server gave him after all
// is handed back.
void LeaveIfSeated(const WebSockClient::TagNode& reply, std::int32_t roomIdx) {
  try {
    // Only a seat in the room that was given up is handed back; a refusal code or another room's
    // index is left alone.
    if (GameClient::sRecvRoomIn(reply) != roomIdx) return;
  } catch (const std::exception&) {
    return;
  }
  engine::Log::Debug("roomin came after the wait ended: leaving room " + std::to_string(roomIdx));
  GameClient::Send_RoomOut();
}

}  // namespace

bool StartRoomIn(engine::Behaviour& owner, std::int32_t roomIdx, std::int32_t blindType, RoomInOptions options) {
  // Too little money ends it before any routine or loading panel, and onDone is called before this
  // function returns.
  if (!CanAffordRoom(WalletMoney(), blindType)) {
    ShowAlert(AlertType::NoMoney);
    if (options.onDone) options.onDone(RoomInResult::NoMoney);
    return false;
  }
  // The routine's name is what LobbyHoldem::RoomIn looks for to ignore a second tap; both must
  // change together.
  owner.StartRoutine(RoomInWork(roomIdx, blindType, std::move(options)), "RoomInWork");
  return true;
}

engine::Routine RoomInWork(std::int32_t roomIdx, std::int32_t blindType, RoomInOptions options) {
  SetShown(options.loadingPanel, true);
  co_await engine::NextFrame();

  engine::Log::Debug("방입장중");
  const WebSockClient::ReplyTicket asked = GameClient::Send_RoonIn(roomIdx);
  WebSockClient::WaitResult waited = WebSockClient::WaitResult::Stopped;
  co_await WebSockClient::WaitForReply(asked, waited, options.stillWanted);
  if (waited != WebSockClient::WaitResult::Ready) {
    // roomIdx is captured by value because this routine has ended by the time the late reply
    // arrives.
    if (asked) asked->onReply.AddListener([roomIdx](const WebSockClient::TagNode& reply) { LeaveIfSeated(reply, roomIdx); });
    // Only a timeout raises the alert; a player who stopped the wait himself is not told about it.
    if (waited == WebSockClient::WaitResult::TimedOut) {
      if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert(WebSockClient::kServerDidNotAnswer);
    }
    SetShown(options.loadingPanel, false);
    if (options.onDone) options.onDone(RoomInResult::NoAnswer);
    co_return;
  }

  // The starting -1 equals the server's answer for a missing room, so an unreadable reply takes
  // that branch too: alert, onNoRoom, and the player stays.
  std::int32_t entered = -1;
  try {
    entered = GameClient::sRecvRoomIn(*asked->reply());
  } catch (const std::exception& e) {
    // An unreadable reply is a failed one: the player stays and may try again.
    engine::Log::Debug(std::string("Unreadable roomin reply: ") + e.what());
  }

  RoomInResult result = RoomInResult::Unexpected;
  if (entered == -3) {
    engine::Log::Debug("방꽉참");
    ShowAlert(AlertType::FullRoom);
    result = RoomInResult::Full;
  } else if (entered == -1) {
    engine::Log::Debug("방없음");
    ShowAlert(AlertType::NoRoom);
    result = RoomInResult::NoRoom;
    if (options.onNoRoom) options.onNoRoom();
  } else if (entered == roomIdx) {
    result = RoomInResult::Entered;
  } else {
    engine::Log::Debug("알수없는오류");
  }
  if (result != RoomInResult::Entered) {
    SetShown(options.loadingPanel, false);
    if (options.onDone) options.onDone(result);
    co_return;
  }

  // The seat is noted before the pause below, so a link lost during that second already finds the
  // room and class recorded.
  NoteSeated(entered, blindType);
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(SoundFXType::RoomIn);
  if (options.onDone) options.onDone(result);
  co_await engine::WaitSeconds(1);
  // On success the loading panel stays up until the table replaces the scene; it is hidden only if
  // there is no table to load.
  if (!LoadTable(entered)) SetShown(options.loadingPanel, false);
}

void NoteSeated(std::int32_t roomIdx, std::int32_t blindType) {
  THGameInfo::m_RoomIdx = roomIdx;
  if (auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>()) {
    driver->m_RoomIdx = roomIdx;
    driver->m_BlindType = blindType;
  }
}

bool LoadTable(std::int32_t roomIdx) {
  THGameInfo::m_RoomIdx = roomIdx;
  engine::Log::Debug("Loading " + kTableScene + " for room " + std::to_string(roomIdx));
  return LoadSceneIfAvailable(kTableScene, true);
}

}  // namespace lobby
