/*
 * Lets a test play the table logic against hand-written snapshots and look at what it shows, plays
 * and sends. The fixture prepares the engine, a request recorder and the client, and Open loads
 * the table scene, which runs Build and fills the fixture's raw pointers. From then on a test
 * writes a Snap, passes it to Apply, moves the clock with Step or Frame, and reads the outcome
 * from the recorder, the sound list and the scene objects. Nothing that goes through those
 * pointers works before Open.
 */
#pragma once
// A table scene made by hand for the table logic's tests: the root, the polling logic, both
// managers, nine seats with every display element, the betting controls and the community
// cards. Requests are recorded with the engine time they went out at; snapshots are written as
// tag text and decoded by the protocol client's own reader; the clock is the engine's manual one.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cards/BettingButtons.h"
#include "cards/BettingMoneyEff.h"
#include "cards/BettingSlider.h"
#include "cards/BettingTimer.h"
#include "cards/CardFlip.h"
#include "cards/CardMgr.h"
#include "cards/CardObject.h"
#include "cards/CommunityCard.h"
#include "cards/CommunityCardMgr.h"
#include "cards/PotChipObject.h"
#include "cards/ReadyBettingToggle.h"
#include "cards/UserBlindIcon.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/components/Animator.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayerMgr.h"
#include "table/THGameInfo.h"
#include "table/THLogic.h"
#include "table/TableRequests.h"
#include "table/UserSeat.h"
#include "ui/SoundMgr.h"

namespace tabletest {

using WebSockClient::GameClient;
using WebSockClient::GameData;
using WebSockClient::PlayerInfo;

// One request as the table sent it.
struct Sent {
  std::string what;  // "gamedata", "call", "bet", "fold", "exitready", "showcard", "roomout"
  std::int64_t value = 0;
  double time = 0;
  // The time is left out of the comparison, so a test can compare whole lists by kind and value: a
  // bet of 200 sent at 1.5 equals a bet of 200 with time 0. A test that cares about timing has to
  // check time itself.
  bool operator==(const Sent& o) const { return what == o.what && value == o.value; }
};

// Lets a failed expectation print the request readably: a bet of 200 at 1.5 comes out as
// bet(200)@1.5.
inline std::ostream& operator<<(std::ostream& os, const Sent& s) {
  return os << s.what << "(" << s.value << ")@" << s.time;
}

class RecordingRequests final : public table::TableRequests {
 public:
  std::vector<Sent> sent;

  void GameData(std::int32_t roomIdx) override { Add("gamedata", roomIdx); }
  void Call() override { Add("call", 0); }
  void Betting(std::int64_t money) override { Add("bet", money); }
  void Fold() override { Add("fold", 0); }
  // The flag is stored as a number, 1 for true and 0 for false; ShowCard does the same.
  void ExitReady(bool exit) override { Add("exitready", exit); }
  void ShowCard(bool show) override { Add("showcard", show); }
  void RoomOut() override { Add("roomout", 0); }

  // The requests of one kind, or every request but the polling ones.
  std::vector<Sent> Of(const std::string& what) const {
    std::vector<Sent> out;
    for (const auto& s : sent) {
      if (s.what == what) out.push_back(s);
    }
    return out;
  }
  // Keeps call, bet and fold in the order they were sent. The exitready, showcard and roomout
  // requests are left out here as well as gamedata, so those have to be fetched with Of.
  std::vector<Sent> Actions() const {
    std::vector<Sent> out;
    for (const auto& s : sent) {
      if (s.what == "call" || s.what == "bet" || s.what == "fold") out.push_back(s);
    }
    return out;
  }

 private:
  // The time is read at the moment of the call, so it is the engine time of the frame in which the
  // table made the request.
  void Add(const char* what, std::int64_t value) { sent.push_back({what, value, engine::Time::time()}); }
};

// One seat of a snapshot.
struct TestSeat {
  int idx = 0;
  std::string nick = "player";
  // Amounts are kept as text because Text copies them into the tags unchanged, which lets a test
  // send a value that is not a number.
  std::string money = "1000";
  int avatar = 1;
  std::string nowbet = "0";
  std::string state = "Betting";
  std::string hand = "";  // card texts, e.g. "SA/H10"
  std::string rank = "1";
  std::string win = "-1";
  bool exit = false;
  bool scard = false;
  std::string totbet = "0";
  std::string resultcard = "";
};

// One snapshot, written as the server writes it. Top-level fields can be replaced or dropped.
struct Snap {
  // The position in this vector gives the number in the seat and handcard tags, while the idx
  // inside a seat is written separately and has to be set by the test. An empty entry followed by
  // a default seat gives seatcou 2, an empty seat0, and a seat1 whose idx is still 0.
  std::vector<std::optional<TestSeat>> seats;  // none: an empty seat
  // A field without a value is not written at all, while an empty string, like oncard here, still
  // writes an empty tag. The map sorts by name, so the tags go out alphabetically from bb to sbidx
  // and not in the order listed.
  std::map<std::string, std::optional<std::string>> fields{
      {"roomname", "room"}, {"button", "0"},           {"sb", "50"},   {"sbidx", "0"},
      {"bb", "100"},        {"bbidx", "0"},            {"pot", "0"},   {"call", "0"},
      {"jackpot", "0"},     {"bettinguseridx", "-1"},  {"bettinglefttime", "100"},
      {"minbettingmoney", "100"}, {"oncard", ""},
  };
  // Below zero no history tag is written, even when entries are present; from zero up it is the
  // number of the first entry.
  int srchistory = -1;
  std::vector<std::string> history;  // "start/0/0", ...
  bool showdown = false;

  // Also adds a tag that is not in the map yet. It is meant for the tags held in fields: showdown,
  // seatcou, seats and history are written by Text on its own, so setting one of those here would
  // write it twice.
  Snap& Set(const std::string& tag, std::optional<std::string> value) {
    fields[tag] = std::move(value);
    return *this;
  }
  Snap& History(int first, std::vector<std::string> entries) {
    srchistory = first;
    history = std::move(entries);
    return *this;
  }

  // Writes the fields, showdown, the seat count, then handcard and seat for each position, and the
  // history last. Values go in as they are, so test data has to keep clear of angle brackets.
  std::string Text() const {
    std::string t = "<protocol>gamedata</protocol><gamedata>";
    auto tag = [&t](const std::string& name, const std::string& value) { t += "<" + name + ">" + value + "</" + name + ">"; };
    for (const auto& [name, value] : fields) {
      if (value) tag(name, *value);
    }
    tag("showdown", showdown ? "t" : "f");
    tag("seatcou", std::to_string(seats.size()));
    for (size_t i = 0; i < seats.size(); ++i) {
      std::string s;
      if (const auto& seat = seats[i]) {
        // Collects into s and not into t, so that the seat's body is complete before tag wraps it
        // as a whole below.
        auto in = [&s](const std::string& name, const std::string& value) { s += "<" + name + ">" + value + "</" + name + ">"; };
        in("idx", std::to_string(seat->idx));
        in("nick", seat->nick);
        in("money", seat->money);
        in("avatar", std::to_string(seat->avatar));
        in("totbet", seat->totbet);
        in("nowbet", seat->nowbet);
        in("state", seat->state);
        in("rank", seat->rank);
        in("resultcard", seat->resultcard);
        in("winmoney", seat->win);
        in("exit", seat->exit ? "t" : "f");
        in("scard", seat->scard ? "t" : "f");
        // The hand goes beside the seat at the top level under the same number, not inside the
        // seat's own tag.
        tag("handcard" + std::to_string(i), seat->hand);
      } else {
        // An empty seat still gets both of its tags, with nothing in them, so the numbers run
        // without a gap from 0 to seatcou - 1.
        tag("handcard" + std::to_string(i), "");
      }
      tag("seat" + std::to_string(i), s);
    }
    if (srchistory >= 0) {
      std::string h = "<srchistory>" + std::to_string(srchistory) + "</srchistory>";
      for (size_t i = 0; i < history.size(); ++i) {
        // Entries are numbered on from srchistory: History(5, ...) with two entries writes
        // history5 and history6.
        const std::string name = "history" + std::to_string(srchistory + static_cast<int>(i));
        h += "<" + name + ">" + history[i] + "</" + name + ">";
      }
      tag("history", h);
    }
    return t + "</gamedata>";
  }
};

// The seat with the display elements a seat of the scene has.
struct SeatObjects {
  // These pointers do not own anything; they point into the scene and are good only as long as it
  // is loaded.
  engine::SceneObject* root = nullptr;
  GamePlayerInfo* player = nullptr;
  UserSeat* seat = nullptr;
};

class TableFixture : public ::testing::Test {
 public:
  // This is a user index, not a seat position; positions run from 0 to 8.
  static constexpr int kMe = 9;
  static constexpr int kSeats = 9;

 protected:
  // The length of one engine frame in seconds, 20 frames to a second. Anything timed in a test is
  // seen only at this resolution.
  static constexpr double kFrame = 0.05;

  TableFixture() {
    engine::Services services;
    auto audio = std::make_unique<engine::SilentAudioOut>();
    // The raw pointer has to be taken before the move below, which leaves audio empty; the sound
    // output itself then belongs to the engine.
    sounds = audio.get();
    services.audio = std::move(audio);
    engine = std::make_unique<engine::Engine>(std::move(services));
    requests = std::make_shared<RecordingRequests>();
    client = std::make_unique<GameClient>();
    client->Init();
    // Only registers the builder. Build runs when the scene is loaded, by which time the recorder
    // and the client it hands to the table exist.
    engine->scenes().Register("4_HoldemPlay", [this](engine::Scene& s) { Build(s); });
    Stub("2_1Channel");
    // The player data is static and outlives the fixture, so it is reset here and again in the
    // destructor to keep one test's login out of the next.
    PlayerInfo::ZeroSet();
  }

  // The engine is torn down by hand because it is declared before the client and would otherwise
  // be destroyed after it, leaving the scene's logic with a dangling m_Client for a while. The
  // statics are reset afterwards, so that whatever the scene changes in them while going down is
  // cleared too.
  ~TableFixture() override {
    engine.reset();
    PlayerInfo::ZeroSet();
    THGameInfo::m_RoomIdx = 0;
  }

  // Opens the table and runs its first frame (the table clears itself at Start).
  void Open(bool lobbyInBuild = true) {
    // With false the lobby's name stays unregistered, so a test can see what the table does when
    // that scene cannot be loaded.
    if (lobbyInBuild) Stub("3_LobbyHoldem");
    engine->scenes().LoadSceneNow("4_HoldemPlay");
    engine->Step(kFrame);
  }

  // The logged-in player, with his wallet; the table knows him as the driver would tell it.
  void LogIn(int userIdx = kMe, std::int64_t money = 100000) {
    PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    PlayerInfo::Player->UserIdx = userIdx;
    PlayerInfo::Player->Money = money;
    if (players) players->m_MyPlayerIdx = userIdx;
  }

  // Decodes the snapshot with the protocol client's reader and applies it.
  void Apply(const Snap& snap) { logic->OnRecvGameData(Decode(snap)); }
  // Works without an open table, so a test can also look at or alter the decoded data. The
  // gamedata node is used unchecked because Text writes one every time.
  static std::shared_ptr<GameData> Decode(const Snap& snap) {
    const auto root = WebSockClient::TagParser::Parser(snap.Text());
    return GameClient::ReadGameData(*root->GetNode("gamedata"));
  }

  void Stub(const std::string& name) {
    // A scene with a single empty root is enough for a change to that name to succeed, after which
    // Scene() tells where the table went.
    engine->scenes().Register(name, [](engine::Scene& s) { s.CreateRoot("Stub"); });
  }

  void Step(double seconds) {
    // The small margin absorbs rounding from adding up frames; without it a clock a hair short of
    // the target would cost an extra frame. Only whole frames are run, so Step(0.12) takes three
    // and moves the clock by 0.15, and Step(0) takes none.
    const double end = engine->time() + seconds - 1e-9;
    while (engine->time() < end) engine->Step(kFrame);
  }
  void Frame() { engine->Step(kFrame); }

  const std::string& Scene() { return engine->scenes().ActiveSceneName(); }
  // Looks at the object's own switch only: an active object under a hidden parent counts as shown.
  // Null counts as not shown.
  static bool Shown(const engine::SceneObject* o) { return o && o->activeSelf(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& c) {
    // A reference to a scene object is asked directly, one to a component through the object it
    // sits on. The choice is made at compile time, so each type needs only the call of its own
    // branch.
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return c && c->activeSelf();
    } else {
      return c && c->object().activeSelf();
    }
  }
  // Counts in the list from Heard, so chip sounds have to be asked for as BettingChip; the full
  // name of a variant gives 0.
  size_t Played(const std::string& clip) const {
    size_t n = 0;
    for (const auto& name : Heard()) n += name == clip;
    return n;
  }
  // The clips played, the three chip variants under one name.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    for (const auto& name : sounds->played) out.push_back(name.rfind("BettingChip", 0) == 0 ? "BettingChip" : name);
    return out;
  }

  std::unique_ptr<engine::Engine> engine;
  engine::SilentAudioOut* sounds = nullptr;
  std::shared_ptr<RecordingRequests> requests;
  std::unique_ptr<GameClient> client;
  engine::LogCapture log;

  // Null until Build fills them, and filled anew each time the table scene is built.
  HoldemLogic* root = nullptr;
  THLogic* logic = nullptr;
  HoldemPlayMgr* play = nullptr;
  HoldemPlayerMgr* players = nullptr;
  CommunityCard* community = nullptr;
  BettingButtons* buttons = nullptr;
  BettingSlider* slider = nullptr;
  ReadyBettingToggle* ready = nullptr;
  PotChipObject* pot = nullptr;
  std::vector<SeatObjects> seats;

 private:
  template <class T>
  static T& Child(engine::SceneObject& parent, const std::string& name) {
    return parent.AddChild(name).AddComponent<T>();
  }
  static engine::Ref<CardObject> Card(engine::SceneObject& parent, const std::string& name, engine::Vec3 at) {
    engine::SceneObject& o = parent.AddChild(name);
    o.AddComponent<engine::Image>();
    o.SetPosition(at);
    return &o.AddComponent<CardObject>();
  }

  // Wires up by hand every reference the table's components are given. The order matters: the
  // slider, buttons, toggles, pot and community cards must exist before the play manager takes
  // them, and players must be set before the seats are built.
  void Build(engine::Scene& s) {
    engine::SceneObject& table = s.CreateRoot("Table");
    root = &table.AddComponent<HoldemLogic>();
    // The table shares the fixture's recorder, so requests->sent shows each request as soon as it
    // is made.
    root->m_Requests = requests;
    table.AddComponent<SoundMgr>();
    table.AddComponent<CardMgr>();

    engine::SceneObject& commuObj = table.AddChild("CommunityCardMgr");
    auto& commu = commuObj.AddComponent<CommunityCardMgr>();
    for (int i = 0; i < 5; ++i) {
      engine::SceneObject& node = commuObj.AddChild("Node" + std::to_string(i));
      node.AddComponent<engine::Image>();
      commu.m_Cards.push_back(&node.AddComponent<CommunityCardNode>());
    }
    engine::SceneObject& ccObj = table.AddChild("CommunityCard");
    community = &ccObj.AddComponent<CommunityCard>();
    // The five cards lie 60 apart at height 900, from x 400 for the first to 640 for the last.
    for (int i = 0; i < 5; ++i) community->m_ComCards.push_back(Card(ccObj, "ComCard" + std::to_string(i), {400.0f + 60 * i, 900}));

    engine::SceneObject& thObj = table.AddChild("THLogic");
    logic = &thObj.AddComponent<THLogic>();
    logic->m_Client = client.get();
    logic->m_CommuMgr = &commu;
    logic->m_Logic = root;

    engine::SceneObject& btnObj = table.AddChild("BettingBtns");
    buttons = &btnObj.AddComponent<BettingButtons>();
    buttons->m_FoldBtn = &Child<engine::Button>(btnObj, "FoldBtn");
    buttons->m_CheckBtn = &Child<engine::Button>(btnObj, "CheckBtn");
    buttons->m_CallBtn = &Child<engine::Button>(btnObj, "CallBtn");
    buttons->m_BetBtn = &Child<engine::Button>(btnObj, "BetBtn");
    buttons->m_CallBtn_CallMoney = &Child<engine::Text>(btnObj, "CallBtn_CallMoney");
    engine::SceneObject& panel = btnObj.AddChild("BettingSliderPanel");
    buttons->m_BettingSliderPanel = &panel;
    slider = &panel.AddComponent<BettingSlider>();

    engine::SceneObject& readyObj = table.AddChild("ReadyBettingToggle");
    ready = &readyObj.AddComponent<ReadyBettingToggle>();
    ready->m_CheckFold = &Child<engine::Toggle>(readyObj, "CheckFold");
    ready->m_CallAny = &Child<engine::Toggle>(readyObj, "CallAny");
    ready->m_Fold = &Child<engine::Toggle>(readyObj, "Fold");
    ready->m_Call = &Child<engine::Toggle>(readyObj, "Call");
    ready->m_Check = &Child<engine::Toggle>(readyObj, "Check");
    ready->m_Allin = &Child<engine::Toggle>(readyObj, "Allin");

    pot = &table.AddChild("PotChipObj").AddComponent<PotChipObject>();

    engine::SceneObject& playObj = table.AddChild("PlayMgr");
    play = &playObj.AddComponent<HoldemPlayMgr>();
    play->m_Logic = root;
    play->m_BettingSlider = slider;
    play->m_BettingBtns = buttons;
    play->m_ReadyBettingToggle = ready;
    play->m_CommunityCard = community;
    play->m_PotChipObj = pot;
    play->m_PotMoneyText = &Child<engine::Text>(playObj, "PotMoneyText");
    play->m_MyBetMoneyText = &Child<engine::Text>(playObj, "MyBetMoneyText");
    play->m_ShowHandCard = &Child<engine::Toggle>(playObj, "ShowHandCard");
    play->m_MoneyEventAni = &Child<engine::Animator>(playObj, "MoneyEventAni");
    play->m_JackpotAni = &Child<engine::Animator>(playObj, "JackpotAni");
    play->m_JackpotEventName = &Child<engine::Text>(playObj, "JackpotEventName");
    play->m_JackpotEventMoney = &Child<engine::Text>(playObj, "JackpotEventMoney");
    play->m_MoneyEventName = &Child<engine::Text>(playObj, "MoneyEventName");
    engine::SceneObject& pile = table.AddChild("ResultMoneyObj");
    pile.AddComponent<PotChipObject>();
    pile.SetPosition({540, 1000});
    // Starts hidden, so a test can tell when the table brings it up.
    pile.SetActive(false);
    play->m_ResultMoneyObj = &pile;
    play->m_FlipHandCard = &Child<engine::Toggle>(playObj, "FlipHandCard");
    engine::SceneObject& preview = table.AddChild("MyHandCardPreviewPanel");
    play->m_MyHandCardPreviewPanel = &preview;
    play->m_MyHandCardPreviewObj1 = Card(preview, "MyHandCardPreviewObj1", {440, 800});
    play->m_MyHandCardPreviewObj2 = Card(preview, "MyHandCardPreviewObj2", {640, 800});
    engine::SceneObject& drag = table.AddChild("PreviewCardDragPanel");
    // Midway between the two preview cards: 540 lies halfway from 440 to 640, at their height of
    // 800.
    drag.SetPosition({540, 800});
    drag.SetSize({800, 600});
    play->m_PreviewCardDragPanel = &drag;
    // Holds the addresses of the four members so the loop can assign them by index, PreviewCard1
    // going to m_PreviewCard1 and so on.
    engine::Ref<CardFlip>* peel[] = {&play->m_PreviewCard1, &play->m_PreviewCard2, &play->m_PreviewCard3,
                                     &play->m_PreviewCard4};
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& o = table.AddChild("PreviewCard" + std::to_string(i + 1));
      auto& flip = o.AddComponent<CardFlip>();
      flip.BookPanel = &o.AddChild("BookPanel");
      *peel[i] = &flip;
    }

    engine::SceneObject& playerObj = table.AddChild("PlayerMgr");
    players = &playerObj.AddComponent<HoldemPlayerMgr>();
    players->m_Logic = root;
    // Gives 1 for odd and 0 for even numbers, so a TestSeat left at its default avatar 1 is
    // female.
    players->m_GetAvataGender = [](int avatar) { return avatar % 2; };  // odd avatars are female
    // The root is created first but can get its two managers only here, once both exist.
    root->m_PlayMgr = play;
    root->m_PlayerMgr = players;

    // Build may run again when the table is reopened; without this the nine old entries, pointing
    // into the former scene, would stay in front of the new ones.
    seats.clear();
    for (int i = 0; i < kSeats; ++i) seats.push_back(BuildSeat(playerObj, i));
  }

  // Also adds the player to the manager's list. As seats are built in order, m_Players[i] and
  // seats[i].player are the same object.
  SeatObjects BuildSeat(engine::SceneObject& parent, int i) {
    engine::SceneObject& o = parent.AddChild("Seat" + std::to_string(i));
    // Seats stand 100 apart, from x 100 for seat 0 to 900 for seat 8, with their hand cards 50
    // higher in y.
    o.SetPosition({100.0f + 100 * i, 300});
    auto& seat = o.AddComponent<UserSeat>();
    auto& player = o.AddComponent<GamePlayerInfo>();
    // Only the first seat is marked as the player's own.
    seat.m_IsMySeat = i == 0;
    seat.m_UserNameText = &Child<engine::Text>(o, "UserNameText");
    seat.m_UserMoneyText = &Child<engine::Text>(o, "UserMoneyText");
    seat.m_Avata = &Child<engine::Image>(o, "Avata");
    seat.m_AvataCover = &o.AddChild("AvataCover");
    seat.m_AvataBack = &o.AddChild("AvataBack");
    engine::SceneObject& timer = o.AddChild("BettingTimer");
    timer.AddComponent<engine::Image>();
    seat.m_BettingTimer = &timer.AddComponent<BettingTimer>();
    engine::SceneObject& icons = o.AddChild("UserBlindIcon");
    auto& icon = icons.AddComponent<UserBlindIcon>();
    icon.m_DL = &icons.AddChild("DL");
    icon.m_SB = &icons.AddChild("SB");
    icon.m_BB = &icons.AddChild("BB");
    seat.m_UserBlindIcon = &icon;
    seat.m_CallState = &o.AddChild("CallState");
    seat.m_CheckState = &o.AddChild("CheckState");
    seat.m_RaiseState = &o.AddChild("RaiseState");
    seat.m_FoldState = &o.AddChild("FoldState");
    seat.m_HandCardObj1 = Card(o, "HandCardObj1", {100.0f + 100 * i, 350});
    seat.m_HandCardObj2 = Card(o, "HandCardObj2", {130.0f + 100 * i, 350});
    engine::SceneObject& mark = o.AddChild("ResultMarkObj");
    seat.m_ResultMarkObj = &mark;
    mark.AddChild("ResultAni").AddComponent<engine::Animator>();
    // Rank and money each get a parent of their own under the mark, so either can be switched
    // without the other.
    seat.m_ResultRank = &Child<engine::Text>(mark.AddChild("RankPart"), "ResultRank");
    seat.m_ResultMoney = &Child<engine::Text>(mark.AddChild("MoneyPart"), "ResultMoney");
    seat.m_ResultHandCard1 = Card(mark, "ResultHandCard1", {});
    seat.m_ResultHandCard2 = Card(mark, "ResultHandCard2", {});
    engine::SceneObject& bar = o.AddChild("BetMoneyBar");
    seat.m_BetMoneyBar = &bar;
    seat.m_BetMoneyText = &Child<engine::Text>(bar, "BetMoneyText");
    seat.m_BettingMoneyEff = &o.AddChild("BettingMoneyEff").AddComponent<BettingMoneyEff>();
    seat.m_AllinMark = &Child<engine::Image>(o, "AllinMark");
    engine::SceneObject& label = o.AddChild("RankOfCardObj");
    seat.m_RankOfCardObj = &label;
    seat.m_RankOfCardText = &Child<engine::Text>(label, "RankOfCardText");
    seat.m_ExitWaitingBar = &o.AddChild("ExitWaitingBar");
    players->m_Players.push_back(&player);
    return {&o, &player, &seat};
  }
};

}  // namespace tabletest
