/*
 * Checks the standard clip set and the manager that plays from it by reading back the clip names a
 * silent audio output records. The fixture hands that output to the engine, loads a scene holding
 * one manager and steps once, so each fixture test starts with a manager that is already running.
 * The tests then request sounds and drain the recorded names. Time passes only through engine
 * steps, so quiet times are measured in simulated seconds.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "ui/SoundClips.h"
#include "ui/SoundMgr.h"

namespace {

struct SoundMgrTest : ::testing::Test {
  // Not owned: the engine's services hold the output. It must stay declared before engine, whose
  // initializer runs MakeServices and writes this pointer; declared later, its own nullptr
  // initializer would wipe it.
  engine::SilentAudioOut* audio = nullptr;
  engine::Engine engine{MakeServices()};
  SoundMgr* sound = nullptr;

  engine::Services MakeServices() {
    engine::Services services;
    auto out = std::make_unique<engine::SilentAudioOut>();
    audio = out.get();
    services.audio = std::move(out);
    return services;
  }
  void SetUp() override {
    engine.scenes().Register("S", [](engine::Scene& s) { s.CreateRoot("Sound").AddComponent<SoundMgr>(); });
    engine.scenes().LoadSceneNow("S");
    engine.Step(0.1);
    sound = SoundMgr::Instance();
    ASSERT_NE(sound, nullptr);
  }
  // Swaps in an empty list, so each check sees only what was played since the previous call.
  std::vector<std::string> TakePlayed() { return std::exchange(audio->played, {}); }
};

TEST(SoundClipsTest, EverySlotHasANamedClipExceptTheChipSlot) {
  const ui::SoundClipSet& set = ui::StandardSoundClips();
  ASSERT_EQ(set.fx.size(), static_cast<size_t>(kSoundFXTypeCount));
  // The chip slot is empty because chip sounds come from the separate bettingChip variants.
  EXPECT_EQ(set.fx[static_cast<size_t>(SoundFXType::BettingChip)], nullptr);
  EXPECT_EQ(set.fx[static_cast<size_t>(SoundFXType::DealCard)]->name, "DealCard");
  EXPECT_EQ(set.fx[static_cast<size_t>(SoundFXType::Voice_F_Allin)]->name, "Voice_F_Allin");
  std::set<std::string> names;
  // Stops one short of the count: the chip slot is the last one and has no clip.
  for (int i = 0; i < kSoundFXTypeCount - 1; ++i) {
    const auto& clip = set.fx[static_cast<size_t>(i)];
    ASSERT_NE(clip, nullptr) << "slot " << i;
    EXPECT_GT(clip->seconds(), 0.02f) << clip->name;
    EXPECT_LT(clip->seconds(), 1.5f) << clip->name;
    int peak = 0;
    // Widened to int before abs, so the lowest value of a narrower sample type still has a
    // positive counterpart.
    for (auto s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 10000) << clip->name << " is (nearly) silent";
    names.insert(clip->name);
  }
  // The set drops duplicates, so the sizes match only if no two slots share a clip name.
  EXPECT_EQ(names.size(), static_cast<size_t>(kSoundFXTypeCount - 1));
  for (int v = 0; v < 3; ++v) EXPECT_EQ(set.bettingChip[static_cast<size_t>(v)]->name, "BettingChip" + std::to_string(v + 1));
}

TEST_F(SoundMgrTest, PlaysTheClipOfTheTypeAndNothingForAMissingOne) {
  sound->PlaySoundFx(SoundFXType::ButtonClick);
  sound->PlaySoundFx(SoundFXType::WinnerMyself);
  EXPECT_EQ(TakePlayed(), (std::vector<std::string>{"ButtonClick", "WinnerMyself"}));

  sound->m_Clips[static_cast<size_t>(SoundFXType::Spark)] = nullptr;
  sound->PlaySoundFx(SoundFXType::Spark);
  // Values without a usable slot must be ignored. Used unchecked as an index, -1 would turn into a
  // huge size_t.
  sound->PlaySoundFx(static_cast<SoundFXType>(31));
  sound->PlaySoundFx(static_cast<SoundFXType>(-1));
  EXPECT_TRUE(TakePlayed().empty());
}

TEST_F(SoundMgrTest, ThrottledSoundHoldsItsQuietTimeButPlainPlaysGoOn) {
  // The quiet time of 0.5 s starts here. Chip calls at 0.2 s and 0.4 s are dropped and do not
  // extend it: had the one at 0.4 s restarted it, the call at 0.6 s would still be held back.
  sound->PlaySoundFx(SoundFXType::BettingChip, 0.5f);
  EXPECT_TRUE(sound->m_FXDelay);
  engine.Step(0.2);
  sound->PlaySoundFx(SoundFXType::BettingChip, 0.5f);
  sound->PlaySoundFx(SoundFXType::ButtonClick);  // not held back
  engine.Step(0.2);
  sound->PlaySoundFx(SoundFXType::BettingChip, 0.5f);
  std::vector<std::string> played = TakePlayed();
  ASSERT_EQ(played.size(), 2u);
  // With position 0, rfind is a plain prefix test, which leaves open which of the chip variants
  // was picked.
  EXPECT_EQ(played[0].rfind("BettingChip", 0), 0u);
  EXPECT_EQ(played[1], "ButtonClick");

  engine.Step(0.2);  // 0.6 s after the first
  EXPECT_FALSE(sound->m_FXDelay);
  sound->PlaySoundFx(SoundFXType::BettingChip, 0.5f);
  EXPECT_EQ(TakePlayed().size(), 1u);
}

TEST_F(SoundMgrTest, ChipSoundUsesAllThreeVariants) {
  std::set<std::string> seen;
  // With an even, independent pick, 60 plays would miss one of the three variants with a chance of
  // about 3 * (2/3)^60, below one in a billion.
  for (int i = 0; i < 60; ++i) sound->PlaySoundFx(SoundFXType::BettingChip);
  for (const auto& name : TakePlayed()) seen.insert(name);
  EXPECT_EQ(seen, (std::set<std::string>{"BettingChip1", "BettingChip2", "BettingChip3"}));
}

TEST_F(SoundMgrTest, VoiceFollowsTheGender) {
  struct Case {
    VoiceFXType type;
    int gender;
    std::vector<std::string> played;
  };
  // Gender 0 selects the male voice, the positive values tried here (1, 2, 7) the female one, and
  // negative values play nothing.
  const Case cases[] = {
      {VoiceFXType::Call, 0, {"Voice_M_Call"}},   {VoiceFXType::Call, 1, {"Voice_F_Call"}},
      {VoiceFXType::Bet, 0, {"Voice_M_Bet"}},     {VoiceFXType::Bet, 1, {"Voice_F_Bet"}},
      {VoiceFXType::Fold, 0, {"Voice_M_Fold"}},   {VoiceFXType::Fold, 2, {"Voice_F_Fold"}},
      {VoiceFXType::Check, 1, {"Voice_F_Check"}}, {VoiceFXType::Check, 7, {"Voice_F_Check"}},
      {VoiceFXType::Check, 0, {"Voice_M_Check"}}, {VoiceFXType::Allin, 0, {"Voice_M_Allin"}},
      {VoiceFXType::Allin, 1, {"Voice_F_Allin"}}, {VoiceFXType::Check, -1, {}},
      {VoiceFXType::Allin, -5, {}},
  };
  for (const auto& c : cases) {
    sound->PlayVoiceSound(c.type, c.gender);
    EXPECT_EQ(TakePlayed(), c.played) << "type " << static_cast<int>(c.type) << " gender " << c.gender;
  }
  sound->PlayVoiceSound(static_cast<VoiceFXType>(9), 0);  // unknown: the chip sound
  std::vector<std::string> played = TakePlayed();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].rfind("BettingChip", 0), 0u);
}

TEST_F(SoundMgrTest, SceneClipsAreKeptAndAnotherOutputCanBeGiven) {
  auto own = std::make_shared<engine::AudioClip>();
  own->name = "scene-click";
  own->samples = {1, 2, 3};
  engine::SilentAudioOut other;
  engine::SceneObject& o = engine.scenes().activeScene()->CreateRoot("Second");
  // Deactivated before the component is added, so the manager does not wake until its clips and
  // output are in place.
  o.SetActive(false);
  SoundMgr& second = o.AddComponent<SoundMgr>();
  second.m_Clips.assign(kSoundFXTypeCount, nullptr);
  second.m_Clips[static_cast<size_t>(SoundFXType::ButtonClick)] = own;
  second.m_Audio = &other;
  o.SetActive(true);  // wakes: keeps what the scene set, fills the chip variants
  second.PlaySoundFx(SoundFXType::ButtonClick);
  // This slot was left null and waking does not fill it, so only the click and a chip variant
  // reach the output.
  second.PlaySoundFx(SoundFXType::DealCard);
  second.PlaySoundFx(SoundFXType::BettingChip);
  ASSERT_EQ(other.played.size(), 2u);
  EXPECT_EQ(other.played[0], "scene-click");
  EXPECT_TRUE(audio->played.empty());
}

}  // namespace
