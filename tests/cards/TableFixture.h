#pragma once
// A live table-like scene for the component suites: an engine on the manual clock with a
// recording audio output, a SoundMgr and a CardMgr whose pictures are named placeholders.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cards/CardMgr.h"
#include "cards/TableArtNames.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "ui/SoundMgr.h"

namespace cards_test {

// One-pixel stand-ins under the art's names, so lookups can be asserted by name.
inline void AddPlaceholderCardSprites(engine::SpriteLibrary& lib) {
  auto add = [&](const std::string& name) { lib.Add(engine::SpriteData{name, 1, 1, {0xffffffffu}, {}}); };
  add(cards::names::kCardBack);
  add(cards::names::kCardBackSideways);
  for (bool four : {false, true}) {
    for (auto set : {cards::CardSet::Normal, cards::CardSet::Large, cards::CardSet::Sideways}) {
      for (int suit = 1; suit <= 4; ++suit) {
        for (int rank = 2; rank <= 14; ++rank) {
          const std::string name = cards::CardFaceSpriteName(set, suit, rank, four);
          if (!lib.Has(name)) add(name);
        }
      }
    }
  }
}

struct TableFixture : ::testing::Test {
  engine::SilentAudioOut* audio = nullptr;
  engine::Engine engine{MakeServices()};
  engine::SceneObject* root = nullptr;
  CardMgr* cardMgr = nullptr;

  static engine::Services MakeServicesInto(engine::SilentAudioOut*& out) {
    engine::Services services;
    auto a = std::make_unique<engine::SilentAudioOut>();
    out = a.get();
    services.audio = std::move(a);
    return services;
  }
  engine::Services MakeServices() { return MakeServicesInto(audio); }

  // Builds the scene: `build` gets a stretched root under which it adds its objects. The
  // components wake once the builder is done, as in the real scene.
  void Build(const std::function<void(engine::SceneObject& root)>& build) {
    AddPlaceholderCardSprites(engine.sprites());
    engine.scenes().Register("T", [&](engine::Scene& s) {
      s.CreateRoot("Sound").AddComponent<SoundMgr>();
      s.CreateRoot("Cards").AddComponent<CardMgr>();
      engine::SceneObject& r = s.CreateRoot("Canvas");
      r.Stretch();
      root = &r;
      build(r);
    });
    engine.scenes().LoadSceneNow("T");
    cardMgr = CardMgr::Instance();
    ASSERT_NE(cardMgr, nullptr);
  }

  std::vector<std::string> TakePlayed() { return std::exchange(audio->played, {}); }
  // The name of the sprite a picture shows ("" for none).
  static std::string Shown(const engine::Image& img) { return img.sprite ? img.sprite.name() : ""; }
};

}  // namespace cards_test
