// The avatar shop "2_2Shop": the player's panel across the top with the way back, a sideways
// strip of avatars with their prices and bonuses, and the buy panel over it.
//
// Paths, for automation:
//   Canvas/TopBar/UserInfo/...; Canvas/TopBar/ExitShop                    button
//   Canvas/Strip/Holder/Item<N>/{Avatar,Name,Price,Bonus,Buy}              N = avatar number
//   Canvas/Pager/{Prev,Next}                                               buttons
//   Canvas/BuyPanel/Window/{Avatar,Price,Bonus,ItemShopBuy,ItemShopCancel}
//   Canvas/Alert/AlertPanel/Window/{AlertText,OkButton}

#include <algorithm>

#include "account/UserInfoSet.h"
#include "art/Art.h"
#include "avatar/AvataMgr.h"
#include "avatar/AvatarShop.h"
#include "engine/Engine.h"
#include "engine/components/Layout.h"
#include "scenes/Build.h"
#include "scenes/Menu.h"
#include "scenes/PlayerBar.h"
#include "scenes/Scenes.h"
#include "scenes/ShopLayout.h"
#include "ui/AlertPanel.h"
#include "ui/SoundMgr.h"
#include "ui/TransformMoney.h"
#include "ui/UiBuilders.h"

namespace scenes {

namespace {

using namespace menu;
namespace L = shop_layout;
using engine::Color;
using engine::Image;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;

// Both overloads take centre and size from a layout entry, so positions stay in ShopLayout. The
// text one has no default style, so a call with four arguments is an image.
Image& Placed(SceneObject& parent, std::string name, const std::string& sprite, const L::Place& p,
              Color color = Color::White()) {
  return AddImage(parent, std::move(name), sprite, p.center, p.size, color);
}
Text& Placed(SceneObject& parent, std::string name, std::string text, const L::Place& p, const TextStyle& style) {
  return Label(parent, std::move(name), std::move(text), p.center, p.size, style);
}

// Builds one offer's cell and gives its AvataItem the number, price and bonus, so a press on Buy
// needs no lookup in kOffers. `shop` is kept by address and has to outlive the cell.
void BuildItem(SceneObject& holder, const L::Offer& offer, AvataMgr& avatars, AvatarShop& shop) {
  SceneObject& cell = holder.AddChild("Item" + std::to_string(offer.avatar));
  cell.SetSizeDelta({L::kStrip.size.x / L::kVisibleItems, L::kStrip.size.y});
  // The card takes no pointer hits, so it does not itself cover the strip that is dragged.
  AddSliced(cell, "Card", art::names::kPanel, {0, 0}, {300, 800}).raycastTarget = false;
  Image& avatar = Placed(cell, "Avatar", "", L::kItemAvatar);
  // Needs the sprites loaded already; BuildShop calls LoadSprites before it builds the strip.
  avatar.sprite = avatars.GetAvataSprite(offer.avatar);
  // Avatars count from 0 in the code and from 1 on screen: number 0 is object "Item0" with the
  // caption "Аватар 1".
  Placed(cell, "Name", "Аватар " + std::to_string(offer.avatar + 1), L::kItemName, {40, true, kCream});
  Placed(cell, "PriceIcon", art::names::kShopGem, L::kItemPriceIcon);
  Placed(cell, "Price", TransformMoney::GroupedNumber(offer.price), L::kItemPrice,
         {40, true, Color::Hex(0x9be7ff), TextAnchor::MiddleLeft});
  Placed(cell, "BonusIcon", art::names::kShopCoin, L::kItemBonusIcon);
  // The cast needs a bonus of zero or more, as a negative one would wrap round to a huge amount.
  Placed(cell, "Bonus", "+" + TransformMoney::MoneyTransform(static_cast<std::uint64_t>(offer.bonus)), L::kItemBonus,
         {40, true, kGold, TextAnchor::MiddleLeft});
  AvataItem& item = cell.AddComponent<AvataItem>();
  item.m_AvatarShop = &shop;
  item.m_AvataIdx = offer.avatar;
  item.m_AvataPrice = offer.price;
  item.m_AvataBonus = offer.bonus;
  SceneObject& buy = GoldButton(cell, "Buy", "Авах", L::kItemBuy.center, L::kItemBuy.size, 48);
  item.m_BuyBtn = &buy.AddComponent<engine::Button>();
  ApplyLooks(buy);
}

// The strip: a clipped view sliding sideways over a row of items, with buttons that turn it a
// view's width at a time (Left and Right, the wheel and dragging move it too).
void BuildStrip(SceneObject& canvas, AvataMgr& avatars, AvatarShop& shop) {
  SceneObject& view = AddObject(canvas, "Strip", L::kStrip.center, L::kStrip.size);
  view.AddComponent<Image>().color = Color{0, 0, 0, 0};  // takes the pointer between items
  // The mask clips to the image's rectangle without drawing it, so cells outside the view are cut
  // off.
  view.AddComponent<engine::Mask>().showMaskGraphic = false;
  engine::ScrollView& scroll = view.AddComponent<engine::ScrollView>();
  scroll.horizontal = true;
  scroll.vertical = false;
  scroll.arrowKeys = true;
  SceneObject& holder = view.AddChild("Holder");
  // Pinned to the view's left edge and stretched to its height, hence the 0 for height below. With
  // the pivot on the left too, a wider holder grows to the right and the first item stays at the
  // edge.
  holder.SetAnchors({0, 0}, {0, 1});
  holder.SetPivot({0, 0.5f});
  holder.SetSizeDelta({L::kStrip.size.x, 0});
  holder.SetAnchoredPosition({0, 0});
  scroll.content = &holder;
  engine::GridLayout& grid = holder.AddComponent<engine::GridLayout>();
  grid.constraint = engine::GridLayout::Constraint::FixedRowCount;
  grid.constraintCount = 1;
  grid.spacing = L::kItemSpacing;
  AvataHolderSize& size = holder.AddComponent<AvataHolderSize>();
  size.m_GridLayout = &grid;
  size.m_CellCount = {L::kVisibleItems, 1};
  // The order of kOffers is the order of the cells along the row.
  for (const L::Offer& offer : L::kOffers) BuildItem(holder, offer, avatars, shop);

  SceneObject& pager = AddObject(canvas, "Pager", {0, 0}, {0, 0});
  // The scroll position runs from 0 to 1 over the items that do not fit, so a page is the visible
  // count divided by the hidden count. With 10 offers and 4 in view that is 4 / 6, about 0.67. The
  // floor of 1 avoids dividing by zero or a negative number when all the offers fit.
  const float step = L::kVisibleItems / std::max(1.0f, static_cast<float>(L::kOffers.size()) - L::kVisibleItems);
  auto turn = [&](const char* name, const char* text, const L::Place& p, float by) {
    SceneObject& b = PillButton(pager, name, text, p.center, p.size, 40);
    // The listener outlives this function, so it copies `by` and holds the scroll view through a
    // Ref; once the view is gone, a press does nothing.
    b.AddComponent<engine::Button>().onClick.AddListener([ref = engine::Ref<engine::ScrollView>(&scroll), by] {
      if (engine::ScrollView* s = ref.get()) s->SetNormalizedPosition({s->normalizedPosition().x + by, 0});
    });
    ApplyLooks(b);
  };
  turn("Prev", "‹ Өмнөх", L::kPrev, -step);
  turn("Next", "Дараах ›", L::kNext, step);
  Placed(canvas, "Hint", "Үнэ нь кэшээр, бонус нь тоглоомын мөнгөөр", L::kHint,
         {36, false, kSoft});
}

// Builds the dialog and fills in the shop's pointers on the way. Picture, price and bonus start
// blank because one panel serves all the offers.
void BuildBuyPanel(SceneObject& canvas, AvatarShop& shop) {
  SceneObject& window = Dialog(canvas, "BuyPanel", "Аватар худалдан авах", L::kBuyPanel.center, L::kBuyPanel.size);
  shop.m_BuyPanelAvatarImg = &Placed(window, "Avatar", "", L::kBuyAvatar);
  Placed(window, "PriceCaption", "Үнэ", L::kBuyPriceCaption, {40, false, kSoft, TextAnchor::MiddleRight});
  Placed(window, "PriceIcon", art::names::kShopGem, L::kBuyPriceIcon);
  shop.m_BuyCashText = &Placed(window, "Price", "", L::kBuyPrice, {46, true, Color::Hex(0x9be7ff), TextAnchor::MiddleLeft});
  Placed(window, "BonusCaption", "Бонус", L::kBuyBonusCaption, {40, false, kSoft, TextAnchor::MiddleRight});
  Placed(window, "BonusIcon", art::names::kShopCoin, L::kBuyBonusIcon);
  shop.m_BuyBonusText = &Placed(window, "Bonus", "", L::kBuyBonus, {46, true, kGold, TextAnchor::MiddleLeft});
  const ButtonPairObjects buttons = ButtonPair(window, "ItemShopBuy", "Авах", "ItemShopCancel", "Болих", L::kBuyButtonsY);
  Wire(buttons.ok, shop, &AvatarShop::OnClick_ItemShopBuy);
  // Fetched after Wire, the step that hooks the click to the button.
  shop.m_BuyBtn = buttons.ok.GetComponent<engine::Button>();
  Wire(buttons.cancel, shop, &AvatarShop::OnClick_ItemShopCancel);
  DialogKeys(window, &buttons.ok, &buttons.cancel);
  // The parent is "BuyPanel" itself, so the shop shows or hides the whole dialog and not just its
  // window.
  shop.m_BuyPanel = window.parent();
}

}  // namespace

// The scripts come first because the later builders take references to them. The order after that
// is also the drawing order: strip, buy panel over it, alert on top.
void BuildShop(engine::Scene& scene) {
  SceneObject& canvas = MakeCanvas(scene);
  AddStretched(canvas, "Background").AddComponent<Image>().sprite = scene.engine().sprites().Get(art::names::kBackground);
  AddImage(canvas, "Glow", art::names::kGlow, {0, 100}, {1500, 1500}, Color::Hex(0xb6ffd2, 0.14f));

  // The scripts sit on an object of their own, apart from the buy panel, so hiding that dialog
  // does not switch them off.
  SceneObject& scripts = AddObject(canvas, "Scripts", {0, 0}, {0, 0});
  AvatarShop& shop = scripts.AddComponent<AvatarShop>();
  AvataMgr& avatars = scripts.AddComponent<AvataMgr>();
  avatars.LoadSprites(scene.engine().sprites());
  scripts.AddComponent<SoundMgr>();

  shop.m_UserInfo = &BuildPlayerBar(canvas);
  // Relies on BuildPlayerBar having just made a child called "TopBar"; the result is not checked,
  // so a rename there must be made here too.
  SceneObject& bar = *canvas.Find("TopBar");
  // A child of the bar, so it moves along when a layout moves the bar.
  Wire(PillButton(bar, "ExitShop", "← Буцах", L::kExitShop.center, L::kExitShop.size), shop, &AvatarShop::OnClick_ExitShop);
  Placed(canvas, "Title", "Аватар дэлгүүр", L::kTitle, {72, true, kGold});
  Placed(canvas, "Subtitle", "Кэшээр аватар аваад бонус мөнгө аваарай", L::kSubtitle, {36, false, kCream});

  BuildStrip(canvas, avatars, shop);
  BuildBuyPanel(canvas, shop);
  ui::BuildAlertPanel(canvas);
  // Last, when the objects that layout rules name by path are all in place.
  engine::UseLayouts(canvas, shop_layout::Wide());
}

}  // namespace scenes
