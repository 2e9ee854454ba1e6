// The end of a hand: the money-event and jackpot banners, the winners' piles, show cards and a
// reserved leave.

#include <gtest/gtest.h>

#include "engine/components/Layout.h"
#include "tests/table/TableTestSupport.h"

using namespace tabletest;

namespace {

// Drives hands to their result by applying snapshots whose history grows one entry at a time, then
// checks banners, sounds, piles and sent requests. The seats are applied once before the hand
// starts, and the history numbers must not repeat within a test or the table would not see a new
// hand. Delays are covered by Step, with checks placed just before and just after the moment
// something is due. Recorded sounds and requests pile up, so they are cleared where a later count
// must cover one phase alone.
TestSeat Player(int idx, const std::string& nick) {
  TestSeat s;
  s.idx = idx;
  s.nick = nick;
  s.hand = "SA/H10";
  return s;
}

}  // namespace

class Result : public TableFixture {
 protected:
  void SetUp() override {
    Open();
    LogIn();
  }

  // Plays a hand from its start to its result with the given seats, numbering entries from
  // `first` so that every hand is new to the table.
  void PlayHand(Snap& snap, int first) {
    // The history is cumulative: the three snapshots repeat the earlier entries under the same
    // numbers, so only the last entry is news to the table.
    snap.History(first, {"start/0/0"});
    Apply(snap);
    snap.History(first, {"start/0/0", "blind/0/0"});
    Apply(snap);
    snap.History(first, {"start/0/0", "blind/0/0", "result/0/0"});
    Apply(snap);
  }
  // The winners' piles in flight: shown copies of the scene's template.
  std::vector<engine::SceneObject*> Piles() const {
    std::vector<engine::SceneObject*> out;
    engine::SceneObject* table = play->m_ResultMoneyObj->parent();
    for (const auto& child : table->children()) {
      // The template and the pot's own object are excluded by identity, because the component
      // check alone could let them through.
      if (child.get() != play->m_ResultMoneyObj.get() && child->activeSelf() && child->GetComponent<PotChipObject>() &&
          child.get() != &pot->object()) {
        out.push_back(child.get());
      }
    }
    return out;
  }
  static bool BannerUp(const engine::Ref<engine::Animator>& ani) { return ani->GetBool("MoneyEvent"); }
};

TEST_F(Result, TheMoneyEventExplainsTheWinAsOneMultiplicationWhenItCan) {
  // The explained amount is the win less the stake, divided by the factor: 2500 - 1000 = 1500, and
  // 1500 / 200% = 750. A factor of 0 leaves nothing to divide by, and a win of 900 on a stake of
  // 1000 has no positive remainder.
  const struct {
    const char* percent;
    const char* stake;
    const char* win;
    const char* text;  // "" when there is no explanation
  } cases[] = {
      {"200", "1000", "2500", "750 x 200%\n= 1,500"},
      {"150", "2000", "5000", "2,000 x 150%\n= 3,000"},
      {"200", "1500000", "4000000", "1,250,000 x 200%\n= 2,500,000"},
      {"0", "1000", "2500", ""},    // no factor
      {"200", "1000", "900", ""},   // a win below the stake
  };
  int first = 0;
  for (const auto& c : cases) {
    TestSeat me = Player(kMe, "me");
    me.rank = "0";
    me.totbet = c.stake;
    me.win = c.win;
    Snap snap;
    snap.seats = {me, Player(12, "other")};
    snap.Set("event", "t").Set("evtv", c.percent);
    Apply(snap);
    // Emptied so that the check after the start entry cannot pass on text left by the previous
    // case.
    play->m_MoneyEventName->text.clear();
    snap.History(first, {"start/0/0"});
    Apply(snap);
    EXPECT_EQ(play->m_MoneyEventName->text, std::string(c.percent) + "%") << "the start banner";
    EXPECT_TRUE(BannerUp(play->m_MoneyEventAni));
    snap.History(first, {"start/0/0", "blind/0/0"});
    Apply(snap);
    EXPECT_FALSE(BannerUp(play->m_MoneyEventAni)) << "lowered at the blinds";

    sounds->played.clear();
    snap.History(first, {"start/0/0", "blind/0/0", "result/0/0"});
    Apply(snap);
    const bool explained = *c.text != '\0';
    EXPECT_EQ(BannerUp(play->m_MoneyEventAni), explained) << c.percent << " " << c.win;
    EXPECT_EQ(Played("EventSound"), explained ? 1u : 0u);
    if (explained) {
      EXPECT_EQ(play->m_MoneyEventName->text, c.text);
      // 4.9 s and then 0.2 s more bracket the 5 s mark.
      Step(4.9);
      EXPECT_TRUE(BannerUp(play->m_MoneyEventAni));
      Step(0.2);
      EXPECT_FALSE(BannerUp(play->m_MoneyEventAni)) << "lowered 5 s later";
    } else {
      EXPECT_TRUE(log.Contains("Money Event - no explanation for a win of " + std::string(c.win) + " on a stake of " +
                               c.stake + " at " + c.percent + "%"));
    }
    snap.Set("delaytime", "150");
    Apply(snap);
    // A hand uses three numbers, so steps of ten (0 to 2, 10 to 12) never overlap.
    first += 10;
  }
}

TEST_F(Result, AJackpotHandNamesItsWinnersAndShowsTheJackpotBannerAlone) {
  TestSeat north = Player(12, "north"), south = Player(15, "south");
  south.rank = "0";
  south.win = "3000";
  south.totbet = "1000";
  Snap snap;
  snap.seats = {Player(kMe, "me"), north, south};
  // The money event is left on at 200%, and south's figures would divide evenly: (3000 - 1000) /
  // 200% = 1000. The silence checked below is therefore not due to awkward numbers.
  snap.Set("event", "t").Set("evtv", "200").Set("jackpotcou", "2");
  snap.Set("jackpotu0", "<idx>12</idx><money>1000</money>").Set("jackpotu1", "<idx>15</idx><money>2000</money>");
  Apply(snap);
  // 1234 differs from both shares and from their sum, so the 2000 expected on the banner cannot be
  // mistaken for this value.
  snap.Set("jackpot", "1234");
  PlayHand(snap, 0);
  EXPECT_EQ(play->m_JackpotEventName->text, "north  south  ");
  EXPECT_EQ(play->m_JackpotEventMoney->text, "2000");
  EXPECT_EQ(Played("Spark"), 1u);
  EXPECT_EQ(Played("EventSound"), 0u) << "no money-event explanation in a jackpot hand";
  EXPECT_FALSE(BannerUp(play->m_MoneyEventAni));
  EXPECT_EQ(play->m_JackpotAni->triggerHistory(), (std::vector<std::string>{"JackpotPlay"}));
  Step(4.05);
  EXPECT_EQ(play->m_JackpotAni->triggerHistory(), (std::vector<std::string>{"JackpotPlay", "JackpotIdle"}));
}

TEST_F(Result, EveryWinnersPileLeavesAfter2sFliesAQuarterSecondAndFades) {
  TestSeat me = Player(kMe, "me"), other = Player(12, "other");
  for (TestSeat* s : {&me, &other}) {
    s->rank = "0";
    s->win = "500";
  }
  Snap snap;
  snap.seats = {me, other, Player(13, "third")};
  snap.Set("pot", "1000");
  Apply(snap);
  PlayHand(snap, 0);
  // Set by hand after the result, so the 0 found at 2 s shows that the departing piles emptied the
  // pot.
  pot->m_ChipCount1 = 4;
  Step(1.95);
  EXPECT_TRUE(Piles().empty());
  Step(0.05);
  const auto piles = Piles();
  ASSERT_EQ(piles.size(), 2u) << "one pile per winner";
  EXPECT_EQ(pot->m_ChipCount1, 0) << "the pot empties as the piles leave";
  EXPECT_EQ(Played("WinChip"), 2u);
  Step(0.25);
  const engine::Vec3 avatar0 = seats[0].seat->m_Avata->object().position();
  const engine::Vec3 avatar1 = seats[1].seat->m_Avata->object().position();
  std::vector<engine::Vec3> at{piles[0]->position(), piles[1]->position()};
  // Either pairing is accepted, since the order of the piles among the table's children is not
  // part of the rule.
  EXPECT_TRUE((at[0] == avatar0 && at[1] == avatar1) || (at[0] == avatar1 && at[1] == avatar0));
  Step(0.1);
  const auto* fade = piles[0]->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(fade, nullptr);
  EXPECT_LT(fade->alpha, 1.0f);
  EXPECT_GT(fade->alpha, 0.0f);
  // The raw pointers in piles must not be read after this step, because the objects are gone by
  // its end.
  Step(0.3);
  EXPECT_TRUE(Piles().empty()) << "destroyed after the fade";
}

TEST_F(Result, ShowCardsIsSentTwiceWhenSwitchedOnDuringTheResult) {
  Snap snap;
  snap.seats = {Player(kMe, "me"), Player(12, "other")};
  Apply(snap);
  requests->sent.clear();
  // Changing the toggle without notifying leaves the explicit click handler call below as the one
  // trigger, so the request count is exact.
  play->m_ShowHandCard->SetIsOnWithoutNotify(true);
  play->OnClick_ShowHandCard();
  EXPECT_EQ(requests->Of("showcard"), (std::vector<Sent>{{"showcard", 1}}));
  PlayHand(snap, 0);
  requests->sent.clear();
  play->m_ShowHandCard->SetIsOnWithoutNotify(true);
  play->OnClick_ShowHandCard();
  EXPECT_EQ(requests->Of("showcard"), (std::vector<Sent>{{"showcard", 1}, {"showcard", 1}}));
}

TEST_F(Result, ALeaveWithdrawnBeforeTheResultKeepsThePlayerSeated) {
  Snap snap;
  snap.seats = {Player(kMe, "me"), Player(12, "other")};
  Apply(snap);
  snap.History(0, {"start/0/0"});
  Apply(snap);
  play->OnClick_RoomOut();
  // The second press takes back the leave reserved by the first.
  play->OnClick_RoomOut();
  snap.History(0, {"start/0/0", "result/0/0"});
  Apply(snap);
  // Time has to pass here, or a leave that was merely delayed would go unnoticed.
  Step(8);
  EXPECT_TRUE(requests->Of("roomout").empty());
  EXPECT_EQ(Scene(), "4_HoldemPlay");
}
