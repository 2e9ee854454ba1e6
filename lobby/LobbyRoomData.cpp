/*
 * Holds one room page's state as plain data and copies it into drawn parts whenever such parts
 * exist. The setters store their values and end in Show(), which returns at once while the page
 * has no parts, so a page can be filled at any time. OnEnable() builds the parts from the template
 * and then draws the stored data; OnDisable() destroys them and keeps the data. Show() rewrites
 * the whole page from the members, so a new piece of state needs a member here and a line there.
 */
#include "lobby/LobbyRoomData.h"

#include <algorithm>

#include "engine/Engine.h"
#include "lobby/LobbyHoldem.h"
#include "ui/TransformMoney.h"

namespace {

// Accepts a Ref to a scene object or to a component; for a component it is the owning object that
// is switched, with everything under it. An empty Ref is ignored.
template <class T>
void SetShown(const engine::Ref<T>& ref, bool shown) {
  if (T* p = ref.get()) {
    if constexpr (std::is_base_of_v<engine::SceneObject, T>) {
      p->SetActive(shown);
    } else {
      p->object().SetActive(shown);
    }
  }
}

void SetText(const engine::Ref<engine::Text>& ref, std::string text) {
  if (engine::Text* t = ref.get()) t->SetText(std::move(text));
}

// Keeps length and order, because Show() pairs these lists with the seats by index.
template <class T>
std::vector<engine::Ref<T>> MapAll(const engine::CloneMap& map, const std::vector<engine::Ref<T>>& refs) {
  std::vector<engine::Ref<T>> out;
  out.reserve(refs.size());
  for (const auto& r : refs) out.push_back(map.Map(r));
  return out;
}

}  // namespace

void RoomPageParts::RemapReferences(const engine::CloneMap& map) {
  m_RoomCoverBack = map.Map(m_RoomCoverBack);
  m_RoomActiveData = map.Map(m_RoomActiveData);
  m_UserCoverAvataBacks = MapAll(map, m_UserCoverAvataBacks);
  m_PlayBtn = map.Map(m_PlayBtn);
  m_BlindTypeText = map.Map(m_BlindTypeText);
  m_LeastMoneyText = map.Map(m_LeastMoneyText);
  m_UserNames = MapAll(map, m_UserNames);
  m_UserMoney = MapAll(map, m_UserMoney);
  m_UserAvatars = MapAll(map, m_UserAvatars);
  m_UserAvatarBacks = MapAll(map, m_UserAvatarBacks);
  m_RoomTitle = map.Map(m_RoomTitle);
  m_CoverClass = map.Map(m_CoverClass);
  m_PlayNote = map.Map(m_PlayNote);
}

// --- the page's data

void LobbyRoomData::Init() {
  // m_CoverBlindType is left alone, as the silhouettes are, so a class already named on the cover
  // stays there.
  m_Filled = false;
  m_PlayUsable = false;
  m_Texts = {};
  m_Seats.clear();
  Show();
}

// Does not touch m_Filled: a covered page stays covered and only gains its title.
void LobbyRoomData::SetRoomSlot(std::int32_t roomNum, std::int32_t roomIdx) {
  m_RoomNum = roomNum;
  m_RoomIdx = roomIdx;
  Show();
}

void LobbyRoomData::SetRoomData(const WebSockClient::GameClient::RoomInfo& data, std::int32_t roomNum) {
  m_Filled = true;
  m_RoomNum = roomNum;
  m_RoomIdx = data.RoomIdx;
  m_BlindType = data.BlindType;
  // More than 8 players counts as full, whatever the seat count.
  m_Full = data.UserCou > 8;
  // The wallet is read once, here. A later change in money reaches the button only through another
  // SetRoomData().
  m_Affordable = lobby::CanAffordRoom(lobby::WalletMoney(), data.BlindType);
  // With enough money, a UserCou of 8 leaves the button usable and 9 does not.
  m_PlayUsable = !m_Full && m_Affordable;
  // One entry per member slot, empty ones included, so index i keeps meaning the same seat:
  // members {A, none, B} give seats 0 and 2 filled and seat 1 without a value.
  m_Seats.assign(data.Memeber.size(), std::nullopt);
  for (size_t i = 0; i < data.Memeber.size(); ++i) {
    if (const auto& user = data.Memeber[i]) m_Seats[i] = Seat{user->UserNick, user->Money, user->Avatar};
  }
  SetBlindTypeText(data.BlindType);  // shows the page
}

void LobbyRoomData::SetRoomCoverData(const WebSockClient::GameClient::RoomInfo& data) {
  // Grows only. A shorter member list must not drop silhouettes that are already on.
  if (m_Silhouettes.size() < data.Memeber.size()) m_Silhouettes.resize(data.Memeber.size(), false);
  for (size_t i = 0; i < data.Memeber.size(); ++i) {
    if (data.Memeber[i]) m_Silhouettes[i] = true;
  }
  m_CoverBlindType = data.BlindType;
  Show();
}

void LobbyRoomData::SetBlindTypeText(std::int32_t blindType) {
  // A class without texts keeps the previous ones instead of blanking them.
  if (auto texts = lobby::BlindTypeTexts(blindType)) m_Texts = std::move(*texts);
  Show();
}

void LobbyRoomData::OnClick_Room() {
  if (LobbyHoldem* lobby = LobbyHoldem::Instance()) lobby->RoomIn(m_RoomIdx, m_BlindType);
}

// --- the drawn parts

void LobbyRoomData::OnEnable() {
  // Parts come first: whatever was set while the page was inactive has only been stored, and this
  // Show() is what draws it.
  BuildParts();
  Show();
}

void LobbyRoomData::OnDisable() { ReleaseParts(); }

void LobbyRoomData::BuildParts() {
  const engine::SceneObject* tmpl = m_PartsTemplate.get();
  // Existing parts are kept, so a repeated call cannot stack a second copy on the page.
  if (m_Parts || !tmpl) return;
  engine::SceneObject& copy = engine::Instantiate(*tmpl, &object());
  copy.SetActive(true);
  copy.Stretch();
  m_Parts = copy.GetComponent<RoomPageParts>();
  if (RoomPageParts* parts = m_Parts.get()) {
    if (engine::Button* play = parts->m_PlayBtn.get()) {
      // The listener holds a Ref rather than a bare this, and tests it on each click, so a click
      // that outlives the page does nothing.
      play->onClick.AddListener([self = engine::Ref<LobbyRoomData>(this)] {
        if (LobbyRoomData* page = self.get()) page->OnClick_Room();
      });
    }
  }
}

void LobbyRoomData::ReleaseParts() {
  RoomPageParts* parts = m_Parts.get();
  // Cleared before the object is destroyed, so that any later Show() finds no parts and returns.
  m_Parts = {};
  if (parts) engine::Destroy(parts->object());
}

void LobbyRoomData::Show() {
  RoomPageParts* parts = m_Parts.get();
  if (!parts) return;
  SetShown(parts->m_RoomActiveData, m_Filled);
  SetShown(parts->m_RoomCoverBack, !m_Filled);
  if (engine::Button* play = parts->m_PlayBtn.get()) {
    play->interactable = isPlayUsable();
    // A button that cannot be used looks it.
    if (auto* face = play->object().GetComponent<engine::Image>()) {
      face->color = isPlayUsable() ? engine::Color::White() : engine::Color::Hex(0x8a8a8a, 0.8f);
    }
  }
  std::string note;
  // Fullness is tested before money: a player short of money looking at a full room reads only
  // that it is full. A covered page gets an empty note.
  if (m_Filled && m_Full) {
    note = "Өрөө дүүрсэн байна";
  } else if (m_Filled && !m_Affordable) {
    note = "Хэтэвчинд " + TransformMoney::GroupedNumber(lobby::NeededMoney(m_BlindType)) + " хэрэгтэй";
  }
  SetText(parts->m_PlayNote, note);
  // m_RoomNum counts from 0 and the title from 1, so 11 gives "Өрөө 12". The initial -1 gives no
  // title.
  SetText(parts->m_RoomTitle, m_RoomNum >= 0 ? "Өрөө " + std::to_string(m_RoomNum + 1) : std::string());
  SetText(parts->m_BlindTypeText, m_Texts.blind);
  SetText(parts->m_LeastMoneyText, m_Texts.least);
  std::string coverClass;
  if (m_CoverBlindType) {
    if (auto texts = lobby::BlindTypeTexts(*m_CoverBlindType)) coverClass = "Бооцоо " + texts->blind;
  }
  SetText(parts->m_CoverClass, coverClass);

  for (size_t i = 0; i < parts->m_UserCoverAvataBacks.size(); ++i) {
    SetShown(parts->m_UserCoverAvataBacks[i], i < m_Silhouettes.size() && m_Silhouettes[i]);
  }
  // The lists may differ in length, so the loop runs to the longest. With 9 names and 6 avatars,
  // seats 6 to 8 still get their names, while at() hands back an empty Ref for the avatars and the
  // helpers skip it.
  const size_t seats = std::max({parts->m_UserNames.size(), parts->m_UserMoney.size(), parts->m_UserAvatars.size(),
                                 parts->m_UserAvatarBacks.size()});
  for (size_t i = 0; i < seats; ++i) {
    const Seat* seat = i < m_Seats.size() && m_Seats[i] ? &*m_Seats[i] : nullptr;
    auto at = [i](const auto& list) { return i < list.size() ? list[i] : std::decay_t<decltype(list[0])>{}; };
    SetText(at(parts->m_UserNames), seat ? seat->nick : std::string());
    // Clamped before the unsigned cast; otherwise a balance of -5 would turn into
    // 18446744073709551611.
    SetText(at(parts->m_UserMoney),
            seat ? TransformMoney::MoneyTransform(static_cast<std::uint64_t>(std::max<std::int64_t>(0, seat->money)), false)
                 : std::string());
    engine::Ref<engine::Image> avatar = at(parts->m_UserAvatars);
    // Without a catalogue callback the image keeps the sprite it already has. An empty seat needs
    // none, as its avatar is hidden below.
    if (engine::Image* picture = avatar.get(); picture && seat && m_AvatarSprite) picture->sprite = m_AvatarSprite(seat->avatar);
    SetShown(avatar, seat != nullptr);
    SetShown(at(parts->m_UserAvatarBacks), seat != nullptr);
  }
}

void LobbyRoomData::RemapReferences(const engine::CloneMap& map) {
  m_PartsTemplate = map.Map(m_PartsTemplate);
  m_Parts = map.Map(m_Parts);
}
