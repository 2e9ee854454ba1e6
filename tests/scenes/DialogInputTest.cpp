// Stacked dialogs on the screens as the program builds them: keys, presses and the wheel go to
// the top-most open dialog only, so nothing behind it moves or fires.

#include <gtest/gtest.h>

#include <string>

#include "art/Art.h"
#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/components/Modal.h"
#include "engine/components/Selectable.h"
#include "scenes/Scenes.h"
#include "tests/scenes/SceneLookups.h"
#include "tests/scenes/TestPlayer.h"

using namespace engine;

namespace {

struct DialogInput : ::testing::Test {
  void SetUp() override {
    scenetest::SignInTestPlayer(40'000'000);
    art::RegisterAll(engine.sprites());
    scenes::RegisterAll(engine.scenes(), {});
    WebSockClient::GameClient::Instance().Init();
  }
  void TearDown() override { scenetest::SignOutTestPlayer(); }
  void Open(const char* scene) {
    engine.scenes().LoadSceneNow(scene);
    Step();
  }
  void Step() { engine.Step(0.02); }
  SceneObject* Find(const std::string& path) { return scenetest::Find(engine, "Canvas/" + path); }
  bool Shown(const std::string& path) { return scenetest::Shown(engine, "Canvas/" + path); }
  void Tap(const std::string& path) {
    ASSERT_TRUE(Shown(path)) << path;
    engine.input().Tap(*Find(path));
    Step();
  }
  void Press(Key key) {
    engine.input().KeyPress(key);
    Step();
  }
  Engine engine;
};

// The room list: Enter pressed twice in the bank dialog opened the create-room dialog behind it
// and then created a room; Escape in the small charge dialog opened the quit dialog.
TEST_F(DialogInput, TheRoomListsDialogsKeepTheirKeys) {
  Open("3_LobbyHoldem");
  Tap("TopBar/MoneyButton");
  Tap("MoneyPanel/Window/MoneyMenu/Bank");
  ASSERT_TRUE(Shown("BankPanel"));
  Press(Key::Digit5);
  for (int i = 0; i < 3; ++i) Press(Key::Enter);
  EXPECT_FALSE(Shown("CreateRoomPanel"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("BankPanel"));
  EXPECT_FALSE(Shown("ExitPanel"));

  Tap("TopBar/MoneyButton");
  Press(Key::Escape);  // the small money dialog closes, and nothing behind it opens
  EXPECT_FALSE(Shown("MoneyPanel"));
  EXPECT_FALSE(Shown("ExitPanel"));

  Tap("TopBar/MoneyButton");
  Tap("MoneyPanel/Window/MoneyMenu/DepositRequest");
  ASSERT_TRUE(Shown("LobbyDepositPanel"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("LobbyDepositPanel"));
  EXPECT_FALSE(Shown("ExitPanel"));

  // With no dialog open the screen's own keys work as before.
  Press(Key::Escape);
  EXPECT_TRUE(Shown("ExitPanel"));
}

// The channel: the money row lies under every pop-up, and a tap on it through one does nothing.
TEST_F(DialogInput, TheChannelsMoneyRowIsUnderItsPopUps) {
  Open("2_1Channel");
  SceneObject* row = Find("MoneyMenu");
  ASSERT_NE(row, nullptr);
  for (const auto& child : row->parent()->children()) {
    if (child->GetComponent<Modal>()) {
      EXPECT_LT(row->GetSiblingIndex(), child->GetSiblingIndex()) << child->name() << " is drawn under the money row";
    }
  }
  Find("ExitPanel")->SetActive(true);
  Step();
  engine.input().Tap(*Find("MoneyMenu/Bank"));
  Step();
  EXPECT_FALSE(Shown("BankPanel"));
  Press(Key::Escape);
  EXPECT_FALSE(Shown("ExitPanel"));
}

}  // namespace
