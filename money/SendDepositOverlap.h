#pragma once
// The deposit-check form: the player reports a bank transfer that needs checking (payer, account
// holder, account number and when it was made, picked on the date picker); the operator answers
// in the mailbox. Sent as "depov" with the moment as "MMddHHmm".

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "ui/DateTimePicker.h"
#include "ui/SimpleToast.h"

namespace money {

class SendDepositOverlap : public engine::Cloneable<SendDepositOverlap, engine::Behaviour> {
 public:
  static inline const std::string SentToast{
      "Гүйлгээний утгыг шалгаж байна\nШалгаж дуусаад мессэж - ээр хариу өгөх болно."};
  static constexpr float ToastSeconds = 4;

  engine::Ref<engine::InputField> m_DepName;      // payer
  engine::Ref<engine::InputField> m_DepName_acc;  // account holder
  engine::Ref<engine::InputField> m_DepAccount;   // account number
  engine::Ref<engine::InputField> m_DepDate;      // emptied with the others
  engine::Ref<engine::Text> m_SelectDate;
  engine::Ref<engine::Button> m_btSend;
  engine::Ref<engine::SceneObject> m_RootObject;
  engine::Ref<ui::DateTimePicker> m_DatePicker;
  ui::DateTime m_SelectDateTime = ui::DateTime::Now();
  engine::Ref<SimpleToast> m_Toast;

  bool View() const;
  // Shows or hides the form; a change empties the four inputs.
  void SetView(bool view);

  void OnClick_SelectDate();
  void SelectDate(const ui::DateTime& dt) { m_SelectDateTime = dt; }
  void OnClick_Cancel();
  void OnClick_Send();

  // "MMddHHmm": month, day, hour (0..23) and minute, two digits each.
  static std::string FormatDate(const ui::DateTime& dt);
  // The chosen moment on two lines, date over time.
  static std::string ShowDate(const ui::DateTime& dt);

  void Start() override;
  void Update() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  void InitObject();
  bool CanSend() const;
};

}  // namespace money
