// The seats: rotation around the local player, one seat of a snapshot, the players' voices, the
// result marks, the dealer mark and the seat display's own rules.

#include <gtest/gtest.h>

#include "tests/table/TableTestSupport.h"

using namespace tabletest;

namespace {

// Applies snapshots built from small case tables and compares the seat display, the sounds and the
// log with what is expected. SetUp only opens the scene, because the rotation test varies the
// login; the other tests log in before their first snapshot. The table remembers which history
// numbers it has handled, so loops that play several hands give each one fresh numbers, and those
// that reach a result end with a snapshot that clears the table. Expected hand names come from
// CardData itself, so the tests check the wiring and not the wording.
TestSeat Player(int idx, int avatar = 2) {
  TestSeat s;
  s.idx = idx;
  s.nick = "p" + std::to_string(idx);
  s.avatar = avatar;
  return s;
}

}  // namespace

class Seats : public TableFixture {
 protected:
  void SetUp() override { Open(); }

  // Lists the player indexes in display order, skipping empty seats, which carry -1. The order is
  // what the rotation test compares.
  std::vector<int> OnScreen() const {
    std::vector<int> out;
    for (const auto& s : seats) {
      if (s.player->m_PlayerIdx != -1) out.push_back(s.player->m_PlayerIdx);
    }
    return out;
  }
};

TEST_F(Seats, TheLocalPlayerSitsFirstAndTheOthersFollowInTableOrder) {
  // The snapshot order is 3, 7, 9, 1. With 9 as the local player the list is turned to start there
  // and wraps around: 9, 1, 3, 7. Index 5 sits nowhere, so the observer sees the order unturned.
  const struct {
    const char* name;
    std::optional<int> loggedIn;  // none: no player record, the index of the first snapshot serves
    std::vector<int> shown;
  } cases[] = {
      {"logged in", 9, {9, 1, 3, 7}},
      {"observer", 5, {3, 7, 9, 1}},
      {"no record", std::nullopt, {9, 1, 3, 7}},
  };
  for (const auto& c : cases) {
    // Drops the player record of the previous case; without this the last case would still find
    // observer 5 logged in.
    PlayerInfo::ZeroSet();
    if (c.loggedIn) LogIn(*c.loggedIn);
    // Set in all three cases, yet the observer's list stays unturned: a player record takes
    // precedence over this index, which counts only when there is none.
    players->m_MyPlayerIdx = 9;
    Snap snap;
    snap.seats = {Player(3), Player(7), Player(9), Player(1)};
    Apply(snap);
    EXPECT_EQ(OnScreen(), c.shown) << c.name;
    // Holds for the observer too, where the first seat belongs to somebody else.
    EXPECT_EQ(players->m_PlayerSelf.get(), seats[0].player) << c.name;
  }
}

TEST_F(Seats, SetDataShowsTheStateMarksTheLeaveMarkAndEmptySeats) {
  LogIn();
  // The bet decides between two marks for the same state: Call with 0 is a check, Call with 200 a
  // call. AllIn and None light none of the four.
  const struct {
    const char* state;
    const char* nowbet;
    const char* mark;  // the one state mark shown, or "" for none
  } cases[] = {
      {"Call", "0", "CheckState"}, {"Call", "200", "CallState"}, {"Betting", "300", "RaiseState"},
      {"Fold", "0", "FoldState"},  {"AllIn", "500", ""},         {"None", "0", ""},
  };
  for (const auto& c : cases) {
    TestSeat me = Player(kMe);
    me.state = c.state;
    me.nowbet = c.nowbet;
    me.exit = true;
    Snap snap;
    // The second seat is empty, which the checks after the loop rely on.
    snap.seats = {me, std::nullopt};
    Apply(snap);
    // Going through all four marks also proves that the mark of the previous case was taken down.
    for (const char* mark : {"CallState", "CheckState", "RaiseState", "FoldState"}) {
      EXPECT_EQ(Shown(seats[0].root->Find(mark)), std::string(mark) == c.mark) << c.state << "/" << c.nowbet << " " << mark;
    }
    EXPECT_TRUE(Shown(seats[0].seat->m_ExitWaitingBar.get()));
  }
  EXPECT_EQ(seats[1].player->m_PlayerIdx, -1);
  EXPECT_EQ(seats[1].seat->m_UserNameText->text, "");
  EXPECT_FALSE(Shown(seats[1].seat->m_HandCardObj1));
}

TEST_F(Seats, ABrokenSeatDropsTheWholeSnapshotAndTheSeatsStayAsTheyWere) {
  LogIn(kMe, 777);
  Snap snap;
  snap.seats = {Player(kMe), Player(12)};
  Apply(snap);
  const std::string name = seats[1].seat->m_UserNameText->text;
  // Each value breaks one field: text where a number belongs, a negative bet, a digit followed by
  // a letter, and a hand of three cards. The member pointer lets one loop body spoil a different
  // field each time.
  const struct {
    const char* field;
    std::string TestSeat::*member;
    const char* value;
  } cases[] = {
      {"money", &TestSeat::money, "lots"}, {"nowbet", &TestSeat::nowbet, "-5"},
      {"rank", &TestSeat::rank, "first"},  {"winmoney", &TestSeat::win, "9x"},
      {"hand", &TestSeat::hand, "SA/H10/C2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // A fresh copy for every case, so that exactly one field is broken at a time.
    Snap bad = snap;
    bad.seats[1]->nick = "renamed";
    // This seat is valid and comes before the broken one. If seats were written while still being
    // parsed, the 5 would reach the wallet before the error was thrown.
    bad.seats[0]->money = "5";
    (*bad.seats[1]).*c.member = c.value;
    EXPECT_THROW(Apply(bad), table::SnapshotError);
    EXPECT_EQ(seats[1].seat->m_UserNameText->text, name) << "the seats before it are not touched either";
    EXPECT_EQ(PlayerInfo::Player->Money, 1000) << "nor the wallet";
  }
}

TEST_F(Seats, VoicesFollowTheActionAndTheSpeakersGender) {
  LogIn();
  // A call or bet first shows the bet in front of the seat, whose pile plays the chip sound.
  const struct {
    const char* entry;
    const char* nowbet;  // the actor's round bet after the action
    const char* money;   // the actor's chips after the action
    int avatar;          // 0 to 4 male, 5 to 9 female
    std::vector<std::string> heard;
  } cases[] = {
      {"call/12/0", "0", "900", 2, {"Voice_M_Check"}},  // a check shows no bet
      {"call/12/200", "200", "700", 7, {"BettingChip", "Voice_F_Call"}},
      {"call/12/200", "200", "0", 2, {"BettingChip", "Voice_M_Allin"}},
      {"bet/12/400", "400", "500", 7, {"BettingChip", "Voice_F_Bet"}},
      {"bet/12/900", "900", "0", 7, {"BettingChip", "Voice_F_Allin"}},
      {"fold/12/0", "0", "900", 2, {"Voice_M_Fold", "Fold"}},
      {"fold/77/0", "0", "900", 2, {"Fold"}},  // nobody of that index: the fold sound alone
  };
  int number = 0;
  for (const auto& c : cases) {
    TestSeat actor = Player(12, c.avatar);
    actor.nowbet = c.nowbet;
    actor.money = c.money;
    Snap snap;
    snap.seats = {Player(kMe), actor};
    // The number rises with each case; a repeated one would look like an action already handled,
    // and nothing would be heard.
    snap.History(number++, {c.entry});
    sounds->played.clear();
    Apply(snap);
    EXPECT_EQ(Heard(), c.heard) << c.entry << " money " << c.money;
  }
}

TEST_F(Seats, TheResultMarksWinnersAndLosersAndFoldedSeatsShowNothing) {
  LogIn();
  // Builds four seats in which rank 0 marks the winner and -1 stands for no winnings. Seat 14 has
  // folded but still carries cards and a rank, so its missing mark must come from the state.
  auto seatsWith = [](int winner) {
    std::vector<std::optional<TestSeat>> list;
    for (int idx : {kMe, 12, 13, 14}) {
      TestSeat s = Player(idx);
      s.hand = "SA/H10";
      s.resultcard = "SA/SK/SQ/SJ/S10";
      s.rank = idx == winner ? "0" : "1";
      s.win = idx == winner ? "1500" : "-1";
      if (idx == 14) s.state = "Fold";
      list.push_back(s);
    }
    return list;
  };
  for (int winner : {kMe, 12}) {
    Snap snap;
    snap.seats = seatsWith(winner);
    Apply(snap);
    // Ten numbers per winner keep the hands apart: winner 12 plays under 120 and 121.
    snap.History(winner * 10, {"start/0/0"});
    Apply(snap);
    sounds->played.clear();
    snap.History(winner * 10, {"start/0/0", "result/0/0"});
    Apply(snap);
    const auto& win = winner == kMe ? seats[0] : seats[1];
    EXPECT_TRUE(Shown(win.seat->m_ResultMarkObj.get()));
    // The amount is shortened by cutting, not rounding: 1500 shows as 1K.
    EXPECT_EQ(win.seat->m_ResultMoney->text, "1K");
    EXPECT_TRUE(Shown(win.seat->m_ResultMoney->object().parent()));
    const auto& loser = winner == kMe ? seats[1] : seats[0];
    EXPECT_TRUE(Shown(loser.seat->m_ResultMarkObj.get()));
    EXPECT_FALSE(Shown(loser.seat->m_ResultMoney->object().parent()));
    std::array<std::uint8_t, 5> royal{78, 77, 76, 75, 74}, used = royal;
    EXPECT_EQ(loser.seat->m_ResultRank->text, CardData::GetResultScoreString(royal, used));
    EXPECT_FALSE(Shown(seats[3].seat->m_ResultMarkObj.get())) << "the folded seat";
    // Four seats less one winner gives three, so the folded seat counts here although it shows no
    // mark.
    EXPECT_EQ(Played("GameEnd"), 3u) << "once per occupied seat that did not win";
    EXPECT_EQ(Played("WinnerMyself"), winner == kMe ? 1u : 0u);
    snap.Set("delaytime", "150");
    Apply(snap);  // the next hand: the table is cleared
  }
}

TEST_F(Seats, AResultWithoutResultCardsShowsNoHandNameAndMarksEverySeat) {
  LogIn();
  Snap snap;
  for (int idx : {kMe, 12, 13}) {
    TestSeat s = Player(idx);
    s.rank = idx == 13 ? "1" : "0";  // a split pot, the result hands not sent
    s.win = idx == 13 ? "-1" : "500";
    snap.seats.push_back(s);
  }
  snap.History(0, {"start/0/0"});
  Apply(snap);
  snap.History(0, {"start/0/0", "result/0/0"});
  Apply(snap);
  for (int i : {0, 1, 2}) {
    EXPECT_TRUE(Shown(seats[i].seat->m_ResultMarkObj.get())) << i;
    EXPECT_FALSE(Shown(seats[i].seat->m_ResultRank->object().parent())) << i;
  }
  // Absent result cards are a normal case, so they must not leave an error in the log.
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

TEST_F(Seats, AWinnerWhoseOpponentsAllFoldedKeepsHisCardsToHimself) {
  LogIn();
  CardMgr* cards = CardMgr::Instance();
  ASSERT_NE(cards, nullptr);
  // Gives a sprite a recognisable name, so a card's face can be told from its back without loading
  // any image.
  auto named = [](const char* name) {
    auto data = std::make_shared<engine::SpriteData>();
    data->name = name;
    return engine::Sprite(data);
  };
  cards->m_BackSprite = named("back");
  cards->m_SpadeLargeCardSprites[13] = named("spade ace");
  for (int winner : {kMe, 12}) {
    Snap snap;
    for (int idx : {kMe, 12, 13}) {
      TestSeat s = Player(idx);
      s.hand = "SA/H10";  // even where the cards are known, only their owner sees them
      s.rank = idx == winner ? "0" : "1";
      s.win = idx == winner ? "300" : "-1";
      // With everybody else folded there is no showdown, which is what keeps the winner's hand
      // from being named or revealed.
      if (idx != winner) s.state = "Fold";
      snap.seats.push_back(s);
    }
    snap.History(winner * 10, {"start/0/0"});
    Apply(snap);
    snap.History(winner * 10, {"start/0/0", "result/0/0"});
    Apply(snap);
    UserSeat& seat = *(winner == kMe ? seats[0] : seats[1]).seat;
    EXPECT_EQ(seat.m_ResultRank->text, "") << "nothing written behind the hidden label";
    EXPECT_FALSE(Shown(seat.m_ResultRank->object().parent())) << "no hand name to show";
    EXPECT_TRUE(Shown(seat.m_ResultMoney->object().parent()));
    // The first hand card is SA, so its face is the sprite named above; the others at the table
    // get the back instead.
    const engine::Sprite shown = seat.m_ResultHandCard1->m_Img->sprite;
    if (winner == kMe) {
      EXPECT_EQ(shown.name(), "spade ace") << "his own cards to himself";
    } else {
      EXPECT_EQ(shown.name(), "back") << "backs to the others";
    }
    snap.Set("delaytime", "150");
    Apply(snap);
  }
}

TEST_F(Seats, TheHandNameNamesTheBestHandOfTheKnownCardsUntilThePlayerFolds) {
  LogIn();
  TestSeat me = Player(kMe);
  me.hand = "SA/SK";
  Snap snap;
  snap.seats = {me, Player(12)};
  Apply(snap);
  snap.History(0, {"start/0/0", "blind/0/0"});
  Apply(snap);
  snap.Set("oncard", "SQ/SJ/S10").History(0, {"start/0/0", "blind/0/0", "flob/0/0"});
  Apply(snap);
  // The five cards known at this point: three on the board and two in the hand.
  const std::array<std::uint8_t, 5> cards{76, 75, 74, 78, 77};
  std::array<std::uint8_t, 5> used{};
  EXPECT_EQ(seats[0].seat->m_RankOfCardText->text, std::string(CardData::GetScoreString(cards, used)));
  EXPECT_TRUE(Shown(seats[0].seat->m_RankOfCardObj.get()));

  snap.seats[0]->state = "Fold";
  // The fold and the turn arrive in one snapshot, so the label must stay down even though a new
  // street follows the fold.
  snap.History(0, {"start/0/0", "blind/0/0", "flob/0/0", "fold/9/0", "turn/0/0"});
  Apply(snap);
  EXPECT_FALSE(Shown(seats[0].seat->m_RankOfCardObj.get()));
}

TEST_F(Seats, TheDealerMarkOfAPlayerNotSeatedYetShowsOnceHeIs) {
  LogIn();
  Snap snap;
  snap.seats = {Player(kMe), std::nullopt};
  Apply(snap);
  // Index 20 is not at the table yet, so there is no seat to put the mark on and none may show it.
  snap.Set("button", "20").History(0, {"start/0/0", "blind/0/0"});
  Apply(snap);
  Step(0.2);
  for (const auto& s : seats) EXPECT_FALSE(Shown(s.seat->m_UserBlindIcon->m_DL.get()));
  snap.seats[1] = Player(20);
  // The history is unchanged and only the seat is new, so the mark must come from the remembered
  // button and not from a fresh entry.
  Apply(snap);
  Step(0.1);
  EXPECT_TRUE(Shown(seats[1].seat->m_UserBlindIcon->m_DL.get()));
}

TEST_F(Seats, TheSeatDisplayRules) {
  LogIn();
  Snap snap;
  snap.seats = {Player(kMe)};
  Apply(snap);
  UserSeat& seat = *seats[0].seat;
  // Taken before the call so that the later comparison shows the betting offer was left alone.
  const std::uint64_t chips = betting->m_Offer.chips;
  seat.SetMoney(0);
  EXPECT_TRUE(Shown(seat.m_AllinMark));
  EXPECT_FALSE(play->m_IsExistAllinPlayer) << "the seat shows; it writes no game state";
  EXPECT_EQ(betting->m_Offer.chips, chips);
  seat.SetMoney(1);
  EXPECT_FALSE(Shown(seat.m_AllinMark));

  // Starts the timer at half, so there is something for the removal of the avatar to hide.
  seat.m_BettingTimer->SetTimerPer(0.5f);
  // An avatar of -1 clears the seat's picture and takes the timer image with it.
  seat.SetAvata(-1, false);
  EXPECT_FALSE(Shown(seat.m_Avata));
  EXPECT_FALSE(Shown(seat.m_BettingTimer->m_TimerImage));

  // A marker text: finding it unchanged shows that the call was ignored, not that it wrote an
  // empty name.
  seat.m_RankOfCardText->text = "before";
  seat.SetRankOfCard("Pair");  // no hand running
  EXPECT_EQ(seat.m_RankOfCardText->text, "before");

  seat.SetBettingMoney(300);
  EXPECT_TRUE(Shown(seat.m_BetMoneyBar));
  EXPECT_EQ(seat.m_BetMoneyText->text, "300");
  seat.SetBettingMoney(0);  // a check
  EXPECT_FALSE(Shown(seat.m_BetMoneyBar));

  // Both cards are hidden first, so the next call alone accounts for what is visible. Its number
  // counts from 1 and leaves the other card as it was.
  seat.SetHandCardActive(false);
  seat.SetHandCardActiveByNum(2);
  EXPECT_FALSE(Shown(seat.m_HandCardObj1));
  EXPECT_TRUE(Shown(seat.m_HandCardObj2));
}
