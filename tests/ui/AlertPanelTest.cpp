/*
 * Checks the alert panel at two levels: the static mapping from alert codes to texts, and a panel
 * built by the UI builder inside a small one-canvas scene. The fixture loads that scene afresh for
 * each test and keeps a pointer to the panel. Tests then raise alerts through it and read the
 * outcome back from scene objects found by path, pressing OK through the real button component.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "ui/AlertPanel.h"
#include "ui/UiBuilders.h"

namespace {

struct AlertCase {
  int value;
  std::string text;
};

TEST(AlertTypeText, ValuesGiveTheirTextsAndOutOfRangeGivesNothing) {
  // Holds raw numbers rather than enumerators, so values outside the texts' range, such as 24 and
  // -1, can be cast and tried as well.
  const AlertCase cases[] = {
      {0, "Хэрэглэгчийн нэр эсвэл нууц үг буруу байна.\nНэр, нууц үгээ шалгаад дахин оролдоно уу"},
      {9, "Өрөөнд орох боломжгүй - Өрөө дүүрсэн байна"},
      {10, "Хангалттай цэнэг байхгүй байна"},
      {11, "You already have it"},
      {18, "Хангалттай цэнэг байхгүй байна"},
      {20, "Баталгаажуулах нууц үг буруу байна. Дахин оролдоно уу"},
      {23, "There is new version.\n\nDownload new version and install, please!"},
      {24, ""},
      {25, ""},
      {99, ""},
      {-1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AlertPanel::GetAlertTypeString(static_cast<AlertType>(c.value)), c.text) << "value " << c.value;
  }
  // Compared by enumerator, so the pair must stay equal even when the wording in the table
  // changes.
  EXPECT_EQ(AlertPanel::GetAlertTypeString(AlertType::BankGiftFail_NotEnoughMoney),
            AlertPanel::GetAlertTypeString(AlertType::NoMoney));
  // The table samples only some codes; this sweep catches a gap at the others. A new text at 24
  // would need this bound and the table's 24 row changed together.
  for (int v = 0; v <= 23; ++v) {
    EXPECT_FALSE(AlertPanel::GetAlertTypeString(static_cast<AlertType>(v)).empty()) << "value " << v;
  }
}

struct AlertPanelTest : ::testing::Test {
  engine::Engine engine;
  AlertPanel* alert = nullptr;

  void SetUp() override {
    // The callback runs during the load, so alert is null until LoadSceneNow has returned.
    engine.scenes().Register("S", [this](engine::Scene& s) {
      engine::SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      alert = &ui::BuildAlertPanel(canvas);
    });
    engine.scenes().LoadSceneNow("S");
    engine.Step(0.1);
  }
  // Paths follow the hierarchy that BuildAlertPanel creates; renaming an object there means
  // changing them here.
  engine::SceneObject* Find(const char* path) { return engine.scenes().FindObject(path); }
  bool PanelShown() { return Find("Canvas/Alert/AlertPanel")->activeInHierarchy(); }
  std::string PanelText() { return Find("Canvas/Alert/AlertPanel/Window/AlertText")->GetComponent<engine::Text>()->text; }
};

TEST_F(AlertPanelTest, IsTheScenesInstanceWhileHidden) {
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(AlertPanel::Instance(), alert);
}

TEST_F(AlertPanelTest, ShowsInTheSameFrameAndOkHidesIt) {
  alert->StartAlert(3, AlertType::FullRoom);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(PanelText(), AlertPanel::GetAlertTypeString(AlertType::FullRoom));

  // A second alert while one is up replaces its text.
  alert->StartAlert("Сервертэй холбогдож чадсангүй");
  EXPECT_EQ(PanelText(), "Сервертэй холбогдож чадсангүй");

  // Five seconds outlasts the 3 given to the first alert, so a timer started by it would have
  // hidden the panel by now.
  engine.Step(5.0);  // the delay argument times nothing: it stays until OK
  EXPECT_TRUE(PanelShown());
  ASSERT_TRUE(Find("Canvas/Alert/AlertPanel/Window/OkButton")->GetComponent<engine::Button>()->Press());
  EXPECT_FALSE(PanelShown());
}

// The frame drawn as the alert opens, before any update: OK takes presses and looks it, the first
// time and after it was closed and hidden.
TEST_F(AlertPanelTest, OkIsUsableAndAtFullStrengthTheMomentTheAlertOpens) {
  engine::SceneObject& ok = *Find("Canvas/Alert/AlertPanel/Window/OkButton");
  engine::Button& button = *ok.GetComponent<engine::Button>();
  const engine::Color body = button.looks.front().normal;
  // Round 0 ends with a press that hides the panel and a step that runs while it is hidden, which
  // is the state round 1 reopens from. Stepping before the expectations would let an update
  // correct the button's look and hide a late refresh.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    alert->StartAlert("Сервертэй холбогдож чадсангүй");
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_EQ(button.state(), engine::Button::State::Normal);
    EXPECT_EQ(ok.GetComponent<engine::Image>()->color, body);
    EXPECT_EQ(Find("Canvas/Alert/AlertPanel/Window/OkButton/Text")->GetComponent<engine::Text>()->color.a, 1.0f);
    ASSERT_TRUE(button.Press());
    engine.Step(0.1);
  }
}

TEST_F(AlertPanelTest, OtherObjectIsActivatedAndGetsTheTextWhenItHasOne) {
  engine::SceneObject& canvas = *Find("Canvas");
  engine::SceneObject& withText = canvas.AddChild("Notice");
  withText.AddComponent<engine::Text>().SetText("old");
  withText.SetActive(false);
  engine::SceneObject& plain = canvas.AddChild("Marker");
  plain.SetActive(false);

  alert->StartAlertOtherObj(nullptr, AlertType::NoMoney);  // ignored
  alert->StartAlertOtherObj(&withText, AlertType::NoMoney);
  alert->StartAlertOtherObj(&plain, AlertType::NoMoney);
  EXPECT_TRUE(withText.activeSelf());
  EXPECT_EQ(withText.GetComponent<engine::Text>()->text, AlertPanel::GetAlertTypeString(AlertType::NoMoney));
  EXPECT_TRUE(plain.activeSelf());
  EXPECT_FALSE(PanelShown());  // the panel itself is not involved

  // An empty text still overwrites: the NoMoney text set above must not remain.
  alert->StartAlertOtherObj(&withText, AlertType::None);
  EXPECT_EQ(withText.GetComponent<engine::Text>()->text, "");
}

TEST_F(AlertPanelTest, MissingReferencesAreSkipped) {
  // Added without the builder, so its references are unset; each call must return normally and
  // leave the scene's own panel hidden.
  AlertPanel& bare = Find("Canvas")->AddChild("Bare").AddComponent<AlertPanel>();
  bare.StartAlert(1, AlertType::LoginFail);
  bare.StartAlert("text");
  bare.OnClick_AlertImageOk();
  EXPECT_FALSE(PanelShown());
}

}  // namespace
