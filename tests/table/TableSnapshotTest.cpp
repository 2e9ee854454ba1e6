// The typed snapshot on its own: server texts through the protocol client's reader into numbers,
// user indexes and card codes, and the first field that does not read failing the whole snapshot.

#include <gtest/gtest.h>

#include "table/TableSnapshot.h"
#include "tests/table/TableTestSupport.h"

namespace {

using tabletest::Snap;
using tabletest::TestSeat;

// Turns a test snapshot into the typed one without a scene or engine: the text is parsed into
// tags, decoded by the protocol client's reader, and then converted field by field. One test
// checks the converted values of a good snapshot. The other spoils a single field of that same
// snapshot per case and expects a SnapshotError, which passes through this helper to the caller.
table::TableSnapshot Read(const Snap& snap) {
  const auto root = WebSockClient::TagParser::Parser(snap.Text());
  return table::TableSnapshot::Read(*WebSockClient::GameClient::ReadGameData(*root->GetNode("gamedata")));
}

// The local player and one opponent, a free seat between them.
Snap TwoPlayers() {
  TestSeat me, other;
  me.idx = 9;
  me.money = "4500";
  me.hand = "SA/H10";
  me.nowbet = "200";
  me.rank = "0";
  me.win = "1500";
  other.idx = 3;
  other.state = "Fold";
  // Empty rather than the default "1", to show that a missing rank is not read as 0, which would
  // make this folded player a winner too.
  other.rank = "";
  Snap snap;
  snap.seats = {me, std::nullopt, other};
  snap.Set("pot", "1500").Set("call", "200").Set("bettinguseridx", "9").Set("bettinglefttime", "62.5");
  snap.Set("oncard", "C2/D7/SA");
  return snap;
}

TEST(TableSnapshot, ReadsNumbersIndexesAndCardCodesOnce) {
  const table::TableSnapshot t = Read(TwoPlayers());
  EXPECT_EQ(t.pot, 1500u);
  EXPECT_EQ(t.call, 200u);
  EXPECT_EQ(t.bettingUserIdx, 9);
  EXPECT_FLOAT_EQ(t.leftPercent, 62.5f);
  ASSERT_TRUE(t.community);
  // C2 reads as 18, D7 as 39 and SA as 78, and the two cards not yet dealt stay 0. The same ace
  // has code 78 in the player's hand below.
  EXPECT_EQ(*t.community, (table::BoardCodes{18, 39, 78, 0, 0}));
  ASSERT_EQ(t.seats.size(), 3u);
  EXPECT_FALSE(t.seats[1].IsOccupied()) << "a free seat carries nothing";
  // Seats are looked up by user index, not by position: user 9 sits at position 0 and user 3 at
  // position 2, behind the free seat.
  const table::SnapshotSeat* me = t.SeatOf(9);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->money, 4500u);
  EXPECT_EQ(me->nowBet, 200u);
  EXPECT_EQ(me->handCard, (table::HandCodes{78, 58}));
  EXPECT_EQ(me->winMoney, 1500u);
  EXPECT_EQ(t.RankZero(), me);
  const table::SnapshotSeat* other = t.SeatOf(3);
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->IsFold());
  EXPECT_EQ(other->rank, std::nullopt) << "an empty rank is none, never the winner";
  EXPECT_EQ(other->winMoney, std::nullopt) << "-1 is no win";
  EXPECT_EQ(other->handCard, (table::HandCodes{0, 0}));
}

TEST(TableSnapshot, TheFirstFieldThatDoesNotReadFailsTheWholeSnapshotAndNamesIt) {
  const struct {
    const char* name;
    std::function<void(Snap&)> spoil;
    const char* field;  // named in the error
    const char* value;  // never echoed
  } cases[] = {
      {"pot garbled", [](Snap& s) { s.Set("pot", "15x0"); }, "PotMoney", "15x0"},
      {"pot missing", [](Snap& s) { s.Set("pot", std::nullopt); }, "PotMoney", ""},
      {"negative call", [](Snap& s) { s.Set("call", "-200"); }, "CallMoney", "-200"},
      {"turn not a number", [](Snap& s) { s.Set("bettinglefttime", "soon"); }, "BettingLeftTime", "soon"},
      {"chips garbled", [](Snap& s) { s.seats[0]->money = "4,500"; }, "Money", "4,500"},
      {"rank garbled", [](Snap& s) { s.seats[2]->rank = "1st"; }, "Rank", "1st"},
      {"three hole cards", [](Snap& s) { s.seats[0]->hand = "SA/H10/C2"; }, "HandCard", "SA/H10/C2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so exactly one field is bad and the error can only be about that
    // one.
    Snap snap = TwoPlayers();
    c.spoil(snap);
    try {
      Read(snap);
      // Reached only when the read succeeds, which is the failure here.
      ADD_FAILURE() << "read";
    } catch (const table::SnapshotError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.field), std::string::npos) << what;
      // The missing pot has no value to look for. Searching for an empty string always finds it at
      // position 0, so the check below would fail for no reason.
      if (*c.value) {
        EXPECT_EQ(what.find(c.value), std::string::npos) << what;
      }
    }
  }
}

}  // namespace
