// The table scene as built: every manager reference points at its object, a snapshot reaches the
// seats around the local player, the player's turn offers the controls and the keys press only
// what is shown, and the options live in the settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "art/Art.h"
#include "cards/BettingButtons.h"
#include "cards/BettingSlider.h"
#include "cards/CardFlip.h"
#include "cards/CardObject.h"
#include "cards/CardMgr.h"
#include "cards/CommunityCard.h"
#include "cards/JackpotMoney.h"
#include "cards/PotChipObject.h"
#include "cards/ReadyBettingToggle.h"
#include "engine/Engine.h"
#include "engine/components/Animator.h"
#include "engine/components/Layout.h"
#include "engine/components/Selectable.h"
#include "scenes/Scenes.h"
#include "scenes/Table.h"
#include "scenes/TableWidgets.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayMgrBetting.h"
#include "table/HoldemPlayMgrPreview.h"
#include "table/HoldemPlayerMgr.h"
#include "table/THLogic.h"
#include "table/TableSnapshot.h"
#include "table/UserSeat.h"
#include "tests/table/TableTestSupport.h"
#include "tests/scenes/SceneLookups.h"

namespace {

using engine::Key;
using engine::SceneObject;
using tabletest::PlayerInfo;

// The constructor opens a table, and a test may call Open again to give each of its cases a fresh
// one. Snapshots go in through Apply and time passes through Steps; neither does the other's work,
// so a test normally needs both before it looks at the screen.
class TableScene : public ::testing::Test {
 protected:
  TableScene() { Open(); }
  // The local player and the room index are static and outlive the engine, so they are cleared
  // here to keep one test's player out of the next.
  ~TableScene() override {
    PlayerInfo::ZeroSet();
    THGameInfo::m_RoomIdx = 0;
  }

  // Replaces the whole engine. The pointers into the old scene are dead after that, which is why
  // they are looked up again below; a test that calls Open must not keep its own from before.
  void Open() {
    engine::Services services;
    auto settingsStore = std::make_unique<engine::MemorySettings>();
    // The raw pointers to the settings and the audio are taken before ownership moves into the
    // engine, and are good only until the next Open.
    settings = settingsStore.get();
    services.settings = std::move(settingsStore);
    auto audio = std::make_unique<engine::SilentAudioOut>();
    sounds = audio.get();
    services.audio = std::move(audio);
    // The setting must be in place before the scene loads, since the options take their starting
    // values from it.
    if (kept) settings->SetString(kept->first, kept->second);
    engine = std::make_unique<engine::Engine>(std::move(services));
    art::RegisterAll(engine->sprites());
    scenes::RegisterAll(engine->scenes(), WebSockClient::Config{});
    engine->scenes().LoadSceneNow(scenes::kTableScene);
    root = engine->scenes().FindObjectOfType<HoldemLogic>();
    // The recorder goes in before a snapshot is applied, so what the table sends during the test
    // ends up in `requests`.
    root->m_Requests = requests;
    logic = engine->scenes().FindObjectOfType<THLogic>();
    play = engine->scenes().FindObjectOfType<HoldemPlayMgr>();
    betting = engine->scenes().FindObjectOfType<BettingPanel>();
    peel = engine->scenes().FindObjectOfType<PeelPreview>();
    players = engine->scenes().FindObjectOfType<HoldemPlayerMgr>();
    engine->Step(0.05);
  }

  SceneObject* Find(const std::string& path) { return scenetest::Find(*engine, path); }
  bool Shown(const std::string& path) { return scenetest::Shown(*engine, path); }
  std::string TextOf(const std::string& path) { return scenetest::TextOf(*engine, path); }
  // Takes the snapshot as text through the parser and the reader to the table's logic, so its tags
  // and number formats are tested too. No frame runs here: two calls in a row are two polls
  // without time between them.
  void Apply(const tabletest::Snap& snap) {
    const auto tree = WebSockClient::TagParser::Parser(snap.Text());
    logic->OnRecvGameData(WebSockClient::GameClient::ReadGameData(*tree->GetNode("gamedata")));
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step(0.05);
  }
  // One press and one frame of 0.05 s. The helper shares its name with the key type, which matters
  // where a test declares a variable of that type.
  void Key(Key key) {
    engine->input().KeyPress(key);
    engine->Step(0.05);
  }
  // Four players; the local one (9) has to act against a bet of 200,000.
  tabletest::Snap MyTurn() { return tabletest::CallingRound({3, 7, 9, 1}, 9); }

  // Made once per test and kept across Open, so a test that loops over cases clears `sent` before
  // each of them.
  std::shared_ptr<tabletest::RecordingRequests> requests = std::make_shared<tabletest::RecordingRequests>();
  std::optional<std::pair<std::string, std::string>> kept;  // a setting present before the scene opens
  engine::MemorySettings* settings = nullptr;
  engine::SilentAudioOut* sounds = nullptr;
  std::unique_ptr<engine::Engine> engine;
  HoldemLogic* root = nullptr;
  THLogic* logic = nullptr;
  HoldemPlayMgr* play = nullptr;
  BettingPanel* betting = nullptr;
  PeelPreview* peel = nullptr;
  HoldemPlayerMgr* players = nullptr;
};

TEST_F(TableScene, EveryManagerReferenceIsItsNamedObject) {
  ASSERT_TRUE(root && logic && play && players);
  EXPECT_EQ(root->m_PlayMgr.get(), play);
  EXPECT_EQ(root->m_PlayerMgr.get(), players);
  // Objects are compared by address with the one found at the path, so a reference to a like-named
  // object elsewhere in the scene fails.
  const struct {
    const engine::SceneObject* object;
    const char* path;
  } refs[] = {
      {&betting->m_BettingSlider->object(), "Canvas/BettingBtns/BettingSliderPanel/SliderWindow/BettingSlider"},
      {&betting->m_BettingBtns->object(), "Canvas/BettingBtns"},
      {&betting->m_ReadyBettingToggle->object(), "Canvas/ReadyBettingToggle"},
      {&play->m_CommunityCard->object(), "Canvas/Table/CommunityCard"},
      {&play->m_PotChipObj->object(), "Canvas/Table/PotChipObj"},
      {&play->m_PotMoneyText->object(), "Canvas/Table/PotPlate/PotMoneyText"},
      {&betting->m_MyBetMoneyText->object(), "Canvas/BettingBtns/BettingSliderPanel/SliderWindow/ConfirmBtn/MyBetMoneyText"},
      {&play->m_JackpotMoney->object(), "Canvas/Top/JackpotPlate/JackpotMoney"},
      {play->m_ResultMoneyObj.get(), "Canvas/Table/ResultMoneyObj"},
      {&play->m_ShowHandCard->object(), "Canvas/ShowHandCard"},
      {&peel->m_FlipHandCard->object(), "Canvas/FlipHandCard"},
      {peel->m_MyHandCardPreviewPanel.get(), "Canvas/MyHandCardPreviewPanel"},
      {&peel->m_MyHandCardPreviewObj1->object(), "Canvas/MyHandCardPreviewPanel/MyHandCardPreviewObj1"},
      {&peel->m_PreviewCard1->object(), "Canvas/PreviewCards/PreviewCard1"},
      {&peel->m_PreviewCard4->object(), "Canvas/PreviewCards/PreviewCard4"},
      {&logic->m_CommuMgr->object(), "Canvas/Table/CommunityCard"},
  };
  for (const auto& r : refs) EXPECT_EQ(r.object, Find(r.path)) << r.path;

  ASSERT_EQ(players->m_Players.size(), 9u);
  for (size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const GamePlayerInfo* seat = players->m_Players[i].get();
    ASSERT_NE(seat, nullptr);
    EXPECT_EQ(&seat->object(), Find("Canvas/Seats/Seat" + std::to_string(i)));
    const UserSeat* view = seat->m_UserSeat.get();
    ASSERT_NE(view, nullptr);
    // The first seat, at the bottom of the screen, is the local player's and no other may claim to
    // be.
    EXPECT_EQ(view->m_IsMySeat, i == 0);
    // A missing component is turned into a null object here, so that the assertion below can name
    // the part instead of the test reading through a null reference.
    for (const auto& [ref, name] : {std::pair{view->m_HandCardObj1.get() ? &view->m_HandCardObj1->object() : nullptr, "HandCardObj1"},
                                    {view->m_BettingTimer ? &view->m_BettingTimer->object() : nullptr, "BettingTimer"},
                                    {view->m_UserMoneyText ? &view->m_UserMoneyText->object() : nullptr, "UserMoneyText"},
                                    {view->m_ResultMarkObj.get(), "ResultMarkObj"},
                                    {view->m_BetMoneyText ? &view->m_BetMoneyText->object() : nullptr, "BetMoneyText"}}) {
      ASSERT_NE(ref, nullptr) << name;
      EXPECT_EQ(ref->name(), name);
    }
  }
  EXPECT_TRUE(engine->scenes().FindObjectOfType<CardMgr>()->m_BackSprite) << "the card art is not in the library";
}

TEST_F(TableScene, ASnapshotSeatsEveryoneAroundTheLocalPlayerAndOpensTheCommunityCards) {
  tabletest::Snap snap = MyTurn();
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  // The player's index has to be known before the first snapshot, because the seating is turned
  // around it.
  PlayerInfo::Player->UserIdx = 9;
  Apply(snap);  // the first snapshot lays the cards down at once
  Apply(snap);
  Steps(10);
  // The local player sits at the bottom, the others follow in the table's order.
  EXPECT_EQ(TextOf("Canvas/Seats/Seat0/Plate/UserNameText"), "nick9");
  // The snapshot lists 3, 7, 9, 1. Starting from 9 and wrapping round gives 9, 1, 3, 7 for seats 0
  // to 3.
  EXPECT_EQ(TextOf("Canvas/Seats/Seat1/Plate/UserNameText"), "nick1");
  EXPECT_EQ(TextOf("Canvas/Seats/Seat2/Plate/UserNameText"), "nick3");
  EXPECT_EQ(TextOf("Canvas/Seats/Seat3/Plate/UserNameText"), "nick7");
  // An existing but empty text: a missing object would read "(none)".
  EXPECT_EQ(TextOf("Canvas/Seats/Seat4/Plate/UserNameText"), "");
  // A free seat says so instead of showing an empty plate.
  EXPECT_TRUE(Shown("Canvas/Seats/Seat4/Free"));
  EXPECT_FALSE(Shown("Canvas/Seats/Seat4/Plate"));
  EXPECT_FALSE(Shown("Canvas/Seats/Seat0/Free"));
  EXPECT_TRUE(Shown("Canvas/Seats/Seat0/Plate"));
  // Amounts on the table are shortened to thousands: 5,000,000 reads 5,000K.
  EXPECT_EQ(TextOf("Canvas/Seats/Seat0/Plate/UserMoneyText"), "5,000K");
  EXPECT_EQ(TextOf("Canvas/Table/PotPlate/PotMoneyText"), "300K");
  const CardMgr& cards = *engine->scenes().FindObjectOfType<CardMgr>();
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto* image = Find("Canvas/Table/CommunityCard/Card" + std::to_string(i))->GetComponent<engine::Image>();
    // Three cards are open, so the first three must differ from the back while the fourth still
    // shows it. Which faces they are is not checked here.
    EXPECT_NE(image->sprite, cards.m_BackSprite);
  }
  EXPECT_EQ(Find("Canvas/Table/CommunityCard/Card3")->GetComponent<engine::Image>()->sprite, cards.m_BackSprite);
}

// A full table, every player with a bet in front of him: no amount bar and no pile's first chip
// lies on the pot's plate, on anyone's cards, on a name plate or on another seat's bet.
TEST_F(TableScene, NineBetsLeaveThePotPlateTheCardsAndThePlatesClear) {
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 9;
  tabletest::Snap snap;
  for (int idx = 1; idx <= 9; ++idx) {
    tabletest::TestSeat seat;
    seat.idx = idx;
    seat.nick = "nick" + std::to_string(idx);
    seat.money = "5000000";
    seat.nowbet = "150000";
    seat.state = "Betting";
    // The local player's hole cards are known; the others' are sent empty, yet their card objects
    // still take up room and are measured below.
    seat.hand = idx == 9 ? "SA/H10" : "";
    snap.seats.push_back(seat);
  }
  snap.Set("pot", "1350000");
  Apply(snap);  // the first seats the table, the next ones play the hand: one bet a poll
  snap.History(0, {"start/0/0"});
  Apply(snap);
  for (int idx = 1; idx <= 9; ++idx) {
    // Each poll brings one seat's bet, followed by 0.1 s, so the nine bets reach the table one
    // after another.
    snap.History(idx, {"bet/" + std::to_string(idx) + "/150000"});
    Apply(snap);
    Steps(2);
  }
  // Three more seconds pass, so that the chips are measured where they rest and not on their way.
  Steps(60);

  struct Box {
    std::string path;
    engine::Rect rect;
  };
  // The upright box around the four drawn corners, so an object that is turned or scaled is
  // measured as it appears.
  auto box = [](const SceneObject& o) {
    const auto c = o.WorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (engine::Vec2 p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    return Box{o.Path(), {x0, y0, x1 - x0, y1 - y0}};
  };
  // Each seat's bet: the amount's bar and every chip on its piles.
  std::vector<std::vector<Box>> bets(9);
  std::vector<std::vector<Box>> own(9);  // the seat's cards and plate
  for (int i = 0; i < 9; ++i) {
    const std::string seat = "Canvas/Seats/Seat" + std::to_string(i) + "/";
    ASSERT_TRUE(Shown(seat + "BetPile/BetMoneyBar")) << seat;
    bets[i].push_back(box(*Find(seat + "BetPile/BetMoneyBar")));
    for (int k = 0; k < 4; ++k) {
      for (const auto& chip : Find(seat + "BetPile/ChipStack" + std::to_string(k) + "/Holder")->children()) {
        // Hidden chips take up no room on the felt and are left out.
        if (chip->activeInHierarchy()) bets[i].push_back(box(*chip));
      }
    }
    // The count also guards the comparison below: with no chip found, the overlap checks would
    // have less to compare and pass for nothing.
    ASSERT_EQ(bets[i].size(), 2u) << seat << "the amount and the first chip";
    for (const char* part : {"HandCardObj1", "HandCardObj2", "Plate"}) own[i].push_back(box(*Find(seat + part)));
  }
  const Box pot = box(*Find("Canvas/Table/PotPlate"));
  // Edges that merely touch do not count as an overlap.
  auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0 && h > 0;
  };
  for (int i = 0; i < 9; ++i) {
    for (const Box& bet : bets[i]) {
      // A bet is held against the pot, the cards and plates of all nine seats, its own included,
      // and the other seats' bets. Its own bar and chip are not compared, as they belong together.
      std::vector<Box> others{pot};
      for (int j = 0; j < 9; ++j) {
        others.insert(others.end(), own[j].begin(), own[j].end());
        if (j != i) others.insert(others.end(), bets[j].begin(), bets[j].end());
      }
      for (const Box& other : others) {
        // On failure the message gives the width and height of the shared area, which tells how
        // far something has to move.
        EXPECT_FALSE(overlap(bet.rect, other.rect)) << bet.path << " lies on " << other.path << " "
            << std::min(bet.rect.xMax(), other.rect.xMax()) - std::max(bet.rect.x, other.rect.x) << "x"
            << std::min(bet.rect.yMax(), other.rect.yMax()) - std::max(bet.rect.y, other.rect.y);
      }
    }
  }
}

TEST_F(TableScene, OnTheTurnTheKeysPressOnlyTheControlsThatAreShown) {
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 9;
  PlayerInfo::Player->Money = 5000000;
  tabletest::Snap waiting = MyTurn();
  // The same table with user 3 to act; it serves again further down to end the player's turn.
  waiting.Set("bettinguseridx", "3");
  Apply(waiting);
  players->m_MyPlayerIdx = 9;  // what the driver tells the table at the first snapshot
  Apply(waiting);
  Steps(2);
  // Not his turn: the buttons are hidden, the pre-selections offered, and F, C, B and A do nothing.
  EXPECT_FALSE(Shown("Canvas/BettingBtns/FoldBtn"));
  EXPECT_TRUE(Shown("Canvas/ReadyBettingToggle/CheckFold"));
  // The type is written in full because plain Key names the fixture's helper here. Key::F still
  // works, since a name before :: is looked up among types and namespaces and skips functions.
  for (::engine::Key k : {Key::F, Key::C, Key::B, Key::A, Key::Enter}) Key(k);
  Steps(10);
  EXPECT_TRUE(requests->Actions().empty());
  // B would have opened this window had it been his turn, so sending nothing is not the whole
  // check.
  EXPECT_FALSE(Shown("Canvas/BettingBtns/BettingSliderPanel/SliderWindow"));

  Apply(MyTurn());
  Steps(2);
  EXPECT_TRUE(Shown("Canvas/BettingBtns/FoldBtn"));
  EXPECT_TRUE(Shown("Canvas/BettingBtns/CallBtn"));
  // There is a bet of 200,000 to meet, so call is offered and check is not.
  EXPECT_FALSE(Shown("Canvas/BettingBtns/CheckBtn"));
  EXPECT_EQ(TextOf("Canvas/BettingBtns/CallBtn/CallMoney"), "200K");
  EXPECT_FALSE(Shown("Canvas/ReadyBettingToggle/CheckFold"));
  // Enter confirms nothing while the slider window is closed; B opens it at the minimum bet.
  Key(Key::Enter);
  EXPECT_FALSE(Shown("Canvas/BettingBtns/BettingSliderPanel/SliderWindow"));
  Key(Key::B);
  EXPECT_TRUE(Shown("Canvas/BettingBtns/BettingSliderPanel/SliderWindow"));
  Steps(2);
  EXPECT_EQ(betting->m_MyBettingMoney, 200000u);
  Key(Key::Up);  // one plus step: a fifth of the chips
  Steps(2);
  // The raised amount is read from the panel and compared with what is sent, so the test does not
  // depend on the exact size of a step.
  const std::uint64_t amount = betting->m_MyBettingMoney;
  EXPECT_GT(amount, 200000u);
  Key(Key::Enter);
  Steps(10);
  EXPECT_FALSE(Shown("Canvas/BettingBtns/BettingSliderPanel/SliderWindow"));  // closed by the confirm
  const auto bets = requests->Of("bet");
  ASSERT_EQ(bets.size(), 2u);  // every bet goes out twice
  EXPECT_EQ(bets[0].value, static_cast<std::int64_t>(amount));
  EXPECT_EQ(bets[1].value, static_cast<std::int64_t>(amount));

  // The turn passes: the panel goes, and with it the window; the next turn starts closed.
  Apply(waiting);
  Steps(2);
  EXPECT_FALSE(Shown("Canvas/BettingBtns/FoldBtn"));
  // The window's own flag is asked, because with the panel hidden Shown would be false either way.
  // A window left active would reappear with the next turn.
  EXPECT_FALSE(Find("Canvas/BettingBtns/BettingSliderPanel/SliderWindow")->activeSelf());

  // Showing the cards is a tick away at any time.
  ASSERT_TRUE(engine::SendClick(*Find("Canvas/ShowHandCard")));
  ASSERT_FALSE(requests->Of("showcard").empty());
  // The last request counts: it must carry 1, cards shown.
  EXPECT_EQ(requests->Of("showcard").back().value, 1);
}

TEST_F(TableScene, TheBannersComeAndGoWithTheirAnimatorsTriggerAndFlag) {
  ASSERT_TRUE(play->m_JackpotAni && play->m_MoneyEventAni);
  EXPECT_EQ(&play->m_JackpotEventName->object(), Find("Canvas/JackpotAni/Content/JackpotEventName"));
  EXPECT_EQ(&play->m_MoneyEventName->object(), Find("Canvas/MoneyEventAni/Content/MoneyEventName"));
  const std::string jackpot = "Canvas/JackpotAni/Content", event = "Canvas/MoneyEventAni/Content";
  EXPECT_FALSE(Shown(jackpot));
  play->m_JackpotAni->SetTrigger("JackpotPlay");
  // After a single frame of 0.05 s the banner must be up but not yet opaque; half a second later
  // it has to be exactly 1.
  Steps(1);
  EXPECT_TRUE(Shown(jackpot));  // raised at once, growing and fading in
  EXPECT_LT(Find(jackpot)->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  Steps(10);
  EXPECT_EQ(Find(jackpot)->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  EXPECT_FALSE(play->m_JackpotAni->IsTriggerSet("JackpotPlay"));  // taken
  // This banner leaves on a second trigger, while the money event below stays for as long as its
  // flag is true.
  play->m_JackpotAni->SetTrigger("JackpotIdle");
  Steps(10);
  EXPECT_FALSE(Shown(jackpot));

  play->m_MoneyEventAni->SetBool("MoneyEvent", true);
  Steps(10);
  EXPECT_TRUE(Shown(event));
  play->m_MoneyEventAni->SetBool("MoneyEvent", false);
  Steps(10);
  EXPECT_FALSE(Shown(event));
}

TEST_F(TableScene, MuteAndTheFourColourDeckAreKeptInTheSettings) {
  auto* options = engine->scenes().FindObjectOfType<scenes::TableOptions>();
  ASSERT_NE(options, nullptr);
  EXPECT_TRUE(options->SoundOn());
  Key(Key::M);
  EXPECT_FALSE(options->SoundOn());
  EXPECT_EQ(settings->GetString(scenes::TableOptions::kSoundKey), "false");
  // The sound manager is called directly, so a count that does not rise shows the mute holds for
  // sounds the table plays and not just in the options.
  const size_t before = sounds->played.size();
  engine->scenes().FindObjectOfType<SoundMgr>()->PlaySoundFx(SoundFXType::DealCard);
  EXPECT_EQ(sounds->played.size(), before);
  // The sound was switched off by key, and the toggle in the options window must follow.
  EXPECT_FALSE(Find("Canvas/OptionsPanel/Window/SoundToggle")->GetComponent<engine::Toggle>()->isOn());

  // The four-colour deck through the options window, as a person switches it.
  ASSERT_TRUE(engine::SendClick(*Find("Canvas/Top/Options")));
  EXPECT_TRUE(Shown("Canvas/OptionsPanel"));
  ASSERT_TRUE(engine::SendClick(*Find("Canvas/OptionsPanel/Window/FourColourToggle")));
  EXPECT_TRUE(engine->scenes().FindObjectOfType<CardMgr>()->IsFourColour());
  EXPECT_EQ(settings->GetString(scenes::TableOptions::kFourColourKey), "true");

  // A table opened later starts with what was chosen.
  kept = {scenes::TableOptions::kFourColourKey, "true"};
  // Open starts with empty settings, so `kept` carries over the deck and nothing else. That is why
  // the sound is on again below although this test muted it. `options` belongs to the old table
  // and must be looked up anew.
  Open();
  EXPECT_TRUE(engine->scenes().FindObjectOfType<CardMgr>()->IsFourColour());
  EXPECT_TRUE(engine->scenes().FindObjectOfType<scenes::TableOptions>()->SoundOn());
}

}  // namespace

TEST_F(TableScene, TheHandLogOpensWithHShowsAHandsCourseAndKeepsTheTablesKeys) {
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 9;
  PlayerInfo::Player->Money = 5000000;
  players->m_MyPlayerIdx = 9;
  tabletest::Snap snap = MyTurn();
  // The small blind is given here and has no entry in the history below, which names just the
  // blind of user 7; the course must still list it.
  snap.Set("sbidx", "3").Set("sb", "50000").Set("bbidx", "7").Set("bb", "100000");
  snap.History(0, {"start/0/0", "blind/7/100000"});
  Apply(snap);
  Apply(snap);
  // The history is sent whole again with two entries added. The log has to take the new ones
  // without repeating the first two.
  snap.History(0, {"start/0/0", "blind/7/100000", "flob/0/0", "bet/3/200000"});
  Apply(snap);
  Steps(2);
  const std::string panel = "Canvas/HandLog/HandLogPanel";
  const std::string item = panel + "/Window/List/Content/Item0/Plate";
  ASSERT_FALSE(Shown(panel));

  Key(Key::H);
  ASSERT_TRUE(Shown(panel));
  // The hand has no result yet, so its last line says it is still going on.
  EXPECT_EQ(TextOf(item + "/Line2/Piece0"), "Явагдаж байна…");
  // The flop's diamond in the deck's colours, red until the four-colour deck is chosen.
  const std::string diamond = item + "/Line1/Piece3/Text";
  ASSERT_EQ(TextOf(diamond), "7♦");
  EXPECT_EQ(Find(diamond)->GetComponent<engine::Text>()->color, art::SuitColour(2, false));
  engine->scenes().FindObjectOfType<scenes::TableOptions>()->SetFourColour(true);
  // One frame is enough to recolour the suit in the open log; it does not have to be closed and
  // opened again.
  Steps(1);
  EXPECT_EQ(Find(diamond)->GetComponent<engine::Text>()->color, art::SuitColour(2, true));

  // It is the player's turn, yet F folds nothing while he reads.
  Key(Key::F);
  Steps(10);
  // Half a second has passed since the key, so an action sent with a delay would show up here as
  // well.
  EXPECT_TRUE(requests->Actions().empty());

  engine->input().Tap(*Find(item));
  Steps(2);
  EXPECT_TRUE(Shown(panel + "/Window/Course"));
  EXPECT_FALSE(Shown(panel + "/Window/List"));
  // The log writes amounts in full, 50,000/100,000, where the table shortens them to thousands.
  EXPECT_EQ(TextOf(panel + "/Window/Course/Content/Line0/Piece0"), "Хаалт 50,000/100,000");
  EXPECT_EQ(TextOf(panel + "/Window/Course/Content/Line1/Piece0"), "Суудал: nick9 (та) 5,000,000");
  EXPECT_EQ(TextOf(panel + "/Window/Course/Content/Line5/Piece1/Text"), "A♠");
  // Taken from the snapshot's small blind fields, since the history has no entry for it.
  EXPECT_EQ(TextOf(panel + "/Window/Course/Content/Line7/Piece0"), "nick3 бага блайнд 50,000");
  engine->input().Tap(*Find(panel + "/Window/HandLogBack"));
  Steps(2);
  EXPECT_TRUE(Shown(panel + "/Window/List"));

  Key(Key::Escape);
  EXPECT_FALSE(Shown(panel));
  Key(Key::H);
  EXPECT_TRUE(Shown(panel));
  Key(Key::H);
  EXPECT_FALSE(Shown(panel));
  // Closed, the table's keys are its own again.
  Key(Key::F);
  Steps(10);
  // The same key on the same turn now acts, which shows that it was the open log that held it back
  // before.
  EXPECT_FALSE(requests->Actions().empty());
}

// The table as the player finds it on his turn, the peel switched on or off.
class TableTurn : public TableScene {
 protected:
  // Leaves the player seated with user 3 to act. One snapshot is applied, and the player's index
  // is set after it, so the test's next Apply is the first to be read with the seat known. No
  // frame is run.
  void SitDown(bool peeling = false) {
    PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    PlayerInfo::Player->UserIdx = 9;
    PlayerInfo::Player->Money = 5000000;
    // The toggle is set before the first snapshot and without notifying its listeners, so the peel
    // is on from the start without a click being acted out.
    if (peeling) peel->m_FlipHandCard->SetIsOnWithoutNotify(true);
    tabletest::Snap waiting = MyTurn();
    waiting.Set("bettinguseridx", "3");
    Apply(waiting);
    players->m_MyPlayerIdx = 9;
  }
  // A hand starts with the peel on and someone else to act; its cards reach the peel.
  void DealIntoThePeel() {
    SitDown(true);
    tabletest::Snap hand = MyTurn();
    hand.Set("bettinguseridx", "3");
    hand.History(0, {"start/0/0"});
    Apply(hand);
    // Two seconds for the deal to finish and the cards to arrive at the peel.
    Steps(40);
  }
  // A hand under way (its start and blinds in the history) whose turn is that user's.
  tabletest::Snap MyTurnOf(int user) {
    // Unlike plain MyTurn, the history holds a start and a blind, which gives the hand log a hand
    // to list.
    tabletest::Snap snap = MyTurn();
    snap.Set("bettinguseridx", std::to_string(user));
    snap.History(0, {"start/0/0", "blind/7/100000"});
    return snap;
  }
  tabletest::Snap NobodysTurn() {
    tabletest::Snap snap = MyTurn();
    // -1 stands for no one to act, as between the last action and the result.
    snap.Set("bettinguseridx", "-1");
    return snap;
  }
  // The path must exist, as the object is used unchecked; an object without a button gives null.
  engine::Button* ButtonAt(const std::string& path) { return Find(path)->GetComponent<engine::Button>(); }
  // Presses the button itself without running a frame, so two calls in a row are two clicks within
  // one frame.
  void Click(const std::string& path) { ButtonAt(path)->Press(); }
  // The winners' piles in flight.
  size_t Piles() {
    // The scene's own ResultMoneyObj lies under the same parent with the same name, so the name is
    // not enough: an object counts only while it is active.
    size_t n = 0;
    for (const auto& child : Find("Canvas/Table")->children()) n += child->activeSelf() && child->name() == "ResultMoneyObj";
    return n;
  }
};

TEST_F(TableTurn, OneActionPerTurnWhateverIsPressedAgain) {
  const std::string bar = "Canvas/BettingBtns/";
  const std::string window = bar + "BettingSliderPanel/SliderWindow/";
  const struct {
    const char* name;
    // The lambdas capture the fixture by reference and read its pointers when they run, after
    // Open, so they reach the new table and not the one that stood when the list was made.
    std::function<void()> press;
    std::vector<tabletest::Sent> wire;
  } cases[] = {
      {"call clicked twice in a frame", [&] { Click(bar + "CallBtn"); Click(bar + "CallBtn"); }, {{"call", 0}}},
      {"C held down", [&] { for (int i = 0; i < 3; ++i) Key(Key::C); }, {{"call", 0}}},
      {"fold clicked twice", [&] { Click(bar + "FoldBtn"); Steps(1); Click(bar + "FoldBtn"); }, {{"fold", 0}}},
      {"F held down", [&] { for (int i = 0; i < 3; ++i) Key(Key::F); }, {{"fold", 0}}},
      {"fold, then call", [&] { Click(bar + "FoldBtn"); Click(bar + "CallBtn"); }, {{"fold", 0}}},
      // A bet goes out twice by design; a second confirm adds nothing.
      {"Enter held on the slider", [&] { Key(Key::B); Steps(2); for (int i = 0; i < 3; ++i) Key(Key::Enter); },
       {{"bet", 200000}, {"bet", 200000}}},
      {"confirm clicked twice", [&] { Key(Key::B); Steps(2); Click(window + "ConfirmBtn"); Click(window + "ConfirmBtn"); },
       {{"bet", 200000}, {"bet", 200000}}},
      {"the manager asked twice", [&] { betting->OnClick_Call(); betting->OnClick_Fold(); }, {{"call", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // The recorder outlives the table, and without this the last case's actions would be counted
    // again.
    requests->sent.clear();
    SitDown();
    Apply(MyTurn());
    Steps(2);
    c.press();
    Steps(10);
    // The comparison covers the full list in order, so an extra action fails as surely as a
    // missing one.
    EXPECT_EQ(requests->Actions(), c.wire);
    // Shown, and visibly inert, until the server's next turn for him.
    EXPECT_TRUE(Shown(bar + "FoldBtn"));
    // The buttons stay in view but take no press once an action has gone out.
    EXPECT_FALSE(ButtonAt(bar + "FoldBtn")->interactable);
    Apply(MyTurn());
    Steps(2);
    EXPECT_FALSE(ButtonAt(bar + "FoldBtn")->interactable) << "the same turn, polled again";
  }
}

TEST_F(TableTurn, OnlyASeatRankedFirstWinsAndAMissingRankLeavesItsMarksAlone) {
  const struct {
    const char* name;
    std::optional<std::string> rank;  // of seat 7, who folded; none: not sent
    // False where the snapshot must be refused: "1st" is not a number. A missing, empty or -1 rank
    // is accepted and simply means that the seat has none.
    bool reads;
  } cases[] = {{"missing", std::nullopt, true}, {"empty", "", true}, {"minus one", "-1", true}, {"garbled", "1st", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    SitDown();
    tabletest::Snap hand = NobodysTurn();
    // The snapshot's seats stand in the order 3, 7, 9, 1, so index 1 is the folded seat under test
    // and index 2 the local player.
    hand.seats[0]->rank = "1";  // seat 3 lost at the showdown
    hand.seats[2]->rank = "0";  // the player won
    hand.seats[2]->win = "500000";
    hand.seats[3]->rank = "1";
    hand.seats[1]->state = "Fold";
    hand.History(0, {"start/0/0"});
    Apply(hand);
    Steps(30);
    // The hand has run for 1.5 s before its result arrives as a further history entry.
    hand.History(0, {"start/0/0", "result/0/0"});
    tabletest::Snap result = hand;
    if (c.rank) {
      result.seats[1]->rank = *c.rank;
    } else {
      // A marker that is cut out of the text below, tag and all, because the case needs a snapshot
      // with no rank element rather than an empty one.
      result.seats[1]->rank = "__drop__";
    }
    std::string body = result.Text();
    if (!c.rank) {
      const std::string tag = "<rank>__drop__</rank>";
      // The tag has to be found: with no match the position is past the end and replace throws.
      body.replace(body.find(tag), tag.size(), "");
    }
    const auto tree = WebSockClient::TagParser::Parser(body);
    const auto data = WebSockClient::GameClient::ReadGameData(*tree->GetNode("gamedata"));
    if (!c.reads) {
      // The refused snapshot must leave no trace, which is why no pile is expected for this case
      // at the end.
      EXPECT_THROW(logic->OnRecvGameData(data), table::SnapshotError);
    } else {
      logic->OnRecvGameData(data);
    }
    // 42 frames are 2.1 s, just past the moment the piles set off.
    Steps(42);  // the piles leave 2 s after the result
    // Seat 7 sits fourth on screen: 9, 1, 3, 7.
    EXPECT_FALSE(Shown("Canvas/Seats/Seat3/ResultMarkObj/ResultAni")) << "no winner's glow";
    EXPECT_FALSE(Shown("Canvas/Seats/Seat3/ResultMarkObj/MoneyPart"));
    EXPECT_TRUE(Shown("Canvas/Seats/Seat3/FoldState")) << "its action mark follows";
    EXPECT_EQ(Piles(), c.reads ? 1u : 0u) << "a pile for the winner alone";
  }
}

TEST_F(TableTurn, ThePeelShowsHoleCardsThatCameASnapshotAfterTheStart) {
  SitDown(true);
  tabletest::Snap hand = MyTurn();
  hand.Set("bettinguseridx", "3");
  // The hand has started but the player's cards are missing, so the peel must wait for them
  // instead of settling on empty faces.
  hand.seats[2]->hand = "";  // not sent yet
  hand.History(0, {"start/0/0"});
  Apply(hand);
  Steps(1);
  hand.seats[2]->hand = "SA/H10";
  Apply(hand);
  Steps(40);
  const CardMgr& cards = *engine->scenes().FindObjectOfType<CardMgr>();
  // Turns a card code into suit and number and then into the preview picture, the same lookup the
  // peel's pages are compared with.
  auto face = [&](std::uint8_t code) {
    return cards.GetPreviewSpriteByShapeType(static_cast<CardShapeType>(CardMgr::GetCardType(code)), CardMgr::GetCardNum(code));
  };
  ASSERT_TRUE(Shown("Canvas/PreviewCards/PreviewCard1"));
  // Page 1 is the face under the back; the back itself is page 0.
  EXPECT_EQ(peel->m_PreviewCard1->bookPages[1], face(78));  // SA
  EXPECT_EQ(peel->m_PreviewCard2->bookPages[1], face(58));  // H10
}

TEST_F(TableTurn, ThePeelCardsLieOnTheTablesCardBackAndOpenOnTheirFaces) {
  DealIntoThePeel();
  const CardMgr& cards = *engine->scenes().FindObjectOfType<CardMgr>();
  // Both backs must exist first, or two missing pictures would count as equal below.
  ASSERT_TRUE(cards.m_BackSprite && cards.m_BackSprite90);
  const struct {
    const char* path;
    engine::Sprite back;
  } backs[] = {{"Canvas/PreviewCards/PreviewCard1", cards.m_BackSprite}, {"Canvas/PreviewCards/PreviewCard2", cards.m_BackSprite},
              {"Canvas/PreviewCards/PreviewCard3", cards.m_BackSprite90}, {"Canvas/PreviewCards/PreviewCard4", cards.m_BackSprite90}};
  for (const auto& p : backs) {
    SCOPED_TRACE(p.path);
    // The first two peel cards use the upright back and the other two the one made for 90 degrees.
    EXPECT_EQ(Find(p.path)->GetComponent<CardFlip>()->bookPages[0], p.back);
  }
  // What lies on the felt before a drag: the back, on the card's place and on its lying page.
  ASSERT_TRUE(Shown("Canvas/PreviewCards/PreviewCard1"));
  EXPECT_EQ(peel->m_PreviewCard1->RightNext->sprite, cards.m_BackSprite);
  EXPECT_EQ(peel->m_PreviewCard1->Left->sprite, cards.m_BackSprite);
  EXPECT_FALSE(peel->m_PreviewCard1->Shadow->object().activeInHierarchy()) << "no fold, no shadow";
  EXPECT_FALSE(peel->m_PreviewCard2->Shadow->object().activeInHierarchy());

  // Half-way up a drag, the folded part shows the face.
  const engine::Vec3 area = Find("Canvas/PreviewCards")->position();
  // The press lands left of and below the peel area's position, on the first card. The finger then
  // goes up 150 in five moves of 30 with a frame after each, so the card sees a drag and not a
  // jump.
  const engine::Vec2 from{area.x - 170, area.y - 150};
  engine->input().PointerDown(from);
  Steps(1);
  for (int i = 1; i <= 5; ++i) {
    engine->input().PointerMove(from + engine::Vec2{0, 30.0f * static_cast<float>(i)});
    Steps(1);
  }
  ASSERT_TRUE(peel->m_PreviewCard1->pageDragging);
  EXPECT_TRUE(peel->m_PreviewCard1->Right->object().activeInHierarchy());
  EXPECT_EQ(peel->m_PreviewCard1->Right->sprite,
            cards.GetPreviewSpriteByShapeType(CardShapeType::Spade, 14));  // SA
  // Guards the comparison above, which would also hold if both pictures were missing.
  EXPECT_TRUE(peel->m_PreviewCard1->Right->sprite);
  EXPECT_EQ(peel->m_PreviewCard1->Left->sprite, cards.m_BackSprite);
  engine->input().PointerUp(from + engine::Vec2{0, 150});
  Steps(10);
  // Let go too early, it springs back to a plain back.
  EXPECT_FALSE(peel->m_PreviewCard1->bFlipped);
  EXPECT_FALSE(peel->m_PreviewCard1->Right->object().activeInHierarchy());
  EXPECT_FALSE(peel->m_PreviewCard1->Shadow->object().activeInHierarchy());
  EXPECT_EQ(peel->m_PreviewCard1->RightNext->sprite, cards.m_BackSprite);
}

// The hand's name would tell what the squeeze is still hiding: it shows once both cards are home.
TEST_F(TableTurn, TheHandsNameWaitsUntilThePeelIsOver) {
  DealIntoThePeel();
  const char* name = "Canvas/Seats/Seat0/RankOfCardObj";
  ASSERT_TRUE(Shown("Canvas/PreviewCards/PreviewCard1"));
  EXPECT_FALSE(Shown(name)) << "hidden while the cards are being peeled";
  // Both cards are released directly, without a drag, since this test is about what follows the
  // peel. The name needs both of them home.
  peel->ReleasePreviewCard1();
  peel->ReleasePreviewCard2();
  Steps(30);
  EXPECT_TRUE(play->isCardFlipDone);
  EXPECT_TRUE(Shown(name)) << "named once the peel is over";
}

TEST_F(TableTurn, ADragOnTheHalfOfACardAlreadyHomePeelsTheOtherCard) {
  DealIntoThePeel();
  ASSERT_TRUE(Shown("Canvas/PreviewCards/PreviewCard2"));
  // The first card goes home by itself, leaving its half of the area without a card of its own.
  peel->ReleasePreviewCard1();
  Steps(10);
  ASSERT_FALSE(Shown("Canvas/PreviewCards/PreviewCard1"));
  const engine::Vec3 area = Find("Canvas/PreviewCards")->position();
  // The press is again on the left half, but from above and moving down, 30 a frame to a total of
  // 150.
  const engine::Vec2 left{area.x - 170, area.y + 150};
  engine->input().PointerDown(left);
  Steps(1);
  for (int i = 1; i <= 5; ++i) {
    engine->input().PointerMove(left + engine::Vec2{0, -30.0f * static_cast<float>(i)});
    Steps(1);
  }
  EXPECT_EQ(peel->cardDragging, 2) << "the drag area gives the left half to the other card";
  EXPECT_TRUE(peel->m_PreviewCard2->pageDragging);
  engine->input().PointerUp(left + engine::Vec2{0, -150});
  Steps(1);
  // Zero means that no card is being dragged; letting go has to return to it.
  EXPECT_EQ(peel->cardDragging, 0);
}

TEST_F(TableTurn, AFoldedPlayerWhoShowsAndALoneWinnerLeaveNoPlaceholderBehindTheHiddenRank) {
  const struct {
    const char* name;
    bool othersFold;  // the player wins alone: everyone else folded
  } cases[] = {{"showdown, seat 7 folded and shows", false}, {"lone winner by folds", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    SitDown();
    tabletest::Snap hand = NobodysTurn();
    for (auto& seat : hand.seats) {
      // The player is ranked 0, first, and the others 1. Seat 7 keeps its 1 although it folds, so
      // the rank alone does not make it part of the showdown.
      seat->rank = seat->idx == 9 ? "0" : "1";
      if (c.othersFold && seat->idx != 9) seat->state = "Fold";
    }
    hand.seats[2]->win = "500000";
    hand.seats[1]->state = "Fold";
    // Seat 7 folded but shows its cards, so they are known without being ranked in the showdown.
    hand.seats[1]->scard = true;
    hand.seats[1]->hand = "C2/D3";
    hand.History(0, {"start/0/0"});
    Apply(hand);
    Steps(30);
    hand.History(0, {"start/0/0", "result/0/0"});
    Apply(hand);
    Steps(10);
    // The seat looked at depends on the case: the winner's own for a win by folds, and the fourth
    // on screen, user 7, for the showdown.
    const std::string seat = c.othersFold ? "Canvas/Seats/Seat0/ResultMarkObj/" : "Canvas/Seats/Seat3/ResultMarkObj/";
    // The trailing slash is cut off to ask for the mark itself. It must be shown, or the hidden
    // rank below would prove nothing.
    ASSERT_TRUE(Shown(seat.substr(0, seat.size() - 1)));
    EXPECT_FALSE(Shown(seat + "RankPart"));
    // Hidden is not enough: the text must be empty too, so that no placeholder appears if the part
    // is shown later. A missing text would read "(none)".
    EXPECT_EQ(TextOf(seat + "RankPart/ResultRank"), "");
  }
}

TEST_F(TableTurn, AllInByKeyOrButtonAsksOnceUnlessTheOptionsTurnItOff) {
  const std::string window = "Canvas/BettingBtns/BettingSliderPanel/SliderWindow/";
  // The player's whole 5,000,000, listed twice as a bet goes out twice.
  const std::vector<tabletest::Sent> allIn{{"bet", 5000000}, {"bet", 5000000}};
  const struct {
    const char* name;
    bool ask;
    std::function<void()> press;
    // An empty list is the case where he answers no: nothing may be sent.
    std::vector<tabletest::Sent> wire;
  } cases[] = {
      {"A, then Enter", true, [&] { Key(Key::B); Key(Key::A); ASSERT_TRUE(Shown("Canvas/AllinConfirm")); Key(Key::Enter); }, allIn},
      {"A twice", true, [&] { Key(Key::B); Key(Key::A); Key(Key::A); }, allIn},
      {"the button, then yes", true,
       [&] { Key(Key::B); Click(window + "AllinBtn"); Steps(1); Click("Canvas/AllinConfirm/Window/AllinYes"); }, allIn},
      {"A, then Escape", true, [&] { Key(Key::B); Key(Key::A); Key(Key::Escape); }, {}},
      {"asking turned off", false, [&] { Key(Key::B); Key(Key::A); }, allIn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    requests->sent.clear();
    SitDown();
    // Set after Open because each table starts with fresh settings, where asking would be back at
    // its default.
    engine->scenes().FindObjectOfType<scenes::TableOptions>()->SetConfirmAllin(c.ask);
    Apply(MyTurn());
    Steps(2);
    c.press();
    Steps(10);
    EXPECT_EQ(requests->Actions(), c.wire);
    EXPECT_FALSE(Shown("Canvas/AllinConfirm"));
    // The fold button can be pressed again exactly when nothing was sent: declining must not use
    // up the turn.
    EXPECT_EQ(ButtonAt("Canvas/BettingBtns/FoldBtn")->interactable, c.wire.empty()) << "a no leaves the turn open";
  }
  // These are the settings of the last table opened, whose case turned the asking off.
  EXPECT_EQ(settings->GetString(scenes::TableOptions::kConfirmAllinKey), "false");
}

TEST_F(TableTurn, AnAmountTypedIntoTheSliderWindowGoesOutRoundedToTheSmallBlind) {
  const std::string field = "Canvas/BettingBtns/BettingSliderPanel/SliderWindow/BetAmountField";
  const struct {
    const char* typed;
    // 1,234,567 comes down to 1,234,550, a multiple of 50; 1 is raised to the minimum bet of
    // 200,000; 99,999,999 is cut to the 5,000,000 the player has.
    std::int64_t sent;
  } cases[] = {{"1234567", 1234550}, {"1", 200000}, {"99999999", 5000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Open();
    requests->sent.clear();
    SitDown();
    Apply(MyTurn());
    Steps(2);
    Key(Key::B);
    ASSERT_TRUE(Shown(field));
    // The field needs the focus before the text is sent, and while it has it the table's letter
    // keys are not the table's.
    engine->input().SetFocus(Find(field)->GetComponent<engine::InputField>());
    engine->input().TextInput(c.typed);
    Key(Key::F);  // a letter while typing is no fold
    Steps(2);
    EXPECT_TRUE(requests->Actions().empty());
    // The focus is dropped before Enter, so the confirm comes from the table's key with no field
    // being typed in.
    engine->input().SetFocus(nullptr);
    Key(Key::Enter);
    Steps(10);
    EXPECT_EQ(requests->Actions(), (std::vector<tabletest::Sent>{{"bet", c.sent}, {"bet", c.sent}}));
  }
}

TEST_F(TableTurn, TheWinnersPileStacksItsChipsAsItLeaves) {
  SitDown();
  tabletest::Snap hand = NobodysTurn();
  for (auto& seat : hand.seats) seat->rank = seat->idx == 9 ? "0" : "1";
  hand.seats[2]->win = "500000";
  hand.History(0, {"start/0/0"});
  Apply(hand);
  Steps(30);
  hand.History(0, {"start/0/0", "result/0/0"});
  Apply(hand);
  // 41 frames are 2.05 s. Looking just after the pile has left catches it in flight, where chips
  // lying on one spot would show.
  Steps(41);  // 2 s after the result: the pile has just left the pot
  ASSERT_EQ(Piles(), 1u);
  std::set<float> stacks;
  for (const auto& child : Find("Canvas/Table")->children()) {
    if (!child->activeSelf() || child->name() != "ResultMoneyObj") continue;
    for (int k = 0; k < 4; ++k) {
      SceneObject* holder = child->Find("ChipStack" + std::to_string(k) + "/Holder");
      ASSERT_NE(holder, nullptr);
      std::set<float> heights;
      // A set drops equal values, so it is as large as the number of chips only if no two of them
      // share a height.
      for (const auto& chip : holder->children()) heights.insert(chip->position().y);
      // With a single chip the height check would hold trivially.
      EXPECT_GT(holder->children().size(), 1u);
      EXPECT_EQ(heights.size(), holder->children().size()) << "stack " << k << ": one chip above the other";
      // The stacks' own positions are collected in the same way: four different values mean that
      // none stands on another.
      stacks.insert(holder->position().x);
    }
  }
  EXPECT_EQ(stacks.size(), 4u) << "four stacks side by side";
}

// Reading the log while the turn comes: the log steps aside so the controls and the timer show,
// and comes back as it was when the turn is over, whichever way it ends.
TEST_F(TableTurn, TheHandLogStepsAsideForTheTurnAndComesBackAsItWas) {
  const std::string log = "Canvas/HandLog/HandLogPanel";
  const std::string course = log + "/Window/Course";
  const std::string strip = "Canvas/HandLog/HandLogAside";
  const std::string replay = "Canvas/HandLog/Replay";
  const struct {
    const char* name;
    bool replaying;
    // How the turn ends: by an action of the player or by a snapshot that gives it to someone
    // else. Both must bring the log back.
    std::function<void()> endTurn;
    std::vector<tabletest::Sent> wire;
  } cases[] = {
      {"folded by key", false, [&] { Key(Key::F); }, {{"fold", 0}}},
      {"called by the button", false, [&] { Click("Canvas/BettingBtns/CallBtn"); }, {{"call", 0}}},
      {"the turn passes to another", false, [&] { Apply(MyTurnOf(3)); }, {}},
      {"a replay was playing", true, [&] { Key(Key::F); }, {{"fold", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    requests->sent.clear();
    SitDown();
    // The log is opened while user 3 is to act, so the turn arrives with the player already
    // reading.
    Apply(MyTurnOf(3));
    Steps(2);
    Key(Key::H);
    engine->input().Tap(*Find(log + "/Window/List/Content/Item0/Plate"));
    Steps(2);
    ASSERT_TRUE(Shown(course));
    if (c.replaying) {
      engine->input().Tap(*Find(log + "/Window/HandLogReplay"));
      Steps(2);
      ASSERT_TRUE(Shown(replay));
    }

    // The turn comes by snapshot alone, without a key or a tap from the player.
    Apply(MyTurnOf(9));
    Steps(2);
    EXPECT_FALSE(Shown(log));
    EXPECT_FALSE(Shown(replay));
    EXPECT_TRUE(Shown(strip));
    EXPECT_TRUE(Shown("Canvas/BettingBtns/FoldBtn"));
    EXPECT_TRUE(Shown("Canvas/Seats/Seat0/BettingTimer"));

    c.endTurn();
    Steps(10);
    // F is sent as a fold here although the log was open before: once it has stepped aside, the
    // keys are the table's.
    EXPECT_EQ(requests->Actions(), c.wire);
    EXPECT_TRUE(Shown(course)) << "back on the hand he was reading";
    // Checked both ways: a replay that was playing returns, and one that was not does not appear.
    EXPECT_EQ(Shown(replay), c.replaying);
    EXPECT_FALSE(Shown(strip));
  }
}

TEST_F(TableTurn, AHandLogOpenedAgainDuringTheTurnStaysAndKeepsTheKeys) {
  SitDown();
  Apply(MyTurnOf(3));
  Steps(2);
  Key(Key::H);
  Apply(MyTurnOf(9));
  Steps(2);
  ASSERT_FALSE(Shown("Canvas/HandLog/HandLogPanel"));
  // The log had been put away by the turn; H brings it back at once and the strip goes, as there
  // is nothing left to announce.
  Key(Key::H);  // he wants to read on
  EXPECT_TRUE(Shown("Canvas/HandLog/HandLogPanel"));
  EXPECT_FALSE(Shown("Canvas/HandLog/HandLogAside"));
  // The log steps aside when a turn begins, not on each snapshot that repeats it, or it would
  // close again at the next poll.
  Apply(MyTurnOf(9));
  Steps(2);
  EXPECT_TRUE(Shown("Canvas/HandLog/HandLogPanel")) << "the same turn polled again";
  Key(Key::F);
  Steps(10);
  // It is his turn, yet F folds nothing, because the log he reopened has the keys.
  EXPECT_TRUE(requests->Actions().empty());
}

// Escape while the log is put away works as when it is open: the replay closes first, then the
// log; a log closed so does not come back when the turn ends.
TEST_F(TableTurn, EscapeWhileTheLogIsAwayClosesTheReplayThenTheLog) {
  const std::string log = "Canvas/HandLog/HandLogPanel";
  const std::string strip = "Canvas/HandLog/HandLogAside";
  const std::string replay = "Canvas/HandLog/Replay";
  const struct {
    const char* name;
    bool replaying;
    // Each Escape closes one layer, so with a replay playing it takes two to give up the log as
    // well.
    int escapes;
    bool logComesBack;
  } cases[] = {
      {"the log alone, one Escape", false, 1, false},
      {"a replay playing, one Escape", true, 1, true},
      {"a replay playing, two Escapes", true, 2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    SitDown();
    Apply(MyTurnOf(3));
    Steps(2);
    Key(Key::H);
    if (c.replaying) {
      engine->input().Tap(*Find(log + "/Window/List/Content/Item0/Plate"));
      Steps(2);
      engine->input().Tap(*Find(log + "/Window/HandLogReplay"));
      Steps(2);
      ASSERT_TRUE(Shown(replay));
    }
    Apply(MyTurnOf(9));
    Steps(2);
    ASSERT_TRUE(Shown(strip));
    for (int i = 0; i < c.escapes; ++i) Key(Key::Escape);
    // The strip stands for a log that will return, so it must vanish once the log itself has been
    // closed.
    EXPECT_EQ(Shown(strip), c.logComesBack);
    // User 3 is to act again, which ends the turn and would bring back a log that was merely put
    // away.
    Apply(MyTurnOf(3));
    Steps(2);
    EXPECT_EQ(Shown(log), c.logComesBack);
    EXPECT_FALSE(Shown(replay)) << "the replay stays closed";
    // If the log came back it is closed first, so that both kinds of case go on from a closed log
    // and the next H opens it.
    if (Shown(log)) Key(Key::H);
    Key(Key::H);
    EXPECT_TRUE(Shown(log));
    Key(Key::H);
    EXPECT_FALSE(Shown(log)) << "H opens and closes it as before";
  }
}

// Coming in during a hand: the stakes are on the table, the hand's dealer and blinds are marked
// though their entries went by before he came, and a line says he waits; his first hand ends it.
TEST_F(TableTurn, AJoinDuringAHandShowsTheStakesTheHandsMarksAndThatHeWaits) {
  const std::string info = "Canvas/TableInfo/";
  ASSERT_FALSE(Shown(info + "Stakes")) << "no stakes before the blinds are known";
  PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
  PlayerInfo::Player->UserIdx = 9;
  players->m_MyPlayerIdx = 9;
  tabletest::Snap joined = MyTurn();
  joined.Set("bettinguseridx", "1").Set("button", "3").Set("sbidx", "7").Set("sb", "50000").Set("bbidx", "1").Set("bb", "100000");
  // The local player is at the table but not in the hand: he is waiting and has no cards.
  joined.seats[2]->state = "ReadyUser";
  joined.seats[2]->hand = "";
  // The history begins with two calls and has no start or blind entry, so the marks can come only
  // from the button and blind fields set above.
  joined.History(7, {"call/3/100000", "call/7/50000"});
  Apply(joined);  // the first seats the table, the next is read whole: polled as the table polls
  Steps(2);
  Apply(joined);
  Steps(2);
  EXPECT_TRUE(Shown(info + "Stakes"));
  EXPECT_EQ(TextOf(info + "Stakes/StakesText"), "50K/100K");
  EXPECT_TRUE(Shown(info + "WaitingForNextHand"));
  EXPECT_EQ(TextOf(info + "WaitingForNextHand/Text"), scenes::TableInfo::kWaitingText);
  // Looks the seat up by user and not by place on screen, so the checks do not depend on how the
  // table is turned.
  auto icons = [&](int user) { return players->GetExistPlayerFromIdx(user)->m_UserSeat->m_UserBlindIcon.get(); };
  EXPECT_TRUE(icons(3)->m_DL->activeSelf()) << "the button";
  EXPECT_TRUE(icons(7)->m_SB->activeSelf());
  EXPECT_TRUE(icons(1)->m_BB->activeSelf());
  // The waiting player has no part in this hand and must not carry one of its marks.
  EXPECT_FALSE(icons(9)->m_DL->activeSelf() || icons(9)->m_SB->activeSelf() || icons(9)->m_BB->activeSelf());

  tabletest::Snap dealtIn = joined;
  dealtIn.seats[2]->state = "Betting";
  dealtIn.seats[2]->hand = "SA/H10";
  // The blinds double with the new hand, which shows that the stakes line follows the snapshot
  // instead of keeping its first value.
  dealtIn.Set("sb", "100000").Set("bb", "200000");
  dealtIn.History(0, {"start/0/0"});
  Apply(dealtIn);
  Steps(2);
  EXPECT_FALSE(Shown(info + "WaitingForNextHand"));
  EXPECT_EQ(TextOf(info + "Stakes/StakesText"), "100K/200K");
}
