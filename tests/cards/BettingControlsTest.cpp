/*
 * Drives the betting widgets of a card table in small scenes built by hand and checks what a
 * player would see or press. The fixtures build their scene in SetUp and keep raw pointers into
 * it, so a test works on live components. Input goes in through the engine or by direct calls, and
 * engine.Step then runs a frame, because slider notifications, timer movement and seconds text are
 * brought up to date per frame. Panel clicks land in one shared log, so a key, the wheel and a
 * real click can be judged by the same button names. The last test needs no scene and checks the
 * stepping helper alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/BettingButtons.h"
#include "cards/BettingKeys.h"
#include "cards/BettingSlider.h"
#include "cards/BettingTimer.h"
#include "cards/ReadyBettingToggle.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "tests/cards/TableFixture.h"

namespace {

using cards_test::TableFixture;
using engine::Vec2;

engine::Button& MakeButton(engine::SceneObject& parent, const std::string& name, Vec2 at, std::vector<std::string>& log) {
  engine::SceneObject& o = parent.AddChild(name);
  o.SetPosition({at.x, at.y, 0});
  o.SetSize({160, 100});
  o.AddComponent<engine::Image>();
  auto& b = o.AddComponent<engine::Button>();
  // The listener keeps its own copy of the name, since the parameter may refer to a temporary that
  // is gone when the click comes. The log is held by reference and has to outlive the button.
  b.onClick.AddListener([&log, name] { log.push_back(name); });
  return b;
}

// The betting panel as the table lays it out: four action buttons, the slider panel with the
// slider (its fill 600 px tall from y 400), plus, minus, confirm and all in, and the keys.
struct BettingPanelTest : TableFixture {
  std::vector<std::string> clicks;
  BettingButtons* buttons = nullptr;
  BettingSlider* slider = nullptr;
  BettingKeys* keys = nullptr;
  engine::SceneObject* panel = nullptr;
  int changes = 0;
  int shown = 0;

  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      engine::SceneObject& bar = root.AddChild("BettingBtns");
      buttons = &bar.AddComponent<BettingButtons>();
      buttons->m_FoldBtn = &MakeButton(bar, "FoldBtn", {200, 150}, clicks);
      buttons->m_CheckBtn = &MakeButton(bar, "CheckBtn", {400, 150}, clicks);
      // Call sits on the same spot as Check, which works because SetBtnInteractable shows one of
      // the two at a time.
      buttons->m_CallBtn = &MakeButton(bar, "CallBtn", {400, 150}, clicks);
      buttons->m_BetBtn = &MakeButton(bar, "BetBtn", {600, 150}, clicks);
      panel = &bar.AddChild("BettingSliderPanel");
      buttons->m_BettingSliderPanel = panel;

      engine::SceneObject& s = panel->AddChild("BettingSlider");
      s.SetPosition({900, 700, 0});
      s.SetSize({120, 700});
      engine::SceneObject& fill = s.AddChild("Fill");
      // A pivot at the bottom centre makes the position the foot of the bar: value 0 lies at y 400
      // and value 1 at y 1000. The heights used in the tests depend on this.
      fill.SetPivot({0.5f, 0});
      fill.SetSize({40, 600});
      fill.SetPosition({900, 400, 0});
      engine::SceneObject& handle = s.AddChild("Handle");
      engine::SceneObject& mark = s.AddChild("Mark");
      // The x of 780 is the mark's own column. The y is left at 0 because the slider is expected
      // to set the height itself.
      mark.SetPosition({780, 0, 0});
      engine::SceneObject& extra = s.AddChild("ExtraMoney");
      slider = &s.AddComponent<BettingSlider>();
      slider->m_FillImage = &fill.AddComponent<engine::Image>();
      slider->m_Handle = &handle;
      slider->m_BettingMark = &mark;
      slider->m_ExtraMoney = &extra.AddComponent<engine::Text>();
      slider->m_PlusBtn = &MakeButton(*panel, "PlusBtn", {1000, 1100}, clicks);
      slider->m_MinusBtn = &MakeButton(*panel, "MinusBtn", {1000, 300}, clicks);
      slider->m_OnSliderValueChange = [this] { ++changes; };
      slider->m_OnSliderShown = [this] { ++shown; };
      slider->m_GetExtraMoney = [] { return std::uint64_t{25'500}; };

      keys = &bar.AddComponent<BettingKeys>();
      // The keys reach fold, check, call and bet through the buttons component, and plus and minus
      // through the slider. Confirm and all in are wired directly.
      keys->m_Buttons = buttons;
      keys->m_Slider = slider;
      // Confirm and all in are children of the slider panel, so hiding the panel takes them off
      // the screen together with plus and minus.
      keys->m_ConfirmBtn = &MakeButton(*panel, "ConfirmBtn", {700, 300}, clicks);
      keys->m_AllinBtn = &MakeButton(*panel, "AllinBtn", {700, 500}, clicks);
    });
    // One frame lets the new scene settle. The change count is then cleared so that tests count
    // their own changes, while the shown count stays at 1 from the first display, which the reshow
    // test relies on.
    engine.Step(0.016);
    changes = 0;
  }
  bool Active(const engine::Ref<engine::Button>& b) const { return b->object().activeSelf(); }
  // Returns the log and leaves it empty, so the next check sees just the clicks made since this
  // one.
  std::vector<std::string> TakeClicks() { return std::exchange(clicks, {}); }
  void Frame() { engine.Step(0.016); }
};

TEST_F(BettingPanelTest, SetBtnInteractableShowsCheckOrCallByTheCheckRule) {
  struct Case { std::uint64_t call, bet; bool active, fold, check, callBtn, betBtn, panelShown; };
  const Case cases[] = {
      {200, 200, true, true, true, false, true, true},
      {200, 50, true, true, false, true, true, true},
      {200, 200, false, false, false, false, false, false},
      {200, 50, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    // The rule compares the amount to call with the amount already bet: 200 against 200 leaves
    // nothing to pay and offers check, 200 against 50 leaves 150 and offers call. It has to run
    // before SetBtnInteractable, which uses its result.
    buttons->CheckBtnInteractable(c.call, c.bet);
    buttons->SetBtnInteractable(c.active);
    EXPECT_EQ(Active(buttons->m_FoldBtn), c.fold);
    EXPECT_EQ(Active(buttons->m_CheckBtn), c.check);
    EXPECT_EQ(Active(buttons->m_CallBtn), c.callBtn);
    EXPECT_EQ(Active(buttons->m_BetBtn), c.betBtn);
    EXPECT_EQ(panel->activeSelf(), c.panelShown);
  }
  // Missing buttons are skipped.
  buttons->m_CheckBtn.reset();
  buttons->m_BettingSliderPanel.reset();
  // Dropping the references leaves the objects in the scene. The call must pass over the empty
  // ones and still show fold.
  buttons->SetBtnInteractable(true);
  EXPECT_TRUE(Active(buttons->m_FoldBtn));
}

TEST_F(BettingPanelTest, DragClampsWithoutDeadZoneAndIgnoresSideways) {
  auto& in = engine.input();
  in.PointerDown({900, 400});  // the value-0 point
  in.PointerMove({900, 430});  // past the drag threshold
  // By height alone this would be (1300 - 400) / 600 = 1.5, so the value is held at 1.
  in.PointerMove({900, 1300}); // far beyond the top
  Frame();
  EXPECT_FLOAT_EQ(slider->m_Value, 1.0f);
  // The value follows the pointer's movement from the clamped end: 1 - 60 / 600 = 0.9. Taken from
  // the absolute height it would be 1.4, and the handle would stick at the top until the pointer
  // came back below y 1000.
  in.PointerMove({900, 1240});  // 60 px back: moves at once
  Frame();
  EXPECT_NEAR(slider->m_Value, 0.9f, 1e-5);
  in.PointerMove({700, 1240});  // sideways
  Frame();
  EXPECT_NEAR(slider->m_Value, 0.9f, 1e-5);
  // The fall of 3240 px is far more than the bar's height, so the lower clamp gives exactly 0.
  in.PointerMove({700, -2000});
  in.PointerUp({700, -2000});
  Frame();
  EXPECT_FLOAT_EQ(slider->m_Value, 0.0f);
}

TEST_F(BettingPanelTest, PressJumpsToThePressedHeightAndPaintsFillHandleMarkAndChips) {
  // The press is 300 px above the foot of the 600 px fill, which gives 0.5. It is 10 px off centre
  // on purpose: the handle must stay at x 900 and take just the height.
  engine.input().PointerDown({910, 700});
  engine.input().PointerUp({910, 700});
  Frame();
  EXPECT_NEAR(slider->m_Value, 0.5f, 1e-5);
  EXPECT_NEAR(slider->m_FillImage->fillAmount, 0.5f, 1e-5);
  EXPECT_EQ(slider->m_Handle->position(), (engine::Vec3{900, 700, 0}));
  EXPECT_EQ(slider->m_BettingMark->position(), (engine::Vec3{780, 700, 0}));
  // 25,500 is cut down to whole thousands, not rounded up to 26K.
  EXPECT_EQ(slider->m_ExtraMoney->text, "25K");
}

TEST_F(BettingPanelTest, OneChangeNotificationPerFrameAfterTheValueMoved) {
  auto& in = engine.input();
  in.PointerDown({900, 500});
  // Several moves inside one frame must merge into a single notification, so listeners do their
  // work once per frame however fast the pointer reports.
  in.PointerMove({900, 530});
  in.PointerMove({900, 560});
  in.PointerMove({900, 590});
  Frame();
  EXPECT_EQ(changes, 1);
  Frame();
  EXPECT_EQ(changes, 1);  // nothing moved
  // Writing the value sends nothing by itself. The next frame finds it different from m_OldValue,
  // notifies and stores the new value there.
  slider->m_Value = 0.25f;  // the manager's plus step, between frames
  EXPECT_EQ(changes, 1);
  Frame();
  EXPECT_EQ(changes, 2);
  EXPECT_FLOAT_EQ(slider->m_OldValue, 0.25f);
}

TEST_F(BettingPanelTest, AMovedPanelKeepsTheHandleUnderThePointer) {
  // The foot of the fill moves from y 400 to y 500, so a press at 800 is again 300 / 600 = 0.5. A
  // start height remembered from before the move would give 0.67.
  panel->SetPosition(panel->position() + engine::Vec3{0, 100, 0});
  engine.input().PointerDown({910, 800});  // the middle of the moved fill
  engine.input().PointerUp({910, 800});
  Frame();
  EXPECT_NEAR(slider->m_Value, 0.5f, 1e-5);
  EXPECT_EQ(slider->m_Handle->position(), (engine::Vec3{900, 800, 0}));
}

TEST_F(BettingPanelTest, ReshowingTheSliderRunsTheBetReset) {
  EXPECT_EQ(shown, 1);
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(shown, 2);
}

TEST_F(BettingPanelTest, WheelPressesThePlusAndMinusButtonsOrStepsAFifth) {
  engine.input().Wheel({900, 700}, 1);
  // A wheel step of -2 still counts as one press of minus: the sign picks the button and the size
  // is not turned into repeats.
  engine.input().Wheel({900, 700}, -2);
  Frame();
  EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"PlusBtn", "MinusBtn"}));
  // A hidden plus button swallows the step instead of being pressed unseen.
  slider->m_PlusBtn->object().SetActive(false);
  engine.input().Wheel({900, 700}, 1);
  Frame();
  EXPECT_TRUE(TakeClicks().empty());

  slider->m_PlusBtn.reset();
  slider->m_MinusBtn.reset();
  // With no buttons to press, Step changes the value by 0.2 itself: 0.9 + 0.2 is clamped to 1 and
  // counts as a move, a further step up changes nothing and returns false, and a step down gives
  // 0.8.
  slider->m_Value = 0.9f;
  EXPECT_TRUE(slider->Step(1));
  EXPECT_FLOAT_EQ(slider->m_Value, 1.0f);
  EXPECT_FALSE(slider->Step(1));
  EXPECT_TRUE(slider->Step(-1));
  EXPECT_FLOAT_EQ(slider->m_Value, 0.8f);
}

// Each key presses its control exactly like a click, and only while the control is shown and
// interactable; otherwise it is left for other handlers.
TEST_F(BettingPanelTest, KeysActOnlyOnControlsThatAreShown) {
  using engine::Key;
  struct Case { Key key; bool checkAvailable; const char* pressed; };
  const Case cases[] = {
      {Key::F, false, "FoldBtn"},  {Key::C, true, "CheckBtn"}, {Key::C, false, "CallBtn"},
      {Key::B, false, "BetBtn"},   {Key::Up, false, "PlusBtn"}, {Key::Down, false, "MinusBtn"},
      {Key::Enter, false, "ConfirmBtn"}, {Key::A, false, "AllinBtn"},
  };
  for (const Case& c : cases) {
    // Set directly to choose which of check and call is shown, because the C key serves both. It
    // must be set before SetBtnInteractable reads it.
    buttons->m_IsCheckAvailable = c.checkAvailable;
    buttons->SetBtnInteractable(true);
    EXPECT_TRUE(keys->OnKey(c.key, {})) << engine::KeyName(c.key);
    EXPECT_EQ(TakeClicks(), (std::vector<std::string>{c.pressed})) << engine::KeyName(c.key);

    buttons->SetBtnInteractable(false);  // hides the buttons and the slider panel
    EXPECT_FALSE(keys->OnKey(c.key, {})) << engine::KeyName(c.key);
    EXPECT_TRUE(TakeClicks().empty()) << engine::KeyName(c.key);
  }
  buttons->SetBtnInteractable(true);
  // Fold is still visible here, so this covers the second condition: a shown button that is not
  // interactable must refuse its key. The next lines refuse a key held with ctrl and a key that
  // has no control.
  buttons->m_FoldBtn->interactable = false;
  EXPECT_FALSE(keys->OnKey(Key::F, {}));
  EXPECT_FALSE(keys->OnKey(Key::A, {.ctrl = true}));
  EXPECT_FALSE(keys->OnKey(Key::M, {}));
  EXPECT_TRUE(TakeClicks().empty());

  // Through the event system, as the front-end delivers a key.
  engine.input().KeyPress(Key::B);
  Frame();
  EXPECT_EQ(TakeClicks(), (std::vector<std::string>{"BetBtn"}));
}

struct ReadyBettingToggleTest : TableFixture {
  ReadyBettingToggle* ready = nullptr;
  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      engine::SceneObject& o = root.AddChild("ReadyBettingToggle");
      ready = &o.AddComponent<ReadyBettingToggle>();
      // All() hands out the addresses of the component's fields, so this loop fills them in place.
      // The component pointer has to be set before All() is called.
      for (auto* t : All()) *t = &o.AddChild("T").AddComponent<engine::Toggle>();
    });
  }
  std::vector<engine::Ref<engine::Toggle>*> All() {
    // The order must match the bit order of the strings in the priority test, which pairs them by
    // index.
    return {&ready->m_CheckFold, &ready->m_CallAny, &ready->m_Fold, &ready->m_Call, &ready->m_Check, &ready->m_Allin};
  }
};

TEST_F(ReadyBettingToggleTest, PriorityOfThePreSelections) {
  // Bits: check/fold, call any, fold, call, check, all in.
  struct Case { const char* on; BettingType type; };
  // Check/fold wins over everything. Call any comes next and beats fold (011000 gives Call), fold
  // beats call and all in (001101 gives Fold), and check beats all in (000011 gives Check).
  const Case cases[] = {
      {"000000", BettingType::None},     {"100000", BettingType::CheckFold}, {"111111", BettingType::CheckFold},
      {"010000", BettingType::Call},     {"011000", BettingType::Call},      {"001000", BettingType::Fold},
      {"001101", BettingType::Fold},     {"000100", BettingType::Call},      {"000010", BettingType::Check},
      {"000011", BettingType::Check},    {"000001", BettingType::Allin},     {"100001", BettingType::CheckFold},
  };
  for (const Case& c : cases) {
    auto toggles = All();
    for (size_t i = 0; i < toggles.size(); ++i) (*toggles[i])->SetIsOn(c.on[i] == '1');
    EXPECT_EQ(ready->GetReadyBettingType(), c.type) << c.on;
  }
  // The last case left check/fold and all in switched on, so the reset has something to clear.
  ready->ResetBettingToggle();
  EXPECT_EQ(ready->GetReadyBettingType(), BettingType::None);
  ready->m_Fold.reset();  // a toggle the scene lacks counts as off
  EXPECT_EQ(ready->GetReadyBettingType(), BettingType::None);
}

TEST_F(ReadyBettingToggleTest, SwitchingBetweenCallAndCheckClearsBothRepeatingKeeps) {
  // Puts the component into a known state first, so the repeated call below is a true repeat and
  // not a switch.
  ready->SetCallCheckActive(false);
  ready->m_Check->SetIsOn(true);
  ready->m_Fold->SetIsOn(true);
  ready->SetCallCheckActive(false);
  EXPECT_TRUE(ready->m_Check->isOn());
  EXPECT_TRUE(ready->m_Check->object().activeSelf());
  EXPECT_FALSE(ready->m_Call->object().activeSelf());

  // A switch to call drops a check chosen earlier, since that choice no longer fits the amount to
  // pay. Fold stays on because it holds in both situations.
  ready->SetCallCheckActive(true);
  EXPECT_FALSE(ready->m_Check->isOn());
  EXPECT_TRUE(ready->m_Fold->isOn());  // only call and check are cleared
  EXPECT_TRUE(ready->m_Call->object().activeSelf());
  EXPECT_FALSE(ready->m_Check->object().activeSelf());
  ready->m_Call->SetIsOn(true);
  ready->SetCallCheckActive(true);
  EXPECT_TRUE(ready->m_Call->isOn());
  ready->SetCallCheckActive(false);
  EXPECT_FALSE(ready->m_Call->isOn());
  EXPECT_TRUE(ready->m_PrevCallCheck == false);
}

struct BettingTimerTest : TableFixture {
  BettingTimer* timer = nullptr;
  engine::Image* ring = nullptr;
  void SetUp() override {
    Build([&](engine::SceneObject& root) {
      engine::SceneObject& seat = root.AddChild("Seat");
      timer = &seat.AddComponent<BettingTimer>();
      ring = &seat.AddChild("Ring").AddComponent<engine::Image>();
      timer->m_TimerImage = ring;
    });
    engine.Step(0.1);
  }
};

TEST_F(BettingTimerTest, NewTurnStartsFullThenTheRingGlidesAtItsRate) {
  // Zero hides the ring and ends the turn, so the next positive value is shown at once instead of
  // being approached slowly.
  timer->SetTimerPer(0);
  EXPECT_FALSE(ring->object().activeSelf());
  timer->SetTimerPer(0.8f);
  EXPECT_TRUE(ring->object().activeSelf());
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.8f);
  EXPECT_EQ(ring->type, engine::Image::Type::Filled);
  EXPECT_EQ(ring->fillMethod, engine::Image::FillMethod::Radial360);

  timer->SetTimerPer(0.6f);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.8f);  // no jump on a running turn
  // Ten steps make one second, in which the ring falls by 0.085.
  for (int i = 0; i < 10; ++i) engine.Step(0.1);
  EXPECT_NEAR(ring->fillAmount, 0.8f - 0.085f, 1e-4);
  // The whole way of 0.2 takes about 2.35 s at that rate. After 2.3 s the ring stands near 0.6045,
  // and the next step would pass the target, so it stops on 0.6.
  for (int i = 0; i < 13; ++i) engine.Step(0.1);  // 2.3 s in all: almost there
  EXPECT_GT(ring->fillAmount, 0.6f);
  engine.Step(0.1);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.6f);
  engine.Step(1);
  EXPECT_FLOAT_EQ(ring->fillAmount, 0.6f);  // rests at the target

  // A value below zero is treated like zero: the ring is hidden and its fill cleared.
  timer->SetTimerPer(-1);
  EXPECT_FALSE(ring->object().activeSelf());
  EXPECT_FLOAT_EQ(ring->fillAmount, 0);
}

TEST_F(BettingTimerTest, RingColourFollowsTheTimeLeftWhenAsked) {
  timer->SetTimerPer(0.9f);
  engine.Step(0.1);
  EXPECT_EQ(ring->color, engine::Color::White());  // the scene's colour stays unless asked
  timer->m_ColourByTime = true;
  engine.Step(0.1);
  EXPECT_EQ(ring->color, timer->m_FullColour);
  // Hiding the ring first makes the next value a new turn, so the fill is 0.25 at once and does
  // not glide down from 0.9.
  timer->SetTimerPer(0);
  timer->SetTimerPer(0.25f);
  // A frame of zero length repaints the colour without letting the fill move. At 0.25 the colour
  // is expected half way between low and full.
  engine.Step(0.0);
  EXPECT_NEAR(ring->color.r, (timer->m_LowColour.r + timer->m_FullColour.r) / 2, 1e-4);
  EXPECT_NEAR(ring->color.g, (timer->m_LowColour.g + timer->m_FullColour.g) / 2, 1e-4);
}

// The seconds come from how fast the part left falls on the engine clock; they count down between
// reports, warn in the last five, and a later turn starts from the length already measured.
TEST_F(BettingTimerTest, TheSecondsLeftAreMeasuredCountDownAndWarnInTheLastFive) {
  engine::Image& badge = ring->object().AddChild("Seconds").AddComponent<engine::Image>();
  engine::Text& seconds = badge.object().AddChild("Text").AddComponent<engine::Text>();
  timer->m_SecondsText = &seconds;
  timer->m_SecondsBadge = &badge;
  timer->m_ColourByTime = true;
  // A 15 s turn reported every 0.3 s, as the table polls.
  auto report = [&](double elapsed) { timer->SetTimerPer(static_cast<float>(1.0 - elapsed / 15.0)); };
  timer->SetTimerPer(0);
  report(0);
  EXPECT_FALSE(badge.object().activeSelf()) << "no figure before the length is known";
  EXPECT_FALSE(timer->SecondsLeft());
  double t = 0;
  while (t < 1.2) {
    engine.Step(0.3);
    t += 0.3;
    report(t);
  }
  ASSERT_TRUE(timer->SecondsLeft());
  EXPECT_NEAR(*timer->SecondsLeft(), 15 - 1.2, 0.01);
  EXPECT_TRUE(badge.object().activeSelf());
  // 13.8 s are left and the figure is rounded up, so 0 appears only when the time is really over.
  EXPECT_EQ(seconds.text, "14");
  EXPECT_EQ(badge.color, timer->m_BadgeColour);
  // Between reports the figure runs on the clock; a late report changes nothing.
  for (int i = 0; i < 10; ++i) engine.Step(0.1);
  EXPECT_EQ(seconds.text, "13");
  t += 1.0;
  report(t);
  EXPECT_NEAR(*timer->SecondsLeft(), 15 - 2.2, 0.01);

  const struct {
    double at;
    const char* shown;
    bool warning;
  } cases[] = {{9.5, "6", false}, {10.0, "5", true}, {12.6, "3", true}, {14.9, "1", true}, {15.0, "0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    // The small margin absorbs rounding from adding 0.1 many times, which could otherwise cause
    // one step too many.
    while (t + 1e-9 < c.at) {
      engine.Step(0.1);
      t += 0.1;
      report(t);
    }
    engine.Step(0.0);
    EXPECT_EQ(seconds.text, c.shown);
    EXPECT_EQ(timer->Warning(), c.warning);
    EXPECT_EQ(badge.color, c.warning ? timer->m_WarnColour : timer->m_BadgeColour);
    if (c.warning) {
      // At 10 s a third of the turn is left, where the colour by time would still be a blend. The
      // warning overrides it with the full low colour.
      EXPECT_EQ(ring->color, timer->m_LowColour);
    }
  }
  // The warning beats: the badge grows and shrinks within half a second.
  float least = 10, most = 0;
  for (int i = 0; i < 10; ++i) {
    engine.Step(0.05);
    least = std::min(least, badge.object().localScale().x);
    most = std::max(most, badge.object().localScale().x);
  }
  EXPECT_GT(most - least, 0.1f);

  timer->SetTimerPer(0);
  EXPECT_FALSE(timer->SecondsLeft());
  EXPECT_FALSE(ring->object().activeSelf()) << "the badge goes with the ring";
  // The next turn, even one that comes without the ring hidden first, shows its seconds at once.
  timer->SetTimerPer(1.0f);
  engine.Step(0.0);
  EXPECT_EQ(seconds.text, "15");
  // The beat of the last warning must not leave the badge enlarged in the new turn.
  EXPECT_EQ(badge.object().localScale().x, 1.0f);
  engine.Step(3.0);
  timer->SetTimerPer(0.8f);
  // The part left never grows within a turn, so a rise from 0.8 to 1 is itself the sign of a new
  // one. The measured 15 s are kept and shown again.
  timer->SetTimerPer(1.0f);
  engine.Step(0.0);
  EXPECT_EQ(seconds.text, "15");
}

TEST(MoveValueTest, StepsTowardTheTargetWithoutPassingIt) {
  EXPECT_FLOAT_EQ(UtilFunc::MoveValue(0.2f, 0.5f, 0.1f), 0.3f);
  // A full step would reach 0.55, so the result is held at the target. The same holds going down,
  // where 0.25 - 0.1 would pass 0.2, and a value already at its target stays put.
  EXPECT_FLOAT_EQ(UtilFunc::MoveValue(0.45f, 0.5f, 0.1f), 0.5f);
  EXPECT_FLOAT_EQ(UtilFunc::MoveValue(0.5f, 0.2f, 0.1f), 0.4f);
  EXPECT_FLOAT_EQ(UtilFunc::MoveValue(0.25f, 0.2f, 0.1f), 0.2f);
  EXPECT_FLOAT_EQ(UtilFunc::MoveValue(0.2f, 0.2f, 0.1f), 0.2f);
}

}  // namespace
