// The player info panel: what it shows with and without a player, read from PlayerInfo every
// frame, and the numbers it hands to other screens.

#include <gtest/gtest.h>

#include "account/UserInfoSet.h"
#include "avatar/AvataMgr.h"
#include "avatar/AvatarSpriteNames.h"
#include "core/PlayerInfo.h"
#include "engine/Engine.h"

using WebSockClient::PlayerInfo;
using WebSockClient::UserInfo;

namespace {

// Each test gets its own engine and a "Channel" scene whose panel is wired by hand to the picture
// and labels it fills. The raw pointers belong to objects of that scene, so they hold only while
// it stays loaded.
struct UserInfoSetTest : ::testing::Test {
  engine::Engine engine;
  UserInfoSet* panel = nullptr;
  engine::Image* avatar = nullptr;
  engine::Text *name = nullptr, *money = nullptr, *bank = nullptr, *cash = nullptr;

  UserInfoSetTest() {
    auto add = [&](const std::string& n) {
      engine::SpriteData d;
      d.name = n;
      d.width = d.height = 1;
      d.pixels = {0};
      engine.sprites().Add(std::move(d));
    };
    // One blank 1x1 sprite per catalogue name is enough, because the tests compare sprite handles,
    // not pixels. The default picture has a name of its own and is added separately for the avatar
    // -1 case.
    for (int i = 0; i < avatar::kAvatarCount; ++i) add(avatar::AvatarSpriteName(i));
    add(avatar::kDefaultAvatarSpriteName);

    engine.scenes().Register("Channel", [this](engine::Scene& s) {
      engine::SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.AddChild("Scripts").AddComponent<AvataMgr>();
      engine::SceneObject& info = canvas.AddChild("UserInfo");
      auto text = [&](const char* n) {
        engine::Text& t = info.AddChild(n).AddComponent<engine::Text>();
        // The dash marks a label nobody has written to, which is how the test without a player
        // tells "left alone" from "set to zero".
        t.text = "-";
        return &t;
      };
      avatar = &info.AddChild("AvataImage").AddComponent<engine::Image>();
      name = text("UserName");
      money = text("UserMoney");
      bank = text("UserBankMoney");
      cash = text("UserCashMoney");
      panel = &info.AddComponent<UserInfoSet>();
      panel->m_AvataImage = avatar;
      panel->m_UserName = name;
      panel->m_UserMoney = money;
      panel->m_UserBankMoney = bank;
      panel->m_UserCashMoney = cash;
    });
    engine.scenes().LoadSceneNow("Channel");
  }
  // PlayerInfo is static and outlives the fixture, so a player left behind would show up in the
  // next test.
  ~UserInfoSetTest() override { PlayerInfo::ZeroSet(); }

  engine::Sprite Avatar(int i) { return engine.sprites().Get(avatar::AvatarSpriteName(i)); }
  // Swaps in a whole new record. Only avatar and wallet vary; the bank stays at 1'000'000, so its
  // label reads "1,000K" in every case.
  static void LogIn(std::int32_t avatarNumber, std::int64_t wallet) {
    auto p = std::make_shared<UserInfo>();
    p->UserIdx = 7;
    p->UserNick = "Batbold";
    p->BankInfo = "Khan 5001";
    p->Avatar = avatarNumber;
    p->Money = wallet;
    p->Bank = 1'000'000;
    PlayerInfo::Player = p;
  }
};

TEST_F(UserInfoSetTest, WithoutAPlayerItShowsNoUserAvatarZeroAndNoMoney) {
  // Cash is kept outside the player record, so Cash() returns 5 with nobody logged in while the
  // cash label keeps its dash.
  PlayerInfo::Cash = 5;
  engine.Step(0.05);
  EXPECT_EQ(name->text, "No User");
  EXPECT_EQ(avatar->sprite, Avatar(0));
  EXPECT_EQ(money->text, "0");
  EXPECT_EQ(bank->text, "-");  // left as it was
  EXPECT_EQ(cash->text, "-");
  EXPECT_EQ(panel->m_UserNameValue, "");

  EXPECT_EQ(panel->UserIndex(), -1);
  EXPECT_EQ(panel->Money(), 0);
  EXPECT_EQ(panel->BankMoney(), 0);
  EXPECT_EQ(panel->Avatar(), 0);
  EXPECT_EQ(panel->Nickname(), "");
  EXPECT_EQ(panel->BankInfo(), "");
  EXPECT_EQ(panel->Cash(), 5);
}

TEST_F(UserInfoSetTest, WithAPlayerItShowsTheRecordAndFollowsItFrameByFrame) {
  // The wallet label cuts to whole thousands without rounding: 25'500 gives "25K", while 999 is
  // under a thousand and is shown in full.
  const struct {
    std::int32_t avatar;
    std::int64_t wallet;
    engine::Sprite sprite;
    const char* money;
  } cases[] = {
      {3, 25'500, Avatar(3), "25K"},
      {-1, 999, engine.sprites().Get(avatar::kDefaultAvatarSpriteName), "999"},
      {57, 0, Avatar(0), "0"},   // outside the catalogue: its first picture
      {0, -1, Avatar(0), "0"},   // a wallet the server did not send reads -1
  };
  PlayerInfo::Cash = 1'234'567;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.avatar);
    LogIn(c.avatar, c.wallet);
    engine.Step(0.05);
    EXPECT_EQ(avatar->sprite, c.sprite);
    EXPECT_EQ(money->text, c.money);
    EXPECT_EQ(name->text, "Batbold");
    EXPECT_EQ(bank->text, "1,000K");
    EXPECT_EQ(cash->text, "1,234,567");
    EXPECT_EQ(panel->m_UserNameValue, "UserInfo");
  }
  EXPECT_EQ(panel->UserIndex(), 7);
  EXPECT_EQ(panel->BankInfo(), "Khan 5001");

  // The record is changed in place, with no event raised, so one frame must be enough for the
  // panel to notice.
  PlayerInfo::Player->Money = 4'000;
  engine.Step(0.05);
  EXPECT_EQ(money->text, "4K");
  PlayerInfo::ZeroSet();
  engine.Step(0.05);
  EXPECT_EQ(name->text, "No User");
}

}  // namespace
