/*
 * Builds the money dialogs of a screen and the row of tiles that opens them. For each dialog a
 * builder adds a manager component to `scripts`, makes a hidden Dialog on the canvas, stores the
 * widgets in the manager's fields and connects the buttons to its handlers. BuildMoneyPanels
 * chooses the set by host and keeps an order: the gift before the charge, which refers to it, and
 * the charge before the card payment, which puts a button on its window. BuildMoneyMenu comes
 * last, because it slips its row under dialogs that already exist. The object names are also used
 * as paths by the landscape rules in MoneyLayout.h, so a rename has to be made in both places.
 */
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
#include "scenes/MoneyLayout.h"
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

namespace layout = money_layout;

const Color kTabMark = Color::Hex(0xf3d27a, 0.95f);
const Color kWheelBack = Color::Hex(0xfff6dc, 0.96f);
const Color kWheelText = Color::Hex(0x2a1a05);

// A button running `action` (the action holds weak references to what it works on).
SceneObject& OnTap(SceneObject& button, std::function<void()> action) {
  // Unlike Wire, this does not call ApplyLooks, so a kit button made here gets its hover and
  // pressed looks when its PendingLooks component wakes or starts.
  button.AddComponent<engine::Button>().onClick.AddListener(std::move(action));
  return button;
}

// The button of `o`, faded while it is off.
engine::Button* Dimmed(SceneObject& o) {
  // Call it after the button is wired, since it looks up the Button that Wire adds, and once per
  // object, since it adds its components anew each time. The result goes into the manager's field
  // for that button.
  DimWhenOff& dim = o.AddComponent<DimWhenOff>();
  dim.button = o.GetComponent<engine::Button>();
  dim.group = &o.AddComponent<engine::CanvasGroup>();
  return dim.button.get();
}

// Wraps a handler as a plain function with the same guard as Wire: once the target is gone, a tap
// does nothing. Keypad uses it to pass handlers on to OnTap.
template <class T>
std::function<void()> Call(T& target, void (T::*handler)()) {
  return [ref = engine::Ref<T>(&target), handler] {
    if (T* t = ref.get()) (t->*handler)();
  };
}

// A caption on the left and a grouped amount on the right; returns the amount.
engine::Text& BalanceRow(SceneObject& window, std::string name, const std::string& caption, float y) {
  // The places in MoneyLayout.h are relative to the row, so at y = 390 the caption lands at (-180,
  // 390) and the amount at (180, 390).
  const Vec2 row{0, y};
  AddSliced(window, name + "Back", art::names::kRounded, row, layout::kBalanceBand, Color::Hex(0x061d12, 0.55f));
  Label(window, name + "Caption", caption, layout::kBalanceCaption.center + row, layout::kBalanceCaption.size,
        {36, false, kSoft, TextAnchor::MiddleLeft});
  // The amount takes the bare name, while the band and the caption add `Back` and `Caption`;
  // BalanceRowOf moves all three by these names. The move comes last because the lines above still
  // read `name`.
  return Label(window, std::move(name), "0", layout::kBalanceAmount.center + row, layout::kBalanceAmount.size,
               {44, true, kGold, TextAnchor::MiddleRight});
}

// An amount field: digits only, at most 18.
InputField& AmountField(SceneObject& window, std::string name, const std::string& caption, float y) {
  InputField& field =
      TextField(window, std::move(name), caption, "0", y, InputField::ContentType::IntegerNumber);
  // Eighteen nines still fit a signed 64-bit integer, whose largest value is about 9.22 x 10^18,
  // while nineteen would not. This replaces the 32 set by TextField.
  field.characterLimit = 18;
  // Everything but 0 to 9 becomes 0, which includes a minus sign and the commas of a grouped
  // amount.
  field.onValidateInput = [](const std::string&, size_t, char32_t c) -> char32_t { return c >= '0' && c <= '9' ? c : 0; };
  return field;
}

// A name field whose rim is the background shown only while it can be typed.
InputField& NameField(SceneObject& window, std::string name, const std::string& caption, float y) {
  // BuildGift and BuildCharge fetch this field's `Rim` child by name and give it to their
  // managers, so the name must match the one TextField uses.
  return TextField(window, std::move(name), caption, "", y);
}

// The 3 x 4 keypad: 1..9, 00, 0 and the backspace; its top row's centre at `top`.
template <class Panel>
void Keypad(SceneObject& window, float top, Panel& panel, void (Panel::*digit)(const std::string&),
            void (Panel::*zeroZero)(), void (Panel::*backspace)()) {
  // An empty parent at the window's centre: the keys keep window coordinates, and the landscape
  // rules can shift all twelve by moving this one object.
  SceneObject& pad = AddObject(window, "Keypad", {0, 0}, {0, 0});
  const std::array<const char*, 12> keys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "00", "0", "←"};
  for (size_t i = 0; i < keys.size(); ++i) {
    // The index gives the column by remainder and the row by division. Key 5 has index 4, so it
    // sits at x = 0, one row (118) below `top`; the backspace, index 11, sits at x = 260 and 354
    // below.
    const Vec2 at{(static_cast<float>(i % 3) - 1) * layout::kKeyColumn, top - static_cast<float>(i / 3) * layout::kKeyRow};
    const std::string key = keys[i];
    // The arrow gets a plain word as its object name; the others become `Key7`, `Key00` and so on.
    const std::string name = key == "←" ? "Backspace" : "Key" + key;
    SceneObject& button = PillButton(pad, name, key, at, layout::kKey, 50);
    // The double zero and the backspace have handlers without an argument; the remaining keys
    // share one handler that is told which digit was tapped.
    if (key == "00") {
      OnTap(button, Call(panel, zeroZero));
    } else if (key == "←") {
      OnTap(button, Call(panel, backspace));
    } else {
      // `key` is captured by value because the local string is gone by the time of a tap, and the
      // panel is held weakly as in Call.
      OnTap(button, [ref = engine::Ref<Panel>(&panel), digit, key] {
        if (Panel* p = ref.get()) (p->*digit)(key);
      });
    }
  }
}

money::BankPanel& BuildBank(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, MoneyHost host) {
  money::BankPanel& bank = scripts.AddComponent<money::BankPanel>();
  bank.m_UserInfo = &info;
  // The two hosts share this builder; only the room list turns this flag on.
  bank.m_EmptyValueOnOpen = host == MoneyHost::LobbyHoldem;
  const Vec2 size = layout::kBankWindow;
  SceneObject& window = Dialog(canvas, "BankPanel", "Банк", {0, 0}, size);
  // The bank component lives on `scripts`, outside the dialog, so the Modal has to be told about
  // it or its keys would be withheld while the dialog is on top.
  DialogServedBy(window, bank);
  bank.m_BankPanelRoot = window.parent();

  const float tabY = layout::kBankTabY;
  Wire(PillButton(window, "BankDeposit", "Хэтэвч → Банк", {-layout::kHalfX, tabY}, layout::kTab), bank,
       &money::BankPanel::OnClick_BankDeposit);
  Wire(PillButton(window, "BankWithdrawal", "Банк → Хэтэвч", {layout::kHalfX, tabY}, layout::kTab), bank,
       &money::BankPanel::OnClick_BankWithdrawal);
  // The chosen tab's gold frame and underline; they let taps through to the tab.
  auto mark = [&](std::string name, float x) -> SceneObject& {
    // Created after the two tab pills and with the same place and size, so the frame is drawn over
    // its tab.
    engine::Image& frame = AddSliced(window, std::move(name), art::names::kRoundedOutline, {x, tabY}, layout::kTab, kTabMark);
    frame.raycastTarget = false;
    // The tab reaches 50 below its middle and the underline covers 58 to 66 below, so it sits just
    // under the tab.
    AddImage(frame.object(), "Underline", "", layout::kTabUnderline.center, layout::kTabUnderline.size, kTabMark)
        .raycastTarget = false;
    return frame.object();
  };
  // Both marks are left switched on here, and the bank gets a reference to each so that they can
  // be shown separately.
  bank.m_BankDepositPanel = &mark("DepositTab", -layout::kHalfX);
  bank.m_BankWithdrawalPanel = &mark("WithdrawalTab", layout::kHalfX);

  bank.m_BalanceText = &BalanceRow(window, "BankBalance", "Банк", layout::kBankBalanceY);
  bank.m_MyPointText = &BalanceRow(window, "MyPoint", "Хэтэвч", layout::kBankPointY);
  bank.m_BankValue = &AmountField(window, "BankValue", "Шилжүүлэх дүн", layout::kBankValueY);
  Keypad(window, layout::kBankKeysTop, bank, &money::BankPanel::AddBankValue, &money::BankPanel::OnClick_BankValueZeroZero,
         &money::BankPanel::OnClick_BankValueBackspace);
  // 30 - 472 gives -442. The last row of keys ends at -376 and these buttons begin at -394, which
  // leaves 18 between them.
  const float limitsY = layout::kBankKeysTop - layout::kUnderKeys;
  Wire(PillButton(window, "ValueMin", "Тэг", {-layout::kHalfX, limitsY}, layout::kHalfButton), bank,
       &money::BankPanel::OnClick_BankValueMin);
  Wire(PillButton(window, "ValueMax", "Бүгд", {layout::kHalfX, limitsY}, layout::kHalfButton), bank,
       &money::BankPanel::OnClick_BankValueMax);
  SceneObject& confirm =
      GoldButton(window, "BankConfirm", "Шилжүүлэх", {-layout::kHalfX, layout::ConfirmY(size)}, layout::kConfirm, 50);
  Wire(confirm, bank, &money::BankPanel::OnClick_BankConfirm);
  // Has to follow the Wire call above, which creates the Button that Dimmed returns.
  bank.m_BankConfirmBtn = Dimmed(confirm);
  Wire(PillButton(window, "BankCancel", "Хаах", {layout::kHalfX, layout::CancelY(size)}, layout::kCancel), bank,
       &money::BankPanel::OnClick_BankCancel);
  return bank;
}

money::GiftPanel& BuildGift(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, MoneyHost host) {
  money::GiftPanel& gift = scripts.AddComponent<money::GiftPanel>();
  gift.m_UserInfo = &info;
  // Only the room list sets this. The channel gets an m_OnOpened hook in BuildMoneyPanels instead,
  // which asks for the user's record when the dialog opens.
  gift.m_RefreshAfterReply = host == MoneyHost::LobbyHoldem;
  const Vec2 size = layout::kGiftWindow;
  SceneObject& window = Dialog(canvas, "SendGiftPanel", "Бэлэг илгээх", {0, 0}, size);
  // As with the bank, the manager sits outside the dialog and has to be named to receive keys
  // while it is on top.
  DialogServedBy(window, gift);
  gift.m_SendGiftPanel = window.parent();

  InputField& nick = NameField(window, "GiftNickName", "Хүлээн авагчийн хоч нэр", layout::kGiftNickY);
  gift.m_GiftNickName = &nick;
  gift.m_WdrNickNameBack = nick.object().Find("Rim");
  gift.m_GiftMyPointText = &BalanceRow(window, "GiftMyPoint", "Банкны үлдэгдэл", layout::kGiftPointY);
  // The minimum in the caption is only text here: AmountField restricts the characters and the
  // length, not the value.
  gift.m_GiftValue = &AmountField(window, "GiftValue", "Бэлгийн дүн (30,000,000-аас)", layout::kGiftValueY);

  const float quickY = layout::kGiftQuickY, quickX = layout::kGiftQuickX;
  // Makes one tap action per amount. The amount is copied into the action and the panel is held
  // weakly, so nothing refers to this function's locals afterwards.
  auto add = [ref = engine::Ref<money::GiftPanel>(&gift)](std::int64_t amount) {
    return [ref, amount] {
      if (money::GiftPanel* g = ref.get()) g->AddWithrawalValue(amount);
    };
  };
  OnTap(PillButton(window, "Add10M", "+10 сая", {-quickX, quickY}, layout::kGiftQuick, 38), add(10'000'000));
  OnTap(PillButton(window, "Add50M", "+50 сая", {0, quickY}, layout::kGiftQuick, 38), add(50'000'000));
  Wire(PillButton(window, "Clear", "Арилгах", {quickX, quickY}, layout::kGiftQuick, 38), gift,
       &money::GiftPanel::ClearWithrawalValue);

  const float keysTop = layout::kGiftKeysTop;
  Keypad(window, keysTop, gift, &money::GiftPanel::AddGiftValue, &money::GiftPanel::OnClick_GiftValueZeroZero,
         &money::GiftPanel::OnClick_GiftValueBackspace);
  // 10 - 472 gives -462, the same distance under the keys as in the bank, which lets KeypadColumn
  // shift either dialog with one rule.
  const float limitsY = keysTop - layout::kUnderKeys;
  Wire(PillButton(window, "ValueMin", "Доод", {-layout::kHalfX, limitsY}, layout::kHalfButton), gift,
       &money::GiftPanel::OnClick_GiftValueMin);
  Wire(PillButton(window, "ValueMax", "Дээд", {layout::kHalfX, limitsY}, layout::kHalfButton), gift,
       &money::GiftPanel::OnClick_GiftValueMax);
  SceneObject& send =
      GoldButton(window, "WithrawalBtn", "Илгээх", {-layout::kHalfX, layout::ConfirmY(size)}, layout::kConfirm, 50);
  Wire(send, gift, &money::GiftPanel::OnClick_GiftConfirm);
  gift.m_WithrawalBtn = Dimmed(send);
  Wire(PillButton(window, "SendGiftCancel", "Хаах", {layout::kHalfX, layout::CancelY(size)}, layout::kCancel), gift,
       &money::GiftPanel::OnClick_SendGiftCancel);
  return gift;
}

// Takes the gift panel as a reference to keep, so BuildGift must have run before.
money::ChargePanel& BuildCharge(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, money::GiftPanel& gift) {
  money::ChargePanel& charge = scripts.AddComponent<money::ChargePanel>();
  charge.m_UserInfo = &info;
  charge.m_Gift = &gift;
  const Vec2 size = layout::kChargeWindow;
  SceneObject& window = Dialog(canvas, "DepositRequestPanel", "Данс цэнэглэх", {0, 0}, size);
  // BuildCardPayment later finds the charge window through this field, so it has to be set before
  // that call.
  charge.m_DepositRequestPanel = window.parent();

  Label(window, "DepositAccountCaption", "Шилжүүлэх данс", layout::kAccountCaption.center, layout::kAccountCaption.size,
        {32, false, kSoft, TextAnchor::MiddleLeft});
  charge.m_DepositAccountText = &Label(window, "DepositAccount", "", layout::kAccount.center, layout::kAccount.size,
                                       {38, true, kGold, TextAnchor::MiddleLeft});
  Label(window, "DRBankAccountCaption", "Нэвтрэх нэр", layout::kLoginCaption.center, layout::kLoginCaption.size,
        {32, false, kSoft, TextAnchor::MiddleLeft});
  charge.m_DRBankAccount = &Label(window, "DRBankAccount", "", layout::kLogin.center, layout::kLogin.size,
                                  {38, true, kCream, TextAnchor::MiddleRight});

  InputField& nick = NameField(window, "DRUserNickName", "Шилжүүлэгчийн нэр", layout::kChargeNickY);
  charge.m_DRUserNickName = &nick;
  charge.m_NickNameBack = nick.object().Find("Rim");
  charge.m_DRValue = &AmountField(window, "DRValue", "Цэнэглэх дүн (20,000-аас)", layout::kChargeValueY);

  const float quickY = layout::kChargeQuickY;
  auto quick = [&](std::string name, std::string text, float x, std::int64_t amount) {
    SceneObject& button = PillButton(window, std::move(name), std::move(text), {x, quickY}, layout::kQuick, 32);
    // PillButton leaves a label 148 wide on a 188 button. Without wrapping, an amount such as
    // +100,000 shrinks to fit that width and stays on one line.
    button.Find("Text")->GetComponent<engine::Text>()->wrap = false;
    // The amount is copied and the panel held weakly, since the tap comes long after this builder
    // has returned.
    OnTap(button, [ref = engine::Ref<money::ChargePanel>(&charge), amount] {
      if (money::ChargePanel* c = ref.get()) c->AddDepositValue(amount);
    });
  };
  quick("Add20K", "+20,000", layout::kChargeQuickX[0], 20'000);
  quick("Add50K", "+50,000", layout::kChargeQuickX[1], 50'000);
  quick("Add100K", "+100,000", layout::kChargeQuickX[2], 100'000);
  Wire(PillButton(window, "Clear", "Арилгах", {layout::kChargeQuickX[3], quickY}, layout::kQuick, 34), charge,
       &money::ChargePanel::ClearDepositValue);

  // The account comes first: once the operator grants it, charges can be filed.
  SceneObject& accountReq =
      PillButton(window, "AccountReqBtn", "Данс хүсэх", {-layout::kHalfX, layout::kAccountRowY}, layout::kHalfButton);
  Wire(accountReq, charge, &money::ChargePanel::OnClick_SendAccountRequest);
  // The request button and the send button below are dimmed separately, so one can be off while
  // the other is on.
  charge.m_AccountReqBtn = Dimmed(accountReq);
  charge.m_AccountStateText =
      &Label(window, "AccountState", "", {layout::kHalfX, layout::kAccountRowY}, layout::kAccountState, {34, false, kSoft});

  SceneObject& send =
      GoldButton(window, "DepositBtn", "Илгээх", {-layout::kHalfX, layout::ConfirmY(size)}, layout::kConfirm, 50);
  Wire(send, charge, &money::ChargePanel::OnClick_DepositRequestConfirm);
  charge.m_DepositBtn = Dimmed(send);
  SceneObject& close = PillButton(window, "Close", "Хаах", {layout::kHalfX, layout::CancelY(size)}, layout::kCancel);
  Wire(close, charge, &money::ChargePanel::OnClick_DepositRequestClose);
  // No default button is given, so Enter is not tied to sending a request; Escape presses the
  // close button. It has to follow Wire, because DialogKeys looks up the Button.
  DialogKeys(window, nullptr, &close);
  return charge;
}

// The card payment page's backdrop: the area the web view covers (with a line shown while the
// page loads) and the close button. The charge dialog's card button opens it.
money::CardPayment& BuildCardPayment(SceneObject& canvas, SceneObject& scripts, money::ChargePanel& charge) {
  // Needs a charge panel that BuildCharge has finished, because it adds a button to that dialog's
  // window as well as making its own dialog.
  money::CardPayment& payment = scripts.AddComponent<money::CardPayment>();
  payment.m_Charge = &charge;
  const Vec2 size = layout::kCardWindow;
  SceneObject& window = Dialog(canvas, "CardPaymentPanel", "Картаар төлөх", {0, 0}, size);
  payment.m_CardPaymentPanelBack = window.parent();
  engine::Image& page = AddSliced(window, "WebViewPanel", art::names::kRounded, layout::kCardPage.center,
                                  layout::kCardPage.size, Color::Hex(0xf4f4f4));
  // The manager is given the page area itself, apart from the dialog's backdrop above, since the
  // web view covers only this part and leaves the close button free.
  payment.m_WebViewPanel = &page.object();
  Label(page.object(), "Loading", "Төлбөрийн хуудсыг ачаалж байна…", {0, 0}, layout::kCardLoading, {40, false, kInk});
  SceneObject& close = PillButton(window, "CardPaymentClose", "Хаах", {0, layout::CancelY(size)}, layout::kCancel);
  Wire(close, payment, &money::CardPayment::OnClick_CardPaymentClose);
  DialogKeys(window, nullptr, &close);

  // On the charge dialog, under the amount it pays; shown only when a card payment is offered.
  SceneObject& chargeWindow = *charge.m_DepositRequestPanel->Find("Window");
  // Fits between two rows of the charge window: the account row ends at -338, this button spans
  // -362 to -458, and the send button begins at -475.
  SceneObject& card = PillButton(chargeWindow, "CardPaymentBtn", "Картаар төлөх (30,000-аас)", layout::kCardButton.center,
                                 layout::kCardButton.size);
  Wire(card, payment, &money::CardPayment::OnClick_CardPayment);
  charge.m_CardPaymentBtn = card.GetComponent<engine::Button>();
  // Switched off only after it is wired and stored, so the charge panel can bring it back through
  // m_CardPaymentBtn with its handler in place.
  card.SetActive(false);
  return payment;
}

// One wheel: a light well that clips its rows to three, the middle one framed.
ui::TextScroll& Wheel(SceneObject& window, std::string name, float x, float width, float y) {
  // The well is 330 high and the band a third of that, 110, centred on the middle row. The mask
  // cuts off rows that scroll beyond the well.
  engine::Image& back = AddSliced(window, name, art::names::kRounded, {x, y}, {width, layout::kWheelHeight}, kWheelBack);
  back.object().AddComponent<engine::Mask>();
  engine::Image& band = AddImage(back.object(), "Selection", "", {0, 0}, {width, layout::kWheelHeight / 3},
                                 Color::Hex(0xf3d27a, 0.45f));
  // Keeps the band from taking drags meant for the wheel beneath it.
  band.raycastTarget = false;
  ui::TextScroll& wheel = back.object().AddComponent<ui::TextScroll>();
  wheel.m_TextColor = kWheelText;
  wheel.m_FontSize = 52;
  return wheel;
}

// Called at the end of BuildDepositCheck, so the picker's panel comes after the form's on the
// canvas and is drawn over it.
ui::DateTimePicker& BuildPicker(SceneObject& canvas, SceneObject& scripts) {
  ui::DateTimePicker& picker = scripts.AddComponent<ui::DateTimePicker>();
  const Vec2 size = layout::kPickerWindow;
  SceneObject& window = Dialog(canvas, "DatePicker", "Огноо сонгох", {0, 0}, size);
  // The field takes a list of objects, and the dialog's panel is the only entry needed here.
  picker.m_Root = {engine::Ref<SceneObject>(window.parent())};
  picker.m_OutputText =
      &Label(window, "Output", "", layout::kPickerOutput.center, layout::kPickerOutput.size, {46, true, kCream});
  struct Column {
    const char* name;
    const char* caption;
    // A pointer to the picker's field, which lets a single loop build six wheels and store each in
    // the right member.
    engine::Ref<ui::TextScroll> ui::DateTimePicker::*wheel;
  };
  // The rows must stay in the order of kWheels, because the loop pairs them by index: Month is the
  // second row and gets x = -175 and width 110.
  const Column columns[] = {
      {"Year", "Он", &ui::DateTimePicker::m_Year},   {"Month", "Сар", &ui::DateTimePicker::m_Month},
      {"Day", "Өдөр", &ui::DateTimePicker::m_Day},   {"APM", "", &ui::DateTimePicker::m_APM},
      {"Hour", "Цаг", &ui::DateTimePicker::m_Hour},  {"Minute", "Мин", &ui::DateTimePicker::m_Minute},
  };
  // Guards the number of columns only; a swapped order would still compile and put a wheel in
  // another one's place.
  static_assert(std::size(columns) == layout::kWheels.size());
  for (size_t i = 0; i < layout::kWheels.size(); ++i) {
    const Column& c = columns[i];
    const layout::WheelPlace& place = layout::kWheels[i];
    Label(window, std::string(c.name) + "Caption", c.caption, {place.x, layout::kWheelCaptionY},
          {place.width, layout::kWheelCaptionHeight}, {30, false, kSoft});
    // The dot binds tighter than the member-pointer operator, so c.wheel is read first and then
    // applied to the picker.
    picker.*c.wheel = &Wheel(window, c.name, place.x, place.width, layout::kWheelY);
  }
  Wire(GoldButton(window, "OK", "OK", {0, layout::ConfirmY(size)}, layout::kConfirm, 54), picker,
       &ui::DateTimePicker::OnClick_OK);
  return picker;
}

// The name and account fields are free text with the 32-character limit from TextField. The date
// is a label instead, changed through the select button, so it cannot be typed.
money::SendDepositOverlap& BuildDepositCheck(SceneObject& canvas, SceneObject& scripts) {
  money::SendDepositOverlap& form = scripts.AddComponent<money::SendDepositOverlap>();
  const Vec2 size = layout::kCheckWindow;
  SceneObject& window = Dialog(canvas, "SendDepositOverlap", "Шилжүүлэг шалгуулах", {0, 0}, size);
  form.m_RootObject = window.parent();
  form.m_DepName = &NameField(window, "DepName", "Шилжүүлэгчийн нэр", layout::kCheckNameY);
  form.m_DepName_acc = &NameField(window, "DepName_acc", "Данс эзэмшигчийн нэр", layout::kCheckHolderY);
  form.m_DepAccount = &NameField(window, "DepAccount", "Дансны дугаар", layout::kCheckAccountY);
  Label(window, "SelectDateCaption", "Шилжүүлсэн огноо, цаг", layout::kDateCaption.center, layout::kDateCaption.size,
        {34, false, kSoft, TextAnchor::MiddleLeft});
  // Made before the date label so that it lies behind it, with 20 to spare at either side and 5
  // above and below.
  AddSliced(window, "SelectDateBack", art::names::kRounded, layout::kDateBack.center, layout::kDateBack.size,
            Color::Hex(0x061d12, 0.55f));
  form.m_SelectDate = &Label(window, "SelectDate", "", layout::kDate.center, layout::kDate.size, {44, true, kCream});
  Wire(PillButton(window, "SelectDateButton", "Сонгох", layout::kDateButton.center, layout::kDateButton.size), form,
       &money::SendDepositOverlap::OnClick_SelectDate);
  SceneObject& send = GoldButton(window, "Send", "Илгээх", {-layout::kHalfX, layout::ConfirmY(size)}, layout::kConfirm, 50);
  Wire(send, form, &money::SendDepositOverlap::OnClick_Send);
  // Follows the Wire call for the same reason as in the other dialogs: the Button must exist
  // before it can be dimmed.
  form.m_btSend = Dimmed(send);
  Wire(PillButton(window, "Cancel", "Болих", {layout::kHalfX, layout::CancelY(size)}, layout::kCancel), form,
       &money::SendDepositOverlap::OnClick_Cancel);
  // The picker opens over the form.
  form.m_DatePicker = &BuildPicker(canvas, scripts);
  return form;
}

// The room list's smaller counterpart of BuildCharge: it has no quick amounts, account request or
// card button, and it needs neither the user record nor the gift panel.
money::LobbyDepositRequest& BuildLobbyCharge(SceneObject& canvas, SceneObject& scripts) {
  money::LobbyDepositRequest& charge = scripts.AddComponent<money::LobbyDepositRequest>();
  const Vec2 size = layout::kLobbyChargeWindow;
  SceneObject& window = Dialog(canvas, "LobbyDepositPanel", "Данс цэнэглэх", {0, 0}, size);
  charge.m_DepositRequestPanel = window.parent();
  Label(window, "NickNameCaption", "Нэвтрэх нэр", layout::kLobbyNickCaption.center, layout::kLobbyNickCaption.size,
        {32, false, kSoft, TextAnchor::MiddleLeft});
  charge.m_NickNameText = &Label(window, "NickNameText", "", layout::kLobbyNick.center, layout::kLobbyNick.size,
                                 {38, true, kCream, TextAnchor::MiddleRight});
  charge.m_BankAccountName = &NameField(window, "BankAccountName", "Данс эзэмшигчийн нэр", layout::kLobbyHolderY);
  charge.m_DRValue = &AmountField(window, "DRValue", "Цэнэглэх дүн (20,000-аас)", layout::kLobbyValueY);
  SceneObject& ok =
      GoldButton(window, "DepositRequestOk", "Илгээх", {-layout::kHalfX, layout::ConfirmY(size)}, layout::kConfirm, 50);
  Wire(ok, charge, &money::LobbyDepositRequest::OnClick_DepositRequestOk);
  charge.m_DepositRequestOkBtn = Dimmed(ok);
  SceneObject& cancel =
      PillButton(window, "DepositRequestCancel", "Хаах", {layout::kHalfX, layout::CancelY(size)}, layout::kCancel);
  Wire(cancel, charge, &money::LobbyDepositRequest::OnClick_DepositRequestCancel);
  // Escape closes and Enter is left without a button, as in the channel's charge dialog.
  DialogKeys(window, nullptr, &cancel);
  return charge;
}

// A square tile: the icon over its caption.
SceneObject& Tile(SceneObject& row, std::string name, const char* icon, std::string caption) {
  SceneObject& tile = PillButton(row, std::move(name), "", {0, 0}, layout::kTile);
  // The pill's own label is hidden rather than removed, because one of the button's looks still
  // refers to it. The tile draws its caption separately, lower down, to make room for the icon.
  tile.Find("Text")->SetActive(false);
  // The icon and the caption both ignore the pointer, so a tap on either reaches the pill under
  // them.
  AddImage(tile, "Icon", icon, layout::kTileIcon.center, layout::kTileIcon.size).raycastTarget = false;
  Label(tile, "Caption", std::move(caption), layout::kTileCaption.center, layout::kTileCaption.size, {34, true, kCream})
      .raycastTarget = false;
  return tile;
}

}  // namespace

// Fills in only the panels the host has and leaves the other references empty; BuildMoneyMenu
// checks them to decide which tiles to make.
money::MoneyPanels BuildMoneyPanels(SceneObject& canvas, SceneObject& scripts, UserInfoSet& info, MoneyHost host) {
  money::MoneyPanels panels;
  money::BankPanel& bank = BuildBank(canvas, scripts, info, host);
  money::GiftPanel& gift = BuildGift(canvas, scripts, info, host);
  panels.bank = &bank;
  panels.gift = &gift;
  // Any host other than the channel gets the room list's short request in place of the charge,
  // check and card dialogs.
  if (host == MoneyHost::Channel) {
    money::ChargePanel& charge = BuildCharge(canvas, scripts, info, gift);
    money::SendDepositOverlap& form = BuildDepositCheck(canvas, scripts);
    charge.m_SendDepositOverlapPannel = &form;
    // The channel's gift dialog also locks the charge dialog's name and refreshes the record.
    gift.m_OnOpened = [ref = engine::Ref<money::ChargePanel>(&charge)] {
      // Only the lock depends on the charge panel. The request for the user's record goes out even
      // if that panel is gone.
      if (money::ChargePanel* c = ref.get()) c->LockNamesToBankInfo();
      WebSockClient::GameClient::Send_UserInfo();
    };
    panels.charge = &charge;
    // Comes after BuildCharge, whose window receives the card button, and puts the payment page
    // later on the canvas than the charge dialog it is opened from.
    panels.cardPayment = &BuildCardPayment(canvas, scripts, charge);
    panels.depositCheck = &form;
    form.m_Toast = &ui::BuildSimpleToast(canvas);
  } else {
    panels.lobbyCharge = &BuildLobbyCharge(canvas, scripts);
  }
  return panels;
}

// Call it after the dialogs have been built, with the object that holds them as `parent`: the row
// can only be placed beneath dialogs that are already there.
SceneObject& BuildMoneyMenu(SceneObject& parent, const money::MoneyPanels& panels, Vec2 center) {
  SceneObject& row = AddObject(parent, "MoneyMenu", center, {4 * layout::kTileStep, layout::kTile.y});
  // Under every dialog of the screen, not only those it opens: a pop-up covers the row.
  for (const auto& child : parent.children()) {
    if (child->GetComponent<engine::Modal>()) {
      // Takes the place of the first dialog and pushes it and the later ones up: with dialogs at 3
      // to 7 and the row at 8, the row moves to 3. The loop must stop here, because the list it
      // walks has just been reordered. Without any dialog the row stays where it was added.
      row.SetSiblingIndex(child->GetSiblingIndex());
      break;
    }
  }
  // Collected first and placed afterwards, since the spacing depends on how many tiles the host
  // ends up with.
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
    // Unlike the other tiles this one can be switched off by the charge panel, so it is dimmed and
    // its Button stored there.
    charge->m_DepositOverlapBtn = Dimmed(check);
    tiles.push_back(&check);
  } else if (money::LobbyDepositRequest* small = panels.lobbyCharge.get()) {
    tiles.push_back(&Wire(Tile(row, "DepositRequest", art::names::kChargeIcon, "Цэнэглэх"), *small,
                          &money::LobbyDepositRequest::OnClick_DepositRequest));
  }
  // Centred, whatever their number.
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Four tiles land at -390, -130, 130 and 390, and three at -260, 0 and 260. With tiles 240
    // wide and a step of 260, the gap is 20. An empty list never gets here, so size() - 1 cannot
    // wrap around.
    const float x = (static_cast<float>(i) - static_cast<float>(tiles.size() - 1) / 2) * layout::kTileStep;
    tiles[i]->SetAnchoredPosition({x, 0});
  }
  return row;
}

}  // namespace scenes
