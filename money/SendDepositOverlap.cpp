/*
 * The form's life runs through SetView: Start hides it, a cancel or a successful send hides it
 * again, and each real change of visibility empties the inputs. In between, the picker's OK stores
 * a moment in m_SelectDateTime, and Update redraws that moment and sets the send button from
 * CanSend. OnClick_Send checks the same condition again before it passes four strings to the game
 * client.
 */
#include "money/SendDepositOverlap.h"

#include <cstdio>

#include "core/GameClient.h"
#include "money/PanelKit.h"

namespace money {

std::string SendDepositOverlap::FormatDate(const ui::DateTime& dt) {
  char out[16];
  // The remainders hold each ordinary field to two digits, so the eight characters fit the buffer.
  // 7 March, 09:05 gives "03070905"; the year is not sent.
  std::snprintf(out, sizeof out, "%02d%02d%02d%02d", dt.month % 100, dt.day % 100, dt.hour % 100, dt.minute % 100);
  return out;
}

std::string SendDepositOverlap::ShowDate(const ui::DateTime& dt) {
  char out[40];
  std::snprintf(out, sizeof out, "%04d/%02d/%02d\n%02d:%02d", dt.year % 10000, dt.month % 100, dt.day % 100,
                dt.hour % 100, dt.minute % 100);
  return out;
}

bool SendDepositOverlap::View() const { return kit::IsActive(m_RootObject); }

void SendDepositOverlap::SetView(bool view) {
  // Read before SetActive, because afterwards the old state is gone. A call that changes nothing
  // returns early and keeps what the player has typed.
  const bool changed = View() != view;
  kit::SetActive(m_RootObject, view);
  if (!changed) return;
  for (const engine::Ref<engine::InputField>* f : {&m_DepName, &m_DepName_acc, &m_DepAccount, &m_DepDate}) {
    if (engine::InputField* field = f->get()) field->SetText("");
  }
  InitObject();
}

void SendDepositOverlap::Start() {
  SetView(false);
  if (ui::DateTimePicker* picker = m_DatePicker.get()) {
    picker->SetShow(false);
    // The callback can outlive this call, so it holds a Ref and does nothing if the form can no
    // longer be reached.
    picker->m_OnOK = [ref = engine::Ref<SendDepositOverlap>(this)](const ui::DateTime& dt) {
      if (SendDepositOverlap* form = ref.get()) form->SelectDate(dt);
    };
  }
}

bool SendDepositOverlap::CanSend() const {
  // m_DepDate is not asked for here: the moment comes from the picker and always has a value.
  return !kit::TextOf(m_DepName).empty() && !kit::TextOf(m_DepName_acc).empty() && !kit::TextOf(m_DepAccount).empty();
}

void SendDepositOverlap::InitObject() { kit::SetUsable(m_btSend, CanSend()); }

void SendDepositOverlap::Update() {
  kit::SetText(m_SelectDate, ShowDate(m_SelectDateTime));
  InitObject();
}

void SendDepositOverlap::OnClick_SelectDate() {
  if (ui::DateTimePicker* picker = m_DatePicker.get()) {
    picker->Init(m_SelectDateTime);
    picker->SetShow(true);
  }
}

void SendDepositOverlap::OnClick_Cancel() {
  kit::Click();
  SetView(false);
}

void SendDepositOverlap::OnClick_Send() {
  if (!View() || !CanSend()) return;  // the button is off then; a key or a script must not get past it
  kit::Click();
  if (!WebSockClient::GameClient::Send_DepositRequestOverlap(FormatDate(m_SelectDateTime), kit::TextOf(m_DepName),
                                                             kit::TextOf(m_DepName_acc), kit::TextOf(m_DepAccount))) {
    kit::Alert(AlertType::FillTheBlank);  // a text that cannot go on the wire: the form stays to mend it
    return;
  }
  // Hiding empties the inputs, so this must come after the send has read them and succeeded.
  SetView(false);
  if (SimpleToast* toast = m_Toast.get()) toast->ShowToast(SentToast, ToastSeconds);
}

void SendDepositOverlap::RemapReferences(const engine::CloneMap& map) {
  // Every Ref member needs its line here, or a clone would go on using the original's object;
  // m_SelectDateTime is a plain value and needs none.
  m_DepName = map.Map(m_DepName);
  m_DepName_acc = map.Map(m_DepName_acc);
  m_DepAccount = map.Map(m_DepAccount);
  m_DepDate = map.Map(m_DepDate);
  m_SelectDate = map.Map(m_SelectDate);
  m_btSend = map.Map(m_btSend);
  m_RootObject = map.Map(m_RootObject);
  m_DatePicker = map.Map(m_DatePicker);
  m_Toast = map.Map(m_Toast);
}

}  // namespace money
