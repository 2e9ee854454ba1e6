#pragma once
// The unread-message pop-up of the channel screen and of the room list: every 3 s it asks the
// server for unread messages newer than the last one shown, and shows them one at a time, each
// until the player closes it. On the channel screen the message reads in its own pop-up panel;
// in the room list it reads in the inbox's notice panel (`m_MessageBox`), whose OK marks it read.

#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "mail/MessageBox.h"
#include "mail/MessageBoxRecvPanel.h"

class MessagePopup : public engine::Cloneable<MessagePopup, engine::Behaviour> {
 public:
  static constexpr float kAskEvery = 3.0f;

  std::int32_t m_currentMsgIdx = 0;             // the last message the pop-up showed
  engine::Ref<MessageBoxRecvPanel> m_MessagePanel;  // the channel screen's pop-up
  engine::Ref<MessageBox> m_MessageBox;             // the room list's inbox; used when set
  // Whether a message may come up now; the screen holds it back while the player is busy in
  // another dialog, so that a pop-up never covers a half-typed form. Unset: always.
  std::function<bool()> m_CanShow;

  // Starts another pop-up routine; the screens start one when they open.
  void StartCheckUnreadMessage();
  // The channel pop-up's OK: hides it and marks the message read.
  void OnClick_MessageRead();

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine CheckUnreadMessageWork();
  // Puts one message on screen; false when there is nowhere to show it.
  bool ShowMessage(const WebSockClient::UserMessageData& message);
  bool IsShown() const;
  bool CanShow() const { return !m_CanShow || m_CanShow(); }
};
