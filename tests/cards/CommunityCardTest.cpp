#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "cards/CardObject.h"
#include "cards/CommunityCard.h"
#include "cards/CommunityCardMgr.h"
#include "engine/components/Graphic.h"
#include "tests/cards/TableFixture.h"

namespace {

using cards_test::TableFixture;
constexpr float kTop = 1920 * 1.2f;  // the fly-in start height

// Five slots in a row. Each is placed at its landing spot, y = 1000, before the first frame; that
// frame then moves them up to wait, and the landing tests expect them back at the same spot.
struct CommunityCardTest : TableFixture {
  CommunityCardMgr* mgr = nullptr;
  std::array<CommunityCardNode*, 5> nodes{};

  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      engine::SceneObject& row = root.AddChild("CommunityCards");
      mgr = &row.AddComponent<CommunityCardMgr>();
      for (int i = 0; i < 5; ++i) {
        engine::SceneObject& slot = row.AddChild("Slot" + std::to_string(i));
        slot.SetPosition({300.0f + 120 * i, 1000, 0});
        slot.AddComponent<engine::Image>();
        nodes[i] = &slot.AddComponent<CommunityCardNode>();
        nodes[i]->m_DelayTime = i < 3 ? 0.2f * i : 0;  // the flop lands one card after another
        mgr->m_Cards.emplace_back(nodes[i]);
      }
    });
    engine.Step(0.1);
    TakePlayed();
  }
  engine::Vec3 Pos(int i) const { return nodes[i]->object().position(); }
  std::string Face(int i) const { return Shown(*nodes[i]->m_Img); }
  void Run(double seconds) {
    for (int n = static_cast<int>(seconds / 0.05 + 0.5); n > 0; --n) engine.Step(0.05);
  }
};

// All slots wait at one point, x = 540, whatever their landing spot, so the cards fan out as they
// fly.
TEST_F(CommunityCardTest, WaitingSlotsLieFaceDownAboveTheScreen) {
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Pos(i), (engine::Vec3{540, kTop, 0})) << i;
    EXPECT_EQ(Face(i), "card/back") << i;
  }
  EXPECT_EQ(mgr->OpenCard(), 0);
}

// Slot 1 has a delay of 0.2 s: the sound when the flight begins, landing 0.5 s later, face up
// 0.9 s after the delay. The card arrives in the frame after SetCard.
TEST_F(CommunityCardTest, DelayedSlotSoundsLandsAndOpensOnTime) {
  // The high half of a code is the suit and the low half the rank: 0x4e is suit 4, rank 14, shown
  // as s14, and 0x32 shows as h2.
  const std::vector<std::uint8_t> flop{0x4e, 0x32, 0x1a};
  mgr->SetCard(flop);
  struct Step { double at; bool sound; float y; const char* face; };
  // Each row holds what is true after the frame ending at that time. The flight lasts 0.5 s, so
  // 0.05 s into it the card has covered a tenth of the way from 2304 to 1000 and lies near 2173.6.
  const Step steps[] = {
      {0.05, false, kTop, "card/back"},          // code taken, clock 0.05: still waiting the delay
      {0.20, false, kTop, "card/back"},          // clock 0.2: not yet past the delay
      {0.25, true, kTop - (kTop - 1000) * 0.1f, "card/back"},  // 0.05 into the flight
      {0.70, false, 1000, "card/back"},          // landed
      {1.05, false, 1000, "card/back"},          // 0.85 after the delay: still the back
      {1.10, false, 1000, "card/l/h2"},          // 0.9 after: face up
  };
  double now = 0;
  for (const Step& s : steps) {
    // The small margin absorbs the error of adding 0.05 many times, which could otherwise cost an
    // extra frame.
    while (now + 1e-9 < s.at) {
      // Emptied before each frame, so the sound check sees the last frame alone. Slot 2 waits 0.4
      // s, so its sound falls between the checked times and can't be taken for slot 1's.
      TakePlayed();
      engine.Step(0.05);
      now += 0.05;
    }
    const auto played = TakePlayed();
    // Slot 0 (no delay) sounds in the first frame; watch slot 1 only after that.
    if (s.at > 0.1) {
      EXPECT_EQ(!played.empty(), s.sound) << "t=" << s.at;
    }
    EXPECT_NEAR(Pos(1).y, s.y, 0.5f) << "t=" << s.at;
    EXPECT_EQ(Face(1), s.face) << "t=" << s.at;
  }
  EXPECT_EQ(Face(0), "card/l/s14");
  EXPECT_EQ(mgr->OpenCard(), 3);
}

TEST_F(CommunityCardTest, OnlyTheNewlyFilledSlotAnimatesAndANewHandSendsAllBack) {
  mgr->SetCard(std::vector<std::uint8_t>{0x4e, 0x32, 0x1a, 0, 0});
  // Slot 2 is the slowest: 0.4 s of delay and 0.9 s until it is face up, 1.3 s in all.
  Run(2);
  TakePlayed();
  mgr->SetCard(std::vector<std::uint8_t>{0x4e, 0x32, 0x1a, 0x2c, 0});
  engine.Step(0.05);
  // Exactly one sound: the three codes sent again unchanged must not start their slots anew.
  EXPECT_EQ(TakePlayed(), (std::vector<std::string>{"DealCard"}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Pos(i).y, 1000) << i;
  EXPECT_GT(Pos(3).y, 1000);
  Run(1);
  mgr->SetCard(std::vector<std::uint8_t>{0x4e, 0x32, 0x1a, 0x2c, 0x3d});
  Run(2);
  EXPECT_EQ(TakePlayed(), (std::vector<std::string>{"DealCard"}));
  EXPECT_EQ(Face(3), "card/l/d12");
  EXPECT_EQ(Face(4), "card/l/h13");

  // All zeros clear the table at once, in one frame and without a sound, and bring back the
  // waiting state that a new hand starts from.
  mgr->SetCard(std::vector<std::uint8_t>{0, 0, 0, 0, 0});
  engine.Step(0.05);
  EXPECT_TRUE(TakePlayed().empty());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Pos(i), (engine::Vec3{540, kTop, 0})) << i;
    EXPECT_EQ(Face(i), "card/back") << i;
  }
}

// Positions and faces are right before any frame has run. The later frames matter as well: a slot
// must not take the card it already shows for a new one and deal it with a sound.
TEST_F(CommunityCardTest, EnteringDuringTheTurnShowsFourCardsInPlaceWithoutSound) {
  mgr->SetCard_NoMove(std::vector<std::uint8_t>{0x4e, 0x32, 0x1a, 0x2c, 0});
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Pos(i).y, 1000) << i;
    EXPECT_NE(Face(i), "card/back") << i;
  }
  EXPECT_EQ(Pos(4).y, kTop);
  Run(1.5);
  EXPECT_TRUE(TakePlayed().empty());
  EXPECT_EQ(Face(2), "card/l/c10");
}

// A short list zeroes the slots it doesn't reach, while an absent list changes nothing, so the 9
// and 8 survive both calls. OpenCard then gives 2, the number of codes that are not zero.
TEST_F(CommunityCardTest, SetCardCopiesAtMostFiveAndZeroesTheRest) {
  mgr->SetCard(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(mgr->m_CommunityCardData, (std::array<std::uint8_t, 5>{1, 2, 3, 4, 5}));
  mgr->SetCard(std::vector<std::uint8_t>{9, 8});
  EXPECT_EQ(mgr->m_CommunityCardData, (std::array<std::uint8_t, 5>{9, 8, 0, 0, 0}));
  mgr->SetCard(std::nullopt);
  mgr->SetCard_NoMove(std::nullopt);
  EXPECT_EQ(mgr->m_CommunityCardData, (std::array<std::uint8_t, 5>{9, 8, 0, 0, 0}));
  EXPECT_EQ(mgr->OpenCard(), 2);
}

// Once a slot has landed, a different code that isn't zero changes only the picture: no flight and
// no sound. Going through 0 is what makes a slot deal again.
TEST_F(CommunityCardTest, SettledSlotRepaintsANewCodeInPlace) {
  mgr->SetCard(std::vector<std::uint8_t>{0x4e});
  Run(1.5);
  TakePlayed();
  mgr->SetCard(std::vector<std::uint8_t>{0x2e});
  engine.Step(0.05);
  EXPECT_TRUE(TakePlayed().empty());
  EXPECT_EQ(Pos(0).y, 1000);
  EXPECT_EQ(Face(0), "card/l/d14");
  // A code outside the deck shows the back.
  mgr->SetCard(std::vector<std::uint8_t>{0x9f});
  engine.Step(0.05);
  EXPECT_EQ(Face(0), "card/back");
}

// Own cards stand at (100 * i, 900), so each has a distinct place that Init has to remember when
// it moves the card away.
struct CommunityCardRecordTest : TableFixture {
  CommunityCard* record = nullptr;
  engine::SceneObject* panel = nullptr;
  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      record = &root.AddChild("CommunityCard").AddComponent<CommunityCard>();
      panel = &root.AddChild("AdminPanel");
      record->m_ComAdminCardPanel = panel;
      for (int i = 0; i < 5; ++i) {
        engine::SceneObject& own = root.AddChild("Own" + std::to_string(i));
        own.SetPosition({100.0f * i, 900, 0});
        own.AddComponent<engine::Image>();
        record->m_ComCards.emplace_back(&own.AddComponent<CardObject>());
        engine::SceneObject& admin = panel->AddChild("Admin" + std::to_string(i));
        admin.AddComponent<engine::Image>();
        record->m_ComAdminCards.emplace_back(&admin.AddComponent<CardObject>());
      }
    });
  }
};

TEST_F(CommunityCardRecordTest, InitTurnsEverythingDownAndSetAdminCardShowsTheRow) {
  record->m_ComCardProgArr = {1, 2, 3, 4, 5};
  record->m_OpenCount = 3;
  record->SetAdminCard(std::vector<std::uint8_t>{0x4e, 0x32, 0, 0x99, 0x1a});
  EXPECT_TRUE(panel->activeSelf());
  const char* expected[] = {"card/l/s14", "card/l/h2", "card/back", "card/back", "card/l/c10"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Shown(*record->m_ComAdminCards[i]->m_Img), expected[i]) << i;

  record->Init();
  EXPECT_EQ(record->m_ComCardProgArr, (std::array<std::uint8_t, 5>{}));
  EXPECT_EQ(record->m_OpenCount, 0);
  EXPECT_FALSE(panel->activeSelf());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Shown(*record->m_ComCards[i]->m_Img), "card/back") << i;
    EXPECT_EQ(Shown(*record->m_ComAdminCards[i]->m_Img), "card/back") << i;
    EXPECT_EQ(record->m_ComCards[i]->object().position(), (engine::Vec3{540, kTop, 0})) << i;
    EXPECT_EQ(record->m_ComCards[i]->RestPosition(), (engine::Vec3{100.0f * i, 900, 0})) << i;
  }
  record->SetAdminCard(std::nullopt);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
