/*
 * Fills a panel with one message and keeps the uncut text beside the shown one, so the copy button
 * can give back more than the panel displays; both copy buttons end in a toast.
 */
#include "mail/MessageBoxRecvPanel.h"

#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/services/Platform.h"
#include "mail/MessageText.h"

void MessageBoxRecvPanel::SetMessageRecvPanelText(const std::string& msg, const std::string& date) {
  engine::Text* text = m_MsgText.get();
  if (!text) return;
  m_FullMessage = msg;
  text->SetText(mail::CutForDisplay(msg, mail::kPanelChars));
  engine::Text* dateText = m_DateText.get();
  if (!dateText) return;
  dateText->SetText(date);
  // The ID is read anew for each message; with no player it becomes empty. Setting it without
  // notification keeps the field's change listeners quiet.
  if (engine::InputField* id = m_UserID.get()) {
    const auto& player = WebSockClient::PlayerInfo::Player;
    id->SetTextWithoutNotify(player ? player->UserId : std::string());
  }
}

void MessageBoxRecvPanel::OnClick_IDClipboard() {
  if (engine::InputField* id = m_UserID.get()) object().engine().clipboard().SetText(id->text());
  ShowToastStart("Copy ID");
}

void MessageBoxRecvPanel::OnClick_MsgClipboard() {
  object().engine().clipboard().SetText(m_FullMessage);
  ShowToastStart("Copy Message");
}

void MessageBoxRecvPanel::ShowToastStart(const std::string& str) {
  if (object().engine().platform().kind() != engine::RuntimePlatform::Android) return;
  m_Toast.showToastOnUiThread(str);
}

void MessageBoxRecvPanel::RemapReferences(const engine::CloneMap& map) {
  m_MsgText = map.Map(m_MsgText);
  m_DateText = map.Map(m_DateText);
  m_UserID = map.Map(m_UserID);
}
