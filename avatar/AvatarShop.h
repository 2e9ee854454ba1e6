#pragma once
// The avatar shop "2_2Shop": a sideways strip of avatars, each with its price in cash and the
// game money that comes with it. Buying is a cash exchange ("buycash"); when the server accepts
// it, the shop asks it to change the player's avatar ("setava") to the avatar that purchase was
// for, whatever is chosen meanwhile, and for the player's record, which brings it back. While a
// purchase waits for its reply the Buy button is unusable; without a reply in 15 s the shop says
// the outcome is not known yet and re-reads the balances (money/MoneyRequest), and a late
// acceptance still sets the avatar that was paid for. The avatar the player wears already is
// not sold again: the shop says so and sends nothing.

#include <cstdint>
#include <optional>
#include <string>

#include "core/GameClient.h"
#include "core/UtilSingleton.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"

class UserInfoSet;

class AvatarShop : public WebSockClient::UtilHalfSingleton<AvatarShop> {
 public:
  static inline const std::string ChannelScene{"2_1Channel"};
  static inline const std::string HoldemScene{"3_LobbyHoldem"};
  static constexpr double kReplyTimeout = 15;  // seconds a purchase waits for the server
  static inline const std::string AlreadyWornText{"Энэ аватарыг та одоо ашиглаж байна."};

  WebSockClient::GameClient* m_Client = nullptr;  // taken when the scene opens
  engine::Ref<UserInfoSet> m_UserInfo;
  engine::Ref<engine::SceneObject> m_BuyPanel;
  engine::Ref<engine::Image> m_BuyPanelAvatarImg;
  engine::Ref<engine::Text> m_BuyCashText;
  engine::Ref<engine::Text> m_BuyBonusText;
  engine::Ref<engine::Button> m_BuyBtn;
  std::int32_t m_SelectAvatarIdx = -1;
  std::int32_t m_SelectAvatarPrice = -1;
  std::int32_t m_SelectAvatarBonus = -1;
  std::int64_t m_BankMoney = 0;  // not used by the purchase

  void OnClick_Item(std::int32_t idx, std::int32_t price, std::int32_t bonus);
  void OnClick_ItemShopBuy();
  void OnClick_ItemShopCancel();
  void OnClick_ExitShop();
  // Whether a cash exchange is on its way (a second press must not buy twice).
  bool IsBuying() const { return m_Buying; }

  void Awake() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine BuyWork(WebSockClient::ReplyTicket asked, std::int32_t avatar);
  // Says so when the player wears `avatar` already.
  bool RefuseWorn(std::int32_t avatar);
  bool m_Buying = false;
  std::optional<WebSockClient::GameClient::MoneyResult> m_Outcome;
};

// One avatar on offer; its button buys it.
class AvataItem : public engine::Cloneable<AvataItem, engine::Behaviour> {
 public:
  engine::Ref<AvatarShop> m_AvatarShop;  // not read: the shop is found as the scene's one
  std::int32_t m_AvataIdx = 0;
  std::int32_t m_AvataPrice = 0;
  std::int32_t m_AvataBonus = 0;
  engine::Ref<engine::Button> m_BuyBtn;

  void BuyAvatar();
  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

// Lays the strip out so that `m_CellCount.x` items fill the visible width and the rest scroll.
class AvataHolderSize : public engine::Cloneable<AvataHolderSize, engine::Behaviour> {
 public:
  engine::Ref<engine::SceneObject> m_RectTransform;  // the strip; its own object when not set
  engine::Ref<engine::GridLayout> m_GridLayout;
  engine::Rect m_ContainerRect;
  engine::Vec2 m_RoomPanelSize;
  engine::Vec2 m_CellCount{3, 1};
  float m_CellWidth = 0, m_CellHeight = 0;

  void Start() override;
  void RemapReferences(const engine::CloneMap& map) override;
};
