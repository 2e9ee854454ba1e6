// The betting side of the table manager: the turn, the buttons, the pre-selected actions, the
// slider amounts and steps, and what goes to the server when.

#include <gtest/gtest.h>

#include "tests/table/TableTestSupport.h"

using namespace tabletest;

// Feeds made-up server snapshots to the table and checks which controls show, which amount is
// chosen and which requests go out. A snapshot sets whose turn it is and the bets, a click or a
// ready toggle picks an action, and stepping the engine lets it reach the recorded requests. That
// last step matters: a click by itself sends nothing, so tests run at least a frame before they
// look for a request. SetUp leaves the turn with the other seat, so the first snapshot naming the
// player is a real change of turn.
class Betting : public TableFixture {
 protected:
  void SetUp() override {
    Open();
    LogIn();
    Apply(Situation(false, "0", "0", "1000"));
  }

  // The table with the local player holding `chips` and having bet `myBet` of the round's `call`.
  static Snap Situation(bool myTurn, const std::string& call, const std::string& myBet, const std::string& chips,
                        const std::string& minBet = "100", const std::string& potMoney = "1000") {
    // Amounts are handed over as text, as the snapshot carries them. What is left to call is
    // `call` minus `myBet`: 200 against 50 leaves 150.
    TestSeat me;
    me.idx = kMe;
    me.money = chips;
    me.nowbet = myBet;
    me.hand = "SA/H10";
    TestSeat other;
    other.idx = 12;
    Snap snap;
    snap.seats = {me, other};
    // The literal 9 has to be the index behind kMe and 12 the other seat's, or the turn would go
    // to nobody at the table.
    snap.Set("bettinguseridx", myTurn ? "9" : "12").Set("call", call).Set("minbettingmoney", minBet).Set("pot", potMoney);
    return snap;
  }

  void MyTurn(const std::string& call, const std::string& myBet, const std::string& chips,
              const std::string& minBet = "100", const std::string& potMoney = "1000") {
    // The frame after the snapshot lets the controls settle, so a test can read or press them
    // straight away.
    Apply(Situation(true, call, myBet, chips, minBet, potMoney));
    Frame();
  }
};

TEST_F(Betting, AtEqualBetsTheCheckButtonStandsForCallAndSendsACallOneFrameLater) {
  MyTurn("200", "200", "1000");
  EXPECT_TRUE(Shown(buttons->m_CheckBtn));
  EXPECT_FALSE(Shown(buttons->m_CallBtn));
  EXPECT_TRUE(Shown(buttons->m_FoldBtn));
  EXPECT_TRUE(Shown(buttons->m_BetBtn));
  EXPECT_FALSE(Shown(&ready->object())) << "no pre-selections during the turn";

  betting->OnClick_Check();
  // Still empty here: the click only marks the action, and the next frame sends it. A check has no
  // request of its own and goes out as a call with amount 0.
  EXPECT_TRUE(requests->Actions().empty());
  Frame();
  EXPECT_EQ(requests->Actions(), (std::vector<Sent>{{"call", 0}}));
}

TEST_F(Betting, ACallLargerThanTheChipsIsCappedAndTheBetControlsHide) {
  // 150 is left to call but only 100 chips remain, so the button shows 100. Nothing would be left
  // to raise with, hence no bet controls.
  MyTurn("200", "50", "100");
  EXPECT_EQ(buttons->m_CallBtn_CallMoney->text, "100");
  EXPECT_TRUE(Shown(buttons->m_CallBtn));
  EXPECT_TRUE(Shown(buttons->m_FoldBtn));
  EXPECT_FALSE(Shown(buttons->m_BetBtn));
  EXPECT_FALSE(Shown(buttons->m_BettingSliderPanel));
  Frame();
  EXPECT_FALSE(Shown(buttons->m_BettingSliderPanel)) << "stays hidden frame after frame";
}

TEST_F(Betting, OffTurnTheButtonsHideAndThePreSelectionsShow) {
  // The turn is given first and then taken away, so the test sees the buttons being cleared and
  // not merely their starting state.
  MyTurn("0", "0", "1000");
  Apply(Situation(false, "0", "0", "1000"));
  Frame();
  EXPECT_FALSE(root->m_IsMyTurn);
  EXPECT_FALSE(Shown(buttons->m_FoldBtn));
  EXPECT_EQ(buttons->m_CallBtn_CallMoney->text, "");
  EXPECT_TRUE(Shown(&ready->object()));
}

struct PreSelectionCase {
  const char* name;
  // A pointer to member lets each case name its toggle before any table exists; the test applies
  // it to the live `ready` object.
  engine::Ref<engine::Toggle> ReadyBettingToggle::*toggle;
  const char* call;
  const char* myBet;
  std::vector<Sent> sent;
};

class PreSelection : public Betting, public ::testing::WithParamInterface<PreSelectionCase> {};

TEST_P(PreSelection, ActsOnceWhenTheTurnComes) {
  const PreSelectionCase& c = GetParam();
  Apply(Situation(false, c.call, c.myBet, "1500"));
  Frame();
  (ready->*c.toggle)->SetIsOn(true);
  // Only the turn differs from the snapshot before, so whatever is sent comes from the toggle.
  Apply(Situation(true, c.call, c.myBet, "1500"));
  // Long enough for both sends of a bet, which are 0.2 s apart; a shorter step could miss the
  // all-in case's second one.
  Step(0.5);
  EXPECT_EQ(requests->Actions(), c.sent);
  // The server has not moved on yet: more snapshots naming the player act no more.
  Apply(Situation(true, c.call, c.myBet, "1500"));
  Apply(Situation(true, c.call, c.myBet, "1500"));
  Step(0.5);
  EXPECT_EQ(requests->Actions(), c.sent);
}

// The same check/fold toggle appears twice because the bets decide it: 200 against 200 leaves
// nothing to call and sends a call, 200 against 50 leaves 150 and folds. All-in sends the whole
// 1500, not the 150.
INSTANTIATE_TEST_SUITE_P(
    Table, PreSelection,
    ::testing::Values(
        PreSelectionCase{"CheckFoldChecks", &ReadyBettingToggle::m_CheckFold, "200", "200", {{"call", 0}}},
        PreSelectionCase{"CheckFoldFolds", &ReadyBettingToggle::m_CheckFold, "200", "50", {{"fold", 0}}},
        PreSelectionCase{"Fold", &ReadyBettingToggle::m_Fold, "200", "50", {{"fold", 0}}},
        PreSelectionCase{"CallAny", &ReadyBettingToggle::m_CallAny, "200", "50", {{"call", 0}}},
        PreSelectionCase{"Call", &ReadyBettingToggle::m_Call, "200", "50", {{"call", 0}}},
        PreSelectionCase{"CheckIsSentAsCall", &ReadyBettingToggle::m_Check, "200", "200", {{"call", 0}}},
        PreSelectionCase{"AllinBetsTheWholeStackTwice", &ReadyBettingToggle::m_Allin, "200", "50",
                         {{"bet", 1500}, {"bet", 1500}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Betting, ABetGoesOutTwice0_2sApartWithTheSameAmount) {
  MyTurn("0", "0", "1000");
  betting->OnClick_QuickBet(0.5);  // half of the pot of 1000
  EXPECT_EQ(betting->m_MyBettingMoney, 500u);
  // Read before the confirm, since engine time moves only with Step; the first bet is then
  // expected exactly one frame later.
  const double pressed = engine->time();
  betting->OnClick_BettingConfirm();
  Step(0.5);
  const auto bets = requests->Of("bet");
  ASSERT_EQ(bets.size(), 2u);
  EXPECT_EQ(bets[0].value, 500);
  EXPECT_EQ(bets[1].value, 500);
  EXPECT_NEAR(bets[0].time - pressed, kFrame, 1e-6);
  EXPECT_NEAR(bets[1].time - bets[0].time, 0.2, 1e-6);
}

TEST_F(Betting, SliderAmountsRunFromTheMinimumToTheChipsRoundedHalfToEven) {
  const struct {
    std::uint64_t min, chips;
    float value;
    std::uint64_t money;
  } cases[] = {
      {100, 1000, 0.0f, 100},  {100, 1000, 0.5f, 550},  {100, 1000, 1.0f, 1000}, {100, 1000, 0.1f, 190},
      {0, 5, 0.5f, 2},         {0, 7, 0.5f, 4},          // 2.5 and 3.5: halves to the even neighbour
      {100, 80, 0.3f, 80},                               // chips below the minimum: all in
      {1000, 30'000'001, 1.0f, 30'000'001},              // single precision never overshoots the chips
  };
  for (const auto& c : cases) {
    // The limits are set directly, so only the slider formula is tested: minimum + value * (chips
    // - minimum), for example 100 + 0.1 * 900 = 190.
    betting->m_LeastBetMoney = c.min;
    betting->m_Offer.maxBet = c.chips;
    slider->m_Value = c.value;
    EXPECT_EQ(betting->GetMoneyFromSlide(), c.money) << c.min << "/" << c.chips << " at " << c.value;
  }
}

TEST_F(Betting, PlusStepsAreFifthsOfTheChipsAndTheSliderHasTheLastWord) {
  MyTurn("0", "0", "1000");
  ASSERT_TRUE(buttons->m_BetBtn->Press());  // opens the slider window at the minimum bet
  Frame();
  EXPECT_EQ(betting->m_MyBettingMoney, 100u);
  betting->OnClick_BettingSlidePlus();
  // One fifth of 1000 chips is 200, while the slider moves to 0.1, which stands for 190 between
  // 100 and 1000. The next frame therefore changes the amount.
  EXPECT_EQ(betting->m_MyBettingMoney, 200u);
  EXPECT_FLOAT_EQ(slider->m_Value, 0.1f);
  Frame();
  EXPECT_EQ(betting->m_MyBettingMoney, 190u) << "the slider's change sets the amount again";
  EXPECT_EQ(betting->m_MyBetMoneyText->text, "200") << "shown as it goes out: to the small blind";
  // With the press above this makes six, but the step index stops at 5, the full stack. One minus
  // then gives four fifths, 800.
  for (int i = 0; i < 5; ++i) betting->OnClick_BettingSlidePlus();
  EXPECT_EQ(betting->m_BettingClampIdx, 5);
  Frame();
  EXPECT_EQ(betting->m_MyBettingMoney, 1000u);
  betting->OnClick_BettingSlideMinus();
  EXPECT_EQ(betting->m_MyBettingMoney, 800u);
}

TEST_F(Betting, ChipsBelowTheMinimumPinTheSliderAndAnyConfirmSendsThem) {
  MyTurn("0", "0", "80");
  // The minimum bet is 100 and the stack 80, so there is no range to slide over and the only
  // possible bet is all in.
  betting->OnClick_Betting();
  Frame();
  EXPECT_FLOAT_EQ(slider->m_Value, 1.0f);
  betting->OnClick_BettingConfirm();
  Step(0.3);
  EXPECT_EQ(requests->Of("bet"), (std::vector<Sent>{{"bet", 80}, {"bet", 80}}));
}

TEST_F(Betting, QuickBetsAreTheCallPlusAShareOfThePotAfterTheCallRoundedToTheSmallBlind) {
  // Worked for call 300 with 100 already bet: 200 to call makes the pot 1200, and a full share
  // gives 200 + 1200 = 1400.
  const struct {
    const char *pot, *call, *myBet, *chips, *min;
    double share;
    std::uint64_t money;
  } cases[] = {
      {"1000", "0", "0", "5000", "100", 0.5, 500},     {"1000", "0", "0", "5000", "100", 0.75, 750},
      {"1000", "0", "0", "5000", "100", 1.0, 1000},
      // A raised pot: 200 to call, 1200 in the pot after it.
      {"1000", "200", "0", "5000", "200", 0.5, 800},   {"1000", "200", "0", "5000", "200", 0.75, 1100},
      {"1000", "200", "0", "5000", "200", 1.0, 1400},  {"1000", "300", "100", "5000", "200", 1.0, 1400},
      {"1030", "0", "0", "5000", "100", 0.75, 750},    // 772.5 to the nearest 50
      {"1000", "0", "0", "600", "100", 1.0, 600},      // past the chips: all of them
      {"100", "0", "0", "5000", "200", 0.5, 200},      // below the minimum bet
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pot) + " call " + c.call + " x " + std::to_string(c.share));
    MyTurn(c.call, c.myBet, c.chips, c.min, c.pot);
    betting->OnClick_QuickBet(c.share);
    EXPECT_EQ(betting->m_MyBettingMoney, c.money);
    Frame();
    // Checked again after a frame because a slider change can overwrite the amount, as it does
    // after a plus step; a quick bet has to survive it.
    EXPECT_EQ(betting->m_MyBettingMoney, c.money) << "the slider follows without choosing again";
  }
}

TEST_F(Betting, ThePreSelectionActsOnTheBetsOfTheSnapshotThatNamesThePlayer) {
  // The last street ended with the player's 200 matched; the next snapshot opens a new street
  // (nothing to call, his round bet back to 0) and names him: check/fold must check.
  Apply(Situation(false, "200", "200", "1500"));
  Frame();
  ready->m_CheckFold->SetIsOn(true);
  // Both numbers must come from this snapshot. The old call of 200 set against the new round bet
  // of 0 would look like 200 to call, and the toggle would fold.
  Apply(Situation(true, "0", "0", "1500"));
  Step(0.2);
  EXPECT_EQ(requests->Actions(), (std::vector<Sent>{{"call", 0}}));
}
