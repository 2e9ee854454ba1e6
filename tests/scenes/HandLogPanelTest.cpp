// The hand log's graph and export on the table scene as built, over day files in a folder: the
// running result of today's or every kept day's hands, a dot opening its hand, the export named on
// screen, and old days removed only when the player chose how many to keep.

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "art/Art.h"
#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "scenes/HandLogPanel.h"
#include "scenes/Menu.h"
#include "scenes/Scenes.h"
#include "tests/scenes/SceneLookups.h"
#include "scenes/Table.h"
#include "table/HandLogFile.h"

namespace {

namespace fs = std::filesystem;
using engine::SceneObject;
using table::HandEvent;
using Kind = HandEvent::Kind;

// A hand of two seats in which the player puts in `bet` and collects `won`.
table::HandRecord Hand(std::uint64_t id, std::int64_t start, std::uint64_t bet, std::uint64_t won) {
  // Both seats put in `bet` in total, so the pot is twice that and the other seat gets what `won`
  // leaves of it. The values must satisfy bet >= 100 and won <= 2 * bet, since the unsigned
  // subtractions below would wrap otherwise.
  table::HandRecord hand;
  hand.id = id;
  hand.startTime = start;
  hand.roomIdx = 1;
  hand.smallBlind = 50;
  hand.bigBlind = 100;
  hand.myIdx = 9;
  hand.buttonIdx = 4;
  table::HandSeat me, other;
  me.userIdx = 9;
  me.nick = "Toroo";
  me.startChips = 10000;
  me.holeCards = {0x4e, 0x4d};
  other.userIdx = 4;
  other.nick = "Bold";
  other.startChips = 10000;
  hand.seats = {me, other};
  // The player's big blind of 100 is already part of `bet`, so the later bet and its call carry
  // the remainder: a `bet` of 300 gives blinds of 50 and 100, a call of 50, a check, then 200 from
  // each seat.
  hand.events = {{Kind::Start}, {Kind::SmallBlind, 4, 50}, {Kind::BigBlind, 9, 100}, {Kind::Call, 4, 50},
                 {Kind::Check, 9}, {Kind::Bet, 9, bet - 100}, {Kind::Call, 4, bet - 100}};
  hand.seats[0].won = won;
  hand.seats[1].won = 2 * bet - won;
  hand.pot = 2 * bet;
  // Settling has to come before the loop: `collected` is not filled in here, and the loop reads it
  // to decide who gets a Win event. A seat that collected nothing gets none.
  table::SettleHand(hand);
  for (const auto& seat : hand.seats) {
    if (seat.collected > 0) hand.events.push_back({Kind::Win, seat.userIdx, seat.collected});
  }
  hand.finished = true;
  return hand;
}

// The folder belongs to the test and the engine to a session: calling Open again over the same
// folder plays the part of a table opened later.
class HandLogPanelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests that run in parallel out of one another's
    // folders.
    root = fs::temp_directory_path() /
           ("tamblor-handlog-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that broke off could have left a folder of the same name, and its day files would
    // change the counts.
    fs::remove_all(root);
    dir = (root / "hands").string();
  }
  void TearDown() override {
    // The engine goes first, so the scene is gone before its folder is deleted.
    engine.reset();
    fs::remove_all(root);
  }

  // With no argument the setting is absent, which is a different case from a stored "0". Settings
  // live in memory and start fresh on each call, so a choice made in an earlier session has to be
  // passed in.
  void Open(std::optional<std::string> keepDays = std::nullopt) {
    engine::Services services;
    auto settings = std::make_unique<engine::MemorySettings>();
    if (keepDays) settings->SetString(table::HandLogFiles::kKeepDaysKey, *keepDays);
    services.settings = std::move(settings);
    services.audio = std::make_unique<engine::SilentAudioOut>();
    engine = std::make_unique<engine::Engine>(std::move(services));
    art::RegisterAll(engine->sprites());
    // The scene gets the parent folder, while the tests write to `dir`, its "hands" subfolder; the
    // two must agree or the panel finds no hands.
    scenes::RegisterAll(engine->scenes(), WebSockClient::Config{}, root.string());
    engine->scenes().LoadSceneNow(scenes::kTableScene);
    engine->Step(0.05);
  }
  SceneObject* Find(const std::string& path) { return scenetest::Find(*engine, path); }
  bool Shown(const std::string& path) { return scenetest::Shown(*engine, path); }
  std::string TextOf(const std::string& path) { return scenetest::TextOf(*engine, path); }
  // Two frames follow the tap, so each call moves the engine clock by 0.1 s, which counts in the
  // replay's timing. A failed assertion leaves this helper, not the test that called it.
  void Tap(const std::string& path) {
    SceneObject* o = Find(path);
    ASSERT_TRUE(o && o->activeInHierarchy()) << path;
    engine->input().Tap(*o);
    engine->Step(0.05);
    engine->Step(0.05);
  }

  const std::string panel = "Canvas/HandLog/HandLogPanel/Window";
  fs::path root;
  std::string dir;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace

TEST_F(HandLogPanelScene, TheGraphRunsOverTodayOrEveryDayAndADotOpensItsHand) {
  const std::int64_t now = std::time(nullptr);
  const table::HandLogFiles files(dir);
  // Both days hold a hand with id 1, so an id alone does not tell the hands in the folder apart.
  ASSERT_TRUE(files.Append(Hand(1, now - 86400, 300, 600)));  // yesterday: +300
  ASSERT_TRUE(files.Append(Hand(1, now - 2, 200, 0)));        // today: -200, +500, -1,000
  ASSERT_TRUE(files.Append(Hand(2, now - 1, 500, 1000)));
  ASSERT_TRUE(files.Append(Hand(3, now, 1000, 0)));
  Open();
  engine->input().KeyPress(engine::Key::H);
  engine->Step(0.05);
  Tap(panel + "/HandLogGraph");

  EXPECT_TRUE(Shown(panel + "/Graph"));
  EXPECT_FALSE(Shown(panel + "/List"));
  // Yesterday's +300 is left out: -200 + 500 - 1,000 = -700 over three hands.
  EXPECT_EQ(TextOf(panel + "/Graph/Summary"), "3 гар · дүн -700");
  // Dots are numbered from 0, so three hands end at Hand2.
  EXPECT_TRUE(Find(panel + "/Graph/Plot/Hand2"));
  EXPECT_FALSE(Find(panel + "/Graph/Plot/Hand3"));
  Tap(panel + "/Graph/GraphAllDays");
  // Yesterday's hand now leads the line, making it 300 - 700 = -400 over four hands.
  EXPECT_EQ(TextOf(panel + "/Graph/Summary"), "4 гар · дүн -400");
  // The running result goes 300, 100, 600, -400; the labels give the extremes of that line, not
  // the largest single win or loss.
  EXPECT_EQ(TextOf(panel + "/Graph/Plot/High"), "+600");
  EXPECT_EQ(TextOf(panel + "/Graph/Plot/Low"), "-400");
  const auto y = [&](int i) { return Find(panel + "/Graph/Plot/Hand" + std::to_string(i))->anchoredPosition().y; };
  // Dots 2, 0 and 3 stand at 600, 300 and -400, so their heights must fall in that order.
  EXPECT_GT(y(2), y(0));
  EXPECT_GT(y(0), y(3));

  // Today's second hand, read from its file, opens as a course; back is the graph again.
  Tap(panel + "/Graph/Plot/Hand2");
  ASSERT_TRUE(Shown(panel + "/Course"));
  EXPECT_EQ(TextOf(panel + "/Course/Content/Line1/Piece0"), "Дилер: Bold");
  EXPECT_EQ(TextOf(panel + "/Course/Content/Line2/Piece0"), "Суудал: Toroo (та) 10,000");
  // The net result of the hand: 1,000 collected less the 500 put in.
  EXPECT_EQ(TextOf(panel + "/Course/Content/Line13/Piece1"), " · та +500");
  // Back retraces one level at a time: the course was opened from the graph, so it returns there
  // before the list.
  Tap(panel + "/HandLogBack");
  EXPECT_TRUE(Shown(panel + "/Graph"));
  Tap(panel + "/HandLogBack");
  EXPECT_TRUE(Shown(panel + "/List"));
}

TEST_F(HandLogPanelScene, TheExportIsWrittenBesideTheDayFilesAndNamedOnScreen) {
  const std::int64_t now = std::time(nullptr);
  Open();
  engine->input().KeyPress(engine::Key::H);
  engine->Step(0.05);
  Tap(panel + "/HandLogExport");
  // No day file exists yet, so the export reports that no hand is kept today. The hands appended
  // next are exported without reopening the table, so the folder is read at the press.
  EXPECT_EQ(TextOf(panel + "/HandLogStatus"), "Өнөөдөр хадгалсан гар алга.");

  const table::HandLogFiles files(dir);
  ASSERT_TRUE(files.Append(Hand(1, now - 1, 300, 600)));
  ASSERT_TRUE(files.Append(Hand(2, now, 200, 0)));
  Tap(panel + "/HandLogExport");
  const std::string day = table::HandLogFiles::FileName(now);
  const std::string path = dir + "/export/" + day;
  EXPECT_EQ(TextOf(panel + "/HandLogStatus"), "Экспорт: " + path + " (2 гар)");
  std::ifstream in(path);
  // The empty braces make the end-of-stream iterator, so the whole file is read into the string.
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // "starts with" check.
  EXPECT_EQ(text.rfind("Ignition Hand #", 0), 0u) << text;
  EXPECT_NE(text.find("\n\nIgnition Hand #"), std::string::npos) << text;
  // The export is not taken for a day file.
  EXPECT_EQ(files.DayFiles().size(), 1u);
}

TEST_F(HandLogPanelScene, OldDaysGoOnlyWhenThePlayerChoseHowManyToKeep) {
  // No hand is appended in this test, so the folder has to be made by hand.
  fs::create_directories(dir);
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the table opens.
  std::ofstream(dir + "/2001-01-01.txt") << "x\n";
  Open();
  EXPECT_TRUE(fs::exists(dir + "/2001-01-01.txt"));
  // The first table is taken down before the next is built; Open alone would construct the new
  // engine while the old one still lived.
  engine.reset();
  Open("365");
  EXPECT_FALSE(fs::exists(dir + "/2001-01-01.txt"));
}

// The options choose the days to keep (all by default); the choice is kept in the settings and
// the next table removes what is older. A number set some other way lights no choice and stays.
TEST_F(HandLogPanelScene, TheOptionsChooseTheDaysOfHandFilesToKeep) {
  const std::string row = "Canvas/OptionsPanel/Window/KeepDaysRow/";
  // Joins the days of the gold buttons, so two lit at once would read "3090" and fail, and none
  // lit gives an empty string.
  auto lit = [&] {
    std::string on;
    for (const char* days : {"0", "30", "90", "365"}) {
      if (Find(row + "KeepDays" + days)->GetComponent<engine::Image>()->color == scenes::menu::kGold) on += days;
    }
    return on;
  };
  // "absent" keeps a setting that was never written apart from a stored "0", though both light the
  // same button.
  auto stored = [&] { return engine->settings().GetString(table::HandLogFiles::kKeepDaysKey).value_or("absent"); };
  fs::create_directories(dir);
  const std::int64_t now = std::time(nullptr);
  // Forty and ten days lie on either side of the 30-day choice made below, so one file must go and
  // the other stay.
  const std::string old = dir + "/" + table::HandLogFiles::FileName(now - 40 * 86400);
  const std::string recent = dir + "/" + table::HandLogFiles::FileName(now - 10 * 86400);
  std::ofstream(old) << "x\n";
  std::ofstream(recent) << "x\n";

  Open();
  Tap("Canvas/Top/Options");
  EXPECT_EQ(TextOf(row + "Caption"), "Гарын файл хадгалах:");
  EXPECT_EQ(lit(), "0") << "every file kept until the player chooses";
  EXPECT_EQ(stored(), "absent");
  Tap(row + "KeepDays90");
  EXPECT_EQ(lit(), "90");
  EXPECT_EQ(stored(), "90");
  Tap(row + "KeepDays0");
  EXPECT_EQ(stored(), "0");
  Tap(row + "KeepDays30");
  EXPECT_EQ(lit(), "30");
  EXPECT_TRUE(fs::exists(old)) << "nothing goes while the player is choosing";

  // Read out before the engine is destroyed, because its settings go with it; the next table gets
  // the value through Open.
  const std::string chosen = stored();
  engine.reset();
  Open(chosen);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(recent));

  engine.reset();
  // 60 is none of the four choices offered, so no button lights, and opening the table must not
  // replace it with a nearby one.
  Open("60");
  EXPECT_EQ(lit(), "");
  EXPECT_EQ(stored(), "60");
}

// A hand replayed from its course: one step every 1.2 s on the engine clock, its chips moving
// and its pot growing; paused it waits, a step shows one more, Escape closes only the replay.
TEST_F(HandLogPanelScene, AHandIsReplayedStepByStepWithPauseAndStep) {
  const std::int64_t now = std::time(nullptr);
  // The player puts in 500 and collects 1,000, which the chip counts below follow from a stack of
  // 10,000.
  ASSERT_TRUE(table::HandLogFiles(dir).Append(Hand(1, now, 500, 1000)));
  Open();
  engine->input().KeyPress(engine::Key::H);
  engine->Step(0.05);
  Tap(panel + "/HandLogGraph");
  Tap(panel + "/Graph/Plot/Hand0");
  ASSERT_TRUE(Shown(panel + "/HandLogReplay"));
  EXPECT_FALSE(Shown(panel + "/HandLogExport"));
  Tap(panel + "/HandLogReplay");

  const std::string replay = "Canvas/HandLog/Replay";
  ASSERT_TRUE(Shown(replay));
  EXPECT_EQ(TextOf(replay + "/Table/Seat0/Plate/Name"), "Toroo");  // the player at the bottom
  EXPECT_EQ(TextOf(replay + "/Table/Seat1/Plate/Name"), "Bold (D)");
  EXPECT_EQ(TextOf(replay + "/Table/Seat0/Plate/Chips"), "10,000");
  EXPECT_FALSE(Shown(replay + "/Table/Bet1"));
  // The tap on replay has already used 0.1 s, so about 1.4 s have passed: beyond the first step at
  // 1.2 s and well short of the second at 2.4 s.
  for (int i = 0; i < 26; ++i) engine->Step(0.05);  // 1.3 s: the small blind
  EXPECT_EQ(TextOf(replay + "/Step"), "Bold бага блайнд 50");
  EXPECT_TRUE(Shown(replay + "/Table/Bet1"));
  EXPECT_EQ(TextOf(replay + "/Table/Bet1/Amount"), "50");
  EXPECT_EQ(TextOf(replay + "/Table/Seat1/Plate/Chips"), "9,950");

  Tap(replay + "/ReplayPause");
  EXPECT_EQ(TextOf(replay + "/ReplayPause/Text"), "Үргэлжлүүлэх");
  // Five seconds would bring four more steps if the pause did not hold.
  for (int i = 0; i < 100; ++i) engine->Step(0.05);
  EXPECT_EQ(TextOf(replay + "/Step"), "Bold бага блайнд 50");
  Tap(replay + "/ReplayNext");
  EXPECT_EQ(TextOf(replay + "/Step"), "Toroo их блайнд 100");
  EXPECT_EQ(TextOf(replay + "/Table/Seat0/Plate/Chips"), "9,900");
  // Through to the end: the winner collects the pot.
  for (int i = 0; i < 10; ++i) Tap(replay + "/ReplayNext");
  // Five recorded events follow the big blind: call, check, bet, call and win. Ten presses are
  // more than enough, and the surplus ones must leave the last step standing.
  EXPECT_EQ(TextOf(replay + "/Step"), "Toroo хожив 1,000");
  // 10,000 less the 500 put in, plus the 1,000 collected.
  EXPECT_EQ(TextOf(replay + "/Table/Seat0/Plate/Chips"), "10,500");
  EXPECT_EQ(TextOf(replay + "/Table/Pot"), "Пот 0");
  EXPECT_EQ(TextOf(replay + "/ReplayPause/Text"), "Дахин");

  engine->input().KeyPress(engine::Key::Escape);
  engine->Step(0.05);
  EXPECT_FALSE(Shown(replay));
  EXPECT_TRUE(Shown(panel + "/Course"));
}
