// The mail dialogs. Paths, for automation:
//   room list: Canvas/MessagePanel/Window/{MessageScroll/MessageBox,StatusText,RecvGift,MessageCancel}
//              Canvas/MessageRecvNotiPanel/Window/{DateText,MsgText,UserID,IDClipboard,MsgClipboard,
//                                                   MessageRecvOK,MessageRecvClose}
//              Canvas/RecvGiftPanel/Window/RecvGiftCancel
//   channel:   Canvas/MessageRecvPanel/Window/{DateText,MsgText,MessageRead}
// A row of the inbox: Canvas/MessagePanel/Window/MessageScroll/MessageBox/Row (one per message).

#include "scenes/MailPanels.h"

#include <algorithm>
#include <cmath>

#include "art/Art.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "lobby/ChannelMgr.h"
#include "lobby/LobbyHoldemExtra.h"
#include "mail/LobbyMail.h"
#include "mail/MessageBox.h"
#include "mail/MessagePopup.h"
#include "mail/RecvGiftDialog.h"
#include "scenes/MailLayout.h"
#include "scenes/Menu.h"

namespace scenes {

namespace {

using namespace menu;
namespace L = mail_layout;
using engine::Color;
using engine::SceneObject;
using engine::TextAnchor;

// The text helper for this file. It takes the Place of mail_layout, which is a separate type from
// the lobby's.
engine::Text& Placed(SceneObject& parent, std::string name, std::string text, const L::Place& p, const TextStyle& style) {
  return Label(parent, std::move(name), std::move(text), p.center, p.size, style);
}

// Replaces the opacity instead of scaling it: Faded(kCream, 0.9f) has opacity 0.9 whatever kCream
// had.
Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

// Gives the inbox as many rows at once as its view has room for at their full height: the box
// divides the view's height among its rows, so the shorter landscape view shows fewer rows rather
// than squeezed ones.
class RowsThatFit : public engine::Cloneable<RowsThatFit, engine::Behaviour> {
 public:
  engine::Ref<MessageBox> box;

  void LateUpdate() override {
    MessageBox* b = box.get();
    const SceneObject* view = object().parent();
    if (!b || !view) return;
    b->m_CellCount.y = std::max(1.0f, std::round(view->size().y / (L::kRowSize.y + L::kRowSpacing.y)));
  }
  void RemapReferences(const engine::CloneMap& map) override { box = map.Map(box); }
};

const TextStyle kDateStyle{30, false, kGold, TextAnchor::MiddleLeft};
// Anchored to the upper left, so a short message starts at the top of its area and a longer one
// grows downward.
const TextStyle kBodyStyle{38, false, kCream, TextAnchor::UpperLeft};

// A dialog's text area: the message as plain text, top-left, with its date above.
MessageBoxRecvPanel& ReaderTexts(SceneObject& window, const L::Place& date, const L::Place& text) {
  // The script goes on the dialog's root, not its window, so the panel it stands for includes
  // everything the dialog shows.
  MessageBoxRecvPanel& panel = window.parent()->AddComponent<MessageBoxRecvPanel>();
  // The well is added before the text so that it lies behind it. The extra 40 by 30 pixels give a
  // margin of 20 at each side and 15 above and below.
  AddSliced(window, "TextWell", art::names::kRounded, text.center, {text.size.x + 40, text.size.y + 30},
            Color::Hex(0x06261a, 0.85f));
  panel.m_DateText = &Placed(window, "DateText", "", date, kDateStyle);
  engine::Text& body = Placed(window, "MsgText", "", text, kBodyStyle);
  body.lineSpacing = 1.15f;
  panel.m_MsgText = &body;
  return panel;
}

// The notice reading panel of the inbox: text, date, the player's ID, copy buttons, OK and close.
MessageBoxRecvPanel& BuildReader(SceneObject& canvas, MessageBox& box) {
  // Clicks are split between two scripts: the copy buttons go to the panel, which holds the texts
  // to copy, while OK and close go to the MessageBox, which owns the list the message came from.
  SceneObject& window = Dialog(canvas, "MessageRecvNotiPanel", "Захидал", L::kReader.center, L::kReader.size);
  MessageBoxRecvPanel& panel = ReaderTexts(window, L::kReaderDate, L::kReaderText);
  engine::InputField& id = TextField(window, "UserID", "Таны ID", "", L::kReaderIdY);
  // The field shows the ID for reading and copying; the player can't change it.
  id.readOnly = true;
  panel.m_UserID = &id;
  Wire(PillButton(window, "IDClipboard", "ID хуулах", L::kReaderCopyId.center, L::kReaderCopyId.size, 36), panel,
       &MessageBoxRecvPanel::OnClick_IDClipboard);
  Wire(PillButton(window, "MsgClipboard", "Захидал хуулах", L::kReaderCopyText.center, L::kReaderCopyText.size, 36),
       panel, &MessageBoxRecvPanel::OnClick_MsgClipboard);
  const ButtonPairObjects buttons =
      ButtonPair(window, "MessageRecvOK", "Уншсан", "MessageRecvClose", "Хаах", L::kReaderButtonsY);
  Wire(buttons.ok, box, &MessageBox::OnClick_MessageRecvOK);
  Wire(buttons.cancel, box, &MessageBox::OnClick_MessageRecvClose);
  // Ties the dialog's keys to the same two buttons, so a key press and a click take the same path.
  DialogKeys(window, &buttons.ok, &buttons.cancel);
  return panel;
}

// The template every inbox row is copied from: a framed face, the date, and the first words of
// the message.
SceneObject& BuildRow(SceneObject& templates) {
  SceneObject& row = AddObject(templates, "Row", {0, 0}, L::kRowSize);
  MessageBoxItem& item = row.AddComponent<MessageBoxItem>();
  // The face is drawn in its own colours, so the grey of a read row dims it.
  engine::Image& face = row.AddComponent<engine::Image>();
  face.sprite = row.engine().sprites().Get(art::names::kPanel);
  // Sliced drawing stretches only the middle of the sprite, so the frame's corners keep their
  // shape on a wide row.
  face.type = engine::Image::Type::Sliced;
  item.m_Image = &face;
  // Hovered or pressed, a light rim shows which row a click opens.
  engine::Image& rim = AddSliced(row, "Hover", art::names::kRoundedOutline, {0, 0}, L::kRowSize, Color{1, 1, 1, 0});
  // Follows the row's size from here on. The grid sets the size of each row, and a fixed rim would
  // no longer fit if that differed from kRowSize.
  rim.object().Stretch();
  rim.raycastTarget = false;
  engine::Button& button = row.AddComponent<engine::Button>();
  // The first and last colours are fully transparent and the two between are cream at 0.9 and 0.5
  // opacity, so the rim shows only while the pointer is acting on the row.
  button.looks.push_back({&rim, Color{1, 1, 1, 0}, Faded(kCream, 0.9f), Faded(kCream, 0.5f), Color{1, 1, 1, 0}});
  item.m_Button = &button;
  item.m_DataText = &Placed(row, "DateText", "", L::kRowDate, kDateStyle);
  engine::Text& text = Placed(row, "MessageText", "", L::kRowText, {36, false, kCream, TextAnchor::UpperLeft});
  // Lets a click on the words through to the row's button, since the text covers much of the row.
  text.raycastTarget = false;
  item.m_MessageText = &text;
  return row;
}

RecvGiftDialog& BuildGifts(SceneObject& canvas, SceneObject& scripts) {
  // The script sits on the scripts object, not on the dialog, so it can open the panel while the
  // panel itself is hidden.
  RecvGiftDialog& gifts = scripts.AddComponent<RecvGiftDialog>();
  SceneObject& window = Dialog(canvas, "RecvGiftPanel", "Хүлээн авсан бэлэг", L::kGifts.center, L::kGifts.size);
  SceneObject& list = AddObject(window, "MessageBoxGift", L::kGiftsList.center, L::kGiftsList.size);
  gifts.m_MessageBoxGift = &list.AddComponent<MessageBox>();
  Placed(window, "EmptyText", "Хүлээн авсан бэлэг алга.", L::kGiftsEmpty, {40, false, kSoft});
  SceneObject& close = Wire(GoldButton(window, "RecvGiftCancel", "Хаах", L::kGiftsClose.center, L::kGiftsClose.size, 52),
                            gifts, &RecvGiftDialog::OnClick_RecvGiftCancel);
  // One button serves both keys, since closing is the only thing to do here.
  DialogKeys(window, &close, &close);
  gifts.m_RecvGiftPanel = window.parent();
  return gifts;
}

}  // namespace

// Sets up the channel's pop-up. ChannelMgr starts the check for unread messages through its hook,
// and MessagePopup shows what it finds in its own panel, asking m_CanShow whether the moment is
// right.
void BuildChannelMail(SceneObject& canvas, SceneObject& scripts, Tamblor::ChannelMgr& mgr) {
  MessagePopup& popup = scripts.AddComponent<MessagePopup>();
  SceneObject& window = Dialog(canvas, "MessageRecvPanel", "Шинэ захидал", L::kPopup.center, L::kPopup.size);
  popup.m_MessagePanel = &ReaderTexts(window, L::kPopupDate, L::kPopupText);
  SceneObject& ok = Wire(GoldButton(window, "MessageRead", "Уншсан", L::kPopupOk.center, L::kPopupOk.size, 52), popup,
                         &MessagePopup::OnClick_MessageRead);
  DialogKeys(window, &ok, &ok);
  // Holds the pop-up back while another dialog is open, so it doesn't cover something the player
  // is using. The canvas is tested first: once it is gone the answer is yes, and neither it nor
  // the panel pointer is touched.
  popup.m_CanShow = [canvasRef = engine::Ref<SceneObject>(&canvas), panel = window.parent()] {
    const SceneObject* c = canvasRef.get();
    return !c || !AnyDialogShown(*c, panel);
  };
  // The manager keeps this callback, so it holds a Ref: if the pop-up is gone, the call does
  // nothing.
  mgr.m_OnBeginUnreadMessageWork = [ref = engine::Ref<MessagePopup>(&popup)] {
    if (MessagePopup* p = ref.get()) p->StartCheckUnreadMessage();
  };
}

void BuildLobbyMail(SceneObject& canvas, SceneObject& scripts, LobbyHoldemExtra& extra) {
  LobbyMail& mail = scripts.AddComponent<LobbyMail>();
  SceneObject& window = Dialog(canvas, "MessagePanel", "Захидлын хайрцаг", L::kInbox.center, L::kInbox.size);
  mail.m_MessagePanel = window.parent();

  // The list: a clipped scroll view whose content is the box, hanging from the view's top.
  AddSliced(window, "ListWell", art::names::kRounded, L::kInboxList.center,
            {L::kInboxList.size.x + 24, L::kInboxList.size.y + 24}, Color::Hex(0x06261a, 0.85f));
  engine::ScrollView& scroll =
      AddVerticalScroll(window, "MessageScroll", L::kInboxList.center, L::kInboxList.size, "MessageBox");
  SceneObject& content = *scroll.content;
  RowsThatFit& fit = content.AddComponent<RowsThatFit>();  // before the box, which reads the count
  MessageBox& box = content.AddComponent<MessageBox>();
  fit.box = &box;
  engine::GridLayout& grid = content.AddComponent<engine::GridLayout>();
  grid.constraint = engine::GridLayout::Constraint::FixedColumnCount;
  grid.spacing = L::kRowSpacing;
  box.m_GridLayout = &grid;
  box.m_ContentHolder = &content;
  box.m_CellCount = {1, L::kInboxRows};
  box.m_LobbyHoldemExtra = &mail;
  mail.m_MessageBox = &box;
  mail.m_MessageScroll = &scroll;
  mail.m_StatusText = &Placed(window, "StatusText", "", L::kInboxStatus, {32, false, kSoft});

  SceneObject& templates = AddObject(canvas, "MailTemplates", {0, 0}, L::kInboxList.size);
  SceneObject& row = BuildRow(templates);
  row.GetComponent<MessageBoxItem>()->m_MessageBox = &box;
  templates.SetActive(false);
  box.m_ItemTemplate = &row;

  RecvGiftDialog& gifts = BuildGifts(canvas, scripts);
  Wire(PillButton(window, "RecvGift", "Бэлэг", L::kInboxGifts.center, L::kInboxGifts.size, 44), gifts,
       &RecvGiftDialog::OnClick_RecvGift);
  SceneObject& close = Wire(GoldButton(window, "MessageCancel", "Хаах", L::kInboxClose.center, L::kInboxClose.size, 52),
                            mail, &LobbyMail::OnClick_MessageCancel);
  DialogKeys(window, nullptr, &close);

  // The reading panel opens over the inbox, and by itself for the pop-up.
  box.m_MessageBoxRecvNotiPanel = &BuildReader(canvas, box);

  MessagePopup& popup = scripts.AddComponent<MessagePopup>();
  popup.m_MessageBox = &box;
  // As on the channel screen: a message waits while another dialog (a half-typed transfer) is
  // open, so it never takes that dialog's Enter.
  popup.m_CanShow = [canvasRef = engine::Ref<SceneObject>(&canvas),
                     reader = engine::Ref<SceneObject>(&box.m_MessageBoxRecvNotiPanel->object())] {
    const SceneObject* c = canvasRef.get();
    return !c || !AnyDialogShown(*c, reader.get());
  };
  extra.m_OnBeginUnreadMessageWork = [ref = engine::Ref<MessagePopup>(&popup)] {
    if (MessagePopup* p = ref.get()) p->StartCheckUnreadMessage();
  };
  extra.m_OnMessageBox = [ref = engine::Ref<LobbyMail>(&mail)] {
    if (LobbyMail* m = ref.get()) m->OnClick_Message();
  };
}

}  // namespace scenes
