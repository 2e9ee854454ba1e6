// The automation driver: the step parser, and the runner against a tiny scene on the manual clock.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>

#include "app/Automation.h"
#include "app/Options.h"
#include "app/RoomEntry.h"
#include "core/GameClient.h"
#include "core/PlayerInfo.h"
#include "core/TagParser.h"
#include "table/THGameInfo.h"
#include "ui/AlertPanel.h"
#include "ui/UiBuilders.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

using namespace engine;
using app::ParseScript;
using app::ScriptRunner;
using app::ScriptStep;
using Kind = ScriptStep::Kind;

namespace {

// --- parser

TEST(ScriptParser, ReadsEveryStepWithItsValues) {
  // The script mixes the forms the parser must accept: a comment, an empty line, a carriage return
  // before a line break, quoted values and escapes. A doubled backslash in these literals is a
  // single one in the script, so `\\n` arrives as the two characters backslash and n.
  const auto parsed = ParseScript(
      "# sign up\n"
      "\n"
      "wait-scene 1_Title\n"
      "wait-active Canvas/LoginPanel 2.5\r\n"
      "click Canvas/LoginButton\n"
      "type Canvas/LoginPanel/UserID  alice 99  \n"
      "type \"Singleton Folder/Field\" \"\"\n"
      "wait 0.25\n"
      "expect-text Canvas/Alert/Text line one\\nline two \\\\ end\n"
      "expect-active Canvas/ExitPanel false\n"
      "screenshot shots/title.png 540x960\n"
      "quit\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  // Twelve lines less the comment and the empty one leave ten steps.
  ASSERT_EQ(parsed.steps.size(), 10u);
  const auto& s = parsed.steps;
  EXPECT_EQ(s[0].kind, Kind::WaitScene);
  EXPECT_EQ(s[0].target, "1_Title");
  // A wait step with no time of its own gets the default, so a runner never waits for a scene
  // without end.
  EXPECT_EQ(s[0].seconds, app::kDefaultStepTimeout);
  EXPECT_EQ(s[0].line, 3);
  // This line ends in a carriage return as well as a line break; it must not stay attached to the
  // value, or 2.5 would not read as a number.
  EXPECT_EQ(s[1].seconds, 2.5);
  EXPECT_EQ(s[1].target, "Canvas/LoginPanel");
  EXPECT_EQ(s[2].kind, Kind::Click);
  EXPECT_EQ(s[3].kind, Kind::Type);
  EXPECT_EQ(s[3].text, "alice 99");  // trailing blanks of the line are not typed
  // Quotes let a path hold a blank; unquoted, the path would end after "Singleton".
  EXPECT_EQ(s[4].target, "Singleton Folder/Field");
  // An empty pair of quotes is a real value, the way to clear a field, while leaving the text out
  // is an error (see the "type" case in the next test).
  EXPECT_EQ(s[4].text, "");
  EXPECT_EQ(s[5].seconds, 0.25);
  // Both escapes in one text: backslash n becomes a line break and two backslashes become one.
  EXPECT_EQ(s[6].text, "line one\nline two \\ end");
  EXPECT_EQ(s[7].kind, Kind::ExpectActive);
  EXPECT_FALSE(s[7].active);
  EXPECT_EQ(s[8].target, "shots/title.png");
  EXPECT_EQ(s[8].width, 540);
  EXPECT_EQ(s[8].height, 960);
  EXPECT_EQ(s[9].kind, Kind::Quit);
  EXPECT_EQ(s[9].line, 12);
}

// Parsing is all or nothing: one bad line empties the step list, so a script with a typing mistake
// near its end does not run halfway before failing.
TEST(ScriptParser, ABadLineNamesItselfAndGivesNoSteps) {
  const struct {
    const char* script;
    const char* error;
  } cases[] = {
      {"quit\nclik Canvas/Go", "script line 2: unknown step 'clik'"},
      {"wait-scene", "script line 1: wait-scene needs a scene name"},
      {"wait-scene A soon", "script line 1: 'soon' is not a number of seconds"},
      {"wait-active Canvas/X -1", "script line 1: '-1' is not a number of seconds"},
      {"wait", "script line 1: wait needs a number of seconds"},
      {"wait 1e3", "script line 1: '1e3' is not a number of seconds"},
      {"click", "script line 1: click needs a path"},
      {"click Canvas/A Canvas/B", "script line 1: too many values for click"},
      {"click \"Canvas/A", "script line 1: unterminated quote"},
      {"type", "script line 1: type needs a path and a text"},
      {"type Canvas/F \"abc\" def", "script line 1: unterminated quote or values after the quoted text"},
      {"expect-active Canvas/X yes", "script line 1: expect-active needs a path and true or false"},
      {"screenshot", "script line 1: screenshot needs a file name"},
      {"screenshot a.png 2000x10", "script line 1: '2000x10' is not a size such as 540x960 within the canvas"},
      {"screenshot a.png big", "script line 1: 'big' is not a size such as 540x960 within the canvas"},
      {"quit now", "script line 1: quit takes no values"},
      {"enter-room", "script line 1: enter-room needs a room index"},
      {"enter-room -2", "script line 1: enter-room needs a room index"},
      {"enter-room 3 soon", "script line 1: 'soon' is not a number of seconds"},
      {"list-objects", "script line 1: list-objects needs a file name"},
      {"drag Canvas/S 10", "script line 1: drag needs a path and two distances"},
      {"drag Canvas/S 0 1e9", "script line 1: drag needs a path and two distances"},
      {"drag Canvas/S 0 10 100", "script line 1: '100' is not a number of seconds up to 60"},
      {"key", "script line 1: key needs a key name"},
      {"key Hyper+A", "script line 1: 'Hyper+A' is not a key name"},
      {"key F13", "script line 1: 'F13' is not a key name"},
      {"wait-log text", "script line 1: wait-log needs a text and a count"},
      {"wait-log text 0", "script line 1: wait-log needs a text and a count"},
      {"wait-inactive", "script line 1: wait-inactive needs a path"},
  };
  // Each script gets its own trace, so a failing row can be told from the others.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    const auto parsed = ParseScript(c.script);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_TRUE(parsed.steps.empty());
  }
}

// Steps for the table, with and without their optional last value; key names are read here in
// another case and with a modifier.
TEST(ScriptParser, ReadsTheTableSteps) {
  const auto parsed = ParseScript(
      "enter-room 3\nenter-room 12 30\nlist-objects out/tree.txt\ndrag Canvas/Slider 0 -250.5 0.5\n"
      "drag Canvas/S 10 0\nkey enter\nkey Shift+A\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  const auto& s = parsed.steps;
  ASSERT_EQ(s.size(), 7u);
  EXPECT_EQ(s[0].kind, Kind::EnterRoom);
  EXPECT_EQ(s[0].number, 3);
  EXPECT_EQ(s[0].seconds, app::kDefaultStepTimeout);
  EXPECT_EQ(s[1].number, 12);
  // The second value replaces the default time-out, which the step before it kept.
  EXPECT_EQ(s[1].seconds, 30);
  EXPECT_EQ(s[2].kind, Kind::ListObjects);
  EXPECT_EQ(s[2].target, "out/tree.txt");
  EXPECT_EQ(s[3].kind, Kind::Drag);
  EXPECT_EQ(s[3].delta.x, 0);
  // The delta is held in floats; -250.5 has an exact float value, so comparing for equality is
  // sound.
  EXPECT_EQ(s[3].delta.y, -250.5f);
  EXPECT_EQ(s[3].seconds, 0.5);
  // A drag without a duration takes a quarter of a second, not the step time-out: here the seconds
  // are the length of the movement.
  EXPECT_EQ(s[4].seconds, 0.25);
  EXPECT_EQ(s[5].kind, Kind::Key);
  // The script says "enter" in lower case, so the case of a key name does not matter.
  EXPECT_EQ(s[5].key, engine::Key::Enter);
  EXPECT_EQ(s[6].key, engine::Key::A);
  EXPECT_TRUE(s[6].mods.shift);
  // Only the modifier that was named is set.
  EXPECT_FALSE(s[6].mods.ctrl);
}

// An option with a value is refused without one, and a plain flag is refused with one, so neither
// mistake is silently ignored.
TEST(ScriptOptions, ScriptAndListObjectsOnTheCommandLine) {
  const auto parsed = app::ParseOptions({"--headless", "--script=steps.txt", "--list-objects"});
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  EXPECT_EQ(parsed.options.script, std::optional<std::string>("steps.txt"));
  EXPECT_TRUE(parsed.options.listObjects);
  EXPECT_EQ(app::ParseOptions({"--script"}).error, "option '--script' needs a value");
  EXPECT_EQ(app::ParseOptions({"--list-objects=yes"}).error, "option '--list-objects' takes no value");
}

// --- runner

// Scene "A": a button "Go" that loads scene "B"; a button "Hidden" under the image "Cover"; an
// inactive "Panel" holding "Inner"; a field "Name" that drops digits; a label. Scene "B": a label.
class Runner : public ::testing::Test {
 protected:
  // The builders run when a scene is loaded, not here, and they capture the fixture so that clicks
  // can be counted across scene changes. Scene A is loaded at the end, so a test body can look up
  // its objects at once.
  Runner() {
    engine.scenes().Register("A", [this](Scene& s) {
      SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      // Objects are 120 high and set apart vertically by more than that, so a tap in the middle of
      // one meets no other; Hidden and Cover, both at the origin, are the deliberate exception.
      SceneObject& go = Place(canvas, "Go", {0, 400});
      go.AddComponent<Image>();
      go.AddComponent<Button>().onClick.AddListener([this] {
        ++clicks;
        Engine::Current().scenes().LoadScene("B");
      });
      // The button's text is on a child, so a step that names Canvas/Go has to look below it to
      // find "Go!".
      SceneObject& label = Place(go, "Label", {0, 0});
      label.AddComponent<Text>().text = "Go!";

      // Cover is added after Hidden with the same place and size, so it lies on top and takes the
      // tap meant for the button.
      SceneObject& hidden = Place(canvas, "Hidden", {0, 0});
      hidden.AddComponent<Image>();
      hidden.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
      Place(canvas, "Cover", {0, 0}).AddComponent<Image>();

      SceneObject& panel = Place(canvas, "Panel", {0, -300});
      panel.AddComponent<Image>();
      SceneObject& inner = Place(panel, "Inner", {0, 0});
      inner.AddComponent<Image>();
      inner.AddComponent<Button>();
      // Only the panel is switched off. Inner stays active in itself but not in the hierarchy,
      // which lets a failure name the parent that is the cause.
      panel.SetActive(false);

      SceneObject& name = Place(canvas, "Name", {0, -600});
      name.AddComponent<Image>();
      auto& field = name.AddComponent<InputField>();
      // The field starts with a text so that typing can be seen to replace it and not to append.
      field.SetTextWithoutNotify("old");
      // Returning 0 refuses the character and returning it unchanged accepts it, so "ab1c2" ends
      // up as "abc".
      field.onValidateInput = [](const std::string&, size_t, char32_t c) -> char32_t {
        return c >= '0' && c <= '9' ? 0 : c;
      };
      SceneObject& pass = Place(canvas, "Pass", {0, -800});
      pass.AddComponent<Image>();
      // A password field must keep its text out of logs, failure messages and object listings;
      // several tests below use this one to check that.
      pass.AddComponent<InputField>().contentType = InputField::ContentType::Password;
    });
    engine.scenes().Register("B", [](Scene& s) {
      SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      Place(canvas, "Title", {0, 0}).AddComponent<Text>().text = "Welcome\nback";
    });
    engine.scenes().LoadSceneNow("A");
  }

  // Adds a child of the common size, 300 by 120, at an offset from its parent.
  static SceneObject& Place(SceneObject& parent, const char* name, Vec2 at) {
    SceneObject& o = parent.AddChild(name);
    o.SetSizeDelta({300, 120});
    o.SetAnchoredPosition(at);
    return o;
  }

  // Builds a runner whose screenshots are only recorded by name, so no picture is drawn or
  // written. A script that does not parse is reported with EXPECT because ASSERT cannot be used in
  // a function that returns a value.
  std::unique_ptr<ScriptRunner> Make(const std::string& script) {
    auto parsed = ParseScript(script);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return std::make_unique<ScriptRunner>(engine, std::move(parsed.steps), [this](const std::string& file, int, int) {
      shots.push_back(file);
      // The callback answers with an error text, and an empty one means success; the name bad.png
      // is the one that fails.
      return file == "bad.png" ? std::string("cannot write bad.png") : std::string();
    });
  }
  // Frames of `dt` seconds, the runner ticking after each, until it ends; returns the frames run.
  int Run(ScriptRunner& runner, double dt = 0.1, int maxFrames = 1000) {
    runner.Tick();  // before the first frame, as the app does not; steps must cope either way
    int frames = 0;
    // The frame limit ends a runner that never finishes: 1000 frames of 0.1 s are 100 s on the
    // engine clock, well beyond the 10 s default time-out of a step.
    while (!runner.finished() && frames < maxFrames) {
      engine.Step(dt);
      ++frames;
      runner.Tick();
    }
    return frames;
  }
  // Dereferences without a check, so the path must exist in the active scene and carry an input
  // field.
  InputField& Field(const char* path) { return *engine.scenes().FindObject(path)->GetComponent<InputField>(); }

  Engine engine;
  int clicks = 0;
  std::vector<std::string> shots;
};

// The text of Canvas/Title exists only in scene B, so the second expectation passes only if the
// click has fully taken effect before the next step starts. The click after quit names an object
// that is nowhere, and must never be reached.
TEST_F(Runner, ClickGoesThroughThePointerAndTheNextStepSeesItsEffect) {
  auto runner = Make(
      "expect-text Canvas/Go Go!\n"
      "click Canvas/Go\n"
      "expect-text Canvas/Title Welcome\\nback\n"
      "screenshot b.png\n"
      "quit\n"
      "click Canvas/Never\n");
  // One frame is enough because a tick runs on through steps that need no frame: the first tick
  // checks the text and sends the tap, the frame delivers it, and the second tick does the rest up
  // to quit.
  const int frames = Run(*runner);
  EXPECT_EQ(runner->state(), ScriptRunner::State::Passed) << runner->failure();
  EXPECT_EQ(runner->exitStatus(), 0);
  EXPECT_EQ(frames, 1);  // the frame that delivered the tap and loaded B
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "B");
  EXPECT_EQ(shots, std::vector<std::string>{"b.png"});
}

// A click is checked as a hand would meet it, so an object that is covered, inactive, missing or
// deaf to taps fails the step with its own reason instead of having its handler called directly.
TEST_F(Runner, AClickThatAPersonCouldNotMakeFailsAndSaysWhy) {
  const struct {
    const char* script;
    const char* failure;
  } cases[] = {
      {"click Canvas/Hidden", "script line 1: click Canvas/Hidden: it is covered by Canvas/Cover"},
      {"click Canvas/Panel/Inner",
       "script line 1: click Canvas/Panel/Inner: it is inside Canvas/Panel, which is not active"},
      {"click Canvas/Cover", "script line 1: click Canvas/Cover: nothing there responds to a tap"},
      {"wait 0\nclick Canvas/Gone", "script line 2: click Canvas/Gone: no such object in scene A"},
      {"type Canvas/Go x", "script line 1: type Canvas/Go: it is not an input field"},
  };
  // The rows share one scene but each gets a fresh runner, since a failed one stays failed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto runner = Make(c.script);
    Run(*runner);
    EXPECT_EQ(runner->state(), ScriptRunner::State::Failed);
    EXPECT_EQ(runner->exitStatus(), 1);
    EXPECT_EQ(runner->failure(), c.failure);
  }
  // Neither Go nor Hidden was pressed by a step that failed.
  EXPECT_EQ(clicks, 0);

  // Go is visible and uncovered here, so being switched off for interaction is the only thing that
  // can stop the click.
  Button* go = engine.scenes().FindObject("Canvas/Go")->GetComponent<Button>();
  go->interactable = false;
  auto runner = Make("click Canvas/Go");
  Run(*runner);
  EXPECT_EQ(runner->failure(), "script line 1: click Canvas/Go: it is not interactable");
  EXPECT_EQ(clicks, 0);
}

TEST_F(Runner, WaitsAndTimeOutsRunOnTheEngineClock) {
  // wait-scene for a scene that never comes: running at 9.9 s, failed at 10 s.
  auto runner = Make("wait 0.5\nwait-scene B\nquit");
  int frames = 0;
  runner->Tick();
  for (; frames < 104; ++frames) {  // 0.5 s + 9.9 s in steps of 0.1 s
    engine.Step(0.1);
    runner->Tick();
  }
  EXPECT_FALSE(runner->finished());
  // Frame 105 brings the clock to 10.5 s, and the wait for the scene began at 0.5 s, so its 10 s
  // are now used up.
  engine.Step(0.1);
  runner->Tick();
  EXPECT_EQ(runner->failure(), "script line 2: wait-scene B: timed out after 10 s; the active scene is A");

  // A wait-active with its own time-out, satisfied in time by the scene changing under it.
  auto waits = Make("wait-active Canvas/Panel/Inner 3\nexpect-active Canvas/Panel true\nquit");
  // The first tick starts the time-out. The panel becomes active after 2 s and the step sees it at
  // 2.5 s, inside its 3 s; the expectation and quit then pass in the same tick.
  waits->Tick();
  engine.Step(2.0);
  waits->Tick();
  EXPECT_FALSE(waits->finished());
  engine.scenes().FindObject("Canvas/Panel")->SetActive(true);
  engine.Step(0.5);
  waits->Tick();
  EXPECT_EQ(waits->state(), ScriptRunner::State::Passed) << waits->failure();

  // A missing object is no error for a wait, as it may still appear; the step uses its whole
  // second and then adds what it found to the message.
  auto late = Make("wait-active Canvas/Nothing 1");
  Run(*late, 0.25);
  EXPECT_EQ(late->failure(),
            "script line 1: wait-active Canvas/Nothing: timed out after 1 s; no such object in scene A");

  // A scene that was never registered cannot come, so this gets a reason of its own and not a
  // time-out.
  auto unknown = Make("wait-scene 9_Nowhere");
  Run(*unknown);
  EXPECT_EQ(unknown->failure(), "script line 1: wait-scene 9_Nowhere: no scene of that name is registered");
}

TEST_F(Runner, TypeReplacesTheTextThroughTheFieldsFiltersAndNeverLogsIt) {
  LogCapture log;
  auto runner = Make(
      "type Canvas/Name ab1c2\n"
      "expect-text Canvas/Name abc\n"
      "type Canvas/Pass s3cret-pass\n"
      "expect-text Canvas/Pass wrong\n");
  Run(*runner);
  EXPECT_EQ(Field("Canvas/Name").text(), "abc");  // "old" cleared, the digits refused
  EXPECT_EQ(Field("Canvas/Pass").text(), "s3cret-pass");
  // Typing leaves the focus on the field, as a tap on it would.
  EXPECT_EQ(engine.input().focused(), &Field("Canvas/Pass"));
  // For an ordinary text the message quotes both the found and the expected one; for a password it
  // gives neither.
  EXPECT_EQ(runner->failure(), "script line 4: expect-text Canvas/Pass: the password field holds another text");
  // The log tells only the length: "s3cret-pass" has 11 characters.
  EXPECT_TRUE(log.Contains("Script line 3: type Canvas/Pass (11 characters)"));
  // Every captured line is searched, not just the one for the type step, so no other message may
  // carry the password either.
  for (const std::string& line : log.Texts()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

// Expectations must tell what was found as well as what was wanted, so that a failed run can be
// understood from its message alone. The last row checks that the callback's error text is passed
// on unchanged.
TEST_F(Runner, ExpectationsReportWhatTheyFound) {
  const struct {
    const char* script;
    const char* failure;
  } cases[] = {
      {"expect-text Canvas/Go/Label Stop", "script line 1: expect-text Canvas/Go/Label: the text is \"Go!\", expected \"Stop\""},
      {"expect-text Canvas/Cover x", "script line 1: expect-text Canvas/Cover: it has no text"},
      {"expect-active Canvas/Panel true", "script line 1: expect-active Canvas/Panel: it is not active"},
      {"expect-active Canvas/Go false", "script line 1: expect-active Canvas/Go: it is active"},
      {"screenshot bad.png", "script line 1: screenshot bad.png: cannot write bad.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    auto runner = Make(c.script);
    Run(*runner);
    EXPECT_EQ(runner->failure(), c.failure);
  }
}

// Whether an early end is a failure depends on what remains. In the first script the wait has run
// 1 of its 5 s and quit is still to come; in the second only the click that was already sent is
// open.
TEST_F(Runner, TheApplicationEndingMidScriptFailsUnlessNothingWasLeft) {
  auto pending = Make("wait 5\nquit");
  pending->Tick();
  engine.Step(1);
  pending->Tick();
  pending->ApplicationEnded();
  EXPECT_EQ(pending->failure(), "script line 1: wait: the application ended before this step finished");

  // The last step's click ends the program in the frame that delivers it: that is a pass.
  auto last = Make("click Canvas/Go");
  last->Tick();
  EXPECT_FALSE(last->finished());
  last->ApplicationEnded();
  EXPECT_EQ(last->state(), ScriptRunner::State::Passed);
}

TEST_F(Runner, DescribeScenesListsNamesStatesKindsAndTexts) {
  // Seven characters, which the listing must show as seven asterisks.
  Field("Canvas/Pass").SetText("hunter2");
  const std::string tree = app::DescribeScenes(engine.scenes());
  // Searching backwards from position 0 can only match at the start, so this checks that the
  // scene's name opens the text.
  EXPECT_EQ(tree.rfind("scene A\n", 0), 0u) << tree;
  // The indentation is part of the match and proves the nesting; the component names stand in the
  // order in which they were added.
  EXPECT_NE(tree.find("\n  Canvas\n    Go [Image, Button]\n      Label [Text] \"Go!\"\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("\n    Panel (inactive) [Image]\n      Inner [Image, Button]\n"), std::string::npos) << tree;
  EXPECT_NE(tree.find("Name [Image, InputField] \"old\""), std::string::npos) << tree;
  EXPECT_NE(tree.find("Pass [Image, InputField] \"*******\""), std::string::npos) << tree;
  EXPECT_EQ(tree.find("hunter2"), std::string::npos);
}

// Records what a person's drag and key presses deliver.
struct Recorder : Cloneable<Recorder, Behaviour>, PointerHandler, KeyHandler {
  bool HandlesPointerDown() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override { events.push_back("down"), down = e.position; }
  void OnBeginDrag(const PointerEvent&) override { events.push_back("begin"); }
  // Moves are counted and not added to the events, so the event list reads the same whatever the
  // number of frames.
  void OnDrag(const PointerEvent& e) override {
    ++drags;
    last = e.position;
  }
  // Also stores the position, so after a drag `last` is the point of release and not just the last
  // move.
  void OnEndDrag(const PointerEvent& e) override { events.push_back("end"), last = e.position; }
  bool OnKey(Key key, KeyMods mods) override {
    // Modifier state goes into the recorded name, so one list of strings checks both the key and
    // whether shift was held.
    keys.push_back(std::string(KeyName(key)) + (mods.shift ? "+shift" : ""));
    return true;
  }
  std::vector<std::string> events, keys;
  Vec2 down, last;
  int drags = 0;
};

TEST_F(Runner, DragMovesAPressedPointerOverFramesAndKeysReachTheHandlers) {
  // Moved sideways by its own full width, it lies beside the column of other objects and nothing
  // covers it.
  SceneObject& slider = Place(*engine.scenes().FindObject("Canvas"), "Slider", {300, -200});
  slider.AddComponent<Image>();
  Recorder& rec = slider.AddComponent<Recorder>();

  auto runner = Make("drag Canvas/Slider 0 -300 0.5\nkey Up\nkey Shift+F\n");
  const int frames = Run(*runner, 0.1);
  EXPECT_EQ(runner->state(), ScriptRunner::State::Passed) << runner->failure();
  EXPECT_GE(frames, 7);  // five frames of movement, the release, two keys
  EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "begin", "end"}));
  EXPECT_GE(rec.drags, 4);  // moved a bit every frame, as a hand does
  // Corners 0 and 2 lie opposite each other, so half their sum is the middle, where a press is
  // expected to land.
  const Vec2 middle = (slider.WorldCorners()[0] + slider.WorldCorners()[2]) * 0.5f;
  EXPECT_EQ(rec.down, middle);
  // The whole distance is covered exactly, so moving in small parts adds no drift.
  EXPECT_EQ(rec.last, (middle + Vec2{0, -300}));
  EXPECT_EQ(rec.keys, (std::vector<std::string>{"Up", "F+shift"}));

  // A drag a person could not start fails and says why.
  slider.SetActive(false);
  // The slider itself is off, so the message says so directly and does not name a parent as it
  // does for Canvas/Panel/Inner.
  auto hidden = Make("drag Canvas/Slider 0 10");
  Run(*hidden);
  EXPECT_EQ(hidden->failure(), "script line 1: drag Canvas/Slider: it is not active");
  auto covered = Make("drag Canvas/Hidden 0 10");
  Run(*covered);
  EXPECT_EQ(covered->failure(), "script line 1: drag Canvas/Hidden: it is covered by Canvas/Cover");
}

TEST_F(Runner, WaitLogCountsMatchingLinesFromTheStepOnAndWaitInactiveSeesObjectsGo) {
  // The star stands for any run of characters, and the text may go on after the pattern's last
  // piece.
  EXPECT_TRUE(app::MatchesPattern("History work - 12 -> Result / -1 / 0", "History work - * -> Result"));
  EXPECT_FALSE(app::MatchesPattern("New History - 12 -> Result / -1 / 0", "History work - * -> Result"));
  // Both pieces are present but in the wrong order, which is no match.
  EXPECT_FALSE(app::MatchesPattern("-> Result then History work - ", "History work - * -> Result"));
  EXPECT_TRUE(app::MatchesPattern("any", ""));

  engine::Log::Debug("hand over");  // before the step: not counted
  auto runner = Make("wait-log \"hand * over\" 2 5\nwait-inactive Canvas/Go 5\n");
  // Counting begins with this tick, so "hand over", logged before it, does not help to reach the
  // two lines wanted.
  runner->Tick();
  engine.Step(0.1);
  engine::Log::Debug("hand 1 over");
  runner->Tick();
  engine.Step(0.1);
  runner->Tick();
  EXPECT_FALSE(runner->finished());
  engine::Log::Debug("hand 2 over");
  engine.Step(0.1);
  runner->Tick();
  EXPECT_FALSE(runner->finished());  // now on wait-inactive
  // Switching the object off satisfies the wait; it need not be destroyed. The script has no quit,
  // so running out of steps is a pass as well.
  engine.scenes().FindObject("Canvas/Go")->SetActive(false);
  engine.Step(0.1);
  runner->Tick();
  EXPECT_EQ(runner->state(), ScriptRunner::State::Passed) << runner->failure();

  auto late = Make("wait-log never 1 0.5");
  Run(*late);
  EXPECT_EQ(late->failure(), "script line 1: wait-log: timed out after 0.5 s; 0 of 1 lines seen");
}

TEST_F(Runner, ListObjectsWritesOnePathALine) {
  const std::string file = ::testing::TempDir() + "/tamblor-objects.txt";
  auto runner = Make("list-objects " + file);
  Run(*runner);
  ASSERT_EQ(runner->state(), ScriptRunner::State::Passed) << runner->failure();
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // A text follows its path after a tab and in quotes, and an object without one has the bare
  // path. Go has no text of its own, so its label's text appears only on the label's line.
  EXPECT_EQ(text.str().rfind("Canvas\nCanvas/Go\nCanvas/Go/Label\t\"Go!\"\nCanvas/Hidden\n", 0), 0u) << text.str();
  // An empty text is still listed as a pair of quotes, which tells an empty field from an object
  // that has no text.
  EXPECT_NE(text.str().find("\nCanvas/Pass\t\"\"\n"), std::string::npos);
  EXPECT_NE(text.str().find("\nCanvas/Panel/Inner\n"), std::string::npos);  // inactive objects too

  auto unwritable = Make("list-objects /nonexistent-dir/x.txt");
  Run(*unwritable);
  EXPECT_EQ(unwritable->failure(), "script line 1: list-objects /nonexistent-dir/x.txt: cannot write the file");
}

// enter-room against scripted replies in the program's client: what the room list does.
class EnterRoom : public Runner {
 protected:
  // The client matches a "roomin" reply to the request it answers: the scripted one is handed
  // over once the request went out.
  struct RoomInAnswers : engine::Behaviour {
    std::deque<std::string> replies;
    // Runs in every frame and hands over one reply for each request still open. Each reply is
    // processed at once, so the count of open requests is up to date when the loop checks it
    // again.
    void Update() override {
      WebSockClient::GameClient& c = WebSockClient::GameClient::Instance();
      while (!replies.empty() && c.Outstanding("roomin") > 0) {
        c.AddRecvString(replies.front());
        replies.pop_front();
        c.ProcessRecvString();
      }
    }
  };
  // Static because Reply is static. It points into the current fixture's engine and is set again
  // by each constructor, so it is valid only while a test of this class runs.
  static inline RoomInAnswers* answers = nullptr;

  // The base class has already loaded scene A, so its canvas is there to receive the alert panel.
  // The client, the room index and the player are shared by the whole process and must be set to a
  // known state before each test.
  EnterRoom() {
    Client().Init();
    // Placed in the persistent scene so that it goes on answering across a change of scene.
    answers = &engine.scenes().persistentScene().CreateRoot("RoomInAnswers").AddComponent<RoomInAnswers>();
    engine.scenes().Register(app::kTableScene, [](Scene& s) { s.CreateRoot("Canvas"); });
    ui::BuildAlertPanel(*engine.scenes().FindObject("Canvas"));
    Client().ClearRecvData();
    THGameInfo::m_RoomIdx = 0;
    WebSockClient::PlayerInfo::Player = std::make_shared<WebSockClient::UserInfo>();
    // Enough for the class 2 room in the failure table below, where 19,999,999 is one short.
    WebSockClient::PlayerInfo::Player->Money = 50'000'000;
  }
  // Clears the shared state again, so a later test of another class does not find this player,
  // room or leftover replies.
  ~EnterRoom() override {
    WebSockClient::PlayerInfo::Player.reset();
    Client().ClearRecvData();
    THGameInfo::m_RoomIdx = 0;
  }
  static WebSockClient::GameClient& Client() { return WebSockClient::GameClient::Instance(); }
  // A room entry reply is held back until its request is out; any other is parsed and put straight
  // among the received data, where it can wait for the step to look for it.
  static void Reply(const std::string& protocol, const std::string& text) {
    if (protocol == "roomin") {
      answers->replies.push_back(text);
      return;
    }
    Client().AddRecvData({protocol, WebSockClient::TagParser::Parser(text), nullptr});
  }
  static void RoomInfo(int idx, int blind) {
    Reply("roominfo", "<protocol>roominfo</protocol><result>success</result><roominfo><idx>" + std::to_string(idx) +
                          "</idx><name>R</name><blind>" + std::to_string(blind) +
                          "</blind><usercou>0</usercou><seatcou>0</seatcou></roominfo>");
  }
  static void RoomIn(int idx) {
    Reply("roomin", "<protocol>roomin</protocol><result>success</result><idx>" + std::to_string(idx) + "</idx>");
  }
  // Gives a fixed text when the panel is missing or hidden, so a case that expects no alert can be
  // compared in the same way as the others.
  std::string AlertText() {
    SceneObject* panel = engine.scenes().FindObject("Canvas/Alert/AlertPanel");
    if (!panel || !panel->activeInHierarchy()) return "(no alert)";
    return panel->GetComponentInChildren<Text>()->text;
  }
};

TEST_F(EnterRoom, SuccessSetsTheRoomAndOpensTheTableASecondAfterTheReply) {
  RoomInfo(4, 1);
  RoomIn(4);
  auto runner = Make("enter-room 4\nquit");
  runner->Tick();
  double entered = -1;
  for (int i = 0; i < 40 && !runner->finished(); ++i) {
    engine.Step(0.1);
    // Notes the first frame in which the room is set, with -1 meaning not yet; the delay before
    // the table opens is measured from there.
    if (entered < 0 && THGameInfo::m_RoomIdx == 4) entered = engine.time();
    runner->Tick();
  }
  EXPECT_EQ(runner->state(), ScriptRunner::State::Passed) << runner->failure();
  EXPECT_EQ(engine.scenes().ActiveSceneName(), app::kTableScene);
  EXPECT_GE(engine.time() - entered, 1.0);
  // The upper bound leaves a few frames of 0.1 s beyond the second, as the steps only see the
  // clock at frame ends.
  EXPECT_LE(engine.time() - entered, 1.35);
}

// Covers refusals by the server and refusals made before any entry reply is needed. Each must
// leave the player where they were: no room set and scene A still active.
TEST_F(EnterRoom, EachFailureShowsTheRoomListsAlertAndFailsTheStep) {
  const struct {
    const char* name;
    int blind;
    int reply;            // roomin's idx; 0: no roomin reply is needed
    std::int64_t wallet;
    const char* failure;
    AlertType alert;
  } cases[] = {
      {"full", 0, -3, 50'000'000, "the room is full", AlertType::FullRoom},
      {"gone", 0, -1, 50'000'000, "there is no such room", AlertType::NoRoom},
      {"other room", 0, 9, 50'000'000, "the server answered with another room", AlertType::None},
      {"class 2 short by one", 2, 0, 19'999'999, "not enough money in the wallet for the room's class", AlertType::NoMoney},
      {"empty wallet", 0, 0, 0, "not enough money in the wallet for the room's class", AlertType::NoMoney},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Hides the alert of the previous row, which would otherwise be read as this one's.
    engine.scenes().FindObject("Canvas/Alert/AlertPanel")->SetActive(false);
    WebSockClient::PlayerInfo::Player->Money = c.wallet;
    RoomInfo(5, c.blind);
    if (c.reply != 0) Reply("roomin", "<protocol>roomin</protocol><result>success</result><idx>" +
                                          std::to_string(c.reply) + "</idx>");
    auto runner = Make("enter-room 5");
    Run(*runner);
    EXPECT_EQ(runner->failure(), std::string("script line 1: enter-room 5: ") + c.failure);
    // An answer for another room fails the step but shows no alert, so the panel must still be
    // hidden in that row.
    EXPECT_EQ(AlertText(), c.alert == AlertType::None ? "(no alert)" : AlertPanel::GetAlertTypeString(c.alert));
    EXPECT_EQ(THGameInfo::m_RoomIdx, 0);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "A");
    // Removes what this row left among the received data, so the next one sees only its own room.
    Client().ClearRecvData();
  }
}

// tamblor --room N: the same entry, once, when the channel screen opens.
TEST_F(EnterRoom, TheRoomOptionTakesASeatOnceTheChannelOpensAndOnlyOnce) {
  engine.scenes().Register(app::kChannelScene, [](Scene& s) { s.CreateRoot("Canvas"); });
  app::AutoRoomEntry seat(4);
  // Ticking on another scene must not use up the single attempt.
  seat.Tick(engine.scenes());  // on another screen: nothing yet
  EXPECT_FALSE(seat.started());
  engine.scenes().LoadSceneNow(app::kChannelScene);
  RoomInfo(4, 0);
  RoomIn(4);
  // Up to 3 s of frames, stopping as soon as the table opens; entry takes a little over a second
  // after the reply.
  for (int i = 0; i < 30 && engine.scenes().ActiveSceneName() != app::kTableScene; ++i) {
    seat.Tick(engine.scenes());
    engine.Step(0.1);
  }
  EXPECT_EQ(engine.scenes().ActiveSceneName(), app::kTableScene);
  EXPECT_EQ(THGameInfo::m_RoomIdx, 4);

  // Back on the channel screen later: the player stays there.
  engine.scenes().LoadSceneNow(app::kChannelScene);
  // The same replies are made ready again, so a second attempt would succeed and open the table.
  // Staying on the channel screen therefore shows that none was made.
  RoomInfo(4, 0);
  RoomIn(4);
  // Runs all 3 s without an early stop, longer than an entry takes, so a late change of scene
  // would be noticed.
  for (int i = 0; i < 30; ++i) {
    seat.Tick(engine.scenes());
    engine.Step(0.1);
  }
  EXPECT_EQ(engine.scenes().ActiveSceneName(), app::kChannelScene);
}

}  // namespace
