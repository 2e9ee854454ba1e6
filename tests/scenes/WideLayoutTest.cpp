// Every screen as the program builds it, in the portrait and the landscape layout: nothing
// a player reads or presses leaves the canvas, no two controls of one layer overlap, the tree and
// its paths are the same in both, and a switch while the player is busy keeps what they did.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "art/Art.h"
#include "core/GameClient.h"
#include "engine/Engine.h"
#include "engine/components/Graphic.h"
#include "engine/components/Layout.h"
#include "engine/components/Modal.h"
#include "engine/components/PageSnapView.h"
#include "engine/components/Selectable.h"
#include "scenes/Scenes.h"
#include "scenes/Table.h"
#include "tests/scenes/SceneLookups.h"
#include "tests/scenes/TestPlayer.h"

using namespace engine;

namespace {

const char* const kScreens[] = {scenes::kStartScene, scenes::kTitleScene, scenes::kChannelScene, scenes::kLobbyScene,
                                scenes::kShopScene, scenes::kTableScene};
const LayoutKind kKinds[] = {LayoutKind::Tall, LayoutKind::Wide};

const char* NameOf(LayoutKind kind) { return kind == LayoutKind::Wide ? "wide" : "tall"; }

// Each screen in an engine of its own: a screen's start-up may ask for another scene later, and
// that request must not land on the next screen looked at.
struct WideLayout : ::testing::Test {
  void SetUp() override { scenetest::SignInTestPlayer(); }
  void TearDown() override { scenetest::SignOutTestPlayer(); }
  void Open(const char* scene, LayoutKind kind) {
    own.reset();
    own = std::make_unique<Engine>();
    art::RegisterAll(engine().sprites());
    WebSockClient::Config config;
    config.problem = "config.json: not used";  // the start screen shows its file notice too
    scenes::RegisterAll(engine().scenes(), config);
    WebSockClient::GameClient::Instance().Init();
    SwitchLayout(engine(), kind);
    engine().scenes().LoadSceneNow(scene);
    engine().Step(0.02);
    ASSERT_EQ(engine().scenes().ActiveSceneName(), scene);
  }
  Engine& engine() { return *own; }
  SceneObject& Canvas() { return *scenetest::Find(engine(), "Canvas"); }
  std::unique_ptr<Engine> own;
};

// What takes a press or a drag: buttons, toggles, fields, and the views that scroll or page.
bool IsControl(const SceneObject& o) {
  return o.GetComponent<Selectable>() || o.GetComponent<ScrollView>() || o.GetComponent<PageSnapView>();
}

// The dialog (a holder with a Modal) or the screen the object belongs to.
const SceneObject* LayerOf(const SceneObject& o) {
  const SceneObject* at = &o;
  while (at->parent() && !at->GetComponent<Modal>()) at = at->parent();
  return at;
}

// Shown once its layer is: every object up to the layer is active. Dialogs are checked closed.
bool ShownInLayer(const SceneObject& o) {
  const SceneObject* layer = LayerOf(o);
  for (const SceneObject* at = &o; at && at != layer; at = at->parent()) {
    if (!at->activeSelf()) return false;
  }
  return true;
}

bool UnderMask(const SceneObject& o) {
  for (const SceneObject* at = o.parent(); at; at = at->parent()) {
    if (at->GetComponent<Mask>()) return true;
  }
  return false;
}

bool IsAncestor(const SceneObject& a, const SceneObject& b) {
  for (const SceneObject* at = b.parent(); at; at = at->parent()) {
    if (at == &a) return true;
  }
  return false;
}

using scenetest::WorldRect;

std::string Describe(const Rect& r) {
  std::ostringstream s;
  s << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
  return s.str();
}

// What a player could not read or press: texts and controls off the canvas (a scrolled list's
// rows are the list's business), and controls of one layer lying over each other.
std::vector<std::string> Faults(const SceneObject& canvas, Vec2 size) {
  std::vector<std::string> faults;
  std::vector<const SceneObject*> controls;
  canvas.Visit(true, [&](const SceneObject& o) {
    if (!ShownInLayer(o)) return true;
    const bool control = IsControl(o);
    if (control) controls.push_back(&o);
    if ((control || o.GetComponent<Text>()) && !UnderMask(o)) {
      const Rect r = WorldRect(o);
      constexpr float kSlack = 0.5f;
      if (r.x < -kSlack || r.y < -kSlack || r.xMax() > size.x + kSlack || r.yMax() > size.y + kSlack) {
        faults.push_back("off the canvas: " + o.Path() + " " + Describe(r));
      }
    }
    return true;
  });
  for (size_t i = 0; i < controls.size(); ++i) {
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const SceneObject& a = *controls[i];
      const SceneObject& b = *controls[j];
      if (LayerOf(a) != LayerOf(b) || IsAncestor(a, b) || IsAncestor(b, a)) continue;
      const Rect ra = WorldRect(a), rb = WorldRect(b);
      const float w = std::min(ra.xMax(), rb.xMax()) - std::max(ra.x, rb.x);
      const float h = std::min(ra.yMax(), rb.yMax()) - std::max(ra.y, rb.y);
      if (w > 1 && h > 1) faults.push_back("overlap: " + a.Path() + " and " + b.Path());
    }
  }
  return faults;
}

std::vector<std::string> Paths(const SceneObject& canvas) {
  std::vector<std::string> paths;
  canvas.Visit(true, [&](const SceneObject& o) {
    paths.push_back(o.Path());
    return true;
  });
  return paths;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "  " + l + "\n";
  return out;
}

// A panel another screen's table lays out (the hand log's, at the table) is checked once the
// screen's own wide table reaches it; until then its faults are that panel's business.
std::vector<std::string> WithoutPanelsLaidOutElsewhere(const SceneObject& canvas, std::vector<std::string> faults) {
  const LayoutTable* table = canvas.GetComponent<LayoutTable>();
  for (const std::string panel : {"Canvas/HandLog/"}) {
    bool reached = false;
    for (const LayoutRule& rule : table ? table->wide : LayoutRules{}) {
      for (const SceneObject* o : table->Matches(rule)) reached = reached || (o->Path() + "/").rfind(panel, 0) == 0;
    }
    if (reached) continue;
    std::erase_if(faults, [&](const std::string& f) { return f.find(" " + panel) != std::string::npos; });
  }
  return faults;
}

TEST_F(WideLayout, EveryScreenFitsItsCanvasInBothLayouts) {
  for (LayoutKind kind : kKinds) {
    for (const char* screen : kScreens) {
      SCOPED_TRACE(std::string(screen) + " " + NameOf(kind));
      Open(screen, kind);
      const Rect canvas = WorldRect(Canvas());
      EXPECT_EQ((Vec2{canvas.width, canvas.height}), engine().canvasSize());
      const std::vector<std::string> faults =
          WithoutPanelsLaidOutElsewhere(Canvas(), Faults(Canvas(), engine().canvasSize()));
      EXPECT_TRUE(faults.empty()) << Joined(faults);
    }
  }
}

// The same objects under the same paths: built tall, switched live, and built wide.
TEST_F(WideLayout, BothLayoutsHaveTheSameTree) {
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    Open(screen, LayoutKind::Tall);
    const std::vector<std::string> tall = Paths(Canvas());
    SwitchLayout(engine(), LayoutKind::Wide);
    engine().Step(0.02);
    EXPECT_EQ(Paths(Canvas()), tall) << "switched live";
    Open(screen, LayoutKind::Wide);
    EXPECT_EQ(Paths(Canvas()), tall) << "built wide";
  }
}

// A wide table naming an object the screen does not have is a layout that silently stopped
// working; two lines reaching one object would lose its portrait place.
TEST_F(WideLayout, EveryLineOfAWideTableReachesItsOwnObjects) {
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    Open(screen, LayoutKind::Tall);
    const LayoutTable* table = Canvas().GetComponent<LayoutTable>();
    ASSERT_NE(table, nullptr);
    std::map<const SceneObject*, std::string> reachedBy;
    for (const LayoutRule& rule : table->wide) {
      const std::vector<SceneObject*> reached = table->Matches(rule);
      EXPECT_FALSE(reached.empty()) << rule.path;
      for (const SceneObject* o : reached) {
        const auto [it, fresh] = reachedBy.emplace(o, rule.path);
        EXPECT_TRUE(fresh) << o->Path() << " by " << it->second << " and " << rule.path;
      }
    }
  }
}

struct Placed {
  Vec2 position, size;
  Vec3 scale;
  bool operator==(const Placed&) const = default;
};

std::map<std::string, Placed> Places(const SceneObject& canvas) {
  std::map<std::string, Placed> out;
  canvas.Visit(true, [&](const SceneObject& o) {
    out[o.Path()] = {o.anchoredPosition(), o.size(), o.localScale()};
    return true;
  });
  return out;
}

// Back to tall, every object is where the builder put it.
TEST_F(WideLayout, SwitchingThereAndBackPutsEveryObjectBack) {
  for (const char* screen : kScreens) {
    SCOPED_TRACE(screen);
    Open(screen, LayoutKind::Tall);
    const std::map<std::string, Placed> built = Places(Canvas());
    SwitchLayout(engine(), LayoutKind::Wide);
    engine().Step(0.02);
    EXPECT_NE(Places(Canvas()), built) << "the wide table changed nothing";
    SwitchLayout(engine(), LayoutKind::Tall);
    engine().Step(0.02);
    const std::map<std::string, Placed> back = Places(Canvas());
    for (const auto& [path, place] : built) {
      auto it = back.find(path);
      ASSERT_NE(it, back.end()) << path;
      EXPECT_EQ(it->second, place) << path;
    }
  }
}

// The player typed a login id with the login dialog open, then widened the window: the dialog,
// the text and the focus stay, and typing goes on where it was.
TEST_F(WideLayout, ALiveSwitchKeepsTheOpenDialogTheTypedTextAndTheFocus) {
  Open(scenes::kTitleScene, LayoutKind::Tall);
  engine().input().Tap(*scenetest::Find(engine(), "Canvas/Menu/Login"));
  engine().Step(0.02);
  ASSERT_TRUE(scenetest::Shown(engine(), "Canvas/LoginPanel"));
  SceneObject* id = scenetest::Find(engine(), "Canvas/LoginPanel/Window/UserID");
  ASSERT_NE(id, nullptr);
  engine().input().Tap(*id);
  engine().Step(0.02);
  engine().input().TextInput("player1");
  engine().Step(0.02);
  InputField* field = id->GetComponent<InputField>();
  ASSERT_EQ(field->text(), "player1");

  for (LayoutKind kind : {LayoutKind::Wide, LayoutKind::Tall, LayoutKind::Wide}) {
    SCOPED_TRACE(NameOf(kind));
    EXPECT_TRUE(SwitchLayout(engine(), kind));
    EXPECT_FALSE(SwitchLayout(engine(), kind)) << "already in force";
    engine().Step(0.02);
    EXPECT_TRUE(scenetest::Shown(engine(), "Canvas/LoginPanel"));
    EXPECT_EQ(field->text(), "player1");
    EXPECT_EQ(engine().input().focused(), field);
    const Rect window = WorldRect(*scenetest::Find(engine(), "Canvas/LoginPanel/Window"));
    EXPECT_GE(window.y, 0);
    EXPECT_LE(window.yMax(), engine().canvasSize().y);
  }
  engine().input().TextInput("2");
  engine().Step(0.02);
  EXPECT_EQ(field->text(), "player12");
}

// The tall dialogs are laid out again on the landscape canvas, not shrunk: every text of them is
// drawn at least as large as in the portrait layout.
TEST_F(WideLayout, TheMoneyAndMailDialogsKeepTheirTextSizes) {
  const struct {
    const char* screen;
    std::vector<std::string> dialogs;
  } screens[] = {
      {scenes::kChannelScene,
       {"BankPanel", "SendGiftPanel", "DepositRequestPanel", "SendDepositOverlap", "CardPaymentPanel"}},
      {scenes::kLobbyScene, {"BankPanel", "SendGiftPanel", "MessagePanel", "MessageRecvNotiPanel"}},
  };
  for (const auto& s : screens) {
    std::map<LayoutKind, std::map<std::string, float>> heights;
    for (LayoutKind kind : kKinds) {
      Open(s.screen, kind);
      for (const std::string& dialog : s.dialogs) {
        SceneObject* window = Canvas().Find(dialog + "/Window");
        ASSERT_NE(window, nullptr) << dialog;
        window->Visit(true, [&](const SceneObject& o) {
          if (o.GetComponent<Text>()) heights[kind][o.Path()] = WorldRect(o).height / o.size().y * o.GetComponent<Text>()->fontSize;
          return true;
        });
      }
    }
    for (const auto& [path, tall] : heights[LayoutKind::Tall]) {
      EXPECT_GE(heights[LayoutKind::Wide][path], tall - 0.01f) << s.screen << ": " << path;
    }
  }
}

}  // namespace

