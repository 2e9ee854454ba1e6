#pragma once
// One room's page in the room list. The page keeps what it shows as plain data (filled or
// covered, the seats, the silhouettes on the cover, the class) and draws it into its parts only
// while the page view keeps it active: the parts (cover, seats, play button) are copied from a
// template when the page comes near the one in view and destroyed when it leaves, so a list of
// thousands of rooms holds seat objects for a handful of pages only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RoomInfo.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "lobby/BlindClass.h"

// The drawn parts of a room page, on the root of the parts template; a copy's references point
// into the copy. Every part is optional.
class RoomPageParts : public engine::Cloneable<RoomPageParts, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_RoomCoverBack;   // shown while the page is not filled
  engine::Ref<engine::SceneObject> m_RoomActiveData;  // the filled page
  std::vector<engine::Ref<engine::Image>> m_UserCoverAvataBacks;  // silhouettes, one per seat
  engine::Ref<engine::Button> m_PlayBtn;
  engine::Ref<engine::Text> m_BlindTypeText, m_LeastMoneyText;
  std::vector<engine::Ref<engine::Text>> m_UserNames, m_UserMoney;
  std::vector<engine::Ref<engine::Image>> m_UserAvatars, m_UserAvatarBacks;
  engine::Ref<engine::Text> m_RoomTitle;  // "Өрөө 12"
  engine::Ref<engine::Text> m_CoverClass;  // the class on the cover, once known
  engine::Ref<engine::Text> m_PlayNote;    // why the play button cannot be used

  void RemapReferences(const engine::CloneMap& map) override;
};

class LobbyRoomData : public engine::Cloneable<LobbyRoomData, engine::Behaviour> {
 public:
  struct Seat {
    std::string nick;
    std::int64_t money = 0;
    std::int32_t avatar = 0;
  };

  engine::Ref<engine::SceneObject> m_PartsTemplate;  // carries RoomPageParts; copied while active
  // The picture of an avatar number (the scene's avatar catalogue); none draws no picture.
  std::function<engine::Sprite(std::int32_t)> m_AvatarSprite;
  std::int32_t m_RoomNum = -1;   // position of the room in the list
  std::int32_t m_RoomIdx = -1;   // the server's room index
  std::int32_t m_BlindType = 0;

  // A new page is empty and covered, with every silhouette off.
  // Empties the texts and seats, hides the filled page, shows the cover. Silhouettes stay.
  void Init();
  // Fills the page from the server's description of the room.
  void SetRoomData(const WebSockClient::GameClient::RoomInfo& data, std::int32_t roomNum);
  // Switches on the silhouette of every occupied seat; never switches one off.
  void SetRoomCoverData(const WebSockClient::GameClient::RoomInfo& data);
  void SetBlindTypeText(std::int32_t blindType);
  // Before the page's first room description: which room it stands for (its title).
  void SetRoomSlot(std::int32_t roomNum, std::int32_t roomIdx);
  // The play button: sits down through the room list.
  void OnClick_Room();

  // What the page shows, for the screen's tests and scripts.
  bool isFilled() const { return m_Filled; }
  bool isPlayUsable() const { return m_Filled && m_PlayUsable; }
  const std::vector<std::optional<Seat>>& seats() const { return m_Seats; }
  const std::vector<bool>& silhouettes() const { return m_Silhouettes; }
  RoomPageParts* parts() const { return m_Parts.get(); }

  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void BuildParts();
  void ReleaseParts();
  void Show();  // writes the data into the parts, when there are parts

  bool m_Filled = false;
  bool m_PlayUsable = false;
  bool m_Full = false;        // more than 8 players
  bool m_Affordable = false;  // the wallet has what the class needs
  lobby::BlindTexts m_Texts;  // what the two class texts show
  std::optional<std::int32_t> m_CoverBlindType;
  std::vector<std::optional<Seat>> m_Seats;
  std::vector<bool> m_Silhouettes;
  engine::Ref<RoomPageParts> m_Parts;
};
