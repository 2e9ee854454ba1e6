// The hand log and its replay on the landscape canvas, on the table scene as built: a column at the
// left edge that keeps the felt's middle free, its lines wrapped again to the narrower view when
// the window turns wide with the log open, and the log still stepping aside for the player's turn.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "scenes/HandLogLayout.h"
#include "scenes/Scenes.h"
#include "tests/scenes/SceneLookups.h"
#include "tests/table/TableTestSupport.h"

namespace {

using engine::LayoutKind;
using engine::Rect;
using engine::SceneObject;
using engine::Vec2;
using scenetest::WorldRect;
using WebSockClient::PlayerInfo;

const std::string kLog = "Canvas/HandLog/HandLogPanel";
const std::string kWindow = kLog + "/Window";
const std::string kReplay = "Canvas/HandLog/Replay";
const std::string kStrip = "Canvas/HandLog/HandLogAside";

bool Inside(const Rect& inner, const Rect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMax() <= outer.yMax() + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x) > 1 && std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y) > 1;
}

bool IsControl(const SceneObject& o) {
  return o.GetComponent<engine::Selectable>() || o.GetComponent<engine::ScrollView>();
}

bool UnderMask(const SceneObject& o) {
  for (const SceneObject* at = o.parent(); at; at = at->parent()) {
    if (at->GetComponent<engine::Mask>()) return true;
  }
  return false;
}

class HandLogWide : public ::testing::Test {
 protected:
  HandLogWide() {
    engine::Services services;
    services.settings = std::make_unique<engine::MemorySettings>();
    services.audio = std::make_unique<engine::SilentAudioOut>();
    engine = std::make_unique<engine::Engine>(std::move(services));
    art::RegisterAll(engine->sprites());
    scenes::RegisterAll(engine->scenes(), WebSockClient::Config{});
    engine->scenes().LoadSceneNow(scenes::kTableScene);
    engine->scenes().FindObjectOfType<HoldemLogic>()->m_Requests = requests;
    logic = engine->scenes().FindObjectOfType<THLogic>();
    players = engine->scenes().FindObjectOfType<HoldemPlayerMgr>();
    // The table lays itself out wide with the log's lines among its own; until it has a wide
    // table, the log's lines alone stand in for it.
    SceneObject& canvas = *Find("Canvas");
    table = canvas.GetComponent<engine::LayoutTable>();
    if (!table) {
      engine::LayoutRules rules;
      scenes::hand_log_layout::WideTable(rules);
      table = &engine::UseLayouts(canvas, std::move(rules));
    }
    engine->Step(0.05);
  }
  ~HandLogWide() override {
    PlayerInfo::ZeroSet();
    THGameInfo::m_RoomIdx = 0;
  }

  SceneObject* Find(const std::string& path) { return scenetest::Find(*engine, path); }
  bool Shown(const std::string& path) { return scenetest::Shown(*engine, path); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine->Step(0.05);
  }
  void Key(engine::Key key) {
    engine->input().KeyPress(key);
    engine->Step(0.05);
  }
  void Tap(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    engine->input().Tap(*o);
    Steps(2);
  }
  void Switch(LayoutKind kind) {
    engine::SwitchLayout(*engine, kind);
    Steps(2);
  }
  void Apply(const tabletest::Snap& snap) {
    const auto tree = WebSockClient::TagParser::Parser(snap.Text());
    logic->OnRecvGameData(WebSockClient::GameClient::ReadGameData(*tree->GetNode("gamedata")));
    Steps(2);
  }
  // Four players at a hand under way; `user` is to act (the local player is 9).
  tabletest::Snap TurnOf(int user) {
    tabletest::Snap snap = tabletest::CallingRound({3, 7, 9, 1}, user);
    snap.History(0, {"start/0/0", "blind/7/100000"});
    return snap;
  }
  // Seated, a hand running with someone else to act: the log holds that hand.
  void SitDown() { SitDown(TurnOf(3)); }
  void SitDown(const tabletest::Snap& snap) {
    PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    PlayerInfo::Player->UserIdx = 9;
    PlayerInfo::Player->Money = 5000000;
    Apply(snap);
    players->m_MyPlayerIdx = 9;
    Apply(snap);
  }
  // What of the log or the replay a player reads or presses and is drawn outside `area`, and its
  // controls that lie over one another.
  std::vector<std::string> Faults(const std::string& path, const Rect& area) {
    std::vector<std::string> faults;
    std::vector<const SceneObject*> controls;
    Find(path)->Visit(false, [&](const SceneObject& o) {
      const bool control = IsControl(o);
      if (control) controls.push_back(&o);
      if ((control || o.GetComponent<engine::Text>()) && !UnderMask(o) && !Inside(WorldRect(o), area))
        faults.push_back("outside: " + o.Path());
      return true;
    });
    for (size_t i = 0; i < controls.size(); ++i) {
      for (size_t j = i + 1; j < controls.size(); ++j) {
        if (controls[i]->IsChildOf(*controls[j]) || controls[j]->IsChildOf(*controls[i])) continue;
        if (Overlap(WorldRect(*controls[i]), WorldRect(*controls[j])))
          faults.push_back("overlap: " + controls[i]->Path() + " and " + controls[j]->Path());
      }
    }
    return faults;
  }

  std::shared_ptr<tabletest::RecordingRequests> requests = std::make_shared<tabletest::RecordingRequests>();
  std::unique_ptr<engine::Engine> engine;
  engine::LayoutTable* table = nullptr;
  THLogic* logic = nullptr;
  HoldemPlayerMgr* players = nullptr;
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

}  // namespace

// Each page of the log and the replay over it, shown in the column: nothing outside it, no control
// over another, the canvas's middle (the board and the pot) free, the column at the left edge.
TEST_F(HandLogWide, TheLogAndItsReplayStandInAColumnAtTheLeftEdge) {
  SitDown();
  Switch(LayoutKind::Wide);
  Key(engine::Key::H);
  const Rect canvas = WorldRect(*Find("Canvas"));
  ASSERT_EQ(canvas.width, 1920);
  const Rect column = WorldRect(*Find(kLog));
  EXPECT_LE(column.x, canvas.x + 20);
  EXPECT_LE(column.width, canvas.width / 3);
  EXPECT_FALSE(column.Contains(canvas.center()));

  const struct {
    const char* name;
    std::vector<std::string> taps;
    std::string shown;
  } pages[] = {
      {"the list", {}, kWindow + "/List"},
      {"the graph", {kWindow + "/HandLogGraph"}, kWindow + "/Graph"},
      {"a course", {kWindow + "/List/Content/Item0/Plate"}, kWindow + "/Course"},
      {"its replay", {kWindow + "/List/Content/Item0/Plate", kWindow + "/HandLogReplay"}, kReplay},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.name);
    if (Shown(kReplay)) Key(engine::Key::Escape);
    if (Shown(kWindow + "/HandLogBack")) Tap(kWindow + "/HandLogBack");
    for (const std::string& tap : page.taps) Tap(tap);
    ASSERT_TRUE(Shown(page.shown));
    const std::vector<std::string> faults = Faults(kLog, column);
    EXPECT_TRUE(faults.empty()) << Joined(faults);
    if (Shown(kReplay)) {
      const Rect replay = WorldRect(*Find(kReplay));
      EXPECT_TRUE(Inside(replay, column));
      const std::vector<std::string> replayFaults = Faults(kReplay, column);
      EXPECT_TRUE(replayFaults.empty()) << Joined(replayFaults);
    }
  }
}

// Opened tall, then the window widens: the hands are drawn again to the narrower view rather than
// running out of it, and back tall they take the whole width again.
TEST_F(HandLogWide, TheListWrapsAgainWhenTheLayoutChangesWithTheLogOpen) {
  tabletest::Snap stakes = TurnOf(3);  // blinds long enough that the hand's head line is wider than the column
  stakes.Set("sb", "5000000000");
  stakes.Set("bb", "10000000000");
  SitDown(stakes);
  Key(engine::Key::H);
  const std::string plate = kWindow + "/List/Content/Item0/Plate";
  ASSERT_TRUE(Shown(plate));
  for (LayoutKind kind : {LayoutKind::Wide, LayoutKind::Tall}) {
    Switch(kind);
    const Rect view = WorldRect(*Find(kWindow + "/List"));
    const Rect item = WorldRect(*Find(plate));
    EXPECT_NEAR(item.width, view.width, 1) << (kind == LayoutKind::Wide ? "wide" : "tall");
    // A piece wider than the line (the hand's head line in the narrow column) shrinks inside it.
    Find(plate)->Visit(false, [&](const SceneObject& o) {
      if (o.GetComponent<engine::Text>()) {
        const Rect text = WorldRect(o);
        EXPECT_TRUE(text.x >= view.x - 0.5f && text.xMax() <= view.xMax() + 0.5f) << o.Path();
      }
      return true;
    });
  }
}

// Every line reaches an object of the table, and no object is reached by two lines of the
// table's wide table (a second would lose the first one's portrait place).
TEST_F(HandLogWide, EveryLineReachesItsOwnObjects) {
  engine::LayoutRules mine;
  scenes::hand_log_layout::WideTable(mine);
  std::map<const SceneObject*, std::string> reachedBy;
  for (const engine::LayoutRule& rule : table->wide) {
    for (const SceneObject* o : table->Matches(rule)) {
      const auto [it, fresh] = reachedBy.emplace(o, rule.path);
      EXPECT_TRUE(fresh) << o->Path() << " by " << it->second << " and " << rule.path;
    }
  }
  for (const engine::LayoutRule& rule : mine) {
    const auto line = std::find_if(table->wide.begin(), table->wide.end(),
                                   [&](const engine::LayoutRule& r) { return r.path == rule.path; });
    ASSERT_NE(line, table->wide.end()) << rule.path << " is not in the table's wide table";
    EXPECT_FALSE(table->Matches(*line).empty()) << rule.path;
  }
}

// The player's turn puts the log and a replay away in the wide layout as in the tall one; the strip
// saying so covers no seat and none of the betting controls, and the log comes back as it
// was. Back tall, the log and the strip are where the builder put them.
TEST_F(HandLogWide, TheLogStepsAsideForTheTurnAndComesBackInTheColumn) {
  std::map<std::string, Vec2> built;
  for (const std::string& path : {kLog, kStrip, kReplay}) built[path] = Find(path)->anchoredPosition();
  SitDown();
  Switch(LayoutKind::Wide);
  Key(engine::Key::H);
  Tap(kWindow + "/List/Content/Item0/Plate");
  Tap(kWindow + "/HandLogReplay");
  ASSERT_TRUE(Shown(kReplay));

  Apply(TurnOf(9));
  EXPECT_FALSE(Shown(kLog));
  EXPECT_FALSE(Shown(kReplay));
  ASSERT_TRUE(Shown(kStrip));
  const Rect strip = WorldRect(*Find(kStrip));
  // With the column put away the seats under it are in sight again: the strip covers none of them.
  for (int seat = 0; seat < 9; ++seat) {
    const std::string at = "Canvas/Seats/Seat" + std::to_string(seat);
    for (const char* part : {"/BettingTimer", "/Plate", "/CallState", "/HandCardObj1", "/HandCardObj2"}) {
      EXPECT_FALSE(Overlap(strip, WorldRect(*Find(at + part)))) << at + part;
    }
  }
  Find("Canvas/BettingBtns")->Visit(false, [&](const SceneObject& o) {
    if (IsControl(o)) {
      EXPECT_FALSE(Overlap(strip, WorldRect(o))) << o.Path();
    }
    return true;
  });

  Key(engine::Key::F);
  Steps(10);
  EXPECT_EQ(requests->Actions(), (std::vector<tabletest::Sent>{{"fold", 0}}));
  EXPECT_TRUE(Shown(kWindow + "/Course"));
  EXPECT_TRUE(Shown(kReplay));
  EXPECT_FALSE(Shown(kStrip));

  Switch(LayoutKind::Tall);
  for (const auto& [path, at] : built) EXPECT_EQ(Find(path)->anchoredPosition(), at) << path;
}
