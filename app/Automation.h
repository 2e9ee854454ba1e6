#pragma once
// The automation driver: a script of UI steps, one per line, run against the real scenes between
// frames, headless or in a window (`tamblor --script FILE`).
//
//   # comments and blank lines are skipped
//   wait-scene NAME [S]            until NAME is the active scene
//   wait-active PATH [S]           until the object exists and is active in the hierarchy
//   wait-inactive PATH [S]         until the object is gone or hidden
//   wait-log TEXT N [S]            until N log lines holding TEXT (a "*" in it stands for any
//                                  run of characters) were written since the step began
//   click PATH                     a tap at the object's middle, through hit testing
//   type PATH TEXT                 taps the field, then replaces its text by typing TEXT
//   wait S                         S seconds of engine time
//   expect-text PATH TEXT          the object's text (its Text, its InputField, or the first
//                                  Text below it) is TEXT
//   expect-active PATH true|false
//   screenshot FILE [WxH]          the current frame as a PNG, scaled down to W x H pixels
//                                  when given (such as 540x960)
//   enter-room IDX [S]             takes a seat in room IDX as the room list does (wallet rule,
//                                  roomin, the table a second later); fails on a full or missing
//                                  room or too little money, with the room list's alert shown
//   list-objects FILE              the active scene's objects, one path a line, into FILE; an
//                                  object with a text has it after a tab, quoted
//   drag PATH DX DY [S]            a pointer pressed at the object's middle, moved by DX, DY
//                                  canvas units (y up) over S seconds (default 0.25), released
//   key NAME                       a key press as the keyboard gives it: Enter, Up, F, "Shift+A"
//   quit                           ends the run with status 0 (so does the end of the script)
//
// PATH is the object names from the scene root joined by "/" ("Canvas/LoginPanel/OkButton"),
// looked up in the active scene and then in the persistent one; a path or text holding blanks
// may be written in double quotes. In TEXT, \n is a line break and \\ a backslash; a quoted ""
// is the empty text. Waits with a time-out default to 10 s. Every wait is measured on the
// engine's clock, so a test drives a script with the manual clock.
//
// A step that fails ends the run with one line "script line N: ..." and status 1. Typed texts
// (passwords) never appear in the log or in failure lines.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/Ref.h"

namespace app {

class RoomEntry;

struct ScriptStep {
  enum class Kind {
    WaitScene, WaitActive, WaitInactive, WaitLog, Click, Type, Wait, ExpectText, ExpectActive, Screenshot, EnterRoom, ListObjects, Drag, Key,
    Quit
  };

  Kind kind = Kind::Quit;
  int line = 0;         // 1-based line in the script
  std::string target;   // scene name, object path or file
  std::string text;     // type and expect-text
  double seconds = 0;   // wait; time-out of the wait-… steps
  bool active = false;  // expect-active
  int width = 0;        // screenshot size; 0: the canvas size
  int height = 0;
  int number = 0;       // enter-room: the room index; wait-log: the count
  engine::Vec2 delta;   // drag: the movement
  engine::Key key = engine::Key::Enter;  // key
  engine::KeyMods mods;
};

struct ParsedScript {
  std::vector<ScriptStep> steps;
  std::string error;  // "script line N: ..." for the first bad line; empty when good
  bool ok() const { return error.empty(); }
};

inline constexpr double kDefaultStepTimeout = 10.0;

ParsedScript ParseScript(std::string_view text);
// Reads and parses a file; an unreadable file is an error too.
ParsedScript LoadScript(const std::string& path);

class ScriptRunner {
 public:
  // Saves the current frame to `file`, scaled to width x height unless they are 0; returns an
  // error text, empty on success.
  using Screenshot = std::function<std::string(const std::string& file, int width, int height)>;

  enum class State { Running, Passed, Failed };

  ScriptRunner(engine::Engine& engine, std::vector<ScriptStep> steps, Screenshot screenshot);

  // Called between frames: runs every step that can finish now, up to one that must wait for
  // a later frame (a wait, or the frame that delivers a tap or typed text).
  void Tick();
  // The application ended by itself: the script passes when no step was left.
  void ApplicationEnded();

  State state() const { return m_State; }
  bool finished() const { return m_State != State::Running; }
  int exitStatus() const { return m_State == State::Failed ? 1 : 0; }
  // The failure line, empty unless failed.
  const std::string& failure() const { return m_Failure; }

 private:
  enum class Outcome { Done, DoneAfterFrame, Waiting };
  Outcome Run(const ScriptStep& step);
  Outcome Fail(const ScriptStep& step, const std::string& message);
  Outcome TimedWait(const ScriptStep& step, bool satisfied, const std::function<std::string()>& whyNot);
  // The object under the point where a tap would land, or a failure text naming what is there.
  std::optional<std::string> CheckTappable(const engine::SceneObject& object) const;
  engine::SceneObject* Find(const std::string& path) const;
  Outcome EnterRoom(const ScriptStep& step);
  Outcome WaitLog(const ScriptStep& step);
  Outcome Drag(const ScriptStep& step);

  engine::Engine& m_Engine;
  std::vector<ScriptStep> m_Steps;
  Screenshot m_Screenshot;
  size_t m_Next = 0;
  bool m_StepStarted = false;
  double m_StepStart = 0;
  bool m_SkipTick = false;  // the previous step waits for one frame to deliver its input
  State m_State = State::Running;
  std::string m_Failure;
  engine::Ref<RoomEntry> m_Entry;  // enter-room under way
  engine::Vec2 m_DragFrom;         // drag under way
  bool m_Begun = false;             // the running step has done its first part
  std::unique_ptr<engine::LogCapture> m_LogWatch;  // wait-log under way
  int m_LogMatches = 0;
};

// The tree of the active scene (and the persistent one below it), one object a line, indented
// by depth: name, "(inactive)" when not active itself, component kinds in brackets, and the text
// of a Text or InputField (a password field shows stars).
std::string DescribeScenes(const engine::SceneManager& scenes);
// Every object of the active scene as its path, one a line, in tree order; the text of a Text or
// InputField follows after a tab, quoted (a password field shows stars).
std::string ListObjectPaths(const engine::SceneManager& scenes);
// Whether `line` holds the pieces of `pattern` between its "*"s, in order.
bool MatchesPattern(std::string_view line, std::string_view pattern);

}  // namespace app
