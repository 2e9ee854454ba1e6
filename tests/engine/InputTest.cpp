/*
 * Feeds simulated pointer, wheel, key and text events to the engine and checks which object
 * reacts. The input tests hand events to engine.input(), step a frame, then read counters, string
 * journals or component state. Objects sit on a 1080 by 1920 canvas whose y grows upwards, and a
 * root left unplaced is centred on (540, 960). Later roots lie above earlier ones, so the order of
 * creation decides who is offered an event first. Two probe components record keys and wheel
 * steps, and the last test combines them with stacked modal dialogs.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/Probe.h"
#include "engine/components/Animator.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "engine/components/Selectable.h"

using namespace engine;

namespace {

struct InputTest : enginetest::EmptySceneTest {
  // The rectangle is centred on `at`, so it reaches 100 units to either side and 50 up and down:
  // at (540, 960) it covers x 440 to 640 and y 910 to 1010. The counter is captured by reference
  // and must outlive the last click on the button.
  Button& MakeButton(const std::string& name, Vec2 at, int& clicks) {
    auto& o = scene->CreateRoot(name);
    o.SetLocalPosition({at, 0});
    o.SetSizeDelta({200, 100});
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    b.onClick.AddListener([&clicks] { ++clicks; });
    return b;
  }
  void Tap(Vec2 p) {
    engine.input().PointerDown(p);
    engine.input().PointerUp(p);
    engine.Step(0.016);
  }
};

TEST_F(InputTest, ClicksReachTheTopMostButtonUnlessSomethingCoversIt) {
  int clicks = 0, other = 0;
  MakeButton("Ok", {540, 960}, clicks);
  Tap({540, 960});
  Tap({900, 100});
  EXPECT_EQ(clicks, 1);

  // A later sibling is drawn on top and takes the pointer.
  MakeButton("Cover", {560, 960}, other);
  // x 540 lies in both rectangles, 440 to 640 and 460 to 660, so the drawing order decides here,
  // not a miss.
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(other, 1);
}

TEST_F(InputTest, NonInteractableButtonsAndGroupsSwallowClicks) {
  int clicks = 0;
  Button& b = MakeButton("Ok", {540, 960}, clicks);
  b.interactable = false;
  Tap({540, 960});
  b.interactable = true;
  auto& group = b.object().AddComponent<CanvasGroup>();
  group.interactable = false;
  Tap({540, 960});
  EXPECT_EQ(clicks, 0);
  group.interactable = true;
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
  group.blocksRaycasts = false;  // the pointer passes through: nothing is hit
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, ReleasingAfterADragOrElsewhereIsNoClick) {
  int clicks = 0;
  MakeButton("Ok", {540, 960}, clicks);
  engine.input().PointerDown({540, 960});
  engine.input().PointerUp({100, 100});
  engine.Step(0.016);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InputTest, DragEventsGoToTheDragHandlerInOrder) {
  auto& o = scene->CreateRoot("Card");
  o.SetSizeDelta({300, 300});
  auto& events = o.AddComponent<PointerEvents>();
  std::vector<std::string> seen;
  events.onDown = [&](const PointerEvent&) { seen.push_back("down"); };
  events.onUp = [&](const PointerEvent&) { seen.push_back("up"); };
  events.onClick = [&](const PointerEvent&) { seen.push_back("click"); };
  events.onBeginDrag = [&](const PointerEvent&) { seen.push_back("begin"); };
  // The delta is measured from the previous move, not from the press: 990 - 965 gives 25, where
  // the press point would give 30. The move under the threshold still advances that starting
  // point.
  events.onDrag = [&](const PointerEvent& e) { seen.push_back("drag " + std::to_string(int(e.delta.y))); };
  events.onEndDrag = [&](const PointerEvent&) { seen.push_back("end"); };
  engine.input().PointerDown({540, 960});
  engine.input().PointerMove({540, 965});  // under the threshold
  engine.input().PointerMove({540, 990});
  engine.input().PointerUp({540, 990});
  engine.Step(0.016);
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "begin", "drag 25", "up", "end"}));
}

TEST_F(InputTest, MasksClipThePointer) {
  int clicks = 0;
  auto& viewport = scene->CreateRoot("Viewport");
  viewport.SetSizeDelta({100, 100});
  viewport.AddComponent<Mask>();
  // Wide spans x 40 to 1040 while the viewport shows 490 to 590, so x 900 is inside the child and
  // outside its clipping parent.
  auto& inside = viewport.AddChild("Wide");
  inside.SetSizeDelta({1000, 100});
  inside.AddComponent<Image>();
  inside.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  Tap({900, 960});  // on the wide button but outside the mask
  Tap({540, 960});
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, TypingGoesToTheFocusedFieldThroughItsRules) {
  auto& o = scene->CreateRoot("Id");
  o.SetSizeDelta({400, 100});
  auto& label = o.AddChild("Text").AddComponent<Text>();
  auto& field = o.AddComponent<InputField>();
  field.textComponent = &label;
  field.characterLimit = 5;
  field.onValidateInput = [](const std::string&, size_t, char32_t c) -> char32_t { return c == 'x' ? 0 : c; };
  std::vector<std::string> changes;
  field.onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });

  engine.input().TextInput("lost");  // nothing focused yet
  Tap({540, 960});
  EXPECT_TRUE(field.isFocused());
  // Traced: a enters, x is refused by the validator, б and в enter, the tab is left out, c and d
  // fill the limit of 5, and e and f no longer fit. The limit counts characters, since aбвcd takes
  // 7 bytes in UTF-8.
  engine.input().TextInput("axбв\tcdef");
  engine.Step(0.016);
  EXPECT_EQ(field.text(), "aбвcd");
  engine.input().KeyPress(Key::Backspace);
  engine.Step(0.016);
  EXPECT_EQ(field.text(), "aбвc");
  EXPECT_EQ(changes, (std::vector<std::string>{"aбвcd", "aбвc"}));

  field.contentType = InputField::ContentType::Password;
  field.RefreshDisplay();
  EXPECT_EQ(label.text, "****");
  Tap({100, 100});  // elsewhere: focus ends
  EXPECT_FALSE(field.isFocused());
}

// Records the keys it is offered; takes them when `take` is set.
struct KeyProbe : Behaviour, KeyHandler {
  bool take = true;
  std::vector<std::string> seen;
  bool OnKey(Key key, KeyMods mods) override {
    seen.push_back(std::string(mods.shift ? "Shift+" : "") + std::string(KeyName(key)));
    return take;
  }
};

// The objects that carry this probe have no Image, so it declares itself as blocking the pointer
// and handling the scroll. Steps are summed, so a stray event would show in the total.
struct WheelProbe : Component, PointerHandler {
  float steps = 0;
  bool BlocksPointer() const override { return true; }
  bool HandlesScroll() const override { return true; }
  void OnScroll(const PointerEvent&, float s) override { steps += s; }
};

TEST_F(InputTest, KeysGoToTheFocusedFieldFirstThenToTheTopMostShownHandler) {
  // Back is created first and so lies under Dialog; it sees a key after front has passed it on.
  auto& back = scene->CreateRoot("Back").AddComponent<KeyProbe>();
  auto& dialog = scene->CreateRoot("Dialog");
  auto& front = dialog.AddComponent<KeyProbe>();
  front.take = false;  // passes everything on
  auto& o = dialog.AddChild("Field");
  o.SetSizeDelta({400, 100});
  auto& field = o.AddComponent<InputField>();
  engine.Step(0.016);

  engine.input().KeyPress(Key::F);
  engine.input().KeyPress(Key::Up, {.shift = true});
  engine.Step(0.016);
  EXPECT_EQ(front.seen, (std::vector<std::string>{"F", "Shift+Up"}));
  EXPECT_EQ(back.seen, front.seen);

  // While typing, letters belong to the text; arrows up and down still reach the screen.
  engine.input().SetFocus(&field);
  engine.input().KeyPress(Key::F);
  engine.input().KeyPress(Key::Down);
  engine.Step(0.016);
  // F went to the field, so the count grows from two to three: F and Shift+Up from before, then
  // Down.
  EXPECT_EQ(back.seen.back(), "Down");
  EXPECT_EQ(back.seen.size(), 3u);

  // A hidden object's handler is never asked.
  engine.input().SetFocus(nullptr);
  dialog.SetActive(false);
  engine.input().KeyPress(Key::M);
  engine.Step(0.016);
  // front also heard Down while its dialog was shown, which makes three; M finds it hidden and
  // goes straight to back.
  EXPECT_EQ(front.seen.size(), 3u);
  EXPECT_EQ(back.seen.back(), "M");
}

TEST_F(InputTest, KeyNamesReadBothWaysAndTheWheelReachesTheObjectUnderIt) {
  for (Key k : {Key::Enter, Key::PageDown, Key::A, Key::Z, Key::Digit7}) {
    EXPECT_EQ(KeyFromName(KeyName(k)), k);
  }
  EXPECT_EQ(KeyFromName("escape"), Key::Escape);
  EXPECT_EQ(KeyFromName("Return"), Key::Enter);
  EXPECT_FALSE(KeyFromName("Hyper").has_value());

  auto& o = scene->CreateRoot("List");
  o.SetLocalPosition({540, 960, 0});
  o.SetSizeDelta({200, 200});
  auto& wheel = o.AddComponent<WheelProbe>();
  engine.input().Wheel({540, 960}, 2);
  engine.input().Wheel({100, 100}, 5);  // over nothing
  engine.Step(0.016);
  EXPECT_EQ(wheel.steps, 2);
}

TEST_F(InputTest, GridLayoutPlacesActiveChildrenRowByRow) {
  auto& grid = scene->CreateRoot("Grid");
  grid.SetSizeDelta({300, 300});
  auto& layout = grid.AddComponent<GridLayout>();
  layout.cellSize = {100, 50};
  layout.constraint = GridLayout::Constraint::FixedColumnCount;
  layout.constraintCount = 2;
  for (int i = 0; i < 4; ++i) grid.AddChild("c" + std::to_string(i));
  // The hidden child takes up no cell. c2 therefore moves into the second column at 390 + 100 =
  // 490, and c3 opens the second row at 1110 - 50 = 1060.
  grid.GetChild(1)->SetActive(false);
  layout.Layout();
  // Grid's upper-left corner is at (390, 1110).
  EXPECT_EQ(grid.GetChild(0)->WorldCorners()[1], (Vec2{390, 1110}));
  EXPECT_EQ(grid.GetChild(2)->WorldCorners()[1], (Vec2{490, 1110}));
  EXPECT_EQ(grid.GetChild(3)->WorldCorners()[1], (Vec2{390, 1060}));
}

TEST_F(InputTest, TogglesInAGroupAreExclusive) {
  auto& groupObject = scene->CreateRoot("Group");
  auto& group = groupObject.AddComponent<ToggleGroup>();
  Toggle* toggles[2];
  for (int i = 0; i < 2; ++i) {
    auto& t = groupObject.AddChild("t" + std::to_string(i)).AddComponent<Toggle>();
    t.group = &group;
    toggles[i] = &t;
  }
  toggles[0]->SetIsOn(true);
  SendClick(toggles[1]->object());
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_TRUE(toggles[1]->isOn());
  SendClick(toggles[1]->object());  // no switching off the last one
  EXPECT_TRUE(toggles[1]->isOn());
}

}  // namespace

// Stacked dialogs: only the top-most shown one takes keys, presses and the wheel; a manager it
// names hears its keys after the dialog's own handlers; a field behind it stops taking text.
TEST_F(InputTest, OnlyTheTopMostModalDialogTakesInput) {
  int underClicks = 0, firstClicks = 0;
  // Below the screen's own handler, as a manager that takes its dialog's keys is.
  auto& manager = scene->CreateRoot("Manager").AddComponent<KeyProbe>();
  // Created after the manager, so it is asked first and takes the key; that keeps manager.seen
  // empty until a dialog brings the manager in.
  auto& screen = scene->CreateRoot("Screen").AddComponent<KeyProbe>();
  MakeButton("Under", {540, 960}, underClicks);
  auto& list = scene->CreateRoot("List");
  list.SetLocalPosition({540, 400, 0});
  list.SetSizeDelta({200, 200});
  auto& wheel = list.AddComponent<WheelProbe>();
  auto& fieldObject = scene->CreateRoot("Field");
  fieldObject.SetLocalPosition({540, 1700, 0});
  fieldObject.SetSizeDelta({400, 100});
  auto& field = fieldObject.AddComponent<InputField>();

  auto& first = scene->CreateRoot("First");
  // The manager lies outside this dialog and below it, so without AddKeys the modal would keep
  // Enter from it.
  first.AddComponent<Modal>().AddKeys(manager);
  auto& own = first.AddComponent<KeyProbe>();
  own.take = false;
  // Made as a root at canvas coordinates and then moved under First; the taps at (300, 1500) rely
  // on it staying at that place.
  MakeButton("FirstOk", {300, 1500}, firstClicks).object().SetParent(&first, true);
  auto& second = scene->CreateRoot("Second");
  second.AddComponent<Modal>();
  auto& top = second.AddComponent<KeyProbe>();
  first.SetActive(false);
  second.SetActive(false);
  engine.Step(0.016);

  auto press = [&](Key k) {
    engine.input().KeyPress(k);
    engine.Step(0.016);
  };
  press(Key::A);
  Tap({540, 960});
  EXPECT_EQ(screen.seen.size(), 1u);
  EXPECT_EQ(underClicks, 1);

  // Focus is given before the dialog opens, so the typed x shows that opening it takes the text
  // away from a field already in use.
  engine.input().SetFocus(&field);
  first.SetActive(true);
  engine.input().TextInput("x");
  press(Key::Enter);
  Tap({540, 960});
  engine.input().Wheel({540, 400}, 3);
  Tap({300, 1500});
  engine.Step(0.016);
  EXPECT_EQ(field.text(), "") << "typing behind a dialog";
  EXPECT_FALSE(field.isFocused());
  EXPECT_EQ(own.seen, (std::vector<std::string>{"Enter"}));
  EXPECT_EQ(manager.seen, (std::vector<std::string>{"Enter"}));
  EXPECT_EQ(screen.seen.size(), 1u);
  EXPECT_EQ(underClicks, 1);
  EXPECT_EQ(wheel.steps, 0);
  EXPECT_EQ(firstClicks, 1);

  // First is still shown but no longer on top: its handler, its manager and its button must all
  // stay silent, so their counts keep the values from the previous round.
  second.SetActive(true);
  press(Key::Escape);
  Tap({300, 1500});
  EXPECT_EQ(top.seen, (std::vector<std::string>{"Escape"}));
  EXPECT_EQ(own.seen.size(), 1u);
  EXPECT_EQ(manager.seen.size(), 1u);
  EXPECT_EQ(firstClicks, 1);

  // Closing the dialogs one by one hands input back a level at a time: B goes to First's manager
  // again, then C to the screen.
  second.SetActive(false);
  press(Key::B);
  EXPECT_EQ(manager.seen.back(), "B");
  first.SetActive(false);
  press(Key::C);
  EXPECT_EQ(screen.seen.back(), "C");
}
