/*
 * Polls for unread messages in an endless routine and shows them one after another. While no reply
 * has arrived it counts frame time and repeats the request, sending the index in m_currentMsgIdx
 * as the starting point. ShowMessage moves that index on, and the routine then waits on IsShown
 * until the panel is hidden before it takes the next message.
 */
#include "mail/MessagePopup.h"

#include <exception>
#include <optional>
#include <vector>

#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "mail/MessageText.h"

using WebSockClient::GameClient;
using WebSockClient::UserMessageData;

void MessagePopup::StartCheckUnreadMessage() { StartRoutine(CheckUnreadMessageWork(), "CheckUnreadMessageWork"); }

engine::Routine MessagePopup::CheckUnreadMessageWork() {
  co_await engine::NextFrame();
  for (;;) {
    // The count starts full, so the first request goes out after about 3 s, not at once: with
    // frames of 0.5 s the seventh brings it to -0.5 and sends.
    float timer = kAskEvery;
    std::optional<std::vector<UserMessageData>> list;
    while (!GameClient::sRecvUnreadMessage(list)) {
      timer -= static_cast<float>(object().engine().deltaTime());
      if (timer < 0) {
        GameClient::Send_GetUnreadMessage(m_currentMsgIdx);
        timer = kAskEvery;
      }
      co_await engine::NextFrame();
    }
    if (!list || list->empty()) continue;  // a failed reply too: ask again in 3 s
    for (const UserMessageData& message : *list) {
      if (!CanShow()) co_await engine::WaitUntil([this] { return CanShow(); });
      try {
        if (!ShowMessage(message)) continue;
      } catch (const std::exception& e) {
        engine::Log::Debug(std::string("Unread message not shown: ") + e.what());
        continue;
      }
      co_await engine::WaitWhile([this] { return IsShown(); });
    }
  }
}

bool MessagePopup::ShowMessage(const UserMessageData& message) {
  const std::string date = mail::DateText(message.DateTime);
  if (MessageBox* box = m_MessageBox.get()) {
    MessageBoxRecvPanel* panel = box->m_MessageBoxRecvNotiPanel.get();
    if (!panel) return false;
    box->m_SeletedMessageIdx = message.MessageIdx;
    panel->SetMessageRecvPanelText(message.Message, date);
    // Moves on only after a panel was found, so a message with nowhere to show leaves the next
    // request's index unchanged.
    m_currentMsgIdx = message.MessageIdx;
    box->SetMessageBoxPanel(MessageBox::kNotiPanel);
    return true;
  }
  MessageBoxRecvPanel* panel = m_MessagePanel.get();
  if (!panel) return false;
  panel->SetMessageRecvPanelText(message.Message, date);
  m_currentMsgIdx = message.MessageIdx;
  panel->object().SetActive(true);
  return true;
}

// Must look at the inbox before the pop-up panel, as ShowMessage does; otherwise the routine would
// wait on a panel that was not used.
bool MessagePopup::IsShown() const {
  if (const MessageBox* box = m_MessageBox.get()) return box->IsNotiPanelShown();
  const MessageBoxRecvPanel* panel = m_MessagePanel.get();
  return panel && panel->object().activeSelf();
}

void MessagePopup::OnClick_MessageRead() {
  if (MessageBoxRecvPanel* panel = m_MessagePanel.get()) panel->object().SetActive(false);
  if (m_currentMsgIdx > 0) GameClient::Send_MessageRead(m_currentMsgIdx);
}

void MessagePopup::RemapReferences(const engine::CloneMap& map) {
  m_MessagePanel = map.Map(m_MessagePanel);
  m_MessageBox = map.Map(m_MessageBox);
}
