#pragma once
// A panel that reads one message: its text and date, and on panels that carry the player's ID,
// buttons that copy the ID or the message to the system clipboard.

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "ui/ShowToast.h"

class MessageBoxRecvPanel : public engine::Cloneable<MessageBoxRecvPanel, engine::Behaviour> {
 public:
  engine::Ref<engine::Text> m_MsgText;
  engine::Ref<engine::Text> m_DateText;
  engine::Ref<engine::InputField> m_UserID;  // may be absent
  ShowToast m_Toast;

  // The message goes in as plain text, cut to what the panel can show; `date` as given.
  void SetMessageRecvPanelText(const std::string& msg, const std::string& date);
  void OnClick_IDClipboard();
  void OnClick_MsgClipboard();
  // A native toast; only phones have one, so on this platform nothing shows.
  void ShowToastStart(const std::string& str);

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  std::string m_FullMessage;  // what the copy button copies: the message as it came
};
