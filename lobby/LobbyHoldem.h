#pragma once
// The room list "3_LobbyHoldem": a row of full-size pages in a snapping page view. Page 0 opens
// the create-room dialog, page i+1 shows room i of the server's list: the page at rest shows its
// seats and a play button, its neighbours a cover with a silhouette per occupied seat. From here
// the player creates a room or sits down in one, which leads to the table.
//
// The list is refreshed when a swipe comes to rest, after an entry that found no room, and
// every 5 s while no room is listed. Keys: Left/Right (and the wheel) page, Enter plays or
// creates, Escape closes a dialog or asks to leave.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GameClient.h"
#include "core/RoomInfo.h"
#include "core/UtilSingleton.h"
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/PageSnapView.h"
#include "engine/components/Selectable.h"
#include "lobby/RoomIn.h"

class UserInfoSet;
class LobbyRoomData;

class LobbyHoldem : public engine::Cloneable<LobbyHoldem, WebSockClient::UtilHalfSingleton<LobbyHoldem>>,
                    public engine::KeyHandler {
 public:
  static inline const std::string ChannelScene{"2_1Channel"};

  WebSockClient::GameClient* m_Client = nullptr;  // taken when enabled and when the scene opens
  engine::Ref<UserInfoSet> m_UserInfo;
  engine::Ref<engine::SceneObject> m_ExitPanel;
  engine::Ref<engine::PageSnapView> m_PageSnapView;
  engine::Ref<engine::SceneObject> m_ContentHolder;  // parent of all pages
  std::vector<engine::Ref<engine::SceneObject>> m_RoomList;  // 0 the create page, i+1 room i
  std::int32_t m_RoomCount = 0;
  std::int32_t m_NowRoomNum = -1;  // room of the current page, -1 for the create page
  engine::Ref<engine::PageSnapView> m_ScrollRect;  // switched on at the end of every refresh
  bool m_RefreshWorking = false;
  engine::Ref<engine::SceneObject> m_CreateRoomPanel;
  engine::Ref<engine::Toggle> m_CreateRoomBetToggle_100k, m_CreateRoomBetToggle_250k, m_CreateRoomBetToggle_500k,
      m_CreateRoomBetToggle_1000k;
  engine::Ref<engine::SceneObject> m_LoadingPanel;  // may be absent
  float m_Time = 0;
  float m_RefreshTime = 5;

  // The page templates: a room page (LobbyRoomData) and the create page (CreateRoomBtn).
  engine::Ref<engine::SceneObject> m_RoomPageTemplate, m_CreatePageTemplate;
  // The room indexes of the last list, in list order.
  std::vector<std::int32_t> m_RoomIdxList;

  // --- buttons
  void OnClick_CreateRoom();
  void OnClick_CreateRoomCancel();
  void OnClick_CreateRoomOK();
  void OnClick_ExitPanel();
  void OnClick_ExitPanelClose();
  void OnClick_ExitGame();
  void OnClick_Logout();
  void OnClick_BackToTitle();

  // 1 for the 100k toggle, 2 for 250k, 3 for 500k, 4 for 1000k (the first one on), else 0.
  std::int32_t GetBlindType_CRToggle() const;
  void CreateRoom(const std::string& name);
  // The wallet rule, then the entry; a room that is gone refreshes the list. `onDone` hears
  // every outcome (after its alert).
  void RoomIn(std::int32_t roomIdx, std::int32_t blindType, std::function<void(lobby::RoomInResult)> onDone = {});
  // The page view's end of a glide: a refresh unless one is running.
  void CallbackScrollSnapMovingDone();
  // Starts the refresh routine unless it is running.
  void StartRefresh();
  // Fills page num+1 from the room's description after emptying every page; the others show
  // their covers.
  void ActiveRoomData(std::int32_t num, const WebSockClient::GameClient::RoomInfo& data);

  // "LoginID_Room_yyyyMMdd-HHmmss" for the given local time.
  static std::string RoomName(const std::string& loginId, const std::tm& local);

  LobbyRoomData* RoomPage(std::int32_t roomNum) const;

  bool OnKey(engine::Key key, engine::KeyMods mods) override;
  bool m_RoomInCancelled = false;  // Escape while the loading panel waits for "roomin"
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine RefreshRoomWork();
  engine::Routine CreateRoomWork(std::string name);
  // Sends roominfo for the room and waits for the reply; null when it carried no record.
  engine::Routine RoomInfoWork(std::int32_t roomNum, std::shared_ptr<WebSockClient::GameClient::RoomInfo>& out);
  void AddPage(const engine::SceneObject& tmpl);
  void PlayClick();
};
