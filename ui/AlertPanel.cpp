/*
 * Looks up alert texts by number and shows them on the modal panel or on an object the caller
 * supplies. The numbered StartAlert and StartAlertOtherObj both take their text from
 * GetAlertTypeString; the first passes it to the plain-text StartAlert, which sets the text and
 * turns the panel on. OnClick_AlertImageOk turns the panel off and leaves the text in place.
 */
#include "ui/AlertPanel.h"

#include <array>
#include <string_view>

namespace {

// By AlertType value. NoMoney and BankGiftFail_NotEnoughMoney share their text.
constexpr std::array<std::string_view, 24> kAlertTexts = {
    "Хэрэглэгчийн нэр эсвэл нууц үг буруу байна.\nНэр, нууц үгээ шалгаад дахин оролдоно уу",  // LoginFail
    "Давхардсан нэвтрэх",  // LoginDuplication
    "Энэ ID хорисон байна",  // LoginBanned
    "Бүртгүүлэх амжилт",  // SignUpSucc
    "Бүртгүүлэх амжилтгүй болох",  // SignUpFail
    "Хоч нэр давхцаж байна",  // SignUpNickNameOverlapping
    "Хэрэглэгчийн ID давхцаж байна",  // SignUpIDOverLapping
    "Өрөөнд орж чадаагүй",  // EnterRoomFail
    "Өрөөнд орох боломжгүй - Өрөөн байхгүй",  // NoRoom
    "Өрөөнд орох боломжгүй - Өрөө дүүрсэн байна",  // FullRoom
    "Хангалттай цэнэг байхгүй байна",  // NoMoney
    "You already have it",  // Avata_Same
    "Банкны хадгаламжийн амжилт",  // BankDepositSucc
    "Банкны хадгаламж алдагдлаа",  // BankDepositFail
    "Банк зарлагын гүйлгээ амжилт",  // BankWithdrawalSucc
    "Мөнгө авах Бүтэлгүйтлээ",  // BankWithdrawalFail
    "Таны хүсэлт амжилттай илгээгдлээ",  // BankGiftSucc
    "Энэ ID байхгүй байна",  // BankGiftFail_IDNotExist
    "Хангалттай цэнэг байхгүй байна",  // BankGiftFail_NotEnoughMoney
    "Тохирох утга оруулна уу",  // FillTheBlank
    "Баталгаажуулах нууц үг буруу байна. Дахин оролдоно уу",  // PasswordConfirmFail
    "Данс цэнэглэх амжилт",  // ChargeRequestSucc
    "Данс цэнэглэх Бүтэлгүйтлээ",  // ChargeRequestFail
    "There is new version.\n\nDownload new version and install, please!",  // VersionFail
};

}  // namespace

std::string AlertPanel::GetAlertTypeString(AlertType alert) {
  // The table covers 0 to 23: VersionFail (23) gets the last text, while None (24) or a negative
  // value cast to the enum gives an empty string. The size is cast to a signed type so that both
  // sides of the comparison are signed.
  const auto index = static_cast<std::int32_t>(alert);
  if (index < 0 || index >= static_cast<std::int32_t>(kAlertTexts.size())) return {};
  return std::string(kAlertTexts[static_cast<size_t>(index)]);
}

void AlertPanel::StartAlert(const std::string& str) {
  // Each reference is checked by itself: without a text element the panel still opens, and without
  // a panel the text is still set.
  if (engine::Text* text = m_AlertText.get()) text->SetText(str);
  if (engine::SceneObject* panel = m_AlertPanel.get()) panel->SetActive(true);
}

// A type outside the table still opens the panel, with an empty text.
void AlertPanel::StartAlert(float /*delay*/, AlertType type) { StartAlert(GetAlertTypeString(type)); }

void AlertPanel::StartAlertOtherObj(engine::SceneObject* obj, AlertType type) {
  if (!obj) return;
  obj->SetActive(true);
  if (auto* text = obj->GetComponent<engine::Text>()) text->SetText(GetAlertTypeString(type));
}

void AlertPanel::OnClick_AlertImageOk() {
  if (engine::SceneObject* panel = m_AlertPanel.get()) panel->SetActive(false);
}

void AlertPanel::RemapReferences(const engine::CloneMap& map) {
  m_AlertPanel = map.Map(m_AlertPanel);
  m_AlertText = map.Map(m_AlertText);
}
