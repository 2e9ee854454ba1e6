// The avatar shop as the program builds it: choosing with too little cash or enough, the
// purchase's requests in their order, a refused exchange, the way back, and the bought avatar
// showing on the room list once the player's record comes back.

#include <gtest/gtest.h>

#include <functional>

#include "avatar/AvataMgr.h"
#include "avatar/AvatarShop.h"
#include "money/MoneyRequest.h"
#include "tests/mail/MailSceneFixture.h"
#include "ui/AlertPanel.h"

using namespace mailtest;
using WebSockClient::PlayerInfo;

namespace {

// The shop pointer is taken once in SetUp, for the scene opened there. The tests that open another
// scene do not use it.
class Shop : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Open("2_2Shop");
    shop = AvatarShop::Instance();
    ASSERT_NE(shop, nullptr);
  }
  // The alert panel carries other messages too, so its text is compared as well as its visibility.
  bool NoMoneyShown() {
    return Shown("Alert/AlertPanel") &&
           TextOf("Alert/AlertPanel/Window/AlertText") == AlertPanel::GetAlertTypeString(AlertType::NoMoney);
  }

  AvatarShop* shop = nullptr;
};

TEST_F(Shop, TooLittleCashAlertsBeforeAnythingIsSentEnoughShowsThePriceAndBonus) {
  struct Case {
    int price;
    bool panel;
    std::string priceText;
  };
  PlayerInfo::Cash = 500;
  for (const Case& c : {Case{600, false, ""}, Case{400, true, "400"}}) {
    SCOPED_TRACE(c.price);
    shop->OnClick_Item(5, c.price, 20'000'000);
    Step();
    EXPECT_EQ(Shown("BuyPanel"), c.panel);
    EXPECT_EQ(NoMoneyShown(), !c.panel);
    if (c.panel) {
      EXPECT_EQ(TextOf("BuyPanel/Window/Price"), c.priceText);
      EXPECT_EQ(TextOf("BuyPanel/Window/Bonus"), "20,000,000");
    } else {
      Tap("Alert/AlertPanel/Window/OkButton");
    }
  }
  // While the panel is open another choice is ignored.
  shop->OnClick_Item(7, 100, 1);
  Step();
  EXPECT_EQ(shop->m_SelectAvatarIdx, 5);
  EXPECT_EQ(Fenced("buycash"), 0u);
}

TEST_F(Shop, AnAcceptedExchangeSendsSetavaThenUserinfoInTheSameFrame) {
  engine.input().KeyPress(engine::Key::Right);  // the next three come into view
  Step();
  Tap("Strip/Holder/Item5/Buy");  // avatar 5: 400 cash
  ASSERT_TRUE(Shown("BuyPanel"));
  Tap("BuyPanel/Window/ItemShopBuy");
  EXPECT_FALSE(Find("BuyPanel/Window/ItemShopBuy")->GetComponent<engine::Button>()->interactable);
  shop->OnClick_ItemShopBuy();  // a second press must not buy twice
  const std::string sent = Next("buycash");
  EXPECT_NE(sent.find("<cash>400</cash><money>20000000</money>"), std::string::npos) << sent;
  Step();
  EXPECT_EQ(Fenced("buycash"), 0u);

  const size_t before = peer.Received().size();
  Reply("<protocol>buycash</protocol><result>success</result><cash>600</cash><money>70000000</money>");
  Step();
  EXPECT_NE(Next("setava").find("<anum>5</anum>"), std::string::npos);
  Next("userinfo");
  const std::vector<std::string> order = Protocols();
  ASSERT_GE(order.size(), before + 2);
  EXPECT_EQ(order[before], "setava");
  EXPECT_EQ(order[before + 1], "userinfo");
  EXPECT_FALSE(Shown("BuyPanel"));
  EXPECT_EQ(PlayerInfo::Cash, 600);
  EXPECT_EQ(PlayerInfo::Player->Money, 70'000'000);
}

TEST_F(Shop, ARefusedExchangeAlertsAndKeepsThePanelWithoutSetava) {
  shop->OnClick_Item(2, 200, 10'000'000);
  Tap("BuyPanel/Window/ItemShopBuy");
  Next("buycash");
  Reply("<protocol>buycash</protocol><result>not enough cash</result>");
  Step();
  EXPECT_TRUE(NoMoneyShown());
  EXPECT_TRUE(Shown("BuyPanel"));
  // Gives a late setava time to go out before its absence is checked.
  Run(0.3);
  EXPECT_EQ(Pending("setava"), 0u);
}

// The avatar the player wears is not sold again, whether he picks it or comes to wear it while
// its panel is open; another avatar still sells.
TEST_F(Shop, TheAvatarThePlayerWearsIsRefusedWithAWordAndNothingSent) {
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 7;
  PlayerInfo::Cash = 1'000;
  auto refused = [&] {
    const bool said = Shown("Alert/AlertPanel") && TextOf("Alert/AlertPanel/Window/AlertText") == AvatarShop::AlreadyWornText;
    if (said) Tap("Alert/AlertPanel/Window/OkButton");
    return said;
  };
  const struct {
    const char* when;
    std::int32_t worn;
    std::function<void()> buy;
    bool sent;
  } cases[] = {
      {"picked from the strip", 2, [&] { Tap("Strip/Holder/Item2/Buy"); }, false},
      {"picked by code", 0, [&] { shop->OnClick_Item(0, 100, 5'000'000); }, false},
      {"worn since the panel opened", 2, [&] {
         PlayerInfo::Player->Avatar = 1;
         Tap("Strip/Holder/Item2/Buy");
         PlayerInfo::Player->Avatar = 2;
         Tap("BuyPanel/Window/ItemShopBuy");
       }, false},
      {"another avatar", 1, [&] {
         Tap("Strip/Holder/Item2/Buy");
         Tap("BuyPanel/Window/ItemShopBuy");
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    PlayerInfo::Player->Avatar = c.worn;
    c.buy();
    Step();
    EXPECT_EQ(refused(), !c.sent);
    EXPECT_EQ(Shown("BuyPanel"), c.sent);
    EXPECT_EQ(Fenced("buycash"), c.sent ? 1u : 0u);
  }
}

TEST_F(Shop, ExitGoesBackToTheScreenThatOpenedTheShop) {
  const std::pair<const char*, const char*> cases[] = {{"Channel", "2_1Channel"}, {"LobbyHoldem", "3_LobbyHoldem"}};
  for (const auto& [prev, scene] : cases) {
    // Each exit leaves the shop, so every round opens it again.
    Open("2_2Shop");
    LoginSession::Instance().m_PrevScene = prev;
    Tap("TopBar/ExitShop");
    Step();
    EXPECT_EQ(engine.scenes().ActiveSceneName(), scene);
  }
}

TEST_F(Shop, TheBoughtAvatarShowsOnTheRoomListOnceTheRecordComesBack) {
  Open("3_LobbyHoldem");
  Reply("<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><id>bataa</id><nick>Bataa</nick>"
        "<money>70000000</money><bank>0</bank><avatar>5</avatar><cash>600</cash>");
  Step();
  engine::Image* image = Find("TopBar/UserInfo/AvataImage")->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite, AvataMgr::Instance()->GetAvataSprite(5));
  // Without this, a lookup that gave the same sprite for every avatar would pass the check above.
  EXPECT_NE(image->sprite, AvataMgr::Instance()->GetAvataSprite(0));
}

// What a purchase's reply does, whenever it comes: it sets the avatar that purchase paid for, or
// nothing when nobody asked for it, and a give-up says so and re-reads the balances.
TEST_F(Shop, APurchaseSetsTheAvatarItPaidForWhateverIsChosenWhenItsReplyComes) {
  const std::string kAccepted = "<protocol>buycash</protocol><result>success</result><cash>600</cash><money>70000000</money>";
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 7;
  PlayerInfo::Cash = 1'000;

  // A reply still on its way when the shop opens: nobody here asked for it.
  Reply(kAccepted);
  Run(0.2);
  EXPECT_EQ(Fenced("setava"), 0u);

  // Buy avatar 2, cancel, choose avatar 7: the reply is the first purchase's.
  shop->OnClick_Item(2, 200, 10'000'000);
  Tap("BuyPanel/Window/ItemShopBuy");
  Next("buycash");
  Tap("BuyPanel/Window/ItemShopCancel");
  shop->OnClick_Item(7, 100, 1);
  Reply(kAccepted);
  Step();
  EXPECT_NE(Next("setava").find("<anum>2</anum>"), std::string::npos);

  // No reply in 15 s: the outcome is not known, the balances are asked for, Buy stays off until
  // they came; the late acceptance still sets the avatar it paid for.
  shop->OnClick_Item(5, 400, 20'000'000);
  Tap("BuyPanel/Window/ItemShopBuy");
  Next("buycash");
  Run(15.1);
  EXPECT_TRUE(Shown("Alert/AlertPanel"));
  EXPECT_EQ(TextOf("Alert/AlertPanel/Window/AlertText"), money::kOutcomeNotKnown);
  Next("userinfo");
  shop->OnClick_ItemShopBuy();
  Step();
  EXPECT_EQ(Fenced("buycash"), 0u);
  Reply("<protocol>userinfo</protocol><result>success</result><useridx>7</useridx><money>70000000</money><cash>600</cash>");
  Step();
  EXPECT_TRUE(Find("BuyPanel/Window/ItemShopBuy")->GetComponent<engine::Button>()->interactable);
  Reply(kAccepted);
  Step();
  EXPECT_NE(Next("setava").find("<anum>5</anum>"), std::string::npos);
  EXPECT_EQ(WebSockClient::GameClient::Instance().Outstanding("buycash"), 0u);
}

}  // namespace
