/*
 * Exercises three singleton bases against an engine with two registered scenes. The plain one is
 * built on first use and lives until DestroySingleton. The object one hangs its component on a
 * scene object under a folder and survives a scene change. The half one creates nothing and only
 * answers with the component that the current scene holds. Each LoadScene is followed by a Step
 * before its effect is checked.
 */
#include <gtest/gtest.h>

#include "core/UtilSingleton.h"
#include "engine/Log.h"

using namespace WebSockClient;

namespace {

struct Session : UtilSingleton<Session> {
  int inits = 0;
  void InitInstance() override { ++inits; }
};

struct Driver : UtilObjectSingleton<Driver> {
  int inits = 0;
  void InitInstance() override { ++inits; }
};

struct Panel : UtilHalfSingleton<Panel> {};

struct SingletonTest : ::testing::Test {
  engine::Engine engine;
  void SetUp() override {
    engine.scenes().Register("Plain", [](engine::Scene& s) { s.CreateRoot("Canvas"); });
    engine.scenes().Register("WithPanel", [](engine::Scene& s) { s.CreateRoot("Canvas").AddComponent<Panel>(); });
    engine.scenes().LoadSceneNow("Plain");
  }
};

TEST_F(SingletonTest, PlainSingletonIsMadeOnceAndAfreshAfterDestroy) {
  Session& first = Session::Instance();
  EXPECT_EQ(&Session::Instance(), &first);
  EXPECT_EQ(first.inits, 1);
  Session::DestroySingleton();
  EXPECT_EQ(Session::Instance().inits, 1);  // a new object, initialised again
  // Leaves no Session behind for other tests in the same process.
  Session::DestroySingleton();
}

TEST_F(SingletonTest, ObjectSingletonLivesUnderTheFolderAcrossScenes) {
  Driver* driver = Driver::Instance();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->object().name(), "Singleton Object");
  ASSERT_NE(driver->object().parent(), nullptr);
  EXPECT_EQ(driver->object().parent()->name(), "Singleton Folder");
  EXPECT_EQ(driver->inits, 1);

  engine.scenes().LoadScene("WithPanel");
  engine.Step(0.1);
  EXPECT_EQ(Driver::Instance(), driver);
  EXPECT_EQ(engine.scenes().FindObject("Singleton Folder/Singleton Object"), &driver->object());

  engine::LogCapture log;
  Driver::DestroySingleton();
  EXPECT_TRUE(log.Contains("Destory singleton object : Singleton Object"));
  engine.Step(0.1);
  EXPECT_EQ(engine.scenes().FindObject("Singleton Folder/Singleton Object"), nullptr);
  Driver* again = Driver::Instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(again->inits, 1);
}

TEST_F(SingletonTest, HalfSingletonIsTheCurrentScenesAndLogsEachMiss) {
  engine::LogCapture log;
  const std::string miss = "An instance of (anonymous namespace)::Panel is needed in the scene, but there is none.";
  EXPECT_EQ(Panel::Instance(), nullptr);
  // Asked twice on purpose: a miss is not remembered, so two calls log two lines.
  EXPECT_EQ(Panel::Instance(), nullptr);
  EXPECT_EQ(log.Count(miss), 2u);

  engine.scenes().LoadScene("WithPanel");
  engine.Step(0.1);
  Panel* first = Panel::Instance();
  ASSERT_NE(first, nullptr);
  engine.scenes().LoadScene("WithPanel");
  engine.Step(0.1);
  Panel* second = Panel::Instance();
  ASSERT_NE(second, nullptr);
  // Compared with a fresh search of the scene rather than with first, because a new Panel may be
  // given the address of the old one.
  EXPECT_EQ(second, engine.scenes().FindObjectOfType<Panel>());
}

}  // namespace
