#pragma once
// The table tests' fixture: the real table scene, requests recorded with the engine time they
// went out at, snapshots written as tag text and decoded by the protocol client's own reader, the
// engine's manual clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "art/Art.h"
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
#include "scenes/Table.h"
#include "table/GamePlayerInfo.h"
#include "table/HoldemLogic.h"
#include "table/HoldemPlayMgr.h"
#include "table/HoldemPlayMgrBetting.h"
#include "table/HoldemPlayMgrPreview.h"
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

// Players of `users` (in the server's order) with 5,000,000 each, the local player (9) holding
// the ace of spades and the ten of hearts, the flop 2♣ 7♦ A♠ out, 200,000 to call into a pot of
// 300,000, and `turn` to act.
inline Snap CallingRound(const std::vector<int>& users, int turn) {
  Snap snap;
  for (int idx : users) {
    TestSeat seat;
    seat.idx = idx;
    seat.nick = "nick" + std::to_string(idx);
    seat.money = "5000000";
    seat.hand = idx == 9 ? "SA/H10" : "";
    snap.seats.push_back(seat);
  }
  snap.Set("bettinguseridx", std::to_string(turn)).Set("call", "200000").Set("pot", "300000");
  snap.Set("minbettingmoney", "200000").Set("oncard", "C2/D7/SA");
  return snap;
}

// A seat of the scene and its two halves: the seat's state and its view.
struct SeatObjects {
  // These pointers do not own anything; they point into the scene and are good only as long as it
  // is loaded.
  engine::SceneObject* root = nullptr;
  GamePlayerInfo* player = nullptr;
  UserSeat* seat = nullptr;
};

// The table as the game builds it (scenes/Table.cpp) with the table's art, on the manual clock;
// requests go to a recorder and snapshots come from the test, not from a server.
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
    sounds = audio.get();
    services.audio = std::move(audio);
    engine = std::make_unique<engine::Engine>(std::move(services));
    art::RegisterAll(engine->sprites());
    requests = std::make_shared<RecordingRequests>();
    client = std::make_unique<GameClient>();
    client->Init();
    engine->scenes().Register(scenes::kTableScene, [this](engine::Scene& s) { Build(s); });
    Stub("2_1Channel");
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
    if (lobbyInBuild) Stub("3_LobbyHoldem");
    engine->scenes().LoadSceneNow(scenes::kTableScene);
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
  engine::SceneObject* Find(const std::string& path) { return engine->scenes().FindObject(path); }
  static bool Shown(const engine::SceneObject* o) { return o && o->activeSelf(); }
  template <class T>
  static bool Shown(const engine::Ref<T>& c) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return c && c->activeSelf();
    } else {
      return c && c->object().activeSelf();
    }
  }
  size_t Played(const std::string& clip) const {
    size_t n = 0;
    for (const auto& name : Heard()) n += name == clip;
    return n;
  }
  // The clips played, the three chip variants under one name.
  std::vector<std::string> Heard() const {
    std::vector<std::string> out;
    for (const auto& name : sounds->played) out.push_back(name.rfind("BettingChip", 0) == 0 ? "BettingChip" : name);
    return out;
  }

  std::unique_ptr<engine::Engine> engine;
  engine::SilentAudioOut* sounds = nullptr;
  std::shared_ptr<RecordingRequests> requests;
  std::unique_ptr<GameClient> client;
  engine::LogCapture log;

  HoldemLogic* root = nullptr;
  THLogic* logic = nullptr;
  HoldemPlayMgr* play = nullptr;
  BettingPanel* betting = nullptr;
  PeelPreview* peel = nullptr;
  HoldemPlayerMgr* players = nullptr;
  CommunityCard* community = nullptr;
  BettingButtons* buttons = nullptr;
  BettingSlider* slider = nullptr;
  ReadyBettingToggle* ready = nullptr;
  PotChipObject* pot = nullptr;
  std::vector<SeatObjects> seats;

 private:
  // The scene's own builder; the test takes the requests and the protocol client before the
  // managers wake.
  void Build(engine::Scene& s) {
    scenes::BuildTable(s);
    engine::SceneObject& canvas = *s.Find("Canvas");
    root = canvas.GetComponentInChildren<HoldemLogic>(true);
    root->m_Requests = requests;
    logic = canvas.GetComponentInChildren<THLogic>(true);
    logic->m_Client = client.get();
    play = canvas.GetComponentInChildren<HoldemPlayMgr>(true);
    betting = canvas.GetComponentInChildren<BettingPanel>(true);
    peel = canvas.GetComponentInChildren<PeelPreview>(true);
    players = canvas.GetComponentInChildren<HoldemPlayerMgr>(true);
    community = play->m_CommunityCard.get();
    buttons = betting->m_BettingBtns.get();
    slider = betting->m_BettingSlider.get();
    ready = betting->m_ReadyBettingToggle.get();
    pot = play->m_PotChipObj.get();
    seats.clear();
    for (const auto& player : players->m_Players) {
      seats.push_back({&player->object(), player.get(), player->m_UserSeat.get()});
    }
  }
};

}  // namespace tabletest
