/*
 * Takes the player from a tap on an avatar to wearing it, and sizes the strip the avatars hang in.
 * An item's button hands its numbers to the shop, which remembers them and opens the confirm
 * panel; Buy there sends the exchange and starts a routine that waits for the reply. m_Buying is
 * set once the request is out and cleared when that routine resumes, so a second press in between
 * sends nothing.
 */
#include "avatar/AvatarShop.h"

#include "account/LoginSession.h"
#include "account/UserInfoSet.h"
#include "avatar/AvataMgr.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "money/MoneyRequest.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/TransformMoney.h"

using WebSockClient::GameClient;

namespace {

void NoMoney() {
  if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert(1, AlertType::NoMoney);
}

}  // namespace

void AvatarShop::Awake() { m_Client = &GameClient::Instance(); }

// Without a player record nothing counts as worn and the choice goes on. The answer is true even
// when there is no alert panel to show the text.
bool AvatarShop::RefuseWorn(std::int32_t avatar) {
  const auto& player = WebSockClient::PlayerInfo::Player;
  if (!player || player->Avatar != avatar) return false;
  if (AlertPanel* alert = AlertPanel::Instance()) alert->StartAlert(AlreadyWornText);
  return true;
}

void AvatarShop::OnClick_Item(std::int32_t idx, std::int32_t price, std::int32_t bonus) {
  engine::SceneObject* panel = m_BuyPanel.get();
  if (!panel || panel->activeSelf()) return;
  if (RefuseWorn(idx)) return;
  m_SelectAvatarIdx = idx;
  m_SelectAvatarPrice = price;
  m_SelectAvatarBonus = bonus;
  panel->SetActive(true);
  if (engine::Image* img = m_BuyPanelAvatarImg.get()) {
    if (AvataMgr* avatars = AvataMgr::Instance()) img->sprite = avatars->GetAvataSprite(idx);
  }
  const UserInfoSet* info = m_UserInfo.get();
  const std::int64_t cash = info ? info->Cash() : WebSockClient::PlayerInfo::Cash;
  // Cash equal to the price is enough: with a price of 1000, 1000 goes on, while 999 raises the
  // alert and closes the panel opened above.
  if (cash < price) {
    NoMoney();
    panel->SetActive(false);
    return;
  }
  if (engine::Text* t = m_BuyCashText.get()) t->SetText(TransformMoney::GroupedNumber(price));
  if (engine::Text* t = m_BuyBonusText.get()) t->SetText(TransformMoney::GroupedNumber(bonus));
  PlayButtonClick();
}

void AvatarShop::OnClick_ItemShopBuy() {
  PlayButtonClick();
  if (m_Buying) return;
  // The record may have changed while the panel was open (another purchase's reply).
  if (RefuseWorn(m_SelectAvatarIdx)) {
    if (engine::SceneObject* panel = m_BuyPanel.get()) panel->SetActive(false);
    return;
  }
  WebSockClient::ReplyTicket asked = GameClient::Send_UseCashMoney(m_SelectAvatarPrice, m_SelectAvatarBonus);
  // An empty ticket must leave before m_Buying is set, or Buy would stay locked with no routine to
  // unlock it.
  if (!asked) return;
  m_Buying = true;
  if (engine::Button* b = m_BuyBtn.get()) b->interactable = false;
  StartRoutine(BuyWork(std::move(asked), m_SelectAvatarIdx), "BuyWork");
}

engine::Routine AvatarShop::BuyWork(WebSockClient::ReplyTicket asked, std::int32_t avatar) {
  // The avatar this purchase pays for, not the one chosen when its reply comes.
  auto setAvatar = [avatar](const GameClient::MoneyResult& r) {
    if (r.success) GameClient::Send_SetAvatar(avatar);
  };
  co_await money::AwaitMoneyReply(std::move(asked), {std::nullopt, AlertType::NoMoney}, m_Outcome, *this,
                                  setAvatar);
  m_Buying = false;
  if (engine::Button* b = m_BuyBtn.get()) b->interactable = true;
  // No outcome or a refusal leaves the panel open with Buy usable again.
  if (!m_Outcome || !m_Outcome->success) co_return;
  setAvatar(*m_Outcome);
  // Asked for after the avatar change, so that the record coming back can carry the new avatar.
  GameClient::Send_UserInfo();
  if (engine::SceneObject* panel = m_BuyPanel.get()) panel->SetActive(false);
}

void AvatarShop::OnClick_ItemShopCancel() {
  if (engine::SceneObject* panel = m_BuyPanel.get()) panel->SetActive(false);
  PlayButtonClick();
}

void AvatarShop::OnClick_ExitShop() {
  const bool fromChannel = LoginSession::Instance().m_PrevScene == "Channel";
  object().engine().scenes().LoadScene(fromChannel ? ChannelScene : HoldemScene);
}

void AvatarShop::RemapReferences(const engine::CloneMap& map) {
  m_UserInfo = map.Map(m_UserInfo);
  m_BuyPanel = map.Map(m_BuyPanel);
  m_BuyPanelAvatarImg = map.Map(m_BuyPanelAvatarImg);
  m_BuyCashText = map.Map(m_BuyCashText);
  m_BuyBonusText = map.Map(m_BuyBonusText);
  m_BuyBtn = map.Map(m_BuyBtn);
}

void AvataItem::BuyAvatar() {
  if (AvatarShop* shop = AvatarShop::Instance()) shop->OnClick_Item(m_AvataIdx, m_AvataPrice, m_AvataBonus);
}

void AvataItem::Start() {
  if (engine::Button* button = m_BuyBtn.get()) {
    // The listener holds a Ref and checks it at each click instead of capturing this, so an item
    // that has gone is not called.
    button->onClick.AddListener([self = engine::Ref<AvataItem>(this)] {
      if (AvataItem* item = self.get()) item->BuyAvatar();
    });
  }
}

void AvataItem::RemapReferences(const engine::CloneMap& map) {
  m_AvatarShop = map.Map(m_AvatarShop);
  m_BuyBtn = map.Map(m_BuyBtn);
}

// With a 900 by 300 parent, m_CellCount {3, 1}, ten children and a spacing of 20 by 0, each item
// takes 300, the strip becomes 3000 wide and a grid cell is 280 by 300. Taking the gap out of the
// cell keeps three items to the visible width. A count of zero or less returns before it is
// divided by.
void AvataHolderSize::Start() {
  engine::SceneObject* strip = m_RectTransform ? m_RectTransform.get() : &object();
  engine::SceneObject* parent = strip->parent();
  if (!parent || m_CellCount.x <= 0 || m_CellCount.y <= 0) return;
  m_ContainerRect = parent->rect();
  const engine::Vec2 container{m_ContainerRect.width, m_ContainerRect.height};
  const float cell = container.x / m_CellCount.x;
  strip->SetSize({cell * static_cast<float>(strip->childCount()), strip->size().y});
  m_RoomPanelSize = container;
  engine::GridLayout* grid = m_GridLayout.get();
  const engine::Vec2 spacing = grid ? grid->spacing : engine::Vec2{0, 0};
  m_CellWidth = cell - spacing.x;
  m_CellHeight = container.y / m_CellCount.y - spacing.y;
  if (grid) grid->cellSize = {m_CellWidth, m_CellHeight};
}

void AvataHolderSize::RemapReferences(const engine::CloneMap& map) {
  m_RectTransform = map.Map(m_RectTransform);
  m_GridLayout = map.Map(m_GridLayout);
}
