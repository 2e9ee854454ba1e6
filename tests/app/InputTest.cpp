/*
 * Feeds hand-made SDL events to HandleEvent and checks what the engine and its components make of
 * them. Mouse and finger positions are turned into canvas coordinates with y up, keys and text go
 * to the focused field or to a key handler, and window events pause, resume or end the
 * application. Pointer, text and key results are looked at after a Step, which gives the engine a
 * frame to act on them. Pause and quit are checked straight after Send.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/Input.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"

using namespace engine;

namespace {

// A pause-watching behaviour: records what the application events said.
struct PauseWatch : Behaviour {
  std::vector<bool> pauses;
  void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

struct WindowEvents : ::testing::Test {
  void SetUp() override {
    // An empty scene is enough: the tests add their objects to it, but activeScene has to be there
    // first.
    engine.scenes().Register("S", [](Scene&) {});
    engine.scenes().LoadSceneNow("S");
  }
  // A button over canvas (900..1000, 100..200): the lower right, far from the y-mirrored place.
  Button& ButtonAtLowerRight(int& clicks) {
    // The centre (950, 150) less and plus half the size of 100 gives the 900..1000 by 100..200
    // square.
    auto& o = engine.scenes().activeScene()->CreateRoot("Ok");
    o.SetLocalPosition({950, 150, 0});
    o.SetSizeDelta({100, 100});
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    // Holds clicks by reference, so the caller's counter must outlive the button.
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  app::EventResult Send(SDL_Event e) { return app::HandleEvent(e, engine, finger); }
  // Press and release share this builder. which is 0 for a real mouse; SDL_TOUCH_MOUSEID marks the
  // mouse events that SDL makes up from touches.
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1, not as pixels.
  static SDL_Event Finger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 7;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  Engine engine;
  // A window exactly the canvas size.
  app::FingerToCanvas finger = [](float fx, float fy) { return app::LogicalToCanvas(fx * 1080, fy * 1920); };
};

TEST_F(WindowEvents, MouseAndFingerPressesBecomeCanvasPointerEventsWithYUp) {
  int clicks = 0;
  ButtonAtLowerRight(clicks);
  // SDL's y grows downwards: canvas y 150 is SDL y 1770.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 950, 1770));
  // Press and release both arrive before the one Step, so a tap shorter than a frame must still
  // count as a click.
  Send(Mouse(SDL_MOUSEBUTTONUP, 950, 1770));
  engine.Step(0.016);
  EXPECT_EQ(clicks, 1);

  // The fractions are the same point again: 950 / 1080 * 1080 is 950, and 1770 / 1920 * 1920 is
  // 1770.
  Send(Finger(SDL_FINGERDOWN, 950.0f / 1080, 1770.0f / 1920));
  Send(Finger(SDL_FINGERUP, 950.0f / 1080, 1770.0f / 1920));
  // The mouse copy of that touch must not press a second time.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 950, 1770, SDL_TOUCH_MOUSEID));
  Send(Mouse(SDL_MOUSEBUTTONUP, 950, 1770, SDL_TOUCH_MOUSEID));
  engine.Step(0.016);
  // Two and not three: the finger added one click and its mouse copy none.
  EXPECT_EQ(clicks, 2);

  // SDL y 150 is canvas y 1920 - 150 = 1770. Without the flip this press would hit the button and
  // make a third click.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 950, 150));  // the mirrored place is empty
  Send(Mouse(SDL_MOUSEBUTTONUP, 950, 150));
  engine.Step(0.016);
  EXPECT_EQ(clicks, 2);
}

TEST_F(WindowEvents, TextAndEditingKeysReachTheFocusedField) {
  auto& o = engine.scenes().activeScene()->CreateRoot("Name");
  o.SetLocalPosition({540, 960, 0});
  o.SetSizeDelta({400, 100});
  auto& field = o.AddComponent<InputField>();
  engine.input().SetFocus(&field);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::strcpy(text.text.text, "Бат");
  Send(text);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_BACKSPACE;
  Send(key);
  key.key.keysym.sym = SDLK_F1;  // not an editing key: ignored
  Send(key);
  engine.Step(0.016);
  // Backspace takes off a whole character. In UTF-8 each of these letters is two bytes, so six
  // bytes become four, not five.
  EXPECT_EQ(field.text(), "Ба");
}

struct KeyLog : Behaviour, KeyHandler {
  std::vector<std::pair<Key, bool>> keys;  // key, shift
  bool OnKey(Key key, KeyMods mods) override {
    keys.emplace_back(key, mods.shift);
    return true;
  }
};

TEST_F(WindowEvents, ShortcutKeysWithModifiersReachTheScreen) {
  auto& log = engine.scenes().activeScene()->CreateRoot("Keys").AddComponent<KeyLog>();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  // The top-row 7 and the keypad 3 are both here, as both kinds of digit key must arrive as Digit
  // keys.
  const std::pair<SDL_Keycode, Key> cases[] = {
      {SDLK_f, Key::F}, {SDLK_UP, Key::Up}, {SDLK_7, Key::Digit7}, {SDLK_KP_3, Key::Digit3}, {SDLK_PAGEDOWN, Key::PageDown}};
  for (auto [code, expected] : cases) {
    key.key.keysym.sym = code;
    // Shift is held for Up alone, which is entry 1 of the table; the two checks at the end rely on
    // that place.
    key.key.keysym.mod = code == SDLK_UP ? KMOD_LSHIFT : KMOD_NONE;
    Send(key);
  }
  engine.Step(0.016);
  // Stops the test on a wrong count, before the loop below reads past the end of a shorter list.
  ASSERT_EQ(log.keys.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(log.keys[i].first, cases[i].second);
  EXPECT_TRUE(log.keys[1].second);
  EXPECT_FALSE(log.keys[0].second);
}

TEST_F(WindowEvents, MinimisePausesRestoreResumesAndQuitEndsTheLoop) {
  auto& watch = engine.scenes().activeScene()->CreateRoot("W").AddComponent<PauseWatch>();
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_MINIMIZED;
  EXPECT_EQ(Send(w), app::EventResult::Continue);
  Send(w);  // once is enough
  w.window.event = SDL_WINDOWEVENT_RESTORED;
  Send(w);
  // The second minimise event adds nothing, or the list would be true, true, false.
  EXPECT_EQ(watch.pauses, (std::vector<bool>{true, false}));
  EXPECT_FALSE(engine.applicationPaused());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(Send(quit), app::EventResult::Quit);
}

}  // namespace
