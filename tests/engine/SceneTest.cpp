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

// The Probe sits on a child of the object being switched, so this also covers activity inherited
// from a parent. As nothing wakes during the build, turning A off after adding the Probe is early
// enough to hold back Awake.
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
  // This raw pointer dangles once the Step below has destroyed the object; from then on only the
  // Ref handles may be asked.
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
  // The lambda is a temporary that dies at the end of this statement while its coroutine lives on.
  // The counter is therefore a parameter, which the coroutine keeps; a capture would be read
  // through the dead lambda.
  first->StartRoutine([](int& n) -> Routine { for (;;) { ++n; co_await NextFrame(); } }(ticks));
  e.Step(0.1);
  j.clear();
  e.scenes().LoadScene("Second");
  EXPECT_EQ(e.scenes().ActiveSceneName(), "First");
  e.Step(0.1);
  EXPECT_EQ(e.scenes().ActiveSceneName(), "Second");
  // The old scene gets its whole frame before it is torn down, and the new one only wakes:
  // Second.Start is not in the list because it waits for the next Step.
  EXPECT_EQ(j, (Journal{"First.Update", "First.LateUpdate", "First.OnDisable", "First.OnDestroy",
                        "Second.Awake", "Second.OnEnable"}));
  // Sampled after the swap, since the routine may still tick in First's last frame.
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
  // With LoadScene this first Step would already end in B; the async form needs a second one.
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
  // Capturing begins before the request, so the message is seen whether LoadScene or the Step logs
  // it.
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
  // Scene A brought a Probe of its own, but after the switch the kept one is the match, at its old
  // address: the object is carried over, not rebuilt.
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
  // Copied literally, the reference would still point at the original's label, and SetText on the
  // copy would change the original's text, which the last check rules out.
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
  // B moved from index 1 to 0, which pushes A from 0 to 1.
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

namespace {

// A group drawn on first use stays while anything holds one of its pictures, and while the
// library holds it (until the next scene); after that it goes and a look-up draws it again.
TEST(SpriteLibraryGroups, AGroupGoesOnceNothingHoldsItAndIsDrawnAgainAtTheNextLookUp) {
  engine::SpriteLibrary lib;
  int draws = 0;
  lib.AddGroup({"table/"}, [&draws] {
    ++draws;
    return std::vector<engine::SpriteData>{{"table/felt", 1, 1, {0xFF00FF00}, {}}, {"table/ring", 1, 1, {0xFFFFFFFF}, {}}};
  });
  EXPECT_TRUE(lib.Has("table/felt"));  // the handle is dropped at once: the library still holds it
  engine::Sprite ring = lib.Get("table/ring");
  EXPECT_EQ(draws, 1);
  lib.ReleaseGroups();
  EXPECT_EQ(lib.Get("table/felt").data()->pixels, std::vector<std::uint32_t>{0xFF00FF00}) << "held through the ring";
  EXPECT_EQ(lib.size(), 2u);
  EXPECT_EQ(draws, 1);
  ring = {};
  EXPECT_EQ(lib.size(), 0u) << "nothing holds the group: it is gone";
  EXPECT_TRUE(lib.Get("table/ring"));
  EXPECT_EQ(draws, 2);
}

// Pixels released (they are a texture now) come back as drawn when asked for: a group drawn as a
// whole refills every released picture with one drawing, on-demand art draws only the one asked
// for, and a picture added on its own keeps its pixels. What was worked out from the pixels stays.
TEST(SpriteLibraryGroups, ReleasedPixelsComeBackAsDrawnWhenAskedFor) {
  engine::SpriteLibrary lib;
  int wholeDraws = 0;
  auto whole = [&wholeDraws] {
    ++wholeDraws;
    return std::vector<engine::SpriteData>{{"ui/white", 1, 1, {0xFFFFFFFF}, {}}, {"ui/red", 1, 1, {0xFFFF0000}, {}}};
  };
  lib.AddDrawn(whole(), whole);
  std::vector<std::string> drawnOne;
  lib.AddOnDemand({{"card/a", 1, 1, {}, {}}, {"card/b", 1, 1, {}, {}}}, [&drawnOne](const std::string& name) {
    drawnOne.push_back(name);
    return engine::SpriteData{name, 1, 1, {0xFF0000FF}, {}};
  });
  lib.Add({"own", 1, 1, {0xFF123456}, {}});

  const engine::Sprite white = lib.Get("ui/white"), red = lib.Get("ui/red");
  EXPECT_TRUE(white.data()->tintable);
  EXPECT_FALSE(red.data()->tintable);
  white.ReleasePixels();
  red.ReleasePixels();
  EXPECT_FALSE(white.HasPixels());
  EXPECT_EQ(white.Pixels(), std::vector<std::uint32_t>{0xFFFFFFFF});
  EXPECT_TRUE(red.HasPixels()) << "one drawing refills the whole group";
  EXPECT_EQ(wholeDraws, 2);
  EXPECT_TRUE(white.data()->tintable) << "still tintable after the release";

  const engine::Sprite a = lib.Get("card/a"), b = lib.Get("card/b");
  EXPECT_FALSE(a.HasPixels()) << "not drawn before it is asked for";
  EXPECT_EQ(a.Pixels(), std::vector<std::uint32_t>{0xFF0000FF});
  EXPECT_FALSE(b.HasPixels());
  a.ReleasePixels();
  EXPECT_EQ(a.Pixels(), std::vector<std::uint32_t>{0xFF0000FF});
  EXPECT_EQ(drawnOne, (std::vector<std::string>{"card/a", "card/a"}));

  const engine::Sprite own = lib.Get("own");
  own.ReleasePixels();
  EXPECT_EQ(own.data()->pixels, std::vector<std::uint32_t>{0xFF123456}) << "nothing could draw it again";
}

}  // namespace
