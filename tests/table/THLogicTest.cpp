// The table logic: which history entries are new, the polling rhythm, one hand-over per entry,
// the after-hand check, and snapshots that cannot be applied.

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/ClientObject.h"
#include "tests/table/TableTestSupport.h"

using namespace tabletest;
using HistoryType = GameData::GameHistroyType;

namespace {

// Checks how the table reacts to a sequence of server snapshots. The first test feeds the history
// filter directly; the others run the table scene, where a Snap is turned into tag text, decoded,
// and handed to the table logic. Results are read back from the recorded requests, the captured
// log, the scene name and the managers' public state. Open must come before LogIn, because LogIn
// can tell the player manager who the local player is only once the scene has been built. A Snap
// keeps its fields and history between Apply calls, so a later snapshot repeats what was set
// before unless it is replaced.
std::vector<GameData::GameHistoryData> Entries(std::vector<int> numbers) {
  std::vector<GameData::GameHistoryData> out;
  for (int n : numbers) out.push_back({n, HistoryType::Call, 1, 0});
  return out;
}

std::vector<int> Numbers(const std::vector<GameData::GameHistoryData>& entries) {
  std::vector<int> out;
  for (const auto& e : entries) out.push_back(e.HistoryNum);
  return out;
}

// Money is text because it goes straight into a tag. The index equals LogIn's default user, which
// is how the table recognises this seat as the local player's.
TestSeat Me(std::string money = "1000") {
  TestSeat s;
  s.idx = TableFixture::kMe;
  s.nick = "me";
  s.money = std::move(money);
  return s;
}

TestSeat Other(int idx) {
  TestSeat s;
  s.idx = idx;
  s.nick = "p" + std::to_string(idx);
  return s;
}

}  // namespace

TEST(HistoryMgrTest, OnlyEntriesAfterTheLastHandledAreNewAndARestartedCountTakesAll) {
  const struct {
    int max;
    std::vector<int> carried;
    // No value and an empty list are different results: no value means nothing changed, while an
    // empty list reports that the history was cleared. With 5 handled, an empty history gives the
    // empty list and resets the maximum to -1; at -1 already, it gives no value.
    std::optional<std::vector<int>> fresh;
    int maxAfter;
  } cases[] = {
      {-1, {0, 1, 2}, std::vector<int>{0, 1, 2}, 2},
      {5, {3, 4, 5, 6, 7}, std::vector<int>{6, 7}, 7},
      {7, {3, 4, 5, 6, 7}, std::nullopt, 7},          // nothing new
      {40, {0, 1, 2}, std::vector<int>{0, 1, 2}, 2},  // the server counts from 0 again
      {5, {}, std::vector<int>{}, -1},                // an empty history starts over
      {-1, {}, std::nullopt, -1},
  };
  for (const auto& c : cases) {
    table::HistoryMgr history;
    history.m_MaxHistory = c.max;
    const auto fresh = history.CheckNewHistory(Entries(c.carried));
    // This has to stop the test on a mismatch, since the block below dereferences the expected
    // list whenever the filter returned one.
    ASSERT_EQ(fresh.has_value(), c.fresh.has_value()) << "max " << c.max;
    if (fresh) {
      EXPECT_EQ(Numbers(*fresh), *c.fresh) << "max " << c.max;
    }
    EXPECT_EQ(history.m_MaxHistory, c.maxAfter) << "max " << c.max;
  }
}

class Polling : public TableFixture {};

TEST_F(Polling, OneRequestOutAtATime_0_3sAfterTheLatestReplyAndAgainAfter2sOfSilence) {
  THGameInfo::m_RoomIdx = 42;
  Open();  // one frame: 0.05 s
  Step(0.45);
  auto polls = requests->Of("gamedata");
  ASSERT_EQ(polls.size(), 1u);
  EXPECT_EQ(polls[0].value, 42);
  // Time moves in frames of 0.05 s, so a request can go out up to one frame after it is due. The
  // small extra absorbs floating-point error.
  EXPECT_NEAR(polls[0].time, 0.3, kFrame + 1e-6);

  // Replies every 0.1 s: none of them is answered while the next one comes sooner than 0.3 s.
  Snap snap;
  snap.seats = {Me()};
  for (int i = 0; i < 10; ++i) {
    Apply(snap);
    Step(0.1);
  }
  EXPECT_EQ(requests->Of("gamedata").size(), 1u);
  // The loop ends with a 0.1 s step after its last Apply, so the latest reply lies 0.1 s back:
  // applied at about 1.4 s, with the clock now at 1.5 s. The next request is therefore due at
  // about 1.7 s.
  const double lastReply = engine->time() - 0.1;
  Step(0.3);
  polls = requests->Of("gamedata");
  ASSERT_EQ(polls.size(), 2u);
  EXPECT_NEAR(polls[1].time, lastReply + 0.3, kFrame + 1e-6);

  // No reply: the request is repeated every 2 s.
  Step(4.1);
  // With the second request at about 1.7 s, the repeats fall at about 3.7 s and 5.7 s. The clock
  // stops near 5.9 s, which makes four in total.
  polls = requests->Of("gamedata");
  ASSERT_EQ(polls.size(), 4u);
  EXPECT_NEAR(polls[2].time - polls[1].time, 2.0, kFrame + 1e-6);
  EXPECT_NEAR(polls[3].time - polls[2].time, 2.0, kFrame + 1e-6);
}

TEST_F(Polling, SwitchingTheTableOffDropsTheCallbackAndTheRoom) {
  THGameInfo::m_RoomIdx = 42;
  Open();
  EXPECT_TRUE(static_cast<bool>(client->OnGameData));
  // The load replaces the table scene, so only things that outlive it are checked afterwards: the
  // client owned by the fixture and the static room index.
  engine->scenes().LoadSceneNow("2_1Channel");
  EXPECT_FALSE(static_cast<bool>(client->OnGameData));
  EXPECT_EQ(THGameInfo::m_RoomIdx, 0);
}

class History : public TableFixture {};

TEST_F(History, EachEntryReachesBothManagersOnceWithTheLogLines) {
  Open();
  LogIn();
  Snap snap;
  snap.seats = {Me(), Other(12)};
  snap.History(0, {"start/0/0", "blind/0/0"});
  Apply(snap);
  Apply(snap);  // the same entries again
  EXPECT_EQ(log.Count("New History - 0 -> Start / 0 / 0"), 1u);
  EXPECT_EQ(log.Count("History work - 1 -> Blind / 0 / 0"), 1u);
  EXPECT_EQ(log.Count("NewHistory - Blind"), 1u);

  // Entries 0 and 1 are sent again in front of 2, 3 and 4. Only the numbers above 1 count as new,
  // so the Blind line stays at one and the highest handled number becomes 4.
  snap.History(0, {"start/0/0", "blind/0/0", "call/12/100", "fold/9/0", "bet/12/300"});
  Apply(snap);
  EXPECT_EQ(log.Count("History work - 1 -> Blind / 0 / 0"), 1u);
  EXPECT_TRUE(log.Contains("History work - 2 -> Call / 12 / 100"));
  EXPECT_TRUE(log.Contains("History work - 4 -> Betting / 12 / 300"));
  EXPECT_EQ(logic->m_HisMgr.m_MaxHistory, 4);
}

TEST_F(History, TheEntriesOfASnapshotThatFailsArriveOnceWithTheNextGoodOne) {
  Open();
  LogIn();
  TestSeat broken = Other(12);
  broken.nowbet = "x";
  Snap snap;
  snap.seats = {Me(), Other(12)};
  Apply(snap);
  Snap bad = snap;
  bad.seats[1] = broken;
  bad.History(0, {"call/12/100", "blind/0/0"});
  EXPECT_THROW(Apply(bad), table::SnapshotError);
  // The failed snapshot must neither report its entries nor move the highest handled number. If it
  // did move it, the same entries in the next good snapshot would be filtered out as old and lost.
  EXPECT_FALSE(log.Contains("NewHistory - Call"));
  snap.History(0, {"call/12/100", "blind/0/0"});
  Apply(snap);
  Apply(snap);
  EXPECT_EQ(log.Count("NewHistory - Call"), 1u);
  EXPECT_EQ(log.Count("NewHistory - Blind"), 1u);
}

TEST_F(History, ResultMarksTheEndOfTheHandAndLogsTheRankedSeats) {
  Open();
  LogIn();
  TestSeat me = Me();
  me.rank = "0";
  me.win = "500";
  Snap snap;
  snap.seats = {me, std::nullopt};
  Apply(snap);
  // Numbering may begin above 0: the first snapshot carried no history, so entry 3 is simply
  // higher than the last one handled. Entry 4 below is new for the same reason and clears the
  // end-of-hand mark.
  snap.History(3, {"result/0/0"});
  Apply(snap);
  EXPECT_TRUE(logic->m_IsEndGame);
  EXPECT_TRUE(play->m_IsResult);
  EXPECT_TRUE(log.Contains("UserIdx : 9 / Rank : 0 / WinMoney : 500"));
  snap.History(4, {"start/0/0"});
  Apply(snap);
  EXPECT_FALSE(logic->m_IsEndGame);
}

// The table after a hand: the server's countdown decides between a reset for the next hand, a
// check of the player's money, or nothing.
struct AfterHandCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  bool afterResult;
  // Kept as text so that a value that is not a number can be sent too.
  const char* delay;
  const char* myMoney;  // the wallet follows the seat; the big blind is 100
  bool reset, leaves;
};

class AfterHand : public TableFixture, public ::testing::WithParamInterface<AfterHandCase> {};

TEST_P(AfterHand, CountdownDecides) {
  const AfterHandCase& c = GetParam();
  Open();
  LogIn();
  Snap snap;
  snap.seats = {Me(c.myMoney), Other(12)};
  Apply(snap);
  if (c.afterResult) {
    snap.History(0, {"result/0/0"});
    Apply(snap);
  }
  // Only a rise from this point counts as a reset, so show-card requests sent while the table
  // opened or the result arrived do not matter.
  const size_t showCardsBefore = requests->Of("showcard").size();
  snap.Set("delaytime", c.delay);
  Apply(snap);
  EXPECT_EQ(requests->Of("showcard").size() > showCardsBefore, c.reset) << "reset clears the table";
  // The result mark survives only if a result came in and no reset followed. It is read before the
  // next frame, because a scene load would destroy the manager behind this pointer.
  EXPECT_EQ(play->m_IsResult, c.afterResult && !c.reset);
  Frame();  // a scene load takes effect at the end of the frame (and ends the table)
  EXPECT_EQ(requests->Of("roomout").size(), c.leaves ? 1u : 0u);
  EXPECT_EQ(Scene(), c.leaves ? "3_LobbyHoldem" : "4_HoldemPlay");
}

// The money check is a strict comparison: with a big blind of 100, a player with 50 leaves and one
// with exactly 100 stays. At 150 the table resets and a broke player leaves as well; at 5000, or
// with an unreadable countdown, even 50 keeps his seat.
INSTANTIATE_TEST_SUITE_P(
    Table, AfterHand,
    ::testing::Values(AfterHandCase{"Reset", true, "150", "5000", true, false},
                      AfterHandCase{"ResetAndBroke", true, "150", "50", true, true},
                      AfterHandCase{"MoneyBelowBigBlind", true, "3000", "50", false, true},
                      AfterHandCase{"MoneyEqualToBigBlind", true, "3000", "100", false, false},
                      AfterHandCase{"TooEarly", true, "5000", "50", false, false},
                      AfterHandCase{"NotANumber", true, "soon", "50", false, false},
                      AfterHandCase{"NoResultYet", false, "150", "50", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(History, WithoutTheRoomListInTheBuildTheWayBackIsTheChannelScreen) {
  // Leaves 3_LobbyHoldem unregistered. 2_1Channel is registered by the fixture's constructor, so
  // it is there to fall back on.
  Open(/*lobbyInBuild=*/false);
  LogIn();
  Snap snap;
  snap.seats = {Me("50")};
  Apply(snap);
  snap.History(0, {"result/0/0"});
  Apply(snap);
  snap.Set("delaytime", "3000");
  Apply(snap);
  Frame();
  EXPECT_EQ(Scene(), "2_1Channel");
  EXPECT_TRUE(log.Contains("Scene 3_LobbyHoldem is not available in this build; going to 2_1Channel"));
}

class BadSnapshot : public TableFixture {};

// Scripted snapshot sequences through the history filter: a bad snapshot changes nothing, and the
// next good one naming the player gives him his buttons, once per turn.
TEST_F(BadSnapshot, ABadSnapshotMidTurnNeverCostsThePlayerHisNextTurn) {
  struct Step {
    const char* turn;                 // bettinguseridx; nullptr: a snapshot whose pot does not read
    std::vector<std::string> history;  // from entry 0
    bool act = false;                 // the player presses call after this snapshot
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    bool buttons;
    // Compared by kind and amount only; the time a request went out is not part of equality.
    std::vector<Sent> wire;
  } cases[] = {
      {"bad mid-turn, then his turn goes on", {{"9", {}}, {nullptr, {}}, {"9", {}}}, true, {}},
      {"he calls, a bad one, a re-raise names him again",
       {{"9", {}, true}, {nullptr, {"call/9/100"}}, {"9", {"call/9/100", "bet/12/300"}}}, true, {{"call", 0}}},
      {"he calls, a bad one, a new street names him",
       {{"9", {}, true}, {nullptr, {"call/9/100"}}, {"9", {"call/9/100", "flob/0/0"}}}, true, {{"call", 0}}},
      {"he calls and the server still names him", {{"9", {}, true}, {"9", {}}, {"9", {"call/9/100"}}}, false, {{"call", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    LogIn();
    // One recorder serves all the cases, so the requests of the previous case have to go. Open
    // builds a fresh scene each time, which is why LogIn is repeated as well.
    requests->sent.clear();
    Snap snap;
    snap.seats = {Me(), Other(12)};
    snap.Set("call", "100");
    Apply(snap);
    for (const Step& step : c.steps) {
      // Works on a copy, so the turn, pot and history of one step do not carry over into the next.
      Snap next = snap;
      if (!step.history.empty()) next.History(0, step.history);
      if (step.turn) {
        next.Set("bettinguseridx", step.turn);
        Apply(next);
      } else {
        // The snapshot also names user 12 as the one to act. If any of it were applied before the
        // pot fails to read, the turn would move away from the player.
        next.Set("bettinguseridx", "12").Set("pot", "12x");
        // Raised by hand to show that a failing snapshot still lowers it; left up, it would hold
        // back the next polling request.
        logic->m_SendRefesh = true;
        EXPECT_THROW(Apply(next), table::SnapshotError);
        EXPECT_FALSE(logic->m_SendRefesh) << "the next request still goes out";
      }
      Frame();
      if (step.act) {
        betting->OnClick_Call();
        Frame();
      }
    }
    // Checked after the last step only. In the final case his own call entry is no reason to offer
    // the turn again, so the buttons stay away and one call is sent.
    EXPECT_EQ(Shown(buttons->m_FoldBtn) && buttons->m_FoldBtn->interactable, c.buttons);
    EXPECT_EQ(requests->Actions(), c.wire);
  }
}

TEST_F(BadSnapshot, ABadFirstSnapshotLeavesTheTableReadyForTheFirstGoodOne) {
  Open();
  LogIn();
  players->m_MyPlayerIdx = -1;  // as the table opens: the driver tells it with the first snapshot
  engine::SceneObject& driver = engine->scenes().activeScene()->CreateRoot("Driver");
  // This local hides the fixture's protocol client of the same name. It stands for the driver's
  // component, from which the table takes the user index.
  auto& client = driver.AddComponent<WebSockClient::ClientObject>();
  client.m_UserIdx = kMe;
  Snap snap;
  snap.seats = {Me(), Other(12)};
  snap.Set("minbettingmoney", "lots");
  EXPECT_THROW(Apply(snap), table::SnapshotError);
  // The flag must stay up after a failure, so that the first-time setup, including learning the
  // player's index, runs with the next good snapshot.
  EXPECT_TRUE(logic->FirstRecvGameData);
  snap.Set("minbettingmoney", "100");
  Apply(snap);
  EXPECT_EQ(players->m_MyPlayerIdx, kMe);
  snap.Set("bettinguseridx", "9");
  Apply(snap);
  Frame();
  EXPECT_TRUE(Shown(buttons->m_FoldBtn)) << "betting works for the whole stay";
}

TEST_F(BadSnapshot, FailuresReachTheClientsDispatchWhichLogsThem) {
  Open();
  Snap snap;
  snap.seats = {Me()};
  // Queued as raw text instead of using Apply, so the error is thrown inside the client's own
  // dispatch and does not reach the test.
  client->AddRecvString(snap.Text());
  snap.Set("minbettingmoney", std::nullopt);
  client->AddRecvString(snap.Text());
  while (client->ProcessRecvString()) {
  }
  EXPECT_FALSE(logic->FirstRecvGameData);
  bool logged = false;
  for (const auto& line : log.Texts()) logged |= line.find("MinBettingMoney is not a number") != std::string::npos;
  EXPECT_TRUE(logged);
}

TEST_F(BadSnapshot, MoreSeatsThanTheTableShowsAreCut) {
  Open();
  LogIn();
  Snap snap;
  for (int i = 0; i < 11; ++i) snap.seats.push_back(Other(100 + i));
  // Puts the player at position 10, beyond the nine places shown. He must still get place 0,
  // followed by users 100 to 107, while 108 and 109 are dropped.
  snap.seats[10] = Me();
  Apply(snap);
  EXPECT_TRUE(log.Contains("Snapshot has 11 seats, the table shows 9; the rest are left out"));
  EXPECT_EQ(seats[0].player->m_PlayerIdx, kMe);
  EXPECT_EQ(seats[8].player->m_PlayerIdx, 107);
}
