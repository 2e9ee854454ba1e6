// The channel scene "2_1Channel": the main menu after login. The player's panel across the top,
// the game emblem, the hold'em and shop buttons, the notice and update buttons and the log-out
// below, the two version lines at the foot, and three modal dialogs (notice, update required,
// exit) over it all.
//
// Paths, for automation:
//   Canvas/TopBar/UserInfo/{AvataImage,UserName,UserMoney,UserBankMoney,UserCashMoney}
//   Canvas/TopBar/StaleMark                                        shown while the figures are old
//   Canvas/TopBar/TamblorNoti, Canvas/TopBar/ExitPanel            buttons
//   Canvas/Menu/Holdem, Canvas/Menu/ItemShop                        buttons
//   Canvas/Footer/TamblorVerNoti, Canvas/Footer/Logout              buttons
//   Canvas/Footer/VersionText, Canvas/Footer/LastVersionText
//   Canvas/TamblorNotiPanel/Window/{TamblorNotiText,TamblorNotiClose}
//   Canvas/TamblorNotiVerPanel/Window/{TamblorVersionNotiClose,TamblorVerNotiClose}
//   Canvas/ExitPanel/Window/{ExitGame,ExitPanelClose}
//   Canvas/MoneyMenu/{Bank,SendGift,DepositRequest,DepositOverlap}  the money dialogs (scenes/MoneyPanels.h)
//   Canvas/Alert/AlertPanel/Window/{AlertText,OkButton}

#include <functional>

#include "account/UserInfoSet.h"
#include "art/Art.h"
#include "avatar/AvataMgr.h"
#include "engine/Engine.h"
#include "engine/components/Selectable.h"
#include "lobby/ChannelMgr.h"
#include "scenes/Build.h"
#include "scenes/ChannelLayout.h"
#include "scenes/MailPanels.h"
#include "scenes/Menu.h"
#include "scenes/MoneyPanels.h"
#include "scenes/PlayerBar.h"
#include "scenes/Scenes.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/UiBuilders.h"

namespace scenes {

namespace {

using namespace menu;

using engine::Color;
using engine::SceneObject;
using engine::TextAnchor;
using engine::Vec2;
using Tamblor::ChannelMgr;
namespace L = channel_layout;


engine::Text& DialogBody(SceneObject& window, std::string name, std::string text, Vec2 size) {
  engine::Text& body = Label(window, std::move(name), std::move(text), {0, L::kBodyY}, size, {42, false, kCream});
  body.lineSpacing = 1.15f;
  return body;
}

}  // namespace

void BuildChannel(engine::Scene& scene, const WebSockClient::Config& config) {
  SceneObject& canvas = MakeCanvas(scene);
  AddStretched(canvas, "Background").AddComponent<engine::Image>().sprite =
      scene.engine().sprites().Get(art::names::kBackground);
  AddImage(canvas, "Glow", art::names::kGlow, L::kGlow.center, L::kGlow.size, Color::Hex(0xb6ffd2, 0.18f));

  // The screen's scripts: the manager, the avatar pictures for the player panel.
  SceneObject& scripts = AddObject(canvas, "Scripts", {0, 0}, {0, 0});
  ChannelMgr& mgr = scripts.AddComponent<ChannelMgr>();
  scripts.AddComponent<AvataMgr>();
  scripts.AddComponent<SoundMgr>();
  mgr.m_GetVerURL = config.versionPage;
  mgr.m_GetNotiURL = config.noticePage;
  mgr.m_ProductURL = config.productPage;
  mgr.m_StoreURL = config.storePage;

  mgr.m_UserInfo = &BuildPlayerBar(canvas);
  SceneObject& bar = *canvas.Find("TopBar");
  Wire(PillButton(bar, "TamblorNoti", "Мэдэгдэл", L::kNoticeButton.center, L::kNoticeButton.size), mgr,
       &ChannelMgr::OnClick_TamblorNoti);
  Wire(PillButton(bar, "ExitPanel", "Гарах", L::kExitButton.center, L::kExitButton.size), mgr, &ChannelMgr::OnClick_ExitPanel);

  // The emblem and the game's name.
  SceneObject& logo = AddObject(canvas, "Logo", L::kLogo.center, L::kLogo.size);
  AddImage(logo, "Emblem", art::names::kIntroEmblem, L::kEmblem.center, L::kEmblem.size);
  SceneObject& banner = AddImage(logo, "Banner", art::names::kIntroBanner, L::kBanner.center, L::kBanner.size).object();
  Label(banner, "Title", "Tamblor", L::kBannerTitle.center, L::kBannerTitle.size, {74, true, kCream});

  SceneObject& menu = AddObject(canvas, "Menu", L::kMenu.center, L::kMenu.size);
  SceneObject& holdem = GoldButton(menu, "Holdem", "Холдем", L::kHoldem.center, L::kHoldem.size, 84);
  holdem.Find("Text")->SetAnchoredPosition(L::kHoldemTitleAt);
  Label(holdem, "Subtitle", "Техас Холдем · Өрөөнүүд", L::kHoldemSubtitle.center, L::kHoldemSubtitle.size,
        {34, false, Color::Hex(0x5a3a0c)});
  Wire(holdem, mgr, &ChannelMgr::OnClick_Holdem);
  SceneObject& shop = PillButton(menu, "ItemShop", "Дэлгүүр", L::kShop.center, L::kShop.size);
  SceneObject& shopLabel = *shop.Find("Text");
  shopLabel.GetComponent<engine::Text>()->fontSize = 62;
  shopLabel.SetAnchoredPosition(L::kShopTitleAt);
  Label(shop, "Subtitle", "Аватар худалдан авах", L::kShopSubtitle.center, L::kShopSubtitle.size, {32, false, kSoft});
  Wire(shop, mgr, &ChannelMgr::OnClick_ItemShop);

  SceneObject& footer = AddObject(canvas, "Footer", L::kFooter.center, L::kFooter.size);
  Wire(PillButton(footer, "TamblorVerNoti", "Шинэчлэл", L::kUpdateButton.center, L::kUpdateButton.size), mgr,
       &ChannelMgr::OnClick_TamblorVerNoti);
  Wire(PillButton(footer, "Logout", "Бүртгэлээс гарах", L::kLogoutButton.center, L::kLogoutButton.size), mgr,
       &ChannelMgr::OnClick_Logout);
  engine::Text& version = Label(footer, "VersionText", "V", L::kVersion.center, L::kVersion.size,
                                {30, false, Color::Hex(0xffffff, 0.55f), TextAnchor::MiddleLeft});
  engine::Text& latest = Label(footer, "LastVersionText", "Last Version : ", L::kLastVersion.center, L::kLastVersion.size,
                               {30, false, Color::Hex(0xffffff, 0.55f), TextAnchor::MiddleRight});
  mgr.m_VersionText = &version;
  mgr.m_LastVersionText = &latest;

  // The notice: the scene's own text stays when the notice page cannot be fetched.
  SceneObject& noti = Dialog(canvas, "TamblorNotiPanel", "Мэдэгдэл", L::kNoticeWindow.center, L::kNoticeWindow.size);
  mgr.m_TamblorNotiText = &DialogBody(noti, "TamblorNotiText",
                                      "Tamblor-т тавтай морилно уу!\n\nШинэ мэдээ удахгүй энд гарна.", L::kNoticeBody);
  SceneObject& notiClose = Wire(GoldButton(noti, "TamblorNotiClose", "Хаах", L::kNoticeClose.center, L::kNoticeClose.size, 52),
                                mgr, &ChannelMgr::TamblorNotiClose);
  DialogKeys(noti, &notiClose, &notiClose);
  mgr.m_TamblorNotiPanel = noti.parent();

  // The update panel: forced (one button) unless the player opened it while up to date.
  SceneObject& update =
      Dialog(canvas, "TamblorNotiVerPanel", "Шинэ хувилбар", L::kUpdateWindow.center, L::kUpdateWindow.size);
  mgr.m_TamblorNotiVerText =
      &DialogBody(update, "Text", AlertPanel::GetAlertTypeString(AlertType::VersionFail), L::kUpdateBody);
  const ButtonPairObjects updateButtons =
      ButtonPair(update, "TamblorVersionNotiClose", "Шинэчлэх", "TamblorVerNotiClose", "Хаах", L::kUpdateButtonsY);
  Wire(updateButtons.ok, mgr, &ChannelMgr::TamblorVersionNotiClose);
  Wire(updateButtons.cancel, mgr, &ChannelMgr::OnClick_TamblorVerNotiClose);
  updateButtons.cancel.SetActive(false);
  mgr.m_TamblorNotiVerClose = &updateButtons.cancel;
  DialogKeys(update, &updateButtons.ok, &updateButtons.cancel);
  mgr.m_TamblorNotiVerPanel = update.parent();

  SceneObject& exit = Dialog(canvas, "ExitPanel", "Гарах", L::kExitWindow.center, L::kExitWindow.size);
  DialogBody(exit, "Text", "Тоглоомоос гарах уу?", L::kExitBody);
  const ButtonPairObjects exitButtons = ButtonPair(exit, "ExitGame", "Гарах", "ExitPanelClose", "Болих", L::kExitButtonsY);
  Wire(exitButtons.ok, mgr, &ChannelMgr::OnClick_ExitGame);
  Wire(exitButtons.cancel, mgr, &ChannelMgr::OnClick_ExitPanelClose);
  DialogKeys(exit, nullptr, &exitButtons.cancel);  // Enter must not quit the game by surprise
  mgr.m_ExitPanel = exit.parent();

  // The bank, gift, charge and deposit-check dialogs with their buttons, driven by the
  // manager's opening and clock.
  const money::MoneyPanels panels = BuildMoneyPanels(canvas, scripts, *mgr.m_UserInfo, MoneyHost::Channel);
  BuildMoneyMenu(canvas, panels, L::kMoneyMenuAt);
  if (money::CardPayment* payment = panels.cardPayment.get()) {
    payment->m_BillingHost = config.billingHost;
    payment->m_CurrencyHost = config.currencyHost;
    payment->m_CurrencyKey = config.currencyKey;
  }
  mgr.m_OnLoadPaymentMethods = [panels] { panels.LoadPaymentMethods(); };
  mgr.m_OnOneSecondWork = [panels] { panels.OneSecondWork(); };
  mgr.m_OnUpdateAccountButtons = [panels] { panels.UpdateAccountButtons(); };

  BuildChannelMail(canvas, scripts, mgr);
  ui::BuildAlertPanel(canvas);
  engine::UseLayouts(canvas, channel_layout::Wide());
}

}  // namespace scenes
