#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/components/Graphic.h"
#include "engine/components/Selectable.h"
#include "tests/engine/Probe.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Probe;

namespace {

TEST(Lifecycle, AwakeAndEnableOnLoadStartBeforeTheFirstUpdate) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  e.scenes().Register("S", [&](Scene& s) {
    auto& a = s.CreateRoot("A");
    a.AddComponent<Probe>(j, "a");
    j.push_back("built");  // nothing wakes while the builder runs
  });
  e.scenes().LoadSceneNow("S");
  EXPECT_EQ(j, (Journal{"built", "a.Awake", "a.OnEnable"}));
  j.clear();
  e.Step(0.1);
  EXPECT_EQ(j, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectsGetNoUpdateAndWakeWhenActivated) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  e.scenes().Register("S", [&](Scene& s) {
    auto& a = s.CreateRoot("A");
    a.AddChild("B").AddComponent<Probe>(j, "b");
    a.SetActive(false);
  });
  e.scenes().LoadSceneNow("S");
  e.Step(0.1);
  EXPECT_TRUE(j.empty());
  SceneObject* a = e.scenes().FindObject("A");
  a->SetActive(true);
  EXPECT_EQ(j, (Journal{"b.Awake", "b.OnEnable"}));
  e.Step(0.1);
  a->SetActive(false);
  e.Step(0.1);
  EXPECT_EQ(j, (Journal{"b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.LateUpdate", "b.OnDisable"}));
}

TEST(Lifecycle, ComponentsAddedAtRunTimeWakeAtOnceAndStartNextFrame) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  e.scenes().Register("S", [](Scene& s) { s.CreateRoot("A"); });
  e.scenes().LoadSceneNow("S");
  e.Step(0.1);
  e.scenes().FindObject("A")->AddComponent<Probe>(j, "p");
  EXPECT_EQ(j, (Journal{"p.Awake", "p.OnEnable"}));
  e.Step(0.1);
  EXPECT_EQ(j.at(2), "p.Start");
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndHandlesReadNull) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  enginetest::RegisterProbeScene(e, "S", j);
  e.scenes().LoadSceneNow("S");
  SceneObject* root = e.scenes().FindObject("SRoot");
  Ref<SceneObject> handle(root);
  Ref<Probe> probe(root->GetComponent<Probe>());
  e.Destroy(*root);
  EXPECT_TRUE(handle);  // still there for the rest of the frame
  e.Step(0.1);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(probe);
  EXPECT_EQ(probe, nullptr);
  EXPECT_EQ(j.back(), "S.OnDestroy");
  EXPECT_EQ(e.scenes().FindObject("SRoot"), nullptr);
}

TEST(Scenes, LoadTakesEffectAtTheEndOfTheFrameAndEndsTheOldScenesRoutines) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  enginetest::RegisterProbeScene(e, "First", j);
  enginetest::RegisterProbeScene(e, "Second", j);
  e.scenes().LoadSceneNow("First");
  int ticks = 0;
  auto* first = e.scenes().FindObjectOfType<Probe>();
  first->StartRoutine([](int& n) -> Routine { for (;;) { ++n; co_await NextFrame(); } }(ticks));
  e.Step(0.1);
  j.clear();
  e.scenes().LoadScene("Second");
  EXPECT_EQ(e.scenes().ActiveSceneName(), "First");
  e.Step(0.1);
  EXPECT_EQ(e.scenes().ActiveSceneName(), "Second");
  EXPECT_EQ(j, (Journal{"First.Update", "First.LateUpdate", "First.OnDisable", "First.OnDestroy",
                        "Second.Awake", "Second.OnEnable"}));
  const int before = ticks;
  e.Step(0.1);
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(e.routines().Count(), 0u);
}

TEST(Scenes, AsyncLoadTakesEffectAFrameLater) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  enginetest::RegisterProbeScene(e, "A", j);
  enginetest::RegisterProbeScene(e, "B", j);
  e.scenes().LoadSceneNow("A");
  auto op = e.scenes().LoadSceneAsync("B");
  e.Step(0.1);
  EXPECT_EQ(e.scenes().ActiveSceneName(), "A");
  EXPECT_FALSE(op->isDone);
  e.Step(0.1);
  EXPECT_EQ(e.scenes().ActiveSceneName(), "B");
  EXPECT_TRUE(op->isDone);
}

TEST(Scenes, UnknownSceneIsLoggedAndTheActiveSceneStays) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  enginetest::RegisterProbeScene(e, "A", j);
  e.scenes().LoadSceneNow("A");
  LogCapture log;
  e.scenes().LoadScene("Nowhere");
  e.Step(0.1);
  EXPECT_EQ(e.scenes().ActiveSceneName(), "A");
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' is not registered"));
}

TEST(Scenes, PersistentObjectsSurviveAndAreFoundAcrossScenes) {
  Journal j;  // outlives the engine, whose teardown still writes to it
  Engine e;
  enginetest::RegisterProbeScene(e, "A", j);
  e.scenes().Register("B", [](Scene& s) { s.CreateRoot("Panel").AddComponent<Text>().text = "b"; });
  e.scenes().LoadSceneNow("A");
  SceneObject& keeper = CreateObject("Keeper");
  auto& keptProbe = keeper.AddComponent<Probe>(j, "keeper");
  DontDestroyOnLoad(keeper);
  e.scenes().LoadScene("B");
  e.Step(0.1);
  EXPECT_EQ(FindObjectOfType<Probe>(), &keptProbe);
  EXPECT_NE(FindObjectOfType<Text>(), nullptr);
  EXPECT_EQ(e.scenes().FindObject("Keeper"), &keeper);
  EXPECT_EQ(FindObjectOfType<Button>(), nullptr);
}

TEST(Scenes, InstantiateCopiesTheTreeAndPointsInnerReferencesAtTheCopy) {
  Engine e;
  e.scenes().Register("S", [](Scene& s) {
    auto& field = s.CreateRoot("Field");
    auto& label = field.AddChild("Label");
    auto& input = field.AddComponent<InputField>();
    input.textComponent = &label.AddComponent<Text>();
    field.SetAnchoredPosition({5, 6});
  });
  e.scenes().LoadSceneNow("S");
  SceneObject* original = e.scenes().FindObject("Field");
  SceneObject& holder = CreateObject("Holder");
  SceneObject& copy = Instantiate(*original, &holder);
  EXPECT_EQ(copy.parent(), &holder);
  EXPECT_EQ(copy.anchoredPosition(), (Vec2{5, 6}));
  auto* input = copy.GetComponent<InputField>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->textComponent.get(), copy.Find("Label")->GetComponent<Text>());
  input->SetText("abc");
  EXPECT_EQ(copy.Find("Label")->GetComponent<Text>()->text, "abc");
  EXPECT_EQ(original->Find("Label")->GetComponent<Text>()->text, "");
}

TEST(Objects, FindByPathAndSiblingOrder) {
  Engine e;
  e.scenes().Register("S", [](Scene& s) {
    auto& root = s.CreateRoot("Canvas");
    root.AddChild("A");
    root.AddChild("B").AddChild("Deep");
  });
  e.scenes().LoadSceneNow("S");
  SceneObject* deep = e.scenes().FindObject("Canvas/B/Deep");
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->Path(), "Canvas/B/Deep");
  EXPECT_EQ(e.scenes().FindObject("Canvas/C"), nullptr);
  SceneObject* b = e.scenes().FindObject("Canvas/B");
  b->SetAsFirstSibling();
  EXPECT_EQ(b->GetSiblingIndex(), 0u);
  EXPECT_EQ(e.scenes().FindObject("Canvas")->GetChild(1)->name(), "A");
}

}  // namespace

namespace {

// The table's art is drawn when the table first looks it up: a run that never gets there never
// holds those pixels, and a look-up of anything else never draws it.
TEST(SpriteLibraryGroups, AGroupIsDrawnAtTheFirstLookUpOfOneOfItsNamesAndOnlyThen) {
  engine::SpriteLibrary lib;
  lib.Add({"ui/button", 1, 1, {0xFFFFFFFF}, {}});
  int draws = 0;
  lib.AddGroup({"table/", "card/"}, [&draws] {
    ++draws;
    std::vector<engine::SpriteData> out;
    out.push_back({"table/felt", 1, 1, {0xFF00FF00}, {}});
    out.push_back({"card/back", 1, 1, {0xFF0000FF}, {}});
    return out;
  });
  EXPECT_TRUE(lib.Has("ui/button"));
  EXPECT_FALSE(lib.Get("ui/missing"));
  EXPECT_FALSE(lib.Has("cards/back"));  // a name that only resembles the prefixes
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(lib.size(), 1u);

  const engine::Sprite back = lib.Get("card/back");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.data()->pixels, std::vector<std::uint32_t>{0xFF0000FF});
  EXPECT_TRUE(lib.Has("table/felt"));
  EXPECT_FALSE(lib.Get("table/none"));  // drawn already: a missing name stays missing
  EXPECT_EQ(lib.Get("card/back"), back);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(lib.size(), 3u);
}

}  // namespace
