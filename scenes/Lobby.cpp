// The room list "3_LobbyHoldem": the player's bar across the top, the row of room pages in the
// middle with the page dots under it, the way back, the shop, the inbox and the log-out at the
// foot, and the create-room, exit and loading panels over it all. Positions and sizes are in
// LobbyLayout.h.
//
// Paths, for automation:
//   Canvas/TopBar/UserInfo/{AvataImage,UserName,UserMoney,UserBankMoney,UserCashMoney}
//   Canvas/TopBar/StaleMark                                        shown while the figures are old
//   Canvas/TopBar/ExitPanel                                         button
//   Canvas/Pages                                                    the page view
//   Canvas/Pages/Content/CreatePage/CreateRoom                      button
//   Canvas/Pages/Content/Room<N>/Parts/...                          room N's page while near the view:
//       Title, Cover/{CoverClass,Silhouette<i>}, Active/{BlindTypeText,LeastMoneyText,PlayBtn,PlayNote},
//       Active/Seat<i>/{AvatarBack,Avatar,Name,Money}
//   Canvas/Dots/Dot<i>, Canvas/Dots/Label                           page dots (tap to go there)
//   Canvas/Footer/{BackToTitle,ItemShop,MessageBox,Logout}          buttons; MessageBox/Badge
//   Canvas/TopBar/MoneyButton, Canvas/MoneyPanel/Window/{MoneyMenu/{Bank,SendGift,DepositRequest},MoneyPanelClose}
//                                           the money dialogs (scenes/MoneyPanels.h)
//   Canvas/CreateRoomPanel/Window/{Toggle100k,Toggle250k,Toggle500k,Toggle1000k}
//   Canvas/CreateRoomPanel/Window/{CreateRoomOK,CreateRoomCancel}
//   Canvas/ExitPanel/Window/{ExitGame,ExitPanelClose}
//   Canvas/LoadingPanel
//   Canvas/Alert/AlertPanel/Window/{AlertText,OkButton}
//   Canvas/Scripts                          LobbyHoldem, LobbyHoldemExtra, AvataMgr, SoundMgr

#include <string>

#include "account/UserInfoSet.h"
#include "art/Art.h"
#include "avatar/AvataMgr.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "engine/components/PageSnapView.h"
#include "engine/components/Selectable.h"
#include "lobby/BlindClass.h"
#include "lobby/CreateRoomBtn.h"
#include "lobby/LobbyHoldem.h"
#include "lobby/LobbyHoldemExtra.h"
#include "lobby/LobbyRoomData.h"
#include "scenes/Build.h"
#include "scenes/MailPanels.h"
#include "scenes/LobbyLayout.h"
#include "scenes/Menu.h"
#include "scenes/MoneyPanels.h"
#include "scenes/PlayerBar.h"
#include "scenes/Scenes.h"
#include "scenes/Widgets.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/UiBuilders.h"

namespace scenes {

namespace {

using namespace menu;
namespace L = lobby_layout;

using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

const Color kCard = Color::Hex(0x08251a, 0.9f);
const Color kCardRim = Color::Hex(0xf3d27a, 0.55f);
const Color kFaint = Color::Hex(0xdcefe3, 0.6f);
const Color kSilhouette = Color::Hex(0xdcefe3, 0.75f);
const Color kEmptySeat = Color::Hex(0x000000, 0.35f);

Image& Placed(SceneObject& parent, std::string name, const std::string& sprite, const L::Place& p,
              Color color = Color::White()) {
  return AddImage(parent, std::move(name), sprite, p.center, p.size, color);
}
Text& Placed(SceneObject& parent, std::string name, std::string text, const L::Place& p, const TextStyle& style) {
  return Label(parent, std::move(name), std::move(text), p.center, p.size, style);
}

// The framed card every page is drawn on.
void PageCard(SceneObject& page) {
  // Fill and outline share one rectangle and take no taps. Both kinds of page call this before
  // adding their own parts, which keeps the card at the back.
  AddSliced(page, "Card", art::names::kRounded, L::kCard.center, L::kCard.size, kCard).raycastTarget = false;
  AddSliced(page, "Rim", art::names::kRoundedOutline, L::kCard.center, L::kCard.size, kCardRim).raycastTarget = false;
}

// The parts of a room page, copied onto a page while it is near the view.
SceneObject& BuildRoomParts(SceneObject& templates) {
  // Builds one set of parts with two faces, a cover and a filled page, and records the pieces to
  // be filled in RoomPageParts, so they need not be looked up by name. The room's texts and
  // avatars are left empty here. The cover starts switched on and the filled page off.
  SceneObject& root = AddObject(templates, "Parts", {0, 0}, L::kPages.size);
  RoomPageParts& parts = root.AddComponent<RoomPageParts>();
  PageCard(root);
  parts.m_RoomTitle = &Placed(root, "Title", "", L::kRoomTitle, {54, true, kGold, TextAnchor::MiddleLeft});

  // The cover: the table with a silhouette for each seat known to be taken.
  SceneObject& cover = AddStretched(root, "Cover");
  Placed(cover, "Table", art::names::kLobbyTable, L::kTable, Color::Hex(0xffffff, 0.45f)).raycastTarget = false;
  parts.m_CoverClass = &Placed(cover, "CoverClass", "", L::kCoverClass, {34, false, kFaint, TextAnchor::MiddleRight});
  Placed(cover, "Hint", "Энд зогсоход суудлууд харагдана", L::kCoverHint, {34, false, kFaint});
  // Each seat has a dark spot and, over it, a silhouette that starts hidden. At 0.8 of the spot's
  // size the silhouette leaves a rim of the spot visible. The silhouettes are stored in the order
  // of kSeats, so index i in m_UserCoverAvataBacks is seat i.
  for (size_t i = 0; i < L::kSeats.size(); ++i) {
    AddImage(cover, "Seat" + std::to_string(i), art::names::kDot, L::kSeats[i], {L::kAvatarSize, L::kAvatarSize},
             kEmptySeat).raycastTarget = false;
    Image& s = AddImage(cover, "Silhouette" + std::to_string(i), art::names::kLobbySilhouette, L::kSeats[i],
                        {L::kAvatarSize * 0.8f, L::kAvatarSize * 0.8f}, kSilhouette);
    s.raycastTarget = false;
    s.object().SetActive(false);
    parts.m_UserCoverAvataBacks.emplace_back(&s);
  }
  parts.m_RoomCoverBack = &cover;

  // The filled page: the class, the seats with their players, the play button.
  SceneObject& active = AddStretched(root, "Active");
  Placed(active, "Table", art::names::kLobbyTable, L::kTable).raycastTarget = false;
  Placed(active, "BlindCaption", "Бооцоо", L::kBlindCaption, {32, false, kFaint, TextAnchor::MiddleRight});
  Placed(active, "LeastCaption", "Доод хэмжээ", L::kLeastCaption, {32, false, kFaint, TextAnchor::MiddleRight});
  parts.m_BlindTypeText = &Placed(active, "BlindTypeText", "", L::kBlindText, {38, true, kCream, TextAnchor::MiddleRight});
  parts.m_LeastMoneyText = &Placed(active, "LeastMoneyText", "", L::kLeastText, {36, true, kGold, TextAnchor::MiddleRight});
  // The four lists filled below grow together, so index i means the same seat in each of them and
  // in kSeats; a change to the loop must keep that order.
  for (size_t i = 0; i < L::kSeats.size(); ++i) {
    SceneObject& seat = AddObject(active, "Seat" + std::to_string(i), L::kSeats[i], {200, 200});
    AddImage(seat, "Spot", art::names::kDot, {0, 0}, {L::kAvatarSize, L::kAvatarSize}, kEmptySeat).raycastTarget = false;
    Image& back = AddImage(seat, "AvatarBack", art::names::kDot, {0, 0}, {L::kAvatarRingSize, L::kAvatarRingSize}, kGold);
    Image& avatar = AddImage(seat, "Avatar", "", {0, 0}, {L::kAvatarSize, L::kAvatarSize});
    avatar.preserveAspect = true;
    back.raycastTarget = avatar.raycastTarget = false;
    Text& name = Placed(seat, "Name", "", L::kSeatName, {32, true, kCream});
    Text& money = Placed(seat, "Money", "", L::kSeatMoney, {30, false, kGold});
    // A long nick or amount stays on one line rather than breaking into the text below.
    name.wrap = money.wrap = false;
    parts.m_UserAvatarBacks.emplace_back(&back);
    parts.m_UserAvatars.emplace_back(&avatar);
    parts.m_UserNames.emplace_back(&name);
    parts.m_UserMoney.emplace_back(&money);
  }
  // No listener is added here, because the template belongs to no room yet; the button is handed
  // over through m_PlayBtn.
  SceneObject& play = GoldButton(active, "PlayBtn", "Тоглох", L::kPlayBtn.center, L::kPlayBtn.size, 60);
  parts.m_PlayBtn = &play.AddComponent<engine::Button>();
  parts.m_PlayNote = &Placed(active, "PlayNote", "", L::kPlayNote, {32, false, Color::Hex(0xffb4a0)});
  parts.m_RoomActiveData = &active;
  active.SetActive(false);
  return root;
}

// Builds the light page that stands for one room. It has no pictures or texts of its own, just
// LobbyRoomData with a pointer to the parts template, so a long list stays cheap until a page
// comes near the view. The parts must therefore be built first.
SceneObject& BuildRoomPage(SceneObject& templates, SceneObject& parts, AvataMgr& avatars) {
  SceneObject& page = AddObject(templates, "Room", {0, 0}, L::kPages.size);
  LobbyRoomData& room = page.AddComponent<LobbyRoomData>();
  room.m_PartsTemplate = &parts;
  // Captures a Ref instead of the bare reference, so a page that asks for an avatar after the
  // AvataMgr is gone gets an empty sprite.
  room.m_AvatarSprite = [ref = engine::Ref<AvataMgr>(&avatars)](std::int32_t avatar) {
    const AvataMgr* mgr = ref.get();
    return mgr ? mgr->GetAvataSprite(avatar) : engine::Sprite{};
  };
  page.SetActive(false);  // the page view switches on the pages near the one in view
  return page;
}

// Builds the page for making a room. Unlike a room page it carries its contents directly and needs
// no parts copied in later. Its button calls the page's own CreateRoomBtn, not LobbyHoldem.
SceneObject& BuildCreatePage(SceneObject& templates) {
  SceneObject& page = AddObject(templates, "CreatePage", {0, 0}, L::kPages.size);
  CreateRoomBtn& create = page.AddComponent<CreateRoomBtn>();
  PageCard(page);
  Placed(page, "Plus", art::names::kLobbyPlus, L::kPlus, kGold).raycastTarget = false;
  Placed(page, "Title", "Шинэ өрөө", L::kCreateTitle, {72, true, kCream});
  Placed(page, "Text", "Өөрийн өрөөг нээж, бооцоогоо сонгоорой.", L::kCreateText, {40, false, kSoft});
  Wire(GoldButton(page, "CreateRoom", "Өрөө үүсгэх", L::kCreateButton.center, L::kCreateButton.size, 60), create,
       &CreateRoomBtn::OnClick_OpenCreateRoomPanel);
  Placed(page, "BrowseHint", "Өрөөнүүд баруун тийш: чирэх, ← → товч эсвэл доорх цэгүүд", L::kBrowseHint,
         {32, false, kFaint});
  page.SetActive(false);
  return page;
}

// One blind class in the create dialog: a row with a check circle, the blinds and the minimum.
engine::Toggle& ClassToggle(SceneObject& window, engine::ToggleGroup& group, std::string name, std::int32_t blindType,
                            float y) {
  SceneObject& row = AddSliced(window, std::move(name), art::names::kRounded, {0, y}, L::kToggleSize, kPill).object();
  AddSliced(row, "Rim", art::names::kRoundedOutline, {0, 0}, L::kToggleSize, Color::Hex(0xf3d27a, 0.5f))
      .raycastTarget = false;
  // Children are placed from the row's centre, so this is its left edge, and the circle's middle
  // lies 70 to the right of it. The 40 wide check leaves a rim of 12 in the 64 wide circle.
  const float left = -L::kToggleSize.x / 2;
  AddImage(row, "Box", art::names::kDot, {left + 70, 0}, {64, 64}, kCream).raycastTarget = false;
  // Shown while on: the check in the circle and a bright rim round the whole row.
  SceneObject& on = AddStretched(row, "On");
  AddSliced(on, "Rim", art::names::kRoundedOutline, {0, 0}, L::kToggleSize, Color::Hex(0xffe39a)).raycastTarget = false;
  AddImage(on, "Check", art::names::kDot, {left + 70, 0}, {40, 40}, Color::Hex(0xc8961e)).raycastTarget = false;
  // A blindType without known texts gives empty strings, so the row is still built, with just the
  // caption of the minimum.
  const auto texts = lobby::BlindTypeTexts(blindType).value_or(lobby::BlindTexts{});
  Label(row, "Blinds", texts.blind, {40, 20}, {580, 56}, {42, true, kCream, TextAnchor::MiddleLeft});
  Label(row, "Least", "Доод хэмжээ " + texts.least, {40, -30}, {580, 40}, {30, false, kGold, TextAnchor::MiddleLeft});
  engine::Toggle& toggle = row.AddComponent<engine::Toggle>();
  toggle.group = &group;
  toggle.graphic = &on;
  // Sets the toggle off without calling listeners; the mark is switched off separately below, so
  // state and picture agree from the start.
  toggle.SetIsOnWithoutNotify(false);
  on.SetActive(false);
  return toggle;
}

// Builds the dialog that asks for a new room's class and gives its four toggles to LobbyHoldem.
// Since the group may be switched off, the code that reads them has to accept that none is on.
void BuildCreateDialog(SceneObject& canvas, LobbyHoldem& lobby) {
  SceneObject& window = Dialog(canvas, "CreateRoomPanel", "Өрөө үүсгэх", L::kCreateDialog.center, L::kCreateDialog.size);
  DialogServedBy(window, lobby);
  engine::ToggleGroup& group = window.AddComponent<engine::ToggleGroup>();
  group.allowSwitchOff = true;  // none on: a room without a class
  Label(window, "Caption", "Бооцоо сонгох", {0, L::kToggleTop + 110}, {800, 56}, {38, false, kSoft});
  float y = L::kToggleTop;
  // Hands out the rows' heights from the top down: the first call gives kToggleTop, the fourth
  // kToggleTop - 3 * kToggleStep. The calls below must stay in the order in which the rows are to
  // appear.
  auto next = [&y] {
    const float at = y;
    y -= L::kToggleStep;
    return at;
  };
  // The numbers 1 to 4 pick the row's texts from BlindTypeTexts, while the object name and the
  // member carry the amount; the three have to be kept in step by hand.
  lobby.m_CreateRoomBetToggle_100k = &ClassToggle(window, group, "Toggle100k", 1, next());
  lobby.m_CreateRoomBetToggle_250k = &ClassToggle(window, group, "Toggle250k", 2, next());
  lobby.m_CreateRoomBetToggle_500k = &ClassToggle(window, group, "Toggle500k", 3, next());
  lobby.m_CreateRoomBetToggle_1000k = &ClassToggle(window, group, "Toggle1000k", 4, next());
  Placed(window, "Hint", "Сонгохгүй бол ангилалгүй өрөө (10,000,000~)", L::kToggleHint, {34, false, kFaint});
  Wire(GoldButton(window, "CreateRoomOK", "Үүсгэх", L::kCreateOk.center, L::kCreateOk.size, 52), lobby,
       &LobbyHoldem::OnClick_CreateRoomOK);
  Wire(PillButton(window, "CreateRoomCancel", "Болих", L::kCreateCancel.center, L::kCreateCancel.size), lobby,
       &LobbyHoldem::OnClick_CreateRoomCancel);
  // Dialog returns the inner window; its parent is the whole panel, which is what has to be shown
  // and hidden.
  lobby.m_CreateRoomPanel = window.parent();
}

// Makes a fixed row of kDotCount slots, however many pages there are. All slots start at {0, 0};
// their placing is left to PageDots, which gets the sizes and the step.
void BuildDots(SceneObject& canvas, engine::PageSnapView& view) {
  SceneObject& row = AddObject(canvas, "Dots", L::kDots.center, L::kDots.size);
  PageDots& dots = row.AddComponent<PageDots>();
  dots.view = &view;
  dots.dotSize = L::kDotSize;
  dots.currentDotSize = L::kDotCurrentSize;
  dots.spacing = L::kDotStep;
  for (int i = 0; i < L::kDotCount; ++i) {
    SceneObject& slot = AddObject(row, "Dot" + std::to_string(i), {0, 0}, {L::kDotStep, L::kDots.size.y});
    slot.AddComponent<Image>().color = Color{0, 0, 0, 0};  // the whole slot takes the tap
    // i is copied and PageDots is held by a Ref, so a click after the row is gone does nothing.
    // The index passed is that of the slot, not a page number.
    slot.AddComponent<engine::Button>().onClick.AddListener([ref = engine::Ref<PageDots>(&dots), i] {
      if (PageDots* d = ref.get()) d->OnClick_Dot(static_cast<size_t>(i));
    });
    Image& mark = AddImage(slot, "Mark", art::names::kDot, {0, 0}, {L::kDotSize, L::kDotSize});
    mark.raycastTarget = false;
    dots.slots.emplace_back(&slot);
    dots.dots.emplace_back(&mark);
  }
  dots.label = &Placed(canvas, "DotsLabel", "", L::kDotsLabel, {34, false, kSoft});
  // The count includes the create page at index 0, so there are count - 1 rooms and the page index
  // is the room's position. With 13 pages, page 0 reads "Шинэ өрөө · 12 өрөө" and page 5 reads
  // "Өрөө 5 / 12". A count of 0 is taken as a list still loading.
  dots.describe = [](int page, int count) {
    if (count == 0) return std::string("Өрөөнүүдийг ачаалж байна…");
    if (page == 0) return std::string("Шинэ өрөө · ") + std::to_string(count - 1) + " өрөө";
    return "Өрөө " + std::to_string(page) + " / " + std::to_string(count - 1);
  };
}

// Covers the whole canvas while a room is being entered: the stretched dark image takes the taps,
// so the buttons under it cannot be pressed meanwhile.
SceneObject& BuildLoadingPanel(SceneObject& canvas) {
  SceneObject& loading = AddStretched(canvas, "LoadingPanel");
  loading.AddComponent<Image>().color = Color{0, 0, 0, 0.6f};
  AddSliced(loading, "Back", art::names::kPanel, {0, 40}, {620, 400});
  AddImage(loading, "Spinner", art::names::kSpinner, {0, 110}, {120, 120}, Color::Hex(0xf3d27a, 0.95f))
      .object()
      .AddComponent<StepSpinner>();
  Label(loading, "Text", "Өрөөнд орж байна…", {0, -40}, {540, 70}, {44, true, kCream});
  loading.SetActive(false);
  return loading;
}

}  // namespace

// Builds the whole scene and wires it as it goes. The scripts come early, because the buttons and
// dialogs need them as targets, and their pointers are filled in as each part is ready. The
// content row is left empty here; the room pages are copied into it later from the templates.
void BuildLobby(engine::Scene& scene) {
  SceneObject& canvas = MakeCanvas(scene);
  AddStretched(canvas, "Background").AddComponent<Image>().sprite = scene.engine().sprites().Get(art::names::kBackground);
  AddImage(canvas, "Glow", art::names::kGlow, {0, 100}, {1500, 1500}, Color::Hex(0xb6ffd2, 0.14f));

  SceneObject& scripts = AddObject(canvas, "Scripts", {0, 0}, {0, 0});
  LobbyHoldem& lobby = scripts.AddComponent<LobbyHoldem>();
  LobbyHoldemExtra& extra = scripts.AddComponent<LobbyHoldemExtra>();
  AvataMgr& avatars = scripts.AddComponent<AvataMgr>();
  scripts.AddComponent<SoundMgr>();

  UserInfoSet& info = BuildPlayerBar(canvas);
  lobby.m_UserInfo = &info;
  extra.m_UserInfo = &info;
  // Found by name and used unchecked, so BuildPlayerBar must have added "TopBar" to this canvas
  // before.
  SceneObject& bar = *canvas.Find("TopBar");
  // Gets its listener only near the end of the function, when the panel it opens exists.
  SceneObject& moneyButton = PillButton(bar, "MoneyButton", "Мөнгө", L::kMoneyButton.center, L::kMoneyButton.size);
  Wire(PillButton(bar, "ExitPanel", "Гарах", L::kExitButton.center, L::kExitButton.size), lobby,
       &LobbyHoldem::OnClick_ExitPanel);

  // The pages: the view clips them to its rectangle and moves its content row.
  SceneObject& pages = AddObject(canvas, "Pages", L::kPages.center, L::kPages.size);
  pages.AddComponent<engine::Mask>().showMaskGraphic = false;
  engine::PageSnapView& view = pages.AddComponent<engine::PageSnapView>();
  SceneObject& content = pages.AddChild("Content");
  view.content = &content;
  lobby.m_PageSnapView = &view;
  lobby.m_ScrollRect = &view;
  lobby.m_ContentHolder = &content;
  BuildDots(canvas, view);

  SceneObject& footer = AddObject(canvas, "Footer", L::kFooter.center, L::kFooter.size);
  // The last argument is an index into kFooterButtons, so a button's place follows from this
  // number and not from the order of the calls.
  auto footerButton = [&](const char* name, const char* text, size_t at) -> SceneObject& {
    return PillButton(footer, name, text, L::kFooterButtons[at].center, L::kFooterButtons[at].size, 38);
  };
  Wire(footerButton("BackToTitle", "← Буцах", 0), lobby, &LobbyHoldem::OnClick_BackToTitle);
  Wire(footerButton("ItemShop", "Дэлгүүр", 1), extra, &LobbyHoldemExtra::OnClick_ItemShop);
  SceneObject& mail = footerButton("MessageBox", "Захидал", 2);
  Wire(mail, extra, &LobbyHoldemExtra::OnClick_MessageBox);
  // The badge is a child of the button, so it moves with it, and it takes no taps, so a press on
  // it still opens the inbox. It starts hidden, and LobbyHoldemExtra gets the object to switch.
  Image& badge = Placed(mail, "Badge", art::names::kDot, L::kBadge, Color::Hex(0xe53935));
  badge.raycastTarget = false;
  badge.object().SetActive(false);
  extra.m_MessageBoxBadge = &badge.object();
  Wire(footerButton("Logout", "Бүртгэлээс\nгарах", 3), lobby, &LobbyHoldem::OnClick_Logout);

  // The templates the list copies its pages from; never shown themselves.
  SceneObject& templates = AddObject(canvas, "Templates", {0, 0}, L::kPages.size);
  // The parts come first because the page template refers to them. Their root is left switched on
  // and is hidden only by the inactive Templates above it, so a copy under a visible page needs no
  // switching on; the two page templates are off themselves as well.
  SceneObject& parts = BuildRoomParts(templates);
  lobby.m_RoomPageTemplate = &BuildRoomPage(templates, parts, avatars);
  lobby.m_CreatePageTemplate = &BuildCreatePage(templates);
  templates.SetActive(false);

  BuildCreateDialog(canvas, lobby);
  SceneObject& exit = Dialog(canvas, "ExitPanel", "Гарах", {0, 40}, {920, 640});
  Label(exit, "Text", "Тоглоомоос гарах уу?", {0, 20}, {780, 200}, {42, false, kCream});
  Wire(GoldButton(exit, "ExitGame", "Гарах", {-200, -210}, {360, 130}, 50), lobby, &LobbyHoldem::OnClick_ExitGame);
  Wire(PillButton(exit, "ExitPanelClose", "Болих", {200, -210}, {360, 130}), lobby, &LobbyHoldem::OnClick_ExitPanelClose);
  DialogServedBy(exit, lobby);
  lobby.m_ExitPanel = exit.parent();

  // The money: a small dialog of the bank, gift and charge buttons, and the dialogs they open.
  SceneObject& money = Dialog(canvas, "MoneyPanel", "Мөнгө", L::kMoneyDialog.center, L::kMoneyDialog.size);
  const money::MoneyPanels panels = BuildMoneyPanels(canvas, scripts, info, MoneyHost::LobbyHoldem);
  SceneObject& row = BuildMoneyMenu(money, panels, L::kMoneyRow);
  // Makes listeners rather than acting itself: showMoney(true) and showMoney(false) each return a
  // function that sets the panel to that state. If the panel is gone, the Ref gives null and the
  // click does nothing.
  auto showMoney = [panel = engine::Ref<SceneObject>(money.parent())](bool shown) {
    return [panel, shown] {
      if (SceneObject* p = panel.get()) p->SetActive(shown);
    };
  };
  // Each button takes the player on to its own dialog.
  for (const auto& tile : row.children()) tile->GetComponent<engine::Button>()->onClick.AddListener(showMoney(false));
  SceneObject& moneyClose = PillButton(money, "MoneyPanelClose", "Хаах", L::kMoneyClose.center, L::kMoneyClose.size);
  moneyClose.AddComponent<engine::Button>().onClick.AddListener(showMoney(false));
  DialogKeys(money, nullptr, &moneyClose);
  moneyButton.AddComponent<engine::Button>().onClick.AddListener(showMoney(true));
  // Captured by value, since the local variable ends with this function while LobbyHoldemExtra
  // keeps the callback.
  extra.m_OnOneSecondWork = [panels] { panels.OneSecondWork(); };
  lobby.m_LoadingPanel = &BuildLoadingPanel(canvas);

  BuildLobbyMail(canvas, scripts, extra);
  ui::BuildAlertPanel(canvas);
  // Comes last, when the objects that the wide rules refer to by path have been added.
  engine::UseLayouts(canvas, lobby_layout::Wide());
}

}  // namespace scenes
