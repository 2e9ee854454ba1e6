#include "scenes/MoneyPanels.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "art/Art.h"
#include "core/GameClient.h"
#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "engine/components/Selectable.h"
#include "scenes/Build.h"
#include "scenes/Menu.h"
#include "scenes/Widgets.h"
#include "ui/UiBuilders.h"

namespace scenes {

namespace {

using namespace menu;

using engine::Color;
using engine::InputField;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;

// Positions and sizes of the dialogs (window-relative, y up) and of the button row.
namespace layout {
constexpr Vec2 kBankWindow{960, 1500};
constexpr Vec2 kGiftWindow{960, 1560};
constexpr Vec2 kChargeWindow{960, 1300};
constexpr Vec2 kCheckWindow{960, 1200};
constexpr Vec2 kLobbyChargeWindow{960, 1000};
constexpr Vec2 kPickerWindow{1000, 860};
// The card payment: the page covers most of the canvas, the close button stays below it.
constexpr Vec2 kCardWindow{1000, 1760};
constexpr Vec2 kCardPage{920, 1380};
constexpr float kCardPageY = 20;
constexpr Vec2 kCardButton{800, 96};
constexpr float kCardButtonY = -410;
constexpr float kFieldWidth = 800;
constexpr Vec2 kKey{240, 104};
constexpr float kKeyColumn = 260, kKeyRow = 118;
constexpr Vec2 kHalfButton{380, 96};
constexpr float kHalfX = 210;
constexpr Vec2 kConfirm{380, 130}, kCancel{380, 112};
constexpr Vec2 kQuick{188, 90};
constexpr Vec2 kTile{240, 210};
constexpr float kTileStep = 260;
constexpr float kWheelHeight = 330;
}  // namespace layout

const Color kTabMark = Color::Hex(0xf3d27a, 0.95f);
const Color kWheelBack = Color::Hex(0xfff6dc, 0.96f);
const Color kWheelText = Color::Hex(0x2a1a05);

// A button running `action` (the action holds weak references to what it works on).
SceneObject& OnTap(SceneObject& button, std::function<void()> action) {
  button.AddComponent<engine::Button>().onClick.AddListener(std::move(action));
  return button;
}

// The button of `o`, faded while it is off.
engine::Button* Dimmed(SceneObject& o) {
  DimWhenOff& dim = o.AddComponent<DimWhenOff>();
  dim.button = o.GetComponent<engine::Button>();
  dim.group = &o.AddComponent<engine::CanvasGroup>();
  return dim.button.get();
}

template <class T>
std::function<void()> Call(T& target, void (T::*handler)()) {
  return [ref = engine::Ref<T>(&target), handler] {
    if (T* t = ref.get()) (t->*handler)();
  };
}

// A caption on the left and a grouped amount on the right; returns the amount.
engine::Text& BalanceRow(SceneObject& window, std::string name, const std::string& caption, float y) {
  AddSliced(window, name + "Back", art::names::kRounded, {0, y}, {layout::kFieldWidth, 80}, Color::Hex(0x061d12, 0.55f));
  Label(window, name + "Caption", caption, {-180, y}, {400, 60}, {36, false, kSoft, TextAnchor::MiddleLeft});
  return Label(window, std::move(name), "0", {180, y}, {400, 64}, {44, true, kGold, TextAnchor::MiddleRight});
}

// An amount field: digits only, at most 18.
InputField& AmountField(SceneObject& window, std::string name, const std::string& caption, float y) {
  InputField& field =
      TextField(window, std::move(name), caption, "0", y, InputField::ContentType::IntegerNumber);
  field.characterLimit = 18;
  field.onValidateInput = [](const std::string&, size_t, char32_t c) -> char32_t { return c >= '0' && c <= '9' ? c : 0; };
  return field;
}

// A name field whose rim is the background shown only while it can be typed.
InputField& NameField(SceneObject& window, std::string name, const std::string& caption, float y) {
  return TextField(window, std::move(name), caption, "", y);
}

// The 3 x 4 keypad: 1..9, 00, 0 and the backspace; its top row's centre at `top`.
template <class Panel>
void Keypad(SceneObject& window, float top, Panel& panel, void (Panel::*digit)(const std::string&),
            void (Panel::*zeroZero)(), void (Panel::*backspace)()) {
  SceneObject& pad = AddObject(window, "Keypad", {0, 0}, {0, 0});
  const std::array<const char*, 12> keys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "0", "←"};
  for (size_t i = 0; i < keys.size(); ++i) {
    const Vec2 at{(static_cast<float>(i % 3) - 1) * layout::kKeyColumn, top - static_cast<float>(i / 3) * layout::kKeyRow};
    const std::string key = keys[i];
    const std::string name = key == "←" ? "Backspace" : "Key" + key;
    SceneObject& button = PillButton(pad, name, key, at, layout::kKey, 50);
    if (key == "00") {
      OnTap(button, Call(panel, zeroZero));
    } else if (key == "←") {
      OnTap(button, Call(panel, backspace));
    } else {
      OnTap(button, [ref = engine::Ref<Panel>(&panel), digit, key] {
        if (Panel* p = ref.get()) (p->*digit)(key);
      });
    }
  }
}

money::BankPanel& BuildBank(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, MoneyHost host) {
  money::BankPanel& bank = scripts.AddComponent<money::BankPanel>();
  bank.m_UserInfo = &info;
  bank.m_EmptyValueOnOpen = host == MoneyHost::LobbyHoldem;
  const Vec2 size = layout::kBankWindow;
  SceneObject& window = Dialog(canvas, "BankPanel", "Банк", {0, 0}, size);
  DialogServedBy(window, bank);
  bank.m_BankPanelRoot = window.parent();

  const float tabY = 510;
  Wire(PillButton(window, "BankDeposit", "Хэтэвч → Банк", {-layout::kHalfX, tabY}, {400, 100}), bank,
       &money::BankPanel::OnClick_BankDeposit);
  Wire(PillButton(window, "BankWithdrawal", "Банк → Хэтэвч", {layout::kHalfX, tabY}, {400, 100}), bank,
       &money::BankPanel::OnClick_BankWithdrawal);
  // The chosen tab's gold frame and underline; they let taps through to the tab.
  auto mark = [&](std::string name, float x) -> SceneObject& {
    engine::Image& frame = AddSliced(window, std::move(name), art::names::kRoundedOutline, {x, tabY}, {400, 100}, kTabMark);
    frame.raycastTarget = false;
    AddImage(frame.object(), "Underline", "", {0, -62}, {300, 8}, kTabMark).raycastTarget = false;
    return frame.object();
  };
  bank.m_BankDepositPanel = &mark("DepositTab", -layout::kHalfX);
  bank.m_BankWithdrawalPanel = &mark("WithdrawalTab", layout::kHalfX);

  bank.m_BalanceText = &BalanceRow(window, "BankBalance", "Банк", 390);
  bank.m_MyPointText = &BalanceRow(window, "MyPoint", "Хэтэвч", 300);
  bank.m_BankValue = &AmountField(window, "BankValue", "Шилжүүлэх дүн", 160);
  Keypad(window, 30, bank, &money::BankPanel::AddBankValue, &money::BankPanel::OnClick_BankValueZeroZero,
         &money::BankPanel::OnClick_BankValueBackspace);
  const float limitsY = 30 - 4 * layout::kKeyRow;
  Wire(PillButton(window, "ValueMin", "Тэг", {-layout::kHalfX, limitsY}, layout::kHalfButton), bank,
       &money::BankPanel::OnClick_BankValueMin);
  Wire(PillButton(window, "ValueMax", "Бүгд", {layout::kHalfX, limitsY}, layout::kHalfButton), bank,
       &money::BankPanel::OnClick_BankValueMax);
  SceneObject& confirm = GoldButton(window, "BankConfirm", "Шилжүүлэх", {-layout::kHalfX, -size.y / 2 + 110}, layout::kConfirm, 50);
  Wire(confirm, bank, &money::BankPanel::OnClick_BankConfirm);
  bank.m_BankConfirmBtn = Dimmed(confirm);
  Wire(PillButton(window, "BankCancel", "Хаах", {layout::kHalfX, -size.y / 2 + 113}, layout::kCancel), bank,
       &money::BankPanel::OnClick_BankCancel);
  return bank;
}

money::GiftPanel& BuildGift(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, MoneyHost host) {
  money::GiftPanel& gift = scripts.AddComponent<money::GiftPanel>();
  gift.m_UserInfo = &info;
  gift.m_RefreshAfterReply = host == MoneyHost::LobbyHoldem;
  const Vec2 size = layout::kGiftWindow;
  SceneObject& window = Dialog(canvas, "SendGiftPanel", "Бэлэг илгээх", {0, 0}, size);
  DialogServedBy(window, gift);
  gift.m_SendGiftPanel = window.parent();

  InputField& nick = NameField(window, "GiftNickName", "Хүлээн авагчийн хоч нэр", 500);
  gift.m_GiftNickName = &nick;
  gift.m_WdrNickNameBack = nick.object().Find("Rim");
  gift.m_GiftMyPointText = &BalanceRow(window, "GiftMyPoint", "Банкны үлдэгдэл", 385);
  gift.m_GiftValue = &AmountField(window, "GiftValue", "Бэлгийн дүн (30,000,000-аас)", 250);

  const float quickY = 130;
  auto add = [ref = engine::Ref<money::GiftPanel>(&gift)](std::int64_t amount) {
    return [ref, amount] {
      if (money::GiftPanel* g = ref.get()) g->AddWithrawalValue(amount);
    };
  };
  OnTap(PillButton(window, "Add10M", "+10 сая", {-260, quickY}, {240, 90}, 38), add(10'000'000));
  OnTap(PillButton(window, "Add50M", "+50 сая", {0, quickY}, {240, 90}, 38), add(50'000'000));
  Wire(PillButton(window, "Clear", "Арилгах", {260, quickY}, {240, 90}, 38), gift, &money::GiftPanel::ClearWithrawalValue);

  const float keysTop = 10;
  Keypad(window, keysTop, gift, &money::GiftPanel::AddGiftValue, &money::GiftPanel::OnClick_GiftValueZeroZero,
         &money::GiftPanel::OnClick_GiftValueBackspace);
  const float limitsY = keysTop - 4 * layout::kKeyRow;
  Wire(PillButton(window, "ValueMin", "Доод", {-layout::kHalfX, limitsY}, layout::kHalfButton), gift,
       &money::GiftPanel::OnClick_GiftValueMin);
  Wire(PillButton(window, "ValueMax", "Дээд", {layout::kHalfX, limitsY}, layout::kHalfButton), gift,
       &money::GiftPanel::OnClick_GiftValueMax);
  SceneObject& send = GoldButton(window, "WithrawalBtn", "Илгээх", {-layout::kHalfX, -size.y / 2 + 110}, layout::kConfirm, 50);
  Wire(send, gift, &money::GiftPanel::OnClick_GiftConfirm);
  gift.m_WithrawalBtn = Dimmed(send);
  Wire(PillButton(window, "SendGiftCancel", "Хаах", {layout::kHalfX, -size.y / 2 + 113}, layout::kCancel), gift,
       &money::GiftPanel::OnClick_SendGiftCancel);
  return gift;
}

money::ChargePanel& BuildCharge(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, money::GiftPanel& gift) {
  money::ChargePanel& charge = scripts.AddComponent<money::ChargePanel>();
  charge.m_UserInfo = &info;
  charge.m_Gift = &gift;
  const Vec2 size = layout::kChargeWindow;
  SceneObject& window = Dialog(canvas, "DepositRequestPanel", "Данс цэнэглэх", {0, 0}, size);
  charge.m_DepositRequestPanel = window.parent();

  Label(window, "DepositAccountCaption", "Шилжүүлэх данс", {0, 440}, {780, 46}, {32, false, kSoft, TextAnchor::MiddleLeft});
  charge.m_DepositAccountText =
      &Label(window, "DepositAccount", "", {0, 390}, {780, 56}, {38, true, kGold, TextAnchor::MiddleLeft});
  Label(window, "DRBankAccountCaption", "Нэвтрэх нэр", {-200, 320}, {380, 50}, {32, false, kSoft, TextAnchor::MiddleLeft});
  charge.m_DRBankAccount = &Label(window, "DRBankAccount", "", {180, 320}, {440, 56}, {38, true, kCream, TextAnchor::MiddleRight});

  InputField& nick = NameField(window, "DRUserNickName", "Шилжүүлэгчийн нэр", 170);
  charge.m_DRUserNickName = &nick;
  charge.m_NickNameBack = nick.object().Find("Rim");
  charge.m_DRValue = &AmountField(window, "DRValue", "Цэнэглэх дүн (20,000-аас)", -10);

  const float quickY = -140;
  auto quick = [&](std::string name, std::string text, float x, std::int64_t amount) {
    SceneObject& button = PillButton(window, std::move(name), std::move(text), {x, quickY}, layout::kQuick, 32);
    button.Find("Text")->GetComponent<engine::Text>()->wrap = false;
    OnTap(button, [ref = engine::Ref<money::ChargePanel>(&charge), amount] {
      if (money::ChargePanel* c = ref.get()) c->AddDepositValue(amount);
    });
  };
  quick("Add20K", "+20,000", -300, 20'000);
  quick("Add50K", "+50,000", -100, 50'000);
  quick("Add100K", "+100,000", 100, 100'000);
  Wire(PillButton(window, "Clear", "Арилгах", {300, quickY}, layout::kQuick, 34), charge, &money::ChargePanel::ClearDepositValue);

  // The account comes first: once the operator grants it, charges can be filed.
  SceneObject& accountReq = PillButton(window, "AccountReqBtn", "Данс хүсэх", {-layout::kHalfX, -290}, layout::kHalfButton);
  Wire(accountReq, charge, &money::ChargePanel::OnClick_SendAccountRequest);
  charge.m_AccountReqBtn = Dimmed(accountReq);
  charge.m_AccountStateText =
      &Label(window, "AccountState", "", {layout::kHalfX, -290}, {400, 60}, {34, false, kSoft});

  SceneObject& send = GoldButton(window, "DepositBtn", "Илгээх", {-layout::kHalfX, -size.y / 2 + 110}, layout::kConfirm, 50);
  Wire(send, charge, &money::ChargePanel::OnClick_DepositRequestConfirm);
  charge.m_DepositBtn = Dimmed(send);
  SceneObject& close = PillButton(window, "Close", "Хаах", {layout::kHalfX, -size.y / 2 + 113}, layout::kCancel);
  Wire(close, charge, &money::ChargePanel::OnClick_DepositRequestClose);
  DialogKeys(window, nullptr, &close);
  return charge;
}

// The card payment page's backdrop: the area the web view covers (with a line shown while the
// page loads) and the close button. The charge dialog's card button opens it.
money::CardPayment& BuildCardPayment(SceneObject& canvas, SceneObject& scripts, money::ChargePanel& charge) {
  money::CardPayment& payment = scripts.AddComponent<money::CardPayment>();
  payment.m_Charge = &charge;
  const Vec2 size = layout::kCardWindow;
  SceneObject& window = Dialog(canvas, "CardPaymentPanel", "Картаар төлөх", {0, 0}, size);
  payment.m_CardPaymentPanelBack = window.parent();
  engine::Image& page =
      AddSliced(window, "WebViewPanel", art::names::kRounded, {0, layout::kCardPageY}, layout::kCardPage, Color::Hex(0xf4f4f4));
  payment.m_WebViewPanel = &page.object();
  Label(page.object(), "Loading", "Төлбөрийн хуудсыг ачаалж байна…", {0, 0}, {800, 80}, {40, false, kInk});
  SceneObject& close = PillButton(window, "CardPaymentClose", "Хаах", {0, -size.y / 2 + 113}, layout::kCancel);
  Wire(close, payment, &money::CardPayment::OnClick_CardPaymentClose);
  DialogKeys(window, nullptr, &close);

  // On the charge dialog, under the amount it pays; shown only when a card payment is offered.
  SceneObject& chargeWindow = *charge.m_DepositRequestPanel->Find("Window");
  SceneObject& card = PillButton(chargeWindow, "CardPaymentBtn", "Картаар төлөх (30,000-аас)", {0, layout::kCardButtonY},
                                 layout::kCardButton);
  Wire(card, payment, &money::CardPayment::OnClick_CardPayment);
  charge.m_CardPaymentBtn = card.GetComponent<engine::Button>();
  card.SetActive(false);
  return payment;
}

// One wheel: a light well that clips its rows to three, the middle one framed.
ui::TextScroll& Wheel(SceneObject& window, std::string name, float x, float width, float y) {
  engine::Image& back = AddSliced(window, name, art::names::kRounded, {x, y}, {width, layout::kWheelHeight}, kWheelBack);
  back.object().AddComponent<engine::Mask>();
  engine::Image& band = AddImage(back.object(), "Selection", "", {0, 0}, {width, layout::kWheelHeight / 3},
                                 Color::Hex(0xf3d27a, 0.45f));
  band.raycastTarget = false;
  ui::TextScroll& wheel = back.object().AddComponent<ui::TextScroll>();
  wheel.m_TextColor = kWheelText;
  wheel.m_FontSize = 52;
  return wheel;
}

ui::DateTimePicker& BuildPicker(SceneObject& canvas, SceneObject& scripts) {
  ui::DateTimePicker& picker = scripts.AddComponent<ui::DateTimePicker>();
  const Vec2 size = layout::kPickerWindow;
  SceneObject& window = Dialog(canvas, "DatePicker", "Огноо сонгох", {0, 0}, size);
  picker.m_Root = {engine::Ref<SceneObject>(window.parent())};
  picker.m_OutputText = &Label(window, "Output", "", {0, 225}, {860, 70}, {46, true, kCream});
  struct Column {
    const char* name;
    const char* caption;
    float x, width;
    engine::Ref<ui::TextScroll> ui::DateTimePicker::*wheel;
  };
  const Column columns[] = {
      {"Year", "Он", -345, 190, &ui::DateTimePicker::m_Year},    {"Month", "Сар", -175, 110, &ui::DateTimePicker::m_Month},
      {"Day", "Өдөр", -45, 110, &ui::DateTimePicker::m_Day},     {"APM", "", 100, 140, &ui::DateTimePicker::m_APM},
      {"Hour", "Цаг", 245, 110, &ui::DateTimePicker::m_Hour},    {"Minute", "Мин", 380, 120, &ui::DateTimePicker::m_Minute},
  };
  for (const Column& c : columns) {
    Label(window, std::string(c.name) + "Caption", c.caption, {c.x, 160}, {c.width, 44}, {30, false, kSoft});
    picker.*c.wheel = &Wheel(window, c.name, c.x, c.width, -25);
  }
  Wire(GoldButton(window, "OK", "OK", {0, -size.y / 2 + 110}, layout::kConfirm, 54), picker, &ui::DateTimePicker::OnClick_OK);
  return picker;
}

money::SendDepositOverlap& BuildDepositCheck(SceneObject& canvas, SceneObject& scripts) {
  money::SendDepositOverlap& form = scripts.AddComponent<money::SendDepositOverlap>();
  const Vec2 size = layout::kCheckWindow;
  SceneObject& window = Dialog(canvas, "SendDepositOverlap", "Шилжүүлэг шалгуулах", {0, 0}, size);
  form.m_RootObject = window.parent();
  form.m_DepName = &NameField(window, "DepName", "Шилжүүлэгчийн нэр", 340);
  form.m_DepName_acc = &NameField(window, "DepName_acc", "Данс эзэмшигчийн нэр", 170);
  form.m_DepAccount = &NameField(window, "DepAccount", "Дансны дугаар", 0);
  Label(window, "SelectDateCaption", "Шилжүүлсэн огноо, цаг", {0, -112}, {780, 46}, {34, false, kSoft, TextAnchor::MiddleLeft});
  AddSliced(window, "SelectDateBack", art::names::kRounded, {-150, -225}, {500, 150}, Color::Hex(0x061d12, 0.55f));
  form.m_SelectDate = &Label(window, "SelectDate", "", {-150, -225}, {460, 140}, {44, true, kCream});
  Wire(PillButton(window, "SelectDateButton", "Сонгох", {250, -225}, {300, 120}), form,
       &money::SendDepositOverlap::OnClick_SelectDate);
  SceneObject& send = GoldButton(window, "Send", "Илгээх", {-layout::kHalfX, -size.y / 2 + 110}, layout::kConfirm, 50);
  Wire(send, form, &money::SendDepositOverlap::OnClick_Send);
  form.m_btSend = Dimmed(send);
  Wire(PillButton(window, "Cancel", "Болих", {layout::kHalfX, -size.y / 2 + 113}, layout::kCancel), form,
       &money::SendDepositOverlap::OnClick_Cancel);
  // The picker opens over the form.
  form.m_DatePicker = &BuildPicker(canvas, scripts);
  return form;
}

money::LobbyDepositRequest& BuildLobbyCharge(SceneObject& canvas, SceneObject& scripts) {
  money::LobbyDepositRequest& charge = scripts.AddComponent<money::LobbyDepositRequest>();
  const Vec2 size = layout::kLobbyChargeWindow;
  SceneObject& window = Dialog(canvas, "LobbyDepositPanel", "Данс цэнэглэх", {0, 0}, size);
  charge.m_DepositRequestPanel = window.parent();
  Label(window, "NickNameCaption", "Нэвтрэх нэр", {-200, 300}, {380, 50}, {32, false, kSoft, TextAnchor::MiddleLeft});
  charge.m_NickNameText = &Label(window, "NickNameText", "", {180, 300}, {440, 56}, {38, true, kCream, TextAnchor::MiddleRight});
  charge.m_BankAccountName = &NameField(window, "BankAccountName", "Данс эзэмшигчийн нэр", 150);
  charge.m_DRValue = &AmountField(window, "DRValue", "Цэнэглэх дүн (20,000-аас)", -30);
  SceneObject& ok = GoldButton(window, "DepositRequestOk", "Илгээх", {-layout::kHalfX, -size.y / 2 + 110}, layout::kConfirm, 50);
  Wire(ok, charge, &money::LobbyDepositRequest::OnClick_DepositRequestOk);
  charge.m_DepositRequestOkBtn = Dimmed(ok);
  SceneObject& cancel = PillButton(window, "DepositRequestCancel", "Хаах", {layout::kHalfX, -size.y / 2 + 113}, layout::kCancel);
  Wire(cancel, charge, &money::LobbyDepositRequest::OnClick_DepositRequestCancel);
  DialogKeys(window, nullptr, &cancel);
  return charge;
}

// A square tile: the icon over its caption.
SceneObject& Tile(SceneObject& row, std::string name, const char* icon, std::string caption) {
  SceneObject& tile = PillButton(row, std::move(name), "", {0, 0}, layout::kTile);
  tile.Find("Text")->SetActive(false);
  AddImage(tile, "Icon", icon, {0, 28}, {104, 104}).raycastTarget = false;
  Label(tile, "Caption", std::move(caption), {0, -66}, {220, 50}, {34, true, kCream}).raycastTarget = false;
  return tile;
}

}  // namespace

money::MoneyPanels BuildMoneyPanels(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, MoneyHost host) {
  money::MoneyPanels panels;
  money::BankPanel& bank = BuildBank(canvas, scripts, info, host);
  money::GiftPanel& gift = BuildGift(canvas, scripts, info, host);
  panels.bank = &bank;
  panels.gift = &gift;
  if (host == MoneyHost::Channel) {
    money::ChargePanel& charge = BuildCharge(canvas, scripts, info, gift);
    money::SendDepositOverlap& form = BuildDepositCheck(canvas, scripts);
    charge.m_SendDepositOverlapPannel = &form;
    // The channel's gift dialog also locks the charge dialog's name and refreshes the record.
    gift.m_OnOpened = [ref = engine::Ref<money::ChargePanel>(&charge)] {
      if (money::ChargePanel* c = ref.get()) c->LockNamesToBankInfo();
      WebSockClient::GameClient::Send_UserInfo();
    };
    panels.charge = &charge;
    panels.cardPayment = &BuildCardPayment(canvas, scripts, charge);
    panels.depositCheck = &form;
    form.m_Toast = &ui::BuildSimpleToast(canvas);
  } else {
    panels.lobbyCharge = &BuildLobbyCharge(canvas, scripts);
  }
  return panels;
}

SceneObject& BuildMoneyMenu(SceneObject& parent, const money::MoneyPanels& panels, Vec2 center) {
  SceneObject& row = AddObject(parent, "MoneyMenu", center, {4 * layout::kTileStep, layout::kTile.y});
  // Under every dialog of the screen, not only those it opens: a pop-up covers the row.
  for (const auto& child : parent.children()) {
    if (child->GetComponent<engine::Modal>()) {
      row.SetSiblingIndex(child->GetSiblingIndex());
      break;
    }
  }
  std::vector<SceneObject*> tiles;
  if (money::BankPanel* bank = panels.bank.get()) {
    tiles.push_back(&Wire(Tile(row, "Bank", art::names::kBankIcon, "Банк"), *bank, &money::BankPanel::OnClick_Bank));
  }
  if (money::GiftPanel* gift = panels.gift.get()) {
    tiles.push_back(&Wire(Tile(row, "SendGift", art::names::kGiftIcon, "Бэлэг"), *gift, &money::GiftPanel::OnClick_SendGift));
  }
  if (money::ChargePanel* charge = panels.charge.get()) {
    tiles.push_back(&Wire(Tile(row, "DepositRequest", art::names::kChargeIcon, "Цэнэглэх"), *charge,
                          &money::ChargePanel::OnClick_DepositRequest));
    SceneObject& check = Tile(row, "DepositOverlap", art::names::kCheckIcon, "Шалгуулах");
    Wire(check, *charge, &money::ChargePanel::OnClick_DepositRequestOverlap);
    charge->m_DepositOverlapBtn = Dimmed(check);
    tiles.push_back(&check);
  } else if (money::LobbyDepositRequest* small = panels.lobbyCharge.get()) {
    tiles.push_back(&Wire(Tile(row, "DepositRequest", art::names::kChargeIcon, "Цэнэглэх"), *small,
                          &money::LobbyDepositRequest::OnClick_DepositRequest));
  }
  // Centred, whatever their number.
  for (size_t i = 0; i < tiles.size(); ++i) {
    const float x = (static_cast<float>(i) - static_cast<float>(tiles.size() - 1) / 2) * layout::kTileStep;
    tiles[i]->SetAnchoredPosition({x, 0});
  }
  return row;
}

}  // namespace scenes
