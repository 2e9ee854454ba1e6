/*
 * Turns a text script, one step per line, into ScriptStep values and plays them in order against
 * the running engine. ParseScript checks the whole text first and gives back either every step or
 * an error and no steps. ScriptRunner::Tick then hands the current step to Run, which finishes it
 * or reports Waiting, and a waiting step is asked again at the next Tick. m_StepStart and m_Begun
 * carry a step's progress between those calls, and the first failure ends the run. The functions
 * at the end print the scene tree as text, with the contents of password and PIN fields masked.
 */
#include "app/Automation.h"

#include "app/RoomEntry.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/EventSystem.h"
#include "engine/Log.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

namespace app {

namespace {

using Kind = ScriptStep::Kind;

// The longest time a script may give, one day or 86400 s; ParseSeconds refuses more.
constexpr double kMaxSeconds = 24 * 3600;

// One row ties a step's spelling to its kind. ParseScript reads the table from name to kind and
// NameOf from kind to name, so a new step needs its row here as well as its cases in ParseScript
// and Run.
struct Command {
  const char* name;
  Kind kind;
};
constexpr Command kCommands[] = {
    {"wait-scene", Kind::WaitScene},   {"wait-active", Kind::WaitActive}, {"wait-inactive", Kind::WaitInactive},
    {"wait-log", Kind::WaitLog},       {"click", Kind::Click},
    {"type", Kind::Type},              {"wait", Kind::Wait},              {"expect-text", Kind::ExpectText},
    {"expect-active", Kind::ExpectActive}, {"screenshot", Kind::Screenshot}, {"enter-room", Kind::EnterRoom},
    {"list-objects", Kind::ListObjects}, {"drag", Kind::Drag},            {"key", Kind::Key},
    {"quit", Kind::Quit},
};

const char* NameOf(Kind kind) {
  for (const Command& c : kCommands) {
    if (c.kind == kind) return c.name;
  }
  // Reached only by a kind that has no row in the table.
  return "?";
}

// Reads one value: a double-quoted token (with \" \\ \n inside) or a run of non-blank characters.
// Returns false for an unterminated quote.
bool ReadToken(std::string_view& rest, std::string& out) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  out.clear();
  // A missing value is no error here: it reads as an empty string, the same as a quoted "". The
  // callers decide whether an empty value is allowed.
  if (rest.empty()) return true;
  // Outside quotes a backslash is an ordinary character, and so is a quote that isn't the first
  // one.
  if (rest.front() != '"') {
    size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    out = rest.substr(0, end);
    rest.remove_prefix(end);
    return true;
  }
  for (size_t i = 1; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"') {
      // Reading goes on right behind the closing quote, so "a"b gives two tokens, a and b.
      rest.remove_prefix(i + 1);
      return true;
    }
    if (c == '\\' && i + 1 < rest.size()) {
      // The character after a backslash is taken here and skips the test for a closing quote:
      // "a\"b" reads as a"b. Apart from n, which becomes a line break, it stands for itself.
      const char n = rest[++i];
      out += n == 'n' ? '\n' : n;
    } else {
      out += c;
    }
  }
  return false;
}

// The rest of the line as a text: quoted like a token, or as it stands with \n and \\ read.
bool ReadText(std::string_view rest, std::string& out) {
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  if (!rest.empty() && rest.front() == '"') {
    if (!ReadToken(rest, out)) return false;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    // Only blanks may follow the closing quote; anything else makes the text invalid instead of
    // being dropped.
    return rest.empty();
  }
  out.clear();
  for (size_t i = 0; i < rest.size(); ++i) {
    // Any other backslash stays as written, so \d keeps both characters. ParseScript has already
    // cut blanks from the line's end, so a text that starts or ends with blanks needs the quotes.
    if (rest[i] == '\\' && i + 1 < rest.size() && (rest[i + 1] == 'n' || rest[i + 1] == '\\')) {
      out += rest[++i] == 'n' ? '\n' : '\\';
    } else {
      out += rest[i];
    }
  }
  return true;
}

// Only digits and dots get as far as strtod, which keeps out the signs, exponents, hex and "inf"
// it would accept. The check of `end` then refuses what it could not read whole, such as "1.2.3"
// or a lone dot.
std::optional<double> ParseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '.')) return std::nullopt;
  }
  char* end = nullptr;
  const double s = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(s) || s < 0 || s > kMaxSeconds) return std::nullopt;
  return s;
}

// "WxH" within the canvas.
bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  // At most five digits keep `out` at 99999 or below, so the sum can't overflow an int before the
  // range is checked.
  auto number = [](std::string_view t, int max, int& out) {
    if (t.empty() || t.size() > 5) return false;
    out = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return out >= 1 && out <= max;
  };
  // Within the larger side of either canvas: the picture is of the layout in force.
  constexpr int kMost = static_cast<int>(engine::kWideCanvasWidth);
  // The split is at the first x: "540x960" gives 540 and 960, while "1x2x3" fails because the
  // second part still holds an x.
  return number(std::string_view(text).substr(0, x), kMost, width) &&
         number(std::string_view(text).substr(x + 1), kMost, height);
}

// A whole number within [lo, hi].
std::optional<int> ParseInt(const std::string& text, int lo, int hi) {
  // Ten digits always fit a long long, so the range is checked on the true value before it is
  // narrowed to int. A sign is refused.
  if (text.empty() || text.size() > 10) return std::nullopt;
  long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

// A signed number of canvas units within twice the canvas.
std::optional<float> ParseUnits(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // Signs are wanted here, so strtod sees the text unfiltered; the checks refuse leftovers,
  // infinities, NaN and distances beyond the limit.
  if (end != text.c_str() + text.size() || !std::isfinite(v) || std::abs(v) > 2 * engine::kCanvasHeight) {
    return std::nullopt;
  }
  return static_cast<float>(v);
}

// "Shift+Ctrl+A" and the like.
bool ParseKey(const std::string& text, engine::Key& key, engine::KeyMods& mods) {
  std::string_view rest = text;
  while (true) {
    const size_t plus = rest.find('+');
    // A plus at the very end is the key itself and not a separator: "Ctrl++" gives the modifier
    // ctrl and the key name "+".
    if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
    std::string mod(rest.substr(0, plus));
    // Modifiers are read in any case; the key's name goes to KeyFromName as it was written.
    for (char& c : mod) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (mod == "shift") mods.shift = true;
    else if (mod == "ctrl") mods.ctrl = true;
    else if (mod == "alt") mods.alt = true;
    else return false;
    rest.remove_prefix(plus + 1);
  }
  const auto k = engine::KeyFromName(rest);
  if (!k) return false;
  key = *k;
  return true;
}

// Quotes and escapes a text so that ReadToken would read the same text back; a line break shows as
// \n, which keeps a message on one line.
std::string Shown(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') out += "\\n";
    else if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out + "\"";
}

// A stream leaves out trailing zeros: 5 shows as "5" and 0.25 as "0.25", where std::to_string
// would give "5.000000".
std::string SecondsText(double s) {
  std::ostringstream out;
  out << s;
  return out.str();
}

// The component's class name without its namespaces, so engine::Text shows as Text. typeid on the
// reference gives the type of the actual object, not Component.
std::string KindName(const engine::Component& c) {
  int status = 0;
  char* raw = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && raw ? raw : typeid(c).name();
  // __cxa_demangle allocates its result with malloc, so it is released with free, which also
  // accepts the null of a failed call. The name was copied before.
  std::free(raw);
  if (const size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

// Decides whether a field's contents may be printed. Failure messages and both scene listings ask
// it, so a new secret content type belongs here.
bool IsSecretField(const engine::InputField& field) {
  using CT = engine::InputField::ContentType;
  return field.contentType == CT::Password || field.contentType == CT::Pin;
}

// The object that would take a click on `from`: the nearest one upwards with an enabled handler.
engine::SceneObject* ClickTarget(engine::SceneObject* from) {
  for (engine::SceneObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* h = dynamic_cast<engine::PointerHandler*>(c.get());
      auto* b = dynamic_cast<engine::Behaviour*>(c.get());
      // A handler that is no Behaviour has no enabled flag and counts as enabled. For a label
      // inside a button the climb ends at the button, provided the label has no click handler of
      // its own.
      if (h && (!b || b->enabled()) && h->HandlesClick()) return o;
    }
  }
  return nullptr;
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript out;
  int lineNo = 0;
  // The end position is included so that the text after the last line break is a line too; a line
  // without a break sets `pos` past the end, which stops the loop.
  for (size_t pos = 0; pos <= text.size();) {
    const size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    // Blank lines and comments count too, so the numbers in messages match those of an editor. The
    // trimming below also removes the \r of Windows line ends.
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    auto fail = [&](const std::string& message) {
      // Steps already read are dropped, so a script with an error is never run in part.
      out.steps.clear();
      out.error = "script line " + std::to_string(lineNo) + ": " + message;
      return out;
    };

    std::string_view rest = line;
    std::string word;
    ReadToken(rest, word);
    // Only a # at the start of a line makes a comment; after a step's name it is part of a value.
    if (word.empty() || word.front() == '#') continue;
    ScriptStep step;
    step.line = lineNo;
    bool known = false;
    for (const Command& c : kCommands) {
      if (word == c.name) known = true, step.kind = c.kind;
    }
    if (!known) return fail("unknown step '" + word + "'");
    const std::string name = word;

    // Each call takes the next value off `rest`. In the conditions below || runs them from left to
    // right, so the order of the calls is the order of the values in the script.
    auto token = [&](std::string& value) { return ReadToken(rest, value); };
    // A step's optional time-out: the default when not given.
    auto timeout = [&](const std::string& value) {
      // The default is set first and stays when no value was given.
      step.seconds = kDefaultStepTimeout;
      if (value.empty()) return true;
      const auto s = ParseSeconds(value);
      if (s) step.seconds = *s;
      return s.has_value();
    };
    std::string a, b, extra;
    switch (step.kind) {
      case Kind::WaitLog: {
        std::string n;
        if (!token(a) || !token(n) || !token(b) || !token(extra)) return fail("unterminated quote");
        // The count comes before the time-out: `wait-log "room * opened" 3 20` waits up to 20 s
        // for three matching lines.
        const auto count = ParseInt(n, 1, 1'000'000);
        if (a.empty() || !count) return fail("wait-log needs a text and a count");
        if (!extra.empty()) return fail("too many values for wait-log");
        step.text = a;
        step.number = *count;
        if (!timeout(b)) return fail("'" + b + "' is not a number of seconds");
        break;
      }
      case Kind::WaitScene:
      case Kind::WaitActive:
      case Kind::WaitInactive: {
        if (!token(a) || !token(b) || !token(extra)) return fail("unterminated quote");
        if (a.empty()) return fail(name + (step.kind == Kind::WaitScene ? " needs a scene name" : " needs a path"));
        if (!extra.empty()) return fail("too many values for " + name);
        step.target = a;
        if (!timeout(b)) return fail("'" + b + "' is not a number of seconds");
        break;
      }
      case Kind::Click:
        if (!token(a) || !token(extra)) return fail("unterminated quote");
        if (a.empty()) return fail("click needs a path");
        if (!extra.empty()) return fail("too many values for click");
        step.target = a;
        break;
      case Kind::Screenshot:
        if (!token(a) || !token(b) || !token(extra)) return fail("unterminated quote");
        if (a.empty()) return fail("screenshot needs a file name");
        if (!extra.empty()) return fail("too many values for screenshot");
        step.target = a;
        // Without a size the step keeps its initial width and height, which go to the screenshot
        // callback as they are.
        if (!b.empty() && !ParseSize(b, step.width, step.height)) {
          return fail("'" + b + "' is not a size such as 540x960 within the canvas");
        }
        break;
      case Kind::Type:
      case Kind::ExpectText:
        if (!token(a)) return fail("unterminated quote");
        if (a.empty()) return fail(name + " needs a path and a text");
        // The text is the whole rest of the line, so one with spaces needs no quotes. It may be
        // empty: `type` then only clears the field, and `expect-text` expects an empty text.
        if (!ReadText(rest, step.text)) return fail("unterminated quote or values after the quoted text");
        step.target = a;
        break;
      case Kind::Wait: {
        if (!token(a) || !token(extra)) return fail("unterminated quote");
        if (a.empty()) return fail("wait needs a number of seconds");
        if (!extra.empty()) return fail("too many values for wait");
        const auto s = ParseSeconds(a);
        if (!s) return fail("'" + a + "' is not a number of seconds");
        step.seconds = *s;
        break;
      }
      case Kind::ExpectActive:
        if (!token(a) || !token(b) || !token(extra)) return fail("unterminated quote");
        // The value is required and must be spelled exactly so; a missing one is empty and fails
        // here.
        if (a.empty() || (b != "true" && b != "false")) return fail("expect-active needs a path and true or false");
        if (!extra.empty()) return fail("too many values for expect-active");
        step.target = a;
        step.active = b == "true";
        break;
      case Kind::EnterRoom: {
        if (!token(a) || !token(b) || !token(extra)) return fail("unterminated quote");
        const auto idx = ParseInt(a, 0, 1'000'000'000);
        if (!idx) return fail("enter-room needs a room index");
        if (!extra.empty()) return fail("too many values for enter-room");
        step.number = *idx;
        // The index is also kept as text because log lines and failure messages print `target`.
        step.target = a;
        if (!timeout(b)) return fail("'" + b + "' is not a number of seconds");
        break;
      }
      case Kind::ListObjects:
        if (!token(a) || !token(extra)) return fail("unterminated quote");
        if (a.empty()) return fail("list-objects needs a file name");
        if (!extra.empty()) return fail("too many values for list-objects");
        step.target = a;
        break;
      case Kind::Drag: {
        std::string dx, dy;
        if (!token(a) || !token(dx) || !token(dy) || !token(b) || !token(extra)) return fail("unterminated quote");
        const auto x = ParseUnits(dx), y = ParseUnits(dy);
        if (a.empty() || !x || !y) return fail("drag needs a path and two distances");
        if (!extra.empty()) return fail("too many values for drag");
        step.target = a;
        step.delta = {*x, *y};
        // The default length of the drag. A zero is allowed and makes Drag press, move and release
        // within one call.
        step.seconds = 0.25;
        if (!b.empty()) {
          const auto s = ParseSeconds(b);
          if (!s || *s > 60) return fail("'" + b + "' is not a number of seconds up to 60");
          step.seconds = *s;
        }
        break;
      }
      case Kind::Key:
        if (!token(a) || !token(extra)) return fail("unterminated quote");
        if (a.empty()) return fail("key needs a key name");
        if (!extra.empty()) return fail("too many values for key");
        if (!ParseKey(a, step.key, step.mods)) return fail("'" + a + "' is not a key name");
        // Kept for messages only; Run uses `key` and `mods`.
        step.target = a;
        break;
      case Kind::Quit:
        if (!token(extra) || !extra.empty()) return fail("quit takes no values");
        break;
    }
    out.steps.push_back(std::move(step));
  }
  return out;
}

// Reads the file as bytes and leaves line ends to ParseScript. An empty file is no error: copying
// nothing marks `text` as failed, not `in`, and the result is a script without steps.
ParsedScript LoadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  if (!in) {
    ParsedScript out;
    out.error = "script " + path + ": cannot be read";
    return out;
  }
  return ParseScript(text.str());
}

// --- runner

ScriptRunner::ScriptRunner(engine::Engine& engine, std::vector<ScriptStep> steps, Screenshot screenshot)
    : m_Engine(engine), m_Steps(std::move(steps)), m_Screenshot(std::move(screenshot)) {}

// Runs steps one after another for as long as they finish at once, and returns when one has to
// wait, fails or needs the engine to go on before the next.
void ScriptRunner::Tick() {
  while (m_State == State::Running) {
    // A script without steps passes at its first Tick.
    if (m_Next >= m_Steps.size()) {
      m_State = State::Passed;
      return;
    }
    const ScriptStep& step = m_Steps[m_Next];
    if (!m_StepStarted) {
      // Done once for each step, before its first Run. The start time is the base for waits and
      // drags, and clearing m_Begun tells EnterRoom, WaitLog and Drag that their opening part is
      // still due.
      m_StepStarted = true;
      m_Begun = false;
      m_StepStart = m_Engine.time();
      std::string what = std::string(NameOf(step.kind)) + (step.target.empty() ? "" : " " + step.target);
      // A typed text may be a password: only its length is logged.
      if (step.kind == Kind::Type) what += " (" + std::to_string(engine::Utf8Length(step.text)) + " characters)";
      engine::Log::Debug("Script line " + std::to_string(step.line) + ": " + what);
    }
    const Outcome outcome = Run(step);
    // A failure also comes back as Waiting, and m_Next stays on the step that failed.
    if (m_State != State::Running || outcome == Outcome::Waiting) return;
    ++m_Next;
    m_StepStarted = false;
    // Ends the script as passed even when steps follow it.
    if (step.kind == Kind::Quit) {
      m_State = State::Passed;
      return;
    }
    // Steps that send input stop here, so their effect can show before the next step looks at the
    // scene.
    if (outcome == Outcome::DoneAfterFrame) return;
  }
}

void ScriptRunner::ApplicationEnded() {
  if (m_State != State::Running) return;
  // After a last step that returned DoneAfterFrame the state is still Running though nothing is
  // left to do. A script whose final click closes the application therefore passes.
  if (m_Next >= m_Steps.size()) {
    m_State = State::Passed;
    return;
  }
  const ScriptStep& step = m_Steps[m_Next];
  Fail(step, "the application ended before this step finished");
}

ScriptRunner::Outcome ScriptRunner::Fail(const ScriptStep& step, const std::string& message) {
  m_State = State::Failed;
  m_Failure = "script line " + std::to_string(step.line) + ": " + NameOf(step.kind) +
              (step.target.empty() ? "" : " " + step.target) + ": " + message;
  return Outcome::Waiting;
}

engine::SceneObject* ScriptRunner::Find(const std::string& path) const { return m_Engine.scenes().FindObject(path); }

// The condition is looked at before the clock, so one that comes true on the very tick of the
// time-out still counts, and a time-out of 0 checks once. `whyNot` is called only on a time-out,
// which lets EnterRoom drop its entry there.
ScriptRunner::Outcome ScriptRunner::TimedWait(const ScriptStep& step, bool satisfied,
                                              const std::function<std::string()>& whyNot) {
  if (satisfied) return Outcome::Done;
  if (m_Engine.time() - m_StepStart >= step.seconds) {
    return Fail(step, "timed out after " + SecondsText(step.seconds) + " s; " + whyNot());
  }
  return Outcome::Waiting;
}

namespace {

std::string NotActiveReason(const engine::SceneObject& object) {
  // The outermost switched-off object is what keeps it hidden.
  const engine::SceneObject* off = nullptr;
  // Going on to the root lets each higher switched-off object replace the one before: with A/B/C
  // where A and C are off, C is reported as being inside A.
  for (const engine::SceneObject* o = &object; o; o = o->parent()) {
    if (!o->activeSelf()) off = o;
  }
  if (off == &object || !off) return "it is not active";
  return "it is inside " + off->Path() + ", which is not active";
}

// Looks for the object's own label, then its input field, then a label below it, such as a
// button's caption. The field comes before the children so that a label inside it isn't taken for
// its value. `found` tells an empty text from none.
std::string ObjectText(const engine::SceneObject& object, bool& found, bool& secret) {
  found = true;
  secret = false;
  if (auto* t = object.GetComponent<engine::Text>()) return t->text;
  if (auto* f = object.GetComponent<engine::InputField>()) {
    secret = IsSecretField(*f);
    return f->text();
  }
  if (auto* t = object.GetComponentInChildren<engine::Text>()) return t->text;
  found = false;
  return {};
}

}  // namespace

// Gives the reason why a tap on the object would not reach it, or nothing when it would. Click and
// Type ask this first, so a script fails where a person could not have tapped.
std::optional<std::string> ScriptRunner::CheckTappable(const engine::SceneObject& object) const {
  if (!object.activeInHierarchy()) return NotActiveReason(object);
  // ClickTarget works on non-const objects; nothing is changed through this pointer here.
  auto* self = const_cast<engine::SceneObject*>(&object);
  engine::SceneObject* target = ClickTarget(self);
  if (!target) return std::string("nothing there responds to a tap");
  // The object that takes the click is asked, which may be a parent: a label is not tappable while
  // its button is disabled.
  if (auto* s = target->GetComponent<engine::Selectable>(); s && !s->IsInteractable()) {
    return std::string("it is not interactable");
  }
  const auto corners = object.WorldCorners();
  // The middle of two opposite corners: (100, 200) and (300, 260) give (200, 230). It is the
  // middle of the object named in the script, not of its click target.
  const engine::Vec2 middle = (corners[0] + corners[2]) * 0.5f;
  engine::SceneObject* hit = m_Engine.input().HitTest(middle);
  if (!hit) return std::string("nothing at its middle takes the pointer");
  // Compares who would take the click, not which object was hit. A caption lying over its own
  // button is fine, while a panel that leads to another handler, or to none, covers it.
  if (ClickTarget(hit) != target) return "it is covered by " + hit->Path();
  return std::nullopt;
}

// Called again at each Tick while the step waits, so whatever must happen once either finishes the
// step in the same call or is guarded by m_Begun.
ScriptRunner::Outcome ScriptRunner::Run(const ScriptStep& step) {
  const std::string& path = step.target;
  auto missing = [&] {
    const std::string& scene = m_Engine.scenes().ActiveSceneName();
    return Fail(step, "no such object in scene " + (scene.empty() ? std::string("(none)") : scene));
  };

  switch (step.kind) {
    case Kind::WaitScene:
      // Fails at once, since waiting can't help with a name that isn't registered.
      if (!m_Engine.scenes().IsRegistered(path)) return Fail(step, "no scene of that name is registered");
      return TimedWait(step, m_Engine.scenes().ActiveSceneName() == path, [&] {
        const std::string& scene = m_Engine.scenes().ActiveSceneName();
        return "the active scene is " + (scene.empty() ? std::string("(none)") : scene);
      });

    case Kind::WaitActive: {
      // Searched anew at each call because objects may come and go between ticks; one that doesn't
      // exist yet is simply not active yet.
      engine::SceneObject* o = Find(path);
      return TimedWait(step, o && o->activeInHierarchy(), [&] {
        engine::SceneObject* now = Find(path);
        return now ? NotActiveReason(*now) : "no such object in scene " + m_Engine.scenes().ActiveSceneName();
      });
    }

    case Kind::WaitInactive: {
      engine::SceneObject* o = Find(path);
      // An object that no longer exists counts as inactive.
      return TimedWait(step, !o || !o->activeInHierarchy(), [] { return std::string("it is still shown"); });
    }

    case Kind::WaitLog:
      return WaitLog(step);

    case Kind::Wait:
      // No TimedWait here, as running out of time is this step's success.
      return m_Engine.time() - m_StepStart >= step.seconds ? Outcome::Done : Outcome::Waiting;

    case Kind::Click: {
      engine::SceneObject* o = Find(path);
      // Click looks once and doesn't wait; a `wait-active` before it covers an object that appears
      // later.
      if (!o) return missing();
      if (auto why = CheckTappable(*o)) return Fail(step, *why);
      m_Engine.input().Tap(*o);
      return Outcome::DoneAfterFrame;
    }

    case Kind::Type: {
      engine::SceneObject* o = Find(path);
      if (!o) return missing();
      auto* field = o->GetComponent<engine::InputField>();
      if (!field) return Fail(step, "it is not an input field");
      if (field->readOnly) return Fail(step, "the field is read-only");
      if (auto why = CheckTappable(*o)) return Fail(step, *why);
      // As a person would: tap the field, select and clear what is there, type. The field's
      // own rules and the screen's filters see every character.
      engine::EventSystem& input = m_Engine.input();
      // The order matters: the tap comes first to give the field the focus, and Ctrl+A with
      // Backspace removes the old text before the new one is typed.
      input.Tap(*o);
      input.KeyPress(engine::Key::A, {.ctrl = true});
      input.KeyPress(engine::Key::Backspace);
      if (!step.text.empty()) input.TextInput(step.text);
      return Outcome::DoneAfterFrame;
    }

    case Kind::ExpectText: {
      engine::SceneObject* o = Find(path);
      if (!o) return missing();
      bool found = false, secret = false;
      const std::string actual = ObjectText(*o, found, secret);
      if (!found) return Fail(step, "it has no text");
      if (actual == step.text) return Outcome::Done;
      // Neither text is named, as the expected one would be as telling as the actual one.
      if (secret) return Fail(step, "the password field holds another text");
      return Fail(step, "the text is " + Shown(actual) + ", expected " + Shown(step.text));
    }

    case Kind::ExpectActive: {
      engine::SceneObject* o = Find(path);
      if (!o) return missing();
      if (o->activeInHierarchy() == step.active) return Outcome::Done;
      return Fail(step, step.active ? NotActiveReason(*o) : std::string("it is active"));
    }

    case Kind::Screenshot: {
      if (!m_Screenshot) return Fail(step, "screenshots are not available in this run");
      // An empty string from the callback means the picture was saved.
      if (std::string error = m_Screenshot(path, step.width, step.height); !error.empty()) return Fail(step, error);
      engine::Log::Debug("Screenshot saved to " + path);
      return Outcome::Done;
    }

    case Kind::EnterRoom:
      return EnterRoom(step);

    case Kind::ListObjects: {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << ListObjectPaths(m_Engine.scenes());
      out.close();
      // Tested after close, so a failed opening, writing or flushing all show up in this one
      // check.
      if (!out) return Fail(step, "cannot write the file");
      return Outcome::Done;
    }

    case Kind::Drag:
      return Drag(step);

    case Kind::Key:
      m_Engine.input().KeyPress(step.key, step.mods);
      return Outcome::DoneAfterFrame;

    case Kind::Quit:
      return Outcome::Done;
  }
  return Outcome::Done;
}

// The first call starts the entry and later calls watch it. The step is done only when the entry
// is gone and the table scene is active; the result Entered alone still waits for that.
ScriptRunner::Outcome ScriptRunner::EnterRoom(const ScriptStep& step) {
  engine::SceneManager& scenes = m_Engine.scenes();
  if (!m_Begun) {
    m_Begun = true;
    if (!scenes.IsRegistered(kTableScene)) return Fail(step, "the table scene is not in this build");
    RoomEntry* entry = StartRoomEntry(scenes, step.number);
    if (!entry) return Fail(step, "no scene is active");
    m_Entry = entry;
    return Outcome::Waiting;
  }
  if (RoomEntry* entry = m_Entry.get()) {
    const RoomEntryResult result = entry->result;
    // Every result other than these two is a final refusal: the entry's object is removed and its
    // reason ends the step without waiting for the time-out.
    if (result != RoomEntryResult::Running && result != RoomEntryResult::Entered) {
      Destroy(entry->object());
      m_Entry = {};
      return Fail(step, Describe(result));
    }
  } else if (scenes.ActiveSceneName() == kTableScene) {
    return Outcome::Done;
  }
  // Success has already returned above, so the condition is a plain false and only the clock
  // counts here.
  return TimedWait(step, false, [&] {
    m_Entry = {};
    return std::string("no answer to roomin, or the table did not open");
  });
}

ScriptRunner::Outcome ScriptRunner::WaitLog(const ScriptStep& step) {
  // Each wait-log step gets a capture of its own and counts from zero, so matches seen by an
  // earlier one don't carry over.
  if (!m_Begun) {
    m_Begun = true;
    m_LogWatch = std::make_unique<engine::LogCapture>();
    m_LogMatches = 0;
  }
  // Lines are looked at once and dropped, so a long wait holds no growing list.
  for (const std::string& line : m_LogWatch->Texts()) {
    if (MatchesPattern(line, step.text)) ++m_LogMatches;
  }
  m_LogWatch->Clear();
  const Outcome outcome = TimedWait(step, m_LogMatches >= step.number, [&] {
    return std::to_string(m_LogMatches) + " of " + std::to_string(step.number) + " lines seen";
  });
  // A time-out returns Waiting as well, so the state must be tested too, or the capture would live
  // on after a failure.
  if (outcome != Outcome::Waiting || m_State != State::Running) m_LogWatch.reset();
  return outcome;
}

// Spreads one drag over several ticks: the first call presses at the object's middle, later ones
// move along a straight line by the time elapsed, and the last one releases. The start point is
// kept, so the path doesn't depend on the object following the pointer.
ScriptRunner::Outcome ScriptRunner::Drag(const ScriptStep& step) {
  engine::EventSystem& input = m_Engine.input();
  const double elapsed = m_Engine.time() - m_StepStart;
  if (!m_Begun) {
    m_Begun = true;
    engine::SceneObject* o = Find(step.target);
    if (!o) return Fail(step, "no such object in scene " + m_Engine.scenes().ActiveSceneName());
    if (!o->activeInHierarchy()) return Fail(step, NotActiveReason(*o));
    const auto corners = o->WorldCorners();
    m_DragFrom = (corners[0] + corners[2]) * 0.5f;
    engine::SceneObject* hit = input.HitTest(m_DragFrom);
    // The pointer may land on a part of the object or on a parent that contains it; anything else
    // lies over it.
    if (!hit || !(hit->IsChildOf(*o) || o->IsChildOf(*hit))) {
      return Fail(step, hit ? "it is covered by " + hit->Path() : std::string("nothing at its middle takes the pointer"));
    }
    input.PointerDown(m_DragFrom);
    // With a duration of zero the code runs on to the move and the release in this same call.
    if (step.seconds > 0) return Outcome::Waiting;
  }
  // With 0.1 s of 0.25 s gone the share is 0.4, so a drag by -300 stands at -120. The cap at 1
  // keeps a late tick from overshooting, and the test for zero avoids a division by it.
  const double share = step.seconds > 0 ? std::min(1.0, elapsed / step.seconds) : 1.0;
  const engine::Vec2 at = m_DragFrom + step.delta * static_cast<float>(share);
  input.PointerMove(at);
  if (share < 1.0) return Outcome::Waiting;
  input.PointerUp(at);
  return Outcome::DoneAfterFrame;
}

// --- scene tree

namespace {

// Prints an object and then its children, two spaces deeper for each level, as in `Play (inactive)
// [Button, Text] "Start"`.
void DescribeObject(const engine::SceneObject& o, int depth, std::ostringstream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << o.name();
  if (!o.activeSelf()) out << " (inactive)";
  std::string kinds;
  std::optional<std::string> text;
  for (const auto& c : o.components()) {
    kinds += (kinds.empty() ? "" : ", ") + KindName(*c);
    // The first component with a text wins, even when that text is empty.
    if (auto* t = dynamic_cast<const engine::Text*>(c.get()); t && !text) text = t->text;
    if (auto* f = dynamic_cast<const engine::InputField*>(c.get()); f && !text) {
      // One star for each character: the length stays visible, the contents don't.
      text = IsSecretField(*f) ? std::string(engine::Utf8Length(f->text()), '*') : f->text();
    }
  }
  if (!kinds.empty()) out << " [" << kinds << "]";
  if (text) out << " " << Shown(*text);
  out << "\n";
  for (const auto& child : o.children()) DescribeObject(*child, depth + 1, out);
}

}  // namespace

namespace {

// One line for each object, parents before children and inactive ones included: the path, then a
// tab and the quoted text if it has one. Shown escapes line breaks, so a text can't split a line.
void ListPaths(const engine::SceneObject& o, std::ostringstream& out) {
  out << o.Path();
  if (auto* t = o.GetComponent<engine::Text>()) {
    out << "\t" << Shown(t->text);
  } else if (auto* f = o.GetComponent<engine::InputField>()) {
    out << "\t" << Shown(IsSecretField(*f) ? std::string(engine::Utf8Length(f->text()), '*') : f->text());
  }
  out << "\n";
  for (const auto& child : o.children()) ListPaths(*child, out);
}

}  // namespace

// Covers the active scene only, unlike DescribeScenes, and is empty when there is none.
std::string ListObjectPaths(const engine::SceneManager& scenes) {
  std::ostringstream out;
  if (const engine::Scene* active = scenes.activeScene()) {
    for (const auto& root : active->roots()) ListPaths(*root, out);
  }
  return out.str();
}

bool MatchesPattern(std::string_view line, std::string_view pattern) {
  // The pieces between the stars, in order, anywhere in the line.
  size_t at = 0;
  while (true) {
    const size_t star = pattern.find('*');
    // The last piece has no star, and substr then takes all that is left. An empty piece, from a
    // star at either end or two in a row, matches at once, and so does an empty pattern.
    const size_t found = line.find(pattern.substr(0, star), at);
    if (found == std::string_view::npos) return false;
    if (star == std::string_view::npos) return true;
    // `star` is also the length of the piece just found. For "room*joined" in "room 7 joined",
    // "room" is found at 0, the search goes on from 4 and finds "joined" at 7. Taking the earliest
    // place leaves the most room for later pieces.
    at = found + star;
    pattern.remove_prefix(star + 1);
  }
}

std::string DescribeScenes(const engine::SceneManager& scenes) {
  std::ostringstream out;
  const engine::Scene* active = scenes.activeScene();
  out << "scene " << (active ? active->name() : std::string("(none)")) << "\n";
  if (active) {
    for (const auto& root : active->roots()) DescribeObject(*root, 1, out);
  }
  const engine::Scene& persistent = scenes.persistentScene();
  // The persistent scene gets its heading only when it holds something.
  if (!persistent.roots().empty()) {
    out << "persistent scene\n";
    for (const auto& root : persistent.roots()) DescribeObject(*root, 1, out);
  }
  return out.str();
}

}  // namespace app
