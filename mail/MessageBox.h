#pragma once
// The inbox's list: one row (`MessageBoxItem`) per message, made from a template row, laid out
// by a grid in a scroll view, and the two reading panels a row opens (gift kind and notice kind).

#include <cstdint>
#include <vector>

#include "core/UserMessageData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "mail/MessageBoxRecvPanel.h"

class LobbyMail;
class MessageBoxItem;

class MessageBox : public engine::Cloneable<MessageBox, engine::Behaviour> {
 public:
  static constexpr int kGiftPanel = 1, kNotiPanel = 2;

  engine::Ref<LobbyMail> m_LobbyHoldemExtra;  // the room list's mail, when the box is its inbox
  std::int32_t m_SeletedMessageIdx = -1;
  engine::Ref<MessageBoxRecvPanel> m_MessageBoxRecvGiftPanel;
  engine::Ref<MessageBoxRecvPanel> m_MessageBoxRecvNotiPanel;
  engine::Ref<engine::SceneObject> m_ContentHolder;  // parent of the rows
  engine::Ref<engine::SceneObject> m_ItemTemplate;   // an inactive row carrying a MessageBoxItem
  engine::Ref<engine::GridLayout> m_GridLayout;
  engine::Vec2 m_CellCount{1, 5};  // columns and rows that fit the visible area
  float m_CellWidth = 0, m_CellHeight = 0;

  // Removes every row now (their objects go at the end of the frame).
  void Clear();
  // Brings the rows in line with `msgList`: rows of messages no longer there go, rows of new
  // messages are added at the end in the reverse of the list's order, the rest keep their place.
  void RefreshMessageItems(const std::vector<WebSockClient::UserMessageData>& msgList);
  void AddMessageItem(const WebSockClient::UserMessageData& data);
  const std::vector<engine::Ref<MessageBoxItem>>& Items() const { return m_Items; }

  // Hides both reading panels, then shows the gift (1) or notice (2) one.
  void SetMessageBoxPanel(int type);
  MessageBoxRecvPanel* PanelOfKind(bool gift) const;
  bool IsNotiPanelShown() const;

  void OnClick_MessageRecvOK();
  void OnClick_MessageGiftRecvOK();
  void OnClick_MessageRecvClose();

  void Start() override { UpdateSize(); }
  void LateUpdate() override { UpdateSize(); }
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  // The box grows with its rows so that the scroll view can reach every one; the cells fill the
  // visible area `m_CellCount` at a time.
  void UpdateSize();

  std::vector<engine::Ref<MessageBoxItem>> m_Items;
};

class MessageBoxItem : public engine::Cloneable<MessageBoxItem, engine::Behaviour> {
 public:
  static inline const engine::Color kReadColor{0.7f, 0.7f, 0.7f, 1.0f};

  engine::Ref<MessageBox> m_MessageBox;
  std::int32_t m_MessageItemIdx = -1;
  engine::Ref<engine::Text> m_DataText;     // the date
  engine::Ref<engine::Text> m_MessageText;  // the row's cut of the message
  engine::Ref<engine::Image> m_Image;       // the row's face, greyed once read
  engine::Ref<engine::Button> m_Button;     // opens the reading panel
  bool m_IsGift = true;
  std::string m_FullMessage;  // what the reading panel shows

  void OnClick_MessageBoxRead();
  void SetRead();

  // Rows are copies of a template, so each wires its own button when it starts.
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
