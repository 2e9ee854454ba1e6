/*
 * Drives the fading toast and the self-hiding alert through simulated time and checks when they
 * show, fade and disappear. The fixture builds both under one canvas, and its helpers find the
 * parts by scene path, so renaming an object in the builders breaks these tests. A separate test
 * covers the native toast wrapper without an engine.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "ui/ShowToast.h"
#include "ui/UiBuilders.h"

namespace {

// Steps of 1/8 s: exact in binary, so the thresholds are hit exactly.
constexpr double kStep = 0.125;

struct ToastTest : ::testing::Test {
  engine::Engine engine;
  SimpleToast* toast = nullptr;
  AlertAutoHide* autoAlert = nullptr;

  void SetUp() override {
    // The callback fills toast and autoAlert while the scene loads, so both are null until
    // LoadSceneNow has run.
    engine.scenes().Register("S", [this](engine::Scene& s) {
      engine::SceneObject& canvas = s.CreateRoot("Canvas");
      canvas.Stretch();
      toast = &ui::BuildSimpleToast(canvas);
      autoAlert = &ui::BuildAlertAutoHide(canvas);
    });
    engine.scenes().LoadSceneNow("S");
    engine.Step(kStep);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kStep);
  }
  engine::Image& Background() { return *engine.scenes().FindObject("Canvas/Toast/Background")->GetComponent<engine::Image>(); }
  engine::Text& ToastText() { return *engine.scenes().FindObject("Canvas/Toast/Text")->GetComponent<engine::Text>(); }
  engine::SceneObject& Banner() { return *engine.scenes().FindObject("Canvas/AutoAlert/AlertPannel"); }
};

TEST_F(ToastTest, ToastStaysOpaqueThenFadesOverItsLastSecondAndHidesBelowATenth) {
  EXPECT_FALSE(Background().gameObject()->activeSelf());
  EXPECT_EQ(Background().color.a, 0.0f);
  const engine::Color before = Background().color;

  toast->ShowToast("ID хуулсан", 2.5f);
  EXPECT_EQ(ToastText().text, "ID хуулсан");
  // Alpha follows the time left, capped at 1. Twelve steps use 1.5 s of the 2.5 s, leaving exactly
  // 1 s, the last moment at full opacity.
  for (int i = 0; i < 12; ++i) {  // 1.5 s
    engine.Step(kStep);
    ASSERT_EQ(Background().color.a, 1.0f) << "after step " << i + 1;
    ASSERT_TRUE(Background().gameObject()->activeSelf());
    ASSERT_EQ(ToastText().color.a, 1.0f);
  }
  Steps(4);  // 0.5 s left
  EXPECT_FLOAT_EQ(Background().color.a, 0.5f);
  EXPECT_EQ(Background().color.r, before.r);  // colour kept, only the alpha changes
  Steps(3);  // 0.125 s left: faint but still there
  EXPECT_FLOAT_EQ(Background().color.a, 0.125f);
  EXPECT_TRUE(ToastText().gameObject()->activeSelf());
  // A shorter step than the rest, to land just under the hiding limit of 0.1 s: 0.125 - 0.03 =
  // 0.095.
  engine.Step(0.03);  // 0.095 s left
  EXPECT_FALSE(Background().gameObject()->activeSelf());
  EXPECT_FALSE(ToastText().gameObject()->activeSelf());
  // Four more steps would take 0.095 s down to about -0.4 s without the stop at zero.
  Steps(4);  // the time stops at zero
  EXPECT_EQ(toast->m_ShowTime, 0.0f);
  EXPECT_EQ(Background().color.a, 0.0f);

  // Hiding deactivated the objects, so a later toast has to activate them again.
  toast->ShowToast("again", 2.0f);
  engine.Step(kStep);
  EXPECT_TRUE(Background().gameObject()->activeSelf());
}

TEST_F(ToastTest, AutoHideAlertIsTakenOverByTheNextAndHidesOnItsTime) {
  EXPECT_FALSE(Banner().activeSelf());
  autoAlert->ShowAlert("first", 2.0f);
  EXPECT_TRUE(Banner().activeSelf());
  Steps(8);  // 1 s
  // Restarts the time instead of adding to it: the end moves from 2 s to 3 s after the first call.
  autoAlert->ShowAlert("second", 2.0f);
  EXPECT_EQ(engine.scenes().FindObject("Canvas/AutoAlert/AlertPannel/AlertText")->GetComponent<engine::Text>()->text,
            "second");
  Steps(15);  // 2.875 s after the first call, 1.875 s after the second
  EXPECT_TRUE(Banner().activeSelf());
  // The 24th step since the first call lands exactly on 3 s, so the alert hides on reaching its
  // time, not a step later.
  Steps(1);
  EXPECT_FALSE(Banner().activeSelf());
}

TEST_F(ToastTest, PressingTheAutoHideAlertHidesItAtOnce) {
  autoAlert->ShowAlert("tap me", 10.0f);
  // No step runs between showing and checking, so only the press can have hidden the banner.
  ASSERT_TRUE(Banner().GetComponent<engine::Button>()->Press());
  EXPECT_FALSE(Banner().activeSelf());
}

TEST(ShowToastTest, KeepsTheTextAndShowsNothingWithoutANativeToast) {
  engine::LogCapture log;
  ShowToast toast;
  toast.showToastOnUiThread("Copy ID");
  EXPECT_EQ(toast.toastString, "Copy ID");
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
