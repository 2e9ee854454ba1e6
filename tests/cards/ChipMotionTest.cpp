#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "cards/BettingChipAni.h"
#include "cards/BettingMoneyEff.h"
#include "cards/JackpotMoney.h"
#include "cards/PotChipObject.h"
#include "cards/UserBlindIcon.h"
#include "engine/components/Graphic.h"
#include "tests/cards/TableFixture.h"

namespace {

using cards_test::TableFixture;

// A stack whose chips come from (500, 600) onto a base at (500, 400), 20 px a step.
BettingChipAni& MakeStack(engine::SceneObject& parent, const std::string& name, float x = 500) {
  engine::SceneObject& s = parent.AddChild(name);
  engine::SceneObject& chip = s.AddChild("Chip");
  chip.AddComponent<engine::Image>();
  chip.SetActive(false);
  engine::SceneObject& from = s.AddChild("From");
  from.SetPosition({x, 600, 0});
  from.SetSize({48, 48});
  engine::SceneObject& holder = s.AddChild("Holder");
  holder.SetPosition({x, 400, 0});
  auto& ani = s.AddComponent<BettingChipAni>();
  ani.m_ChipAniObj = &chip;
  ani.m_ChipAniStartPosObj = &from;
  ani.m_ChipAniHolder = &holder;
  ani.m_StepY = 20;
  return ani;
}

// Counts the list the stack keeps, which can differ from the objects really lying under the
// holder; HolderChildren gives the latter.
size_t Chips(const BettingChipAni& s) { return s.m_ChipList.size(); }

// One stack in a scene of its own. The frame stepped in SetUp lets the components start before a
// test asks for chips.
struct ChipStackTest : TableFixture {
  BettingChipAni* stack = nullptr;
  void SetUp() override {
    Build([&](engine::SceneObject& root) { stack = &MakeStack(root, "Stack"); });
    engine.Step(0.05);
  }
  void Run(double s) {
    // Adding 0.5 rounds to whole frames, so 1.5 / 0.05 gives 30 steps even if the division lands
    // just under 30.
    for (int n = static_cast<int>(s / 0.05 + 0.5); n > 0; --n) engine.Step(0.05);
  }
  size_t HolderChildren() const { return stack->m_ChipAniHolder->childCount(); }
};

// The cases run on the same stack, so each also shows that a new request clears the last one: 0
// after 10 leaves nothing, and 3 after that leaves exactly three. More than ten chips are refused
// altogether, not cut down to ten.
TEST_F(ChipStackTest, CountsWithinTheLimitCreateOneChipPerDelayAboveItNone) {
  struct Case { int count; size_t made; };
  for (const Case& c : {Case{11, 0}, Case{10, 10}, Case{0, 0}, Case{3, 3}}) {
    stack->CreateChip(c.count, 0.1f);
    // Ten chips at 0.1 s apart need 0.9 s, so 1.5 s is enough for the longest case.
    Run(1.5);
    EXPECT_EQ(Chips(*stack), c.made) << c.count;
    EXPECT_EQ(HolderChildren(), c.made) << c.count;  // the emptied chips are gone
  }
}

TEST_F(ChipStackTest, ChipsFlyFromTheStartOntoTheBaseAndStackUpward) {
  stack->CreateChip(2, 0.1f);
  ASSERT_EQ(Chips(*stack), 1u);
  engine::SceneObject& first = *stack->m_ChipList[0];
  EXPECT_EQ(first.size(), (engine::Vec2{48, 48}));
  EXPECT_TRUE(first.activeSelf());
  engine.Step(0.05);
  // Flying: between the start point and the base.
  EXPECT_GT(first.position().y, 400);
  EXPECT_LT(first.position().y, 600);
  engine.Step(0.1);
  EXPECT_EQ(Chips(*stack), 2u);
  Run(0.5);
  EXPECT_FLOAT_EQ(first.position().y, 400);
  EXPECT_FLOAT_EQ(stack->m_ChipList[1]->position().y, 420);

  // Placed at once, the first lies on the base.
  stack->CreateChipNoMoving(3);
  ASSERT_EQ(Chips(*stack), 3u);
  EXPECT_FLOAT_EQ(stack->m_ChipList[0]->position().y, 400);
  EXPECT_FLOAT_EQ(stack->m_ChipList[2]->position().y, 440);
  stack->CreateChipNoMoving(11);
  EXPECT_EQ(Chips(*stack), 0u);
}

// A second request doesn't cancel a creation still running. Chips come at 0, 0.1 and 0.2 s, the
// new call replaces those three with one, and the two left from the first request then land in the
// same list: 1 + 2 = 3.
TEST_F(ChipStackTest, ANewCreationEmptiesTheStackWhileTheEarlierOneGoesOn) {
  stack->CreateChip(5, 0.1f);
  Run(0.2);  // three chips so far
  stack->CreateChip(1, 0.1f);
  EXPECT_EQ(Chips(*stack), 1u);
  Run(1);
  // The earlier creation adds its two remaining chips.
  EXPECT_EQ(Chips(*stack), 3u);
  // The three chips cleared midway must also leave the holder, or six children would remain.
  EXPECT_EQ(HolderChildren(), 3u);
}

// The winner's pile is a copy of the result pile, moved before it is filled: its chips lie on
// the copy's own base.
TEST_F(ChipStackTest, ACopiedAndMovedStackPilesOnItsOwnHolder) {
  stack->CreateChipNoMoving(2);
  // The source already holds two chips when it is copied, so the copy has to clear its own pile
  // and leave the source's list alone.
  engine::SceneObject& copy = engine::Instantiate(stack->object(), root);
  copy.SetPosition(copy.position() + engine::Vec3{100, 50, 0});
  auto* ani = copy.GetComponent<BettingChipAni>();
  ASSERT_NE(ani, nullptr);
  ani->CreateChipNoMoving(3);
  ASSERT_EQ(Chips(*ani), 3u);
  // The copy's holder reference must point into the copy. If it still pointed at the source, chips
  // would pile at (500, 400) instead of (600, 450), the base shifted by (100, 50). The third chip
  // lies two steps higher, at 450 + 40 = 490.
  EXPECT_EQ(ani->m_ChipList[0]->parent(), ani->m_ChipAniHolder.get());
  EXPECT_EQ(ani->m_ChipList[0]->position(), (engine::Vec3{600, 450, 0}));
  EXPECT_FLOAT_EQ(ani->m_ChipList[2]->position().y, 490);
  EXPECT_EQ(Chips(*stack), 2u);  // the original keeps its own
}

// A seat with a hidden pile at (300, 500), a pot target at (540, 1000) and four stacks. The
// distance of 240 by 500 is what the slide test divides up.
struct BetPileTest : TableFixture {
  BettingMoneyEff* eff = nullptr;
  std::array<BettingChipAni*, 4> stacks{};
  engine::SceneObject* pile = nullptr;
  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      engine::SceneObject& seat = root.AddChild("Seat");
      eff = &seat.AddComponent<BettingMoneyEff>();
      pile = &seat.AddChild("Pile");
      pile->SetPosition({300, 500, 0});
      pile->SetActive(false);
      engine::SceneObject& pot = root.AddChild("PotTarget");
      pot.SetPosition({540, 1000, 0});
      eff->m_StartMoneyObj = pile;
      eff->m_TargetMoneyObj = &pot;
      for (int i = 0; i < 4; ++i) {
        stacks[i] = &MakeStack(seat, "Stack" + std::to_string(i), 300.0f + 10 * i);
        eff->m_BettingChipAni[i] = stacks[i];
      }
    });
    engine.Step(0.05);
    TakePlayed();
  }
  // Counting moves the clock by 1.5 s. Whatever must hold right after a call has to be checked
  // before Counts.
  std::array<size_t, 4> Counts() {
    for (int n = 0; n < 30; ++n) engine.Step(0.05);  // every creation done
    return {Chips(*stacks[0]), Chips(*stacks[1]), Chips(*stacks[2]), Chips(*stacks[3])};
  }
};

// Bets step up at 200,000, 400,000 and 800,000, giving 1, 2, 4 and 8 chips on the first stack.
// Once the bet reaches the second argument, all four stacks are filled, whatever the amount. The
// last case follows such a pile, so it also proves that the other three stacks are emptied again.
TEST_F(BetPileTest, ChipCountsOfABetAndTheAllInPile) {
  struct Case { std::uint64_t bet, extra; std::array<size_t, 4> chips; };
  const Case cases[] = {
      {199'999, 5'000'000, {1, 0, 0, 0}}, {200'000, 5'000'000, {2, 0, 0, 0}},
      {399'999, 5'000'000, {2, 0, 0, 0}}, {400'000, 5'000'000, {4, 0, 0, 0}},
      {799'999, 5'000'000, {4, 0, 0, 0}}, {800'000, 5'000'000, {8, 0, 0, 0}},
      {100, 100, {8, 3, 5, 7}},           {100, 50, {8, 3, 5, 7}},  // the bet takes everything
      {1, 5'000'000, {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    eff->BettingEff(c.bet, c.extra);
    EXPECT_EQ(Counts(), c.chips) << c.bet << " of " << c.extra;
  }
}

// Zero is a valid bet: the effect starts, plays one sound and ends by itself, with all four stacks
// empty.
TEST_F(BetPileTest, ABetOfZeroShowsThePileAndSoundsButDrawsNoChips) {
  eff->BettingEff(0, 1000);
  EXPECT_TRUE(pile->activeSelf());
  EXPECT_TRUE(eff->m_IsBettingEffPlaying);
  ASSERT_EQ(TakePlayed().size(), 1u);  // one of the three chip clips
  EXPECT_EQ(Counts(), (std::array<size_t, 4>{0, 0, 0, 0}));
  EXPECT_FALSE(eff->m_IsBettingEffPlaying);
}

// The end is requested while the bet is still starting, so the pile must stay put until that has
// finished. Then 0.05 s of 0.25 s is 0.2 of the way, and 0.15 s is 0.6, which puts the pile at
// (444, 800).
TEST_F(BetPileTest, EndOfRoundSlidesThePileToThePotIn250msThenHidesAndEmptiesIt) {
  eff->BettingEff(500'000, 2'000'000);
  eff->BettingEndEff();  // waits for the bet to finish starting
  EXPECT_EQ(pile->position(), (engine::Vec3{300, 500, 0}));
  // The bet finishes starting in the next frame, and the slide takes its first step there.
  engine.Step(0.05);
  EXPECT_NEAR(pile->position().x, 300 + 240 * 0.2f, 0.01f);
  engine.Step(0.1);
  EXPECT_TRUE(pile->activeSelf());
  EXPECT_NEAR(pile->position().x, 300 + 240 * 0.6f, 0.01f);
  EXPECT_NEAR(pile->position().y, 500 + 500 * 0.6f, 0.01f);
  engine.Step(0.1);
  // At 0.25 s the slide is over. The pile goes back to its own place while hidden, so that the
  // next bet starts from the seat.
  EXPECT_FALSE(pile->activeSelf());
  EXPECT_EQ(pile->position(), (engine::Vec3{300, 500, 0}));
  EXPECT_EQ(Chips(*stacks[0]), 0u);
}

// The pot works on the same four stacks, so Counts still reads the chips, while Requested reads
// the numbers the pot remembers. The two can differ.
struct PotPileTest : BetPileTest {
  PotChipObject* pot = nullptr;
  void SetUp() override {
    BetPileTest::SetUp();
    pot = &root->AddChild("Pot").AddComponent<PotChipObject>();
    for (int i = 0; i < 4; ++i) pot->m_BettingChipAni[i] = stacks[i];
  }
  std::array<int, 4> Requested() const {
    return {pot->m_ChipCount1, pot->m_ChipCount2, pot->m_ChipCount3, pot->m_ChipCount4};
  }
};

// The steps are not those of a bet: 800,000 still gives 4 chips and 8 come only at 1,000,000. An
// empty pot still shows one chip.
TEST_F(PotPileTest, NormalPileByThePot) {
  struct Case { std::uint64_t pot; size_t chips; };
  for (const Case& c : {Case{0, 1}, Case{199'999, 1}, Case{200'000, 2}, Case{400'000, 4}, Case{800'000, 4},
                        Case{999'999, 4}, Case{1'000'000, 8}}) {
    pot->m_PotMoney = c.pot;
    pot->CreatePotChipNormal();
    EXPECT_EQ(Counts(), (std::array<size_t, 4>{c.chips, 0, 0, 0})) << c.pot;
    EXPECT_EQ(pot->m_ChipCount1, static_cast<int>(c.chips));
  }
}

TEST_F(PotPileTest, AllInPileOnceNoMovingPileAndReset) {
  pot->m_PotMoney = 300'000;
  pot->CreatePotChipNormal();
  Counts();
  pot->CreatePotChipAllin();
  EXPECT_EQ(Counts(), (std::array<size_t, 4>{8, 3, 5, 7}));
  EXPECT_EQ(Requested(), (std::array<int, 4>{8, 3, 5, 7}));
  // The same first chip after the second call shows that the stack was not rebuilt.
  engine::SceneObject* first = stacks[0]->m_ChipList[0].get();
  pot->CreatePotChipAllin();  // already the all-in pile: left as it is
  EXPECT_EQ(stacks[0]->m_ChipList[0].get(), first);

  pot->PotChipNoMoving();
  // This pile uses fixed counts of its own, 6 and 4 on the first two stacks, and doesn't write
  // them to the remembered ones. Only the reset clears both chips and counts.
  EXPECT_EQ(Chips(*stacks[0]), 6u);
  EXPECT_EQ(Chips(*stacks[1]), 4u);
  EXPECT_EQ(Requested(), (std::array<int, 4>{8, 3, 5, 7}));  // counts unchanged

  pot->ResetPotChip();
  EXPECT_EQ(Counts(), (std::array<size_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(Requested(), (std::array<int, 4>{0, 0, 0, 0}));
}

// The sprites are named digit0 to digit9 and pushed in order, so a digit's value is its index in
// the list.
struct JackpotTest : TableFixture {
  JackpotMoney* jackpot = nullptr;
  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      engine::SceneObject& o = root.AddChild("Jackpot");
      jackpot = &o.AddComponent<JackpotMoney>();
      for (int d = 0; d < 10; ++d) {
        jackpot->m_NumberSprites.push_back(engine.sprites().Add({"digit" + std::to_string(d), 1, 1, {0}, {}}));
      }
    });
  }
  // Index 0 of the images is the units place, which is why Reading walks the list backwards.
  void Places(int n) {
    jackpot->m_NumberImgs.clear();
    for (int i = 0; i < n; ++i) jackpot->m_NumberImgs.emplace_back(&root->AddChild("D").AddComponent<engine::Image>());
  }
  // The digits as read from the highest place down.
  std::string Reading() const {
    std::string s;
    for (auto it = jackpot->m_NumberImgs.rbegin(); it != jackpot->m_NumberImgs.rend(); ++it) {
      const std::string name = Shown(**it);
      // Cutting five characters drops "digit" and leaves the number; a place without a picture
      // reads as "?".
      s += name.empty() ? "?" : name.substr(5);
    }
    return s;
  }
};

// Spare places are filled with 0, and 1234 in three places reads 234. The 20-place case is the
// largest 64-bit value, so no digit may be lost to a narrower type.
TEST_F(JackpotTest, DigitsFromTheUnitsPlaceUpHighestDroppedWhenThePlacesRunOut) {
  struct Case { int places; std::uint64_t money; const char* shown; };
  const Case cases[] = {
      {6, 1234, "001234"}, {3, 1234, "234"}, {6, 0, "000000"}, {4, 9876, "9876"},
      {20, 18'446'744'073'709'551'615ull, "18446744073709551615"},
  };
  for (const Case& c : cases) {
    Places(c.places);
    jackpot->SetJackpotMoney(c.money);
    EXPECT_EQ(Reading(), c.shown) << c.money;
  }
  // A digit without a picture is skipped: its place keeps the 0.
  Places(3);
  // Only digits 0 to 4 have pictures now: in 197 the 7 and the 9 are skipped and the 1 is drawn,
  // giving 100.
  jackpot->m_NumberSprites.resize(5);
  jackpot->SetJackpotMoney(197);
  EXPECT_EQ(Reading(), "100");
}

TEST_F(JackpotTest, WithARollTimeANewAmountRollsUpFromTheOneShown) {
  Places(6);
  jackpot->m_RollSeconds = 1;
  jackpot->SetJackpotMoney(1000);  // the first amount shows at once
  EXPECT_EQ(Reading(), "001000");
  jackpot->SetJackpotMoney(2000);
  EXPECT_EQ(Reading(), "001000");
  engine.Step(0.5);
  jackpot->SetJackpotMoney(2000);  // the next snapshot's same amount lets it roll on
  EXPECT_GT(jackpot->ShownMoney(), 1000u);
  EXPECT_LT(jackpot->ShownMoney(), 2000u);
  // 0.5 + 0.6 s passes the roll time of 1 s. Had the repeated amount restarted the roll, it would
  // still be under way here.
  engine.Step(0.6);
  EXPECT_EQ(Reading(), "002000");
}

// The pool changes whenever a hand ends at any table: the counter must not keep the window
// redrawing. A roll shows a few figures a second, lands on time, and the counter then rests.
TEST_F(JackpotTest, ARollShowsAFewFiguresASecondLandsOnTimeThenRests) {
  Places(7);
  jackpot->m_RollSeconds = 1.2f;
  jackpot->m_RollSteps = 12;
  jackpot->m_RestSeconds = 4;
  jackpot->SetJackpotMoney(1000);
  // Runs `seconds` of 60 Hz frames; returns how often the figure changed.
  auto run = [&](double seconds) {
    int changes = 0;
    for (int n = static_cast<int>(seconds * 60 + 0.5); n > 0; --n) {
      const std::uint64_t before = jackpot->ShownMoney();
      engine.Step(1.0 / 60);
      changes += jackpot->ShownMoney() != before;
    }
    return changes;
  };

  jackpot->SetJackpotMoney(100'000);
  run(0.6);
  jackpot->SetJackpotMoney(120'000);  // the pool moved again mid-roll: same landing time
  EXPECT_LE(run(0.65), 9);
  EXPECT_EQ(Reading(), "0120000");
  EXPECT_FALSE(jackpot->Moving());

  // Amounts arriving while it rests wait; the latest rolls in once the rest is over.
  jackpot->SetJackpotMoney(150'000);
  jackpot->SetJackpotMoney(160'000);
  EXPECT_EQ(run(3.8), 0);
  EXPECT_TRUE(jackpot->Moving());
  const int rolled = run(1.6);
  EXPECT_GT(rolled, 3);
  EXPECT_LE(rolled, 16);
  EXPECT_EQ(jackpot->ShownMoney(), 160'000u);

  // Nothing new: nothing changes, however long the table stays still.
  EXPECT_EQ(run(10), 0);
  EXPECT_FALSE(jackpot->Moving());
  // The same amount again during a rest is no reason to roll later.
  jackpot->SetJackpotMoney(160'000);
  EXPECT_FALSE(jackpot->Moving());
}

// The banner's two sides agree: the gain before the event times the percentage is the gain paid.
TEST(MoneyEventExplanation, TheGainBeforeTimesThePercentageIsTheGainPaid) {
  const struct {
    std::uint64_t win, stake, percent;
    const char* text;  // "" for none
  } cases[] = {
      {4'000'000, 1'500'000, 200, "1,250,000 x 200%\n= 2,500,000"},  // read once as "2,750K x 200% = 4,000K"
      {2'500, 1'000, 200, "750 x 200%\n= 1,500"},
      {5'000, 2'000, 150, "2,000 x 150%\n= 3,000"},
      {1'000'001, 1, 300, "333,333 x 300%\n= 1,000,000"},
      {1'000'002, 0, 300, "333,334 x 300%\n= 1,000,002"},  // to the nearest chip
      {18'000'000'000'000'000'000u, 0, 150, "12,000,000,000,000,000,000 x 150%\n= 18,000,000,000,000,000,000"},
      {2'500, 1'000, 0, ""},      // no percentage
      {1'000, 1'000, 200, ""},    // nothing gained
      {900, 1'000, 200, ""},      // a win below the stake
      {1'000'000, 0, 1, "100,000,000 x 1%\n= 1,000,000"},
  };
  for (const auto& c : cases) {
    const auto text = MoneyEventExplanation(c.win, c.stake, c.percent);
    EXPECT_EQ(text.value_or(""), c.text) << c.win << " on " << c.stake << " at " << c.percent;
  }
}

// Types 0, 1 and 2 pick an icon; 3 and -1 are ignored. Hiding through UnactiveBlindIcon leaves
// icon 0 on, so that one has to be switched off by its type.
TEST_F(TableFixture, BlindIconsShowAndHideByType) {
  UserBlindIcon* icon = nullptr;
  Build([&](engine::SceneObject& root) {
    icon = &root.AddChild("Blind").AddComponent<UserBlindIcon>();
    icon->m_DL = &root.AddChild("DL");
    icon->m_SB = &root.AddChild("SB");
    icon->m_BB = &root.AddChild("BB");
  });
  auto state = [&] {
    return std::string{icon->m_DL->activeSelf() ? 'D' : '-', icon->m_SB->activeSelf() ? 'S' : '-',
                       icon->m_BB->activeSelf() ? 'B' : '-'};
  };
  icon->IconInit();
  EXPECT_EQ(state(), "---");
  icon->SetActiveBlindIcon(0, true);
  icon->SetActiveBlindIcon(2, true);
  icon->SetActiveBlindIcon(3, true);
  icon->SetActiveBlindIcon(-1, true);
  EXPECT_EQ(state(), "D-B");
  icon->ActiveBlindIcon();
  EXPECT_EQ(state(), "DSB");
  icon->UnactiveBlindIcon();
  EXPECT_EQ(state(), "D--");
  icon->SetActiveBlindIcon(0, false);
  EXPECT_EQ(state(), "---");
}

}  // namespace
