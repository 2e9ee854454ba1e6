/*
 * Turns message data into rows and shows a tapped message in a detail panel. LobbyMail hands over
 * its growing collection, and RefreshMessageItems() creates only the rows that are not there yet.
 * A row keeps its message index and full text; tapping it stores the index in m_SeletedMessageIdx,
 * fills the panel of its kind and opens it. The OK handlers act on that index, with -1 meaning
 * that nothing is selected.
 */
#include "mail/MessageBox.h"

#include <algorithm>

#include "core/GameClient.h"
#include "engine/Engine.h"
#include "mail/LobbyMail.h"
#include "mail/MessageText.h"
#include "ui/SoundMgr.h"

using WebSockClient::UserMessageData;

namespace {

void Show(MessageBoxRecvPanel* panel, bool shown) {
  if (panel) panel->object().SetActive(shown);
}

}  // namespace

void MessageBox::Clear() {
  for (auto it = m_Items.rbegin(); it != m_Items.rend(); ++it) {
    if (MessageBoxItem* item = it->get()) engine::Destroy(item->object());
  }
  m_Items.clear();
}

void MessageBox::RefreshMessageItems(const std::vector<UserMessageData>& msgList) {
  // The incoming list is walked backwards, so its last message gets the first new row.
  std::vector<UserMessageData> reversed(msgList.rbegin(), msgList.rend());
  // Rows destroyed elsewhere go first: the code below dereferences every remaining Ref, and the
  // size comparison must count live rows only.
  std::erase_if(m_Items, [](const engine::Ref<MessageBoxItem>& item) { return !item; });
  std::vector<std::int32_t> shown;
  for (const auto& item : m_Items) shown.push_back(item->m_MessageItemIdx);
  auto inList = [&](std::int32_t idx) {
    return std::any_of(reversed.begin(), reversed.end(), [&](const UserMessageData& m) { return m.MessageIdx == idx; });
  };
  // The sizes choose the direction: a shorter list only removes rows, a longer one only adds them,
  // and an equal one changes nothing. Going from 10 messages to 20 keeps the 10 rows and appends
  // 10.
  if (reversed.size() < m_Items.size()) {
    std::erase_if(m_Items, [&](const engine::Ref<MessageBoxItem>& item) {
      if (inList(item->m_MessageItemIdx)) return false;
      engine::Destroy(item->object());
      return true;
    });
  } else if (reversed.size() > m_Items.size()) {
    for (const UserMessageData& m : reversed) {
      // Matched by message index, not by position, so rows already on screen are neither rebuilt
      // nor moved.
      if (std::find(shown.begin(), shown.end(), m.MessageIdx) != shown.end()) continue;
      shown.push_back(m.MessageIdx);  // a message listed twice gets one row
      AddMessageItem(m);
    }
  }
}

void MessageBox::AddMessageItem(const UserMessageData& data) {
  engine::SceneObject* templ = m_ItemTemplate.get();
  engine::SceneObject* holder = m_ContentHolder.get();
  if (!templ || !holder) return;
  engine::SceneObject& row = engine::Instantiate(*templ, holder);
  // Sets the scale explicitly, so the row does not depend on the one stored in the template.
  row.SetLocalScale({1, 1, 1});
  row.SetActive(true);
  MessageBoxItem* item = row.GetComponent<MessageBoxItem>();
  if (!item) return;
  // The row needs this link to report a tap; without it OnClick_MessageBoxRead() returns at once.
  item->m_MessageBox = this;
  item->m_MessageItemIdx = data.MessageIdx;
  // The row's label holds a shortened text, so the full one is kept here for the detail panel.
  item->m_FullMessage = data.Message;
  if (engine::Text* date = item->m_DataText.get()) date->SetText(mail::DateText(data.DateTime));
  if (engine::Text* text = item->m_MessageText.get()) text->SetText(mail::CutForDisplay(data.Message, mail::kRowChars));
  item->m_IsGift = false;
  if (data.Receive == 1) item->SetRead();
  m_Items.emplace_back(item);
}

void MessageBox::SetMessageBoxPanel(int type) {
  // Both are hidden first, so at most one is open afterwards. A type that matches neither constant
  // simply closes them, which is how the close button uses it.
  Show(m_MessageBoxRecvGiftPanel.get(), false);
  Show(m_MessageBoxRecvNotiPanel.get(), false);
  if (type == kNotiPanel) Show(m_MessageBoxRecvNotiPanel.get(), true);
  if (type == kGiftPanel) Show(m_MessageBoxRecvGiftPanel.get(), true);
}

MessageBoxRecvPanel* MessageBox::PanelOfKind(bool gift) const {
  return gift ? m_MessageBoxRecvGiftPanel.get() : m_MessageBoxRecvNotiPanel.get();
}

bool MessageBox::IsNotiPanelShown() const {
  const MessageBoxRecvPanel* panel = m_MessageBoxRecvNotiPanel.get();
  return panel && panel->object().activeSelf();
}

void MessageBox::OnClick_MessageRecvOK() {
  if (m_SeletedMessageIdx == -1) return;
  // Sent before the refresh, whose own first request follows only after its short wait. The
  // refresh also destroys the present rows, so no row may be used after it.
  WebSockClient::GameClient::Send_MessageRead(m_SeletedMessageIdx);
  if (LobbyMail* lobby = m_LobbyHoldemExtra.get()) lobby->RefreshMessageBox();
  Show(m_MessageBoxRecvNotiPanel.get(), false);
}

void MessageBox::OnClick_MessageGiftRecvOK() {
  if (m_SeletedMessageIdx == -1) return;
  PlayButtonClick();
  Show(m_MessageBoxRecvGiftPanel.get(), false);
}

void MessageBox::OnClick_MessageRecvClose() {
  SetMessageBoxPanel(0);
  PlayButtonClick();
}

void MessageBox::UpdateSize() {
  engine::SceneObject* parent = object().parent();
  // Both counts are divisors below, so zero or negative ones leave the layout unchanged.
  if (!parent || m_CellCount.x <= 0 || m_CellCount.y <= 0) return;
  const engine::Vec2 container = parent->size();
  const float rowHeight = container.y / m_CellCount.y;
  const auto rows = static_cast<int>(static_cast<float>(m_Items.size()) / m_CellCount.x);
  object().SetSize({object().size().x, rowHeight * static_cast<float>(rows)});
  if (engine::GridLayout* grid = m_GridLayout.get()) {
    // Spacing is taken out of each cell's share: a 300 by 600 parent with a 1 by 6 m_CellCount and
    // spacing 4 by 10 gives cells of 296 by 90.
    m_CellWidth = container.x / m_CellCount.x - grid->spacing.x;
    m_CellHeight = rowHeight - grid->spacing.y;
    grid->cellSize = {m_CellWidth, m_CellHeight};
  }
}

void MessageBox::RemapReferences(const engine::CloneMap& map) {
  m_LobbyHoldemExtra = map.Map(m_LobbyHoldemExtra);
  m_MessageBoxRecvGiftPanel = map.Map(m_MessageBoxRecvGiftPanel);
  m_MessageBoxRecvNotiPanel = map.Map(m_MessageBoxRecvNotiPanel);
  m_ContentHolder = map.Map(m_ContentHolder);
  m_ItemTemplate = map.Map(m_ItemTemplate);
  m_GridLayout = map.Map(m_GridLayout);
}

void MessageBoxItem::OnClick_MessageBoxRead() {
  MessageBox* box = m_MessageBox.get();
  if (m_MessageItemIdx == -1 || !box) return;
  // Must be set before the panel opens, since its OK button works on this index.
  box->m_SeletedMessageIdx = m_MessageItemIdx;
  if (MessageBoxRecvPanel* panel = box->PanelOfKind(m_IsGift)) {
    // The date is read back from the row's label, so the panel shows it in the same format; a row
    // without that label passes an empty string.
    const engine::Text* date = m_DataText.get();
    panel->SetMessageRecvPanelText(m_FullMessage, date ? date->text : std::string());
  }
  box->SetMessageBoxPanel(m_IsGift ? MessageBox::kGiftPanel : MessageBox::kNotiPanel);
}

void MessageBoxItem::Start() {
  if (engine::Button* button = m_Button.get()) {
    // Holds a Ref because rows are destroyed on every refresh; a click that arrives afterwards
    // finds it empty and is dropped.
    button->onClick.AddListener([self = engine::Ref<MessageBoxItem>(this)] {
      if (MessageBoxItem* item = self.get()) item->OnClick_MessageBoxRead();
    });
  }
}

void MessageBoxItem::SetRead() {
  // Changes only the colour, and nothing here sets it back: an unread look comes from a newly
  // created row.
  if (engine::Image* image = m_Image.get()) image->color = kReadColor;
}

void MessageBoxItem::RemapReferences(const engine::CloneMap& map) {
  m_MessageBox = map.Map(m_MessageBox);
  m_DataText = map.Map(m_DataText);
  m_MessageText = map.Map(m_MessageText);
  m_Image = map.Map(m_Image);
  m_Button = map.Map(m_Button);
}
