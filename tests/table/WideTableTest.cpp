// The table in both layouts on the real scene: full bet piles keep clear of what lies around
// them, and a window turned wide (or back) in the middle of the player's turn keeps the turn,
// the cards, the pot and the amount he chose, while chips still in the air land on the piles'
// new places.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/components/Layout.h"
#include "scenes/TableLayout.h"
#include "tests/table/TableTestSupport.h"

using namespace tabletest;
using engine::LayoutKind;
using engine::Rect;
using engine::SceneObject;

namespace {

const char* NameOf(LayoutKind kind) { return kind == LayoutKind::Wide ? "wide" : "tall"; }

Rect Box(const SceneObject& o) {
  const auto c = o.WorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (engine::Vec2 p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

// Overlapping by more than a rounding.
bool Overlap(const Rect& a, const Rect& b) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 0.5f && std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 0.5f;
}

std::string Seat(int i) { return "Canvas/Seats/Seat" + std::to_string(i); }

class WideTable : public TableFixture {
 protected:
  void OpenIn(LayoutKind kind) {
    engine::SwitchLayout(*engine, kind);
    Open();
    LogIn(kMe, 5000000);
  }

  // Four players; the local one (9) has his cards, three community cards lie open.
  static Snap Hand(const std::string& turn) {
    Snap snap;
    for (int idx : {3, 7, 9, 1}) {
      TestSeat seat;
      seat.idx = idx;
      seat.nick = "nick" + std::to_string(idx);
      seat.money = "5000000";
      seat.hand = idx == kMe ? "SA/H10" : "";
      snap.seats.push_back(seat);
    }
    snap.Set("bettinguseridx", turn).Set("call", "200000").Set("pot", "300000").Set("minbettingmoney", "200000");
    snap.Set("oncard", "C2/D7/SA");
    snap.History(0, {"start/0/0", "blind/7/100000"});
    return snap;
  }

  std::string TextOf(const std::string& path) {
    SceneObject* o = Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  engine::Sprite SpriteOf(const std::string& path) {
    SceneObject* o = Find(path);
    engine::Image* i = o ? o->GetComponent<engine::Image>() : nullptr;
    return i ? i->sprite : engine::Sprite{};
  }
  // The seat showing the player of `idx`.
  int SeatOf(int idx) {
    for (size_t i = 0; i < seats.size(); ++i) {
      if (seats[i].player && seats[i].player->m_PlayerIdx == idx) return static_cast<int>(i);
    }
    return -1;
  }
};

// Every seat all in: its pile is the tallest there is. Neither its chips nor its amount may lie
// on the pot's plate, on any seat's cards or plate, or on another seat's bet, nor leave the canvas.
TEST_F(WideTable, NineAllInPilesStayClearOfThePotPlateTheCardsAndThePlatesInBothLayouts) {
  for (LayoutKind kind : {LayoutKind::Tall, LayoutKind::Wide}) {
    SCOPED_TRACE(NameOf(kind));
    OpenIn(kind);
    players->m_MyPlayerIdx = kMe;
    Snap snap;
    for (int idx = 1; idx <= 9; ++idx) {
      TestSeat seat;
      seat.idx = idx;
      seat.nick = "nick" + std::to_string(idx);
      seat.money = "0";  // everything is in the pile
      seat.nowbet = "5000000";
      seat.state = "Betting";
      seat.hand = idx == kMe ? "SA/H10" : "";
      snap.seats.push_back(seat);
    }
    snap.Set("pot", "45000000");
    Apply(snap);
    snap.History(0, {"start/0/0"});
    Apply(snap);
    for (int idx = 1; idx <= 9; ++idx) {
      snap.History(idx, {"bet/" + std::to_string(idx) + "/5000000"});
      Apply(snap);
      Step(0.1);
    }
    Step(3);

    struct Part {
      std::string path;
      Rect box;
    };
    std::vector<std::vector<Part>> bets(kSeats), own(kSeats);
    for (int i = 0; i < kSeats; ++i) {
      const std::string seat = Seat(i) + "/";
      ASSERT_TRUE(Shown(Find(seat + "BetPile/BetMoneyBar"))) << seat;
      SceneObject& bar = *Find(seat + "BetPile/BetMoneyBar");
      bets[i].push_back({bar.Path(), Box(bar)});
      size_t chips = 0;
      for (int k = 0; k < 4; ++k) {
        for (const auto& chip : Find(seat + "BetPile/ChipStack" + std::to_string(k) + "/Holder")->children()) {
          if (!chip->activeInHierarchy()) continue;
          bets[i].push_back({chip->Path(), Box(*chip)});
          ++chips;
        }
      }
      ASSERT_EQ(chips, 8u + 3 + 5 + 7) << seat << " the all-in pile";
      for (const char* part : {"HandCardObj1", "HandCardObj2", "Plate"}) own[i].push_back({seat + part, Box(*Find(seat + part))});
    }
    const Rect canvas = Box(*Find("Canvas"));
    const Part pot{"PotPlate", Box(*Find("Canvas/Table/PotPlate"))};
    std::set<std::string> faults;  // one line per stack or bar and what it lies on
    for (int i = 0; i < kSeats; ++i) {
      for (const Part& bet : bets[i]) {
        const std::string what = bet.path.substr(0, bet.path.find("/Holder"));
        if (bet.box.x < canvas.x || bet.box.xMax() > canvas.xMax() || bet.box.y < canvas.y || bet.box.yMax() > canvas.yMax())
          faults.insert(what + " leaves the canvas");
        std::vector<Part> others{pot};
        for (int j = 0; j < kSeats; ++j) {
          others.insert(others.end(), own[j].begin(), own[j].end());
          if (j != i) others.insert(others.end(), bets[j].begin(), bets[j].end());
        }
        for (const Part& other : others) {
          if (Overlap(bet.box, other.box)) faults.insert(what + " lies on " + other.path.substr(0, other.path.find("/Holder")));
        }
      }
    }
    std::string lines;
    for (const std::string& f : faults) lines += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << lines;
  }
}

// The player opened the slider window and chose an amount, a raise's chips still flying to its
// pile, when the window is resized across the line; then he confirms and the round ends.
TEST_F(WideTable, ALayoutSwitchMidTurnKeepsTheTurnTheCardsThePotAndTheAmount) {
  const struct {
    const char* how;
    LayoutKind from, to;
  } cases[] = {{"typed", LayoutKind::Tall, LayoutKind::Wide}, {"slid", LayoutKind::Wide, LayoutKind::Tall}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + ", " + NameOf(c.from) + " to " + NameOf(c.to));
    OpenIn(c.from);
    requests->sent.clear();
    Apply(Hand("7"));
    Apply(Hand("7"));
    Step(1);
    Snap raised = Hand("9");
    raised.seats[1]->nowbet = "400000";
    raised.History(0, {"start/0/0", "blind/7/100000", "bet/7/400000"});
    Apply(raised);
    Frame();
    ASSERT_TRUE(root->m_IsMyTurn);
    ASSERT_TRUE(buttons->m_BetBtn && buttons->m_BetBtn->Press());
    Frame();
    const std::string window = "Canvas/BettingBtns/BettingSliderPanel/SliderWindow";
    ASSERT_TRUE(Shown(Find(window)));
    engine::InputField* field = betting->m_BetAmountField.get();
    if (std::string(c.how) == "typed") {
      engine->input().SetFocus(field);
      engine->input().TextInput("1234567");
    } else {
      for (int n = 0; n < 2; ++n) Find(window + "/PlusBtn")->GetComponent<engine::Button>()->Press();
    }
    Frame();
    const std::uint64_t chosen = betting->m_MyBettingMoney;
    const std::string typed = field->text(), shown = TextOf(window + "/ConfirmBtn/MyBetMoneyText");
    ASSERT_GT(chosen, 400000u);
    const std::string pot = TextOf("Canvas/Table/PotPlate/PotMoneyText");
    const std::string card = Seat(0) + "/HandCardObj1";
    const engine::Sprite face = SpriteOf(card), flop = SpriteOf("Canvas/Table/CommunityCard/Card2");
    const int raiser = SeatOf(7);
    ASSERT_GT(raiser, 0);

    ASSERT_TRUE(engine::SwitchLayout(*engine, c.to));
    Step(1);

    EXPECT_EQ(engine->canvasSize(), c.to == LayoutKind::Wide ? (engine::Vec2{1920, 1080}) : (engine::Vec2{1080, 1920}));
    EXPECT_TRUE(root->m_IsMyTurn);
    EXPECT_TRUE(Shown(Find(window)));
    EXPECT_EQ(betting->m_MyBettingMoney, chosen);
    EXPECT_EQ(field->text(), typed);
    EXPECT_EQ(TextOf(window + "/ConfirmBtn/MyBetMoneyText"), shown);
    EXPECT_EQ(TextOf("Canvas/Table/PotPlate/PotMoneyText"), pot);
    EXPECT_EQ(SpriteOf(card), face);
    EXPECT_EQ(SpriteOf("Canvas/Table/CommunityCard/Card2"), flop);
    // The cards rest at the new layout's places, the raise's chips on the pile's new place.
    const auto& seatsOfLayout = c.to == LayoutKind::Wide ? scenes::table_layout::kWideSeats : scenes::table_layout::kSeats;
    EXPECT_EQ(Find(Seat(raiser) + "/BetPile")->anchoredPosition(), seatsOfLayout[static_cast<size_t>(raiser)].bet);
    const Rect pile = Box(*Find(Seat(raiser) + "/BetPile"));
    size_t landed = 0;
    for (const auto& chip : Find(Seat(raiser) + "/BetPile/ChipStack0/Holder")->children()) {
      if (!chip->activeInHierarchy()) continue;
      ++landed;
      const engine::Vec2 at = chip->position().xy();
      EXPECT_TRUE(at.x >= pile.x && at.x <= pile.xMax() && at.y >= pile.y && at.y <= pile.yMax())
          << chip->Path() << " at " << at.x << ", " << at.y;
    }
    EXPECT_EQ(landed, 4u) << "the raise's chips";
    const CardObject& mine = *seats[0].seat->m_HandCardObj1;
    EXPECT_NEAR(mine.object().position().x, mine.RestPosition().x, 0.01f);
    EXPECT_NEAR(mine.object().position().y, mine.RestPosition().y, 0.01f);

    engine->input().SetFocus(nullptr);
    Find(window + "/ConfirmBtn")->GetComponent<engine::Button>()->Press();
    Step(1);
    EXPECT_EQ(requests->Actions(), (std::vector<Sent>{{"bet", static_cast<std::int64_t>(chosen)}, {"bet", static_cast<std::int64_t>(chosen)}}));

    // The round ends: the piles slide to the pot and come back, empty, to the new places.
    Snap next = Hand("3");
    next.History(0, {"start/0/0", "blind/7/100000", "bet/7/400000", "bet/9/" + std::to_string(chosen), "flob/0/0"});
    Apply(next);
    Step(1);
    SceneObject& slid = *Find(Seat(raiser) + "/BetPile");
    EXPECT_FALSE(slid.activeSelf());
    EXPECT_EQ(slid.anchoredPosition(), seatsOfLayout[static_cast<size_t>(raiser)].bet) << "back from the pot";
  }
}

}  // namespace
