#pragma once
// Shared pieces of the engine tests: a behaviour that writes its lifecycle calls into a journal,
// and fixtures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace enginetest {

using Journal = std::vector<std::string>;

class Probe : public engine::Behaviour {
 public:
  Probe(Journal& journal, std::string tag) : m_Journal(&journal), m_Tag(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) { m_Journal->push_back(m_Tag + "." + what); }

 private:
  Journal* m_Journal;
  std::string m_Tag;
};

// Registers a scene that holds one object with a Probe.
inline void RegisterProbeScene(engine::Engine& e, const std::string& name, Journal& journal) {
  e.scenes().Register(name, [&journal, name](engine::Scene& s) {
    s.CreateRoot(name + "Root").AddComponent<Probe>(journal, name);
  });
}

// An engine whose active scene starts empty.
struct EmptySceneTest : ::testing::Test {
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  void SetUp() override {
    engine.scenes().Register("S", [](engine::Scene&) {});
    engine.scenes().LoadSceneNow("S");
    scene = engine.scenes().activeScene();
  }
};

}  // namespace enginetest
