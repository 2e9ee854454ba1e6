/*
 * Runs the room list from opening to the table: it keeps a row of pages in step with the server's
 * list, asks for room details around the current page, and handles creating, entering and leaving.
 * Refreshes go through StartRefresh into one routine guarded by m_RefreshWorking; creating and
 * entering are named routines, so a second request is dropped while the first runs. Page order
 * ties the state together: m_RoomList holds the create page first, so room i sits at i+1, while
 * m_RoomIdxList turns i into the server's index. Buttons and keys end in the same OnClick methods.
 */
#include "lobby/LobbyHoldem.h"

#include <algorithm>
#include <ctime>

#include "account/LoginSession.h"
#include "account/UserInfoSet.h"
#include "core/ClientObject.h"
#include "core/ReplyWait.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "lobby/BlindClass.h"
#include "lobby/CreateRoomBtn.h"
#include "lobby/LobbyRoomData.h"
#include "lobby/Navigation.h"
#include "lobby/RoomIn.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"

using WebSockClient::GameClient;

namespace {

// A roominfo reply without a record: the refresh ends there.
constexpr const char* kNoRoomInfo = "ParserLobby.RoomInfo_Robby Data is Null";

void SetShown(const engine::Ref<engine::SceneObject>& panel, bool shown) {
  if (engine::SceneObject* p = panel.get()) p->SetActive(shown);
}

// A panel counts as shown only when it exists and is active in its hierarchy, so one under a
// hidden parent does not catch keys in OnKey.
bool IsShown(const engine::Ref<engine::SceneObject>& panel) {
  const engine::SceneObject* p = panel.get();
  return p && p->activeInHierarchy();
}

bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
  const engine::Toggle* t = toggle.get();
  return t && t->isOn();
}

}  // namespace

// --- opening and clock

void LobbyHoldem::OnEnable() {
  if (!m_Client) m_Client = &GameClient::Instance();
}

// The client is looked up here as well as in OnEnable because the refresh started below already
// reads m_Client.
void LobbyHoldem::Start() {
  if (!m_Client) m_Client = &GameClient::Instance();
  if (engine::PageSnapView* view = m_PageSnapView.get()) {
    // The handler holds a Ref and not a bare this, so a glide that ends after the lobby is gone
    // does nothing.
    view->onSnapFinished = [self = engine::Ref<LobbyHoldem>(this)] {
      if (LobbyHoldem* lobby = self.get()) lobby->CallbackScrollSnapMovingDone();
    };
  }
  m_RefreshTime = 5;
  // The first list is asked for through the same path as the end of a swipe.
  CallbackScrollSnapMovingDone();
  // Back from a dropped link: the seat is taken again the way a tap on the room would.
  if (auto* driver = engine::FindObjectOfType<WebSockClient::ClientObject>()) {
    if (const auto room = driver->m_WayBack.Begin()) {
      engine::Log::Debug("Taking the seat in room " + std::to_string(room->roomIdx) + " again");
      RoomIn(room->roomIdx, room->blindType, [self = engine::Ref<WebSockClient::ClientObject>(driver)](lobby::RoomInResult r) {
        WebSockClient::ClientObject* d = self.get();
        // Any outcome but Entered drops the way back, so the next visit to this screen does not
        // try the same room again.
        if (d && r != lobby::RoomInResult::Entered) d->m_WayBack.Clear();
      });
    }
  }
}

void LobbyHoldem::Update() {
  // Rooms come and go only through refreshes; with none listed the list is asked on a timer.
  if (m_RoomCount > 0) return;
  // Time adds up only while no room is listed. Subtracting the period instead of zeroing keeps the
  // overshoot: at 5.02 s a refresh starts and 0.02 s counts towards the next.
  m_Time += static_cast<float>(object().engine().deltaTime());
  if (m_Time > m_RefreshTime) {
    m_Time -= m_RefreshTime;
    StartRefresh();
  }
}

void LobbyHoldem::CallbackScrollSnapMovingDone() { StartRefresh(); }

void LobbyHoldem::StartRefresh() {
  // Triggers overlap (timer, swipe, late replies, a vanished room); the extra ones are dropped,
  // not queued, so two refreshes never edit the page row at once.
  if (m_RefreshWorking) return;
  StartRoutine(RefreshRoomWork(), "RefreshRoomWork");
}

// --- the refresh

engine::Routine LobbyHoldem::RefreshRoomWork() {
  engine::Log::Debug("RefreshRoom");
  // From here on each way out of the routine must clear this flag. An exit that leaves it set
  // would make StartRefresh return at once from then on, and the list would stay frozen.
  m_RefreshWorking = true;
  GameClient::Send_RoomIdxList(0);
  float resend = 2.0f;
  std::optional<GameClient::RecvNode> reply;
  // Polls once a frame for the reply and sends the request again after each two seconds without
  // one.
  while (!(reply = m_Client->PopRecvData("roomidxlist"))) {
    co_await engine::NextFrame();
    resend -= static_cast<float>(object().engine().deltaTime());
    if (resend <= 0) {
      resend = 2.0f;
      GameClient::Send_RoomIdxList(0);
    }
  }

  // A list that cannot be read changes nothing: the pages stay and the next trigger asks again.
  std::optional<std::vector<std::int32_t>> list;
  try {
    list = GameClient::sRecvRoomIdxList(*reply->data);
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("RefreshRoom: unreadable room list: ") + e.what());
  }
  if (!list) {
    m_RefreshWorking = false;
    co_return;
  }

  // The size is read before the move below, which leaves the source list in an unspecified state.
  const auto count = static_cast<std::int32_t>(list->size());
  m_RoomIdxList = std::move(*list);
  engine::Log::Debug("RefreshRoom 2");
  // The create page has to be added before any room page, because RoomPage counts on it holding
  // index 0.
  if (m_RoomList.empty()) {
    if (const engine::SceneObject* tmpl = m_CreatePageTemplate.get()) AddPage(*tmpl);
  }
  engine::Log::Debug("RefreshRoom 3");

  // m_RoomCount still holds the previous count here. Going from 5 rooms to 3 runs i = 3 and 4 and
  // takes two pages off the end; the size check keeps the create page whatever the counts say.
  if (count < m_RoomCount) {
    for (std::int32_t i = count; i < m_RoomCount && m_RoomList.size() > 1; ++i) {
      if (engine::SceneObject* page = m_RoomList.back().get()) engine::Destroy(*page);
      m_RoomList.pop_back();
    }
    // The destroyed pages leave after this frame's routines; the view must not count them.
    co_await engine::NextFrame();
  } else if (count > m_RoomCount) {
    if (const engine::SceneObject* tmpl = m_RoomPageTemplate.get()) {
      for (std::int32_t i = m_RoomCount; i < count; ++i) AddPage(*tmpl);
    }
  }
  // Every page is given its slot again, not just the new ones: pages are reused by position, so
  // after a change in the list an old page may stand for another room.
  for (std::int32_t i = 0; i < count; ++i) {
    if (LobbyRoomData* page = RoomPage(i)) page->SetRoomSlot(i, m_RoomIdxList[static_cast<size_t>(i)]);
  }

  engine::PageSnapView* view = m_PageSnapView.get();
  // The view is set up again once the row has its final length, and only then is its current panel
  // read. Panel 0, the create page, gives -1; panel 3 gives room 2.
  if (view) view->Setup();
  m_RoomCount = count;
  m_NowRoomNum = (view ? view->currentPanel() : 0) - 1;

  std::shared_ptr<GameClient::RoomInfo> info;
  if (m_NowRoomNum >= 0) {
    m_NowRoomNum = std::min(m_NowRoomNum, count - 1);
    // The room at rest is asked first, so it is filled before its neighbours. Requests go one at a
    // time because all of them write into the same info.
    co_await RoomInfoWork(m_NowRoomNum, info);
    if (!info) {
      engine::Log::Debug(kNoRoomInfo);
      m_RefreshWorking = false;
      co_return;
    }
    // This empties every page, so it has to come before the neighbours get their covers. A
    // description without members fills nothing.
    if (!info->Memeber.empty()) ActiveRoomData(m_NowRoomNum, *info);
    // With room 2 at rest, rooms 1 and 3 are asked; if the list has 3 rooms, 3 is out of range and
    // skipped.
    for (std::int32_t neighbour : {m_NowRoomNum - 1, m_NowRoomNum + 1}) {
      if (neighbour < 0 || neighbour >= count) continue;
      co_await RoomInfoWork(neighbour, info);
      if (!info) {
        engine::Log::Debug(kNoRoomInfo);
        m_RefreshWorking = false;
        co_return;
      }
      if (!info->Memeber.empty()) {
        if (LobbyRoomData* page = RoomPage(neighbour)) page->SetRoomCoverData(*info);
      }
    }
  } else if (count > 0) {
    // On the create page the only neighbour is room 0. It gets a cover but is not filled, since it
    // is not the page at rest.
    co_await RoomInfoWork(0, info);
    if (!info) {
      engine::Log::Debug(kNoRoomInfo);
    } else if (!info->Memeber.empty()) {
      if (LobbyRoomData* page = RoomPage(0)) page->SetRoomCoverData(*info);
    }
  }

  if (engine::PageSnapView* scroll = m_ScrollRect.get()) scroll->SetEnabled(true);
  m_RefreshWorking = false;
}

// Clears out first, so a record left from the previous room cannot pass for this one's. The
// reference stays valid because the caller awaits this routine and keeps the variable in its own
// frame. roomNum must be a valid position in m_RoomIdxList.
engine::Routine LobbyHoldem::RoomInfoWork(std::int32_t roomNum, std::shared_ptr<GameClient::RoomInfo>& out) {
  out.reset();
  GameClient::Send_RoomInfo(m_RoomIdxList[static_cast<size_t>(roomNum)]);
  while (!GameClient::CheckRecvRoomInfo(out, *m_Client)) co_await engine::NextFrame();
}

void LobbyHoldem::AddPage(const engine::SceneObject& tmpl) {
  engine::SceneObject* holder = m_ContentHolder.get();
  if (!holder) return;
  // Only one create page may exist under the holder; a second copy is refused.
  if (tmpl.GetComponent<CreateRoomBtn>() && holder->GetComponentInChildren<CreateRoomBtn>(true)) return;
  engine::SceneObject& page = engine::Instantiate(tmpl, holder);
  // Room pages are named by their place in the row ("Room3" shows room 3), for scripts.
  if (!tmpl.GetComponent<CreateRoomBtn>()) page.SetName(tmpl.name() + std::to_string(m_RoomList.size()));
  // Each page takes the size of the view, so one page fills it at rest.
  if (const engine::PageSnapView* view = m_PageSnapView.get()) page.SetSizeDelta(view->object().size());
  page.SetLocalScale({1, 1, 1});
  m_RoomList.emplace_back(&page);
}

// Gives the page of a list position, or null when it is out of range, destroyed or without
// LobbyRoomData. With four entries in m_RoomList, rooms 0 to 2 have pages and 3 gives null, as 3 +
// 1 is not below 4. The negative test must stay ahead of the cast to an unsigned type.
LobbyRoomData* LobbyHoldem::RoomPage(std::int32_t roomNum) const {
  if (roomNum < 0 || static_cast<size_t>(roomNum) + 1 >= m_RoomList.size()) return nullptr;
  const engine::SceneObject* page = m_RoomList[static_cast<size_t>(roomNum) + 1].get();
  return page ? page->GetComponent<LobbyRoomData>() : nullptr;
}

void LobbyHoldem::ActiveRoomData(std::int32_t num, const GameClient::RoomInfo& data) {
  // Checked before the loop, so a room without a page does not leave all the others emptied for
  // nothing.
  if (num < 0 || !RoomPage(num)) return;
  for (const auto& ref : m_RoomList) {
    if (const engine::SceneObject* page = ref.get()) {
      if (auto* room = page->GetComponent<LobbyRoomData>()) room->Init();
    }
  }
  RoomPage(num)->SetRoomData(data, num);
}

// --- creating a room

std::int32_t LobbyHoldem::GetBlindType_CRToggle() const {
  if (IsOn(m_CreateRoomBetToggle_100k)) return 1;
  if (IsOn(m_CreateRoomBetToggle_250k)) return 2;
  if (IsOn(m_CreateRoomBetToggle_500k)) return 3;
  if (IsOn(m_CreateRoomBetToggle_1000k)) return 4;
  return 0;
}

// The stamp is 15 characters for a four-digit year, well within the buffer. strftime returns the
// length written, and 0 if the text did not fit, so the string is built from that length.
std::string LobbyHoldem::RoomName(const std::string& loginId, const std::tm& local) {
  char stamp[32];
  const size_t n = std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return loginId + "_Room_" + std::string(stamp, n);
}

void LobbyHoldem::OnClick_CreateRoom() {
  SetShown(m_CreateRoomPanel, true);
  PlayClick();
}

void LobbyHoldem::OnClick_CreateRoomCancel() {
  SetShown(m_CreateRoomPanel, false);
  PlayClick();
}

void LobbyHoldem::OnClick_CreateRoomOK() {
  const std::int32_t blindType = GetBlindType_CRToggle();
  // The wallet is checked before the server is asked; a player short of money gets the alert and
  // the dialog closes.
  if (!lobby::CanAffordRoom(lobby::WalletMoney(), blindType)) {
    if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert(1, AlertType::NoMoney);
    OnClick_CreateRoomCancel();
    return;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  CreateRoom(RoomName(LoginSession::Instance().m_LoginID, local));
  PlayClick();
}

void LobbyHoldem::CreateRoom(const std::string& name) {
  if (IsRoutineRunning("CreateRoomWork")) return;  // a second press while the first is answered
  StartRoutine(CreateRoomWork(name), "CreateRoomWork");
}

// The name is taken by value because the routine outlives the call that started it; a reference to
// the caller's temporary would dangle after the first wait. The blind type is read once before
// waiting, so the class sent and the class noted with the seat agree even if a toggle changes
// meanwhile.
engine::Routine LobbyHoldem::CreateRoomWork(std::string name) {
  const std::int32_t blindType = GetBlindType_CRToggle();
  const WebSockClient::ReplyTicket asked = GameClient::Send_CreateRoom(name, blindType);
  engine::Log::Debug("방생성중");
  WebSockClient::WaitResult waited = WebSockClient::WaitResult::Stopped;
  co_await WebSockClient::WaitForReply(asked, waited);
  if (waited != WebSockClient::WaitResult::Ready) {
    // The room may still be made: a late reply refreshes the list, where it then shows.
    if (asked) {
      asked->onReply.AddListener([self = engine::Ref<LobbyHoldem>(this)](const WebSockClient::TagNode&) {
        if (LobbyHoldem* lobby = self.get()) lobby->StartRefresh();
      });
    }
    if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert(WebSockClient::kServerDidNotAnswer);
    co_return;
  }
  // Stays -1 when the reply cannot be read, which leads into the same early end as a negative
  // answer from the server.
  std::int32_t room = -1;
  try {
    room = GameClient::sRecvCreateRoom(*asked->reply());
  } catch (const std::exception& e) {
    engine::Log::Debug(std::string("Unreadable createroom reply: ") + e.what());
  }
  if (room < 0) {
    engine::Log::Debug("방이름 중복");
    co_return;
  }
  // Seated as if he had entered it: a dropped link goes back to this room, not the last one entered.
  lobby::NoteSeated(room, blindType);
  // On success the dialog is left as it is, since the table scene takes over.
  if (!lobby::LoadTable(room)) {
    // Without a table in this build the new room at least shows in the list.
    SetShown(m_CreateRoomPanel, false);
    StartRefresh();
  }
}

// --- entering a room

void LobbyHoldem::RoomIn(std::int32_t roomIdx, std::int32_t blindType, std::function<void(lobby::RoomInResult)> onDone) {
  if (IsRoutineRunning("RoomInWork")) return;  // the first tap's entry is under way
  lobby::RoomInOptions options;
  options.loadingPanel = m_LoadingPanel;
  options.onDone = std::move(onDone);
  // Reset only after the running check above; a second tap would otherwise undo an Escape already
  // pressed for the entry under way.
  m_RoomInCancelled = false;
  // Tells the wait whether to go on: it turns false when Escape was pressed or the lobby itself is
  // gone.
  options.stillWanted = [self = engine::Ref<LobbyHoldem>(this)] {
    const LobbyHoldem* lobby = self.get();
    return lobby && !lobby->m_RoomInCancelled;
  };
  options.onNoRoom = [self = engine::Ref<LobbyHoldem>(this)] {
    if (LobbyHoldem* lobby = self.get()) lobby->StartRefresh();
  };
  lobby::StartRoomIn(*this, roomIdx, blindType, std::move(options));
}

// --- leaving

void LobbyHoldem::OnClick_ExitPanel() { SetShown(m_ExitPanel, true); }
void LobbyHoldem::OnClick_ExitPanelClose() { SetShown(m_ExitPanel, false); }
void LobbyHoldem::OnClick_ExitGame() { object().engine().platform().Quit(); }
void LobbyHoldem::OnClick_Logout() { lobby::LogOut(m_Client); }
void LobbyHoldem::OnClick_BackToTitle() { lobby::LoadSceneIfAvailable(ChannelScene); }

// --- keys

bool LobbyHoldem::OnKey(engine::Key key, engine::KeyMods) {
  if (const AlertPanel* alert = engine::FindObjectOfType<AlertPanel>(); alert && IsShown(alert->m_AlertPanel)) {
    return false;  // the alert is answered first
  }
  if (IsShown(m_LoadingPanel)) {
    // Escape stops waiting for the room; nothing else goes past the loading panel.
    if (key != engine::Key::Escape) return false;
    m_RoomInCancelled = true;
    return true;
  }
  if (key == engine::Key::Escape) {
    if (IsShown(m_CreateRoomPanel)) {
      OnClick_CreateRoomCancel();
    } else if (IsShown(m_ExitPanel)) {
      OnClick_ExitPanelClose();
    } else {
      OnClick_ExitPanel();
    }
    return true;
  }
  if (key != engine::Key::Enter) return false;
  if (IsShown(m_CreateRoomPanel)) {
    OnClick_CreateRoomOK();
    return true;
  }
  // Enter does not confirm leaving, and it must not act on the page behind the question either.
  if (IsShown(m_ExitPanel)) return false;
  const engine::PageSnapView* view = m_PageSnapView.get();
  // Without a view the current page counts as the create page. Otherwise page 3 plays room 2, and
  // only if its play button is usable.
  const int page = view ? view->currentPanel() : 0;
  if (page == 0) {
    OnClick_CreateRoom();
  } else if (LobbyRoomData* room = RoomPage(page - 1); room && room->isPlayUsable()) {
    room->OnClick_Room();
  }
  return true;
}

void LobbyHoldem::PlayClick() {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(SoundFXType::ButtonClick);
}

// Called for a clone: each reference into the original is swapped for its counterpart in the copy.
// A new Ref field set up in the scene needs a line here, or the copy goes on pointing at the
// original's object.
void LobbyHoldem::RemapReferences(const engine::CloneMap& map) {
  m_UserInfo = map.Map(m_UserInfo);
  m_ExitPanel = map.Map(m_ExitPanel);
  m_PageSnapView = map.Map(m_PageSnapView);
  m_ContentHolder = map.Map(m_ContentHolder);
  m_ScrollRect = map.Map(m_ScrollRect);
  m_CreateRoomPanel = map.Map(m_CreateRoomPanel);
  m_CreateRoomBetToggle_100k = map.Map(m_CreateRoomBetToggle_100k);
  m_CreateRoomBetToggle_250k = map.Map(m_CreateRoomBetToggle_250k);
  m_CreateRoomBetToggle_500k = map.Map(m_CreateRoomBetToggle_500k);
  m_CreateRoomBetToggle_1000k = map.Map(m_CreateRoomBetToggle_1000k);
  m_LoadingPanel = map.Map(m_LoadingPanel);
  m_RoomPageTemplate = map.Map(m_RoomPageTemplate);
  m_CreatePageTemplate = map.Map(m_CreatePageTemplate);
}
