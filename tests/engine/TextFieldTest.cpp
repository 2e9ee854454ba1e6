// The text field's editing, clipboard and layout, a panel's keys, and the buttons' looks. Text is
// measured with the fixed test metrics: 20 px per character at font size 40.

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/PanelKeys.h"
#include "engine/components/Selectable.h"
#include "tests/engine/Probe.h"

using namespace engine;

namespace {

struct TextFieldTest : enginetest::EmptySceneTest {
  // A field at `at` from its parent's centre with a clipped text area `areaWidth` wide holding the text, caret and band.
  InputField& MakeField(SceneObject& parent, const std::string& name, Vec2 at, float areaWidth = 400) {
    SceneObject& o = parent.AddChild(name);
    o.SetLocalPosition({at, 0});
    o.SetSizeDelta({areaWidth + 40, 100});
    o.AddComponent<Image>();
    SceneObject& area = o.AddChild("TextArea");
    area.SetSizeDelta({areaWidth, 80});
    area.AddComponent<Mask>();
    auto& band = area.AddChild("Selection").AddComponent<Image>();
    auto& text = area.AddChild("Text").AddComponent<Text>();
    text.alignment = TextAnchor::MiddleLeft;
    text.wrap = false;
    auto& caret = area.AddChild("Caret").AddComponent<Image>();
    band.raycastTarget = caret.raycastTarget = false;
    auto& field = o.AddComponent<InputField>();
    field.textComponent = &text;
    field.caret = &caret;
    field.selection = &band;
    return field;
  }
  InputField& MakeField(const std::string& name = "Field", float areaWidth = 400) {
    return MakeField(scene->CreateRoot("Root"), name, {0, 0}, areaWidth);
  }

  // Plain text is typed; <Key>, <S-Key> (Shift), <C-Key> (Ctrl) are key presses.
  void Play(const std::string& steps) {
    size_t i = 0;
    while (i < steps.size()) {
      if (steps[i] == '<') {
        const size_t end = steps.find('>', i);
        std::string name = steps.substr(i + 1, end - i - 1);
        KeyMods mods;
        if (name.rfind("S-", 0) == 0) mods.shift = true, name.erase(0, 2);
        if (name.rfind("C-", 0) == 0) mods.ctrl = true, name.erase(0, 2);
        engine.input().KeyPress(*KeyFromName(name), mods);
        i = end + 1;
      } else {
        const size_t end = steps.find('<', i);
        engine.input().TextInput(steps.substr(i, end == std::string::npos ? std::string::npos : end - i));
        i = end == std::string::npos ? steps.size() : end;
      }
    }
    engine.Step(0.016);
  }
};

TEST_F(TextFieldTest, KeySequencesEditAroundTheCaret) {
  struct Case {
    const char* steps;
    const char* text;
    size_t caret, anchor;
  };
  const Case cases[] = {
      {"abc", "abc", 3, 3},
      {"abc<Left><Left>X", "aXbc", 2, 2},
      {"abc<Home>X", "Xabc", 1, 1},
      {"abc<Home><Delete>", "bc", 0, 0},
      {"abc<Left><Backspace>", "ac", 1, 1},
      {"ab<Home><Left><Backspace>", "ab", 0, 0},  // nothing before the start
      {"abc<End><Delete>", "abc", 3, 3},           // nothing after the end
      {"abcd<S-Left><S-Left>X", "abX", 3, 3},      // typing replaces the selection
      {"abcd<Home><S-Right><S-Right><Backspace>", "cd", 0, 0},
      {"abc<S-Home>", "abc", 0, 3},
      {"abc<S-Home><Right>", "abc", 3, 3},  // an arrow without Shift ends the selection at its edge
      {"abc<S-Home><Left>", "abc", 0, 0},
      {"abc<S-Left><S-End>", "abc", 3, 3},
      {"abc<C-A>z", "z", 1, 1},
      {"бвг<Left>д", "бвдг", 3, 3},  // characters, not bytes
      {"ab cd ef<C-Left>", "ab cd ef", 6, 6},  // Ctrl: by words
      {"ab  cd<C-Left><C-Left>", "ab  cd", 0, 0},
      {"ab cd<Home><C-Right><S-C-Right>", "ab cd", 5, 2},
      {"abc<C-A><C-C><End><C-V>", "abcabc", 6, 6},
      {"abc<S-Left><C-X><Home><S-Insert>", "cab", 1, 1},
      {"abc<S-Left><C-Insert><S-Delete><Home><C-V>", "cab", 1, 1},
      {"abcdefgh<Home>xy", "abcdefgh", 0, 0},  // the limit of 8 holds wherever the caret is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    InputField& field = MakeField();
    field.characterLimit = 8;
    engine.input().SetFocus(&field);
    engine.clipboard().SetText("");
    Play(c.steps);
    EXPECT_EQ(field.text(), c.text);
    EXPECT_EQ(field.caretPosition(), c.caret);
    EXPECT_EQ(field.selectionAnchor(), c.anchor);
    scene->roots().back()->SetActive(false);
  }
}

TEST_F(TextFieldTest, PastedTextGoesThroughTheFieldsRulesAndSecretsAreNeverCopied) {
  InputField& number = MakeField("Number");
  number.contentType = InputField::ContentType::IntegerNumber;
  number.characterLimit = 6;
  engine.input().SetFocus(&number);
  engine.clipboard().SetText("12-3\n45678901");
  Play("<C-V>");
  EXPECT_EQ(number.text(), "123456");  // no '-' inside, no line break, cut at the limit
  EXPECT_EQ(number.caretPosition(), 6u);
  Play("<Home>-");
  EXPECT_EQ(number.text(), "123456");  // full: not even a leading sign fits
  Play("<End><Backspace><Home>-");
  EXPECT_EQ(number.text(), "-12345");

  InputField& id = MakeField(*number.object().parent(), "Id", {0, -300});
  id.onValidateInput = [](const std::string&, size_t, char32_t c) -> char32_t { return c == ' ' ? 0 : c; };
  engine.input().SetFocus(&id);
  engine.clipboard().SetText("bat aa");
  Play("x<Home><S-Insert>");
  EXPECT_EQ(id.text(), "bataax");
  EXPECT_EQ(id.caretPosition(), 5u);

  InputField& password = MakeField(*number.object().parent(), "Password", {0, 300});
  password.contentType = InputField::ContentType::Password;
  engine.input().SetFocus(&password);
  engine.clipboard().SetText("kept");
  Play("hunter2<C-A><C-C><C-X><C-Insert><S-Delete>");
  EXPECT_EQ(engine.clipboard().GetText(), "kept");
  EXPECT_EQ(password.text(), "hunter2");
  EXPECT_EQ(password.textComponent->text, "*******");
}

TEST_F(TextFieldTest, LongTextScrollsToKeepTheCaretInsideTheArea) {
  InputField& field = MakeField("Field", 200);  // 10 characters wide
  engine.input().SetFocus(&field);
  Play("abcdefghijklmno");  // 300 px of text
  EXPECT_FLOAT_EQ(field.scrollOffset(), 300 + 3 - 200);
  EXPECT_LE(field.caretX(), 200);
  const SceneObject& line = *field.textComponent->gameObject();
  EXPECT_FLOAT_EQ(line.anchoredPosition().x, -field.scrollOffset());

  Play("<Home>");
  EXPECT_FLOAT_EQ(field.scrollOffset(), 0);
  EXPECT_FLOAT_EQ(field.caretX(), 0);
  Play("<End><C-A><Backspace>");
  EXPECT_FLOAT_EQ(field.scrollOffset(), 0);  // nothing left to scroll past

  // A click lands on the nearest character boundary: the area starts at x = 440.
  Play("abcdef");
  engine.input().PointerDown({440 + 49, 960});
  engine.input().PointerUp({440 + 49, 960});
  engine.Step(0.016);
  EXPECT_EQ(field.caretPosition(), 2u);
  // Dragging selects from where the press went down.
  engine.input().PointerDown({440 + 11, 960});
  engine.input().PointerMove({440 + 95, 960});
  engine.input().PointerUp({440 + 95, 960});
  engine.Step(0.016);
  EXPECT_EQ(field.selectedText(), "bcde");
}

TEST_F(TextFieldTest, TheCaretBlinksWhileFocusedAndRestartsOnEveryEdit) {
  InputField& field = MakeField();
  SceneObject& caret = *field.caret->gameObject();
  engine.Step(0.016);
  EXPECT_FALSE(caret.activeSelf());
  engine.input().SetFocus(&field);
  engine.Step(0.1);
  EXPECT_TRUE(caret.activeSelf());
  engine.Step(0.55);  // over half a second after the first frame with the keyboard: the dark half
  EXPECT_FALSE(caret.activeSelf());
  Play("a");  // an edit shows it at once
  EXPECT_TRUE(caret.activeSelf());
  engine.Step(0.55);
  EXPECT_FALSE(caret.activeSelf());
  engine.Step(0.5);
  EXPECT_TRUE(caret.activeSelf());

  // Composition from an input method shows at the caret and is replaced by the committed text.
  engine.input().TextEditing("ни");
  engine.Step(0.016);
  EXPECT_EQ(field.textComponent->text, "aни");
  EXPECT_EQ(field.text(), "a");
  engine.input().TextEditing("");
  engine.input().TextInput("нийт");
  engine.Step(0.016);
  EXPECT_EQ(field.text(), "aнийт");

  // A hidden field gives the keyboard up.
  field.object().parent()->SetActive(false);
  EXPECT_EQ(engine.input().focused(), nullptr);
}

struct Clicks {
  int count = 0;
  Button& On(SceneObject& o) {
    o.SetSizeDelta({200, 100});
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    b.onClick.AddListener([this] { ++count; });
    return b;
  }
};

// Records the keys it is offered and takes them.
struct KeyProbe : Behaviour, KeyHandler {
  std::vector<Key> seen;
  bool OnKey(Key key, KeyMods) override {
    seen.push_back(key);
    return true;
  }
};

TEST_F(TextFieldTest, APanelTabsThroughItsFieldsInLayoutOrderAndAnswersEnterAndEscape) {
  auto& behind = scene->CreateRoot("Screen").AddComponent<KeyProbe>();
  SceneObject& dialog = scene->CreateRoot("Dialog");
  // Made out of order: the top row right to left, then one below.
  InputField& below = MakeField(dialog, "Below", {0, -300}, 300);
  InputField& right = MakeField(dialog, "Right", {260, 0}, 200);
  InputField& left = MakeField(dialog, "Left", {-260, 2}, 200);  // a couple of pixels off the row
  Clicks ok, cancel;
  auto& keys = dialog.AddComponent<PanelKeys>();
  keys.defaultButton = &ok.On(dialog.AddChild("Ok"));
  keys.cancelButton = &cancel.On(dialog.AddChild("Cancel"));
  engine.Step(0.016);

  std::vector<InputField*> visited;
  for (const char* step : {"<Tab>", "<Tab>", "<Tab>", "<Tab>", "<S-Tab>", "<S-Tab>"}) {
    Play(step);
    visited.push_back(engine.input().focused());
  }
  EXPECT_EQ(visited, (std::vector<InputField*>{&left, &right, &below, &left, &below, &right}));
  // Typing after Tab replaces what the field held, as it comes in selected.
  right.SetTextWithoutNotify("old");
  Play("<Tab><S-Tab>new");
  EXPECT_EQ(right.text(), "new");

  Play("<Enter>");
  EXPECT_EQ(ok.count, 1);
  Play("<Escape>");
  EXPECT_EQ(cancel.count, 1);
  EXPECT_TRUE(behind.seen.empty());  // nothing reached the screen behind the dialog

  // A disabled default button is not pressed; a hidden dialog leaves the keys to the screen.
  keys.defaultButton->interactable = false;
  Play("<Enter>");
  EXPECT_EQ(ok.count, 1);
  dialog.SetActive(false);
  Play("<Enter>");
  EXPECT_EQ(behind.seen, (std::vector<Key>{Key::Enter}));
}

TEST_F(TextFieldTest, ButtonsLookHoveredPressedAndDisabled) {
  const Color normal{1, 1, 1, 1}, hover{0.9f, 0.9f, 0.9f, 1}, down{0.6f, 0.6f, 0.6f, 1}, off{0.5f, 0.5f, 0.5f, 0.5f};
  Clicks clicks;
  SceneObject& o = scene->CreateRoot("Button");  // at the canvas centre
  Button& button = clicks.On(o);
  Image& image = *o.GetComponent<Image>();
  button.looks.push_back({&image, normal, hover, down, off});
  auto step = [&] {
    engine.Step(0.016);
    return image.color;
  };
  EXPECT_EQ(step(), normal);
  engine.input().PointerMove({540, 960});  // the mouse over it, no press
  EXPECT_EQ(step(), hover);
  engine.input().PointerDown({540, 960});
  EXPECT_EQ(step(), down);
  engine.input().PointerMove({100, 100});  // held, but moved off: no longer looks pressed
  EXPECT_EQ(step(), hover);
  engine.input().PointerMove({540, 960});
  engine.input().PointerUp({540, 960});
  EXPECT_EQ(step(), hover);
  EXPECT_EQ(clicks.count, 1);
  engine.input().PointerMove({100, 100});
  EXPECT_EQ(step(), normal);
  button.interactable = false;
  EXPECT_EQ(step(), off);
  // A finger hovers only while it is down.
  button.interactable = true;
  engine.input().PointerDown({540, 960}, 7);
  EXPECT_EQ(step(), down);
  engine.input().PointerUp({540, 960}, 7);
  EXPECT_EQ(step(), normal);
}

}  // namespace
