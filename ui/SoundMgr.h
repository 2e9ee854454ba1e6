#pragma once
// The scene's sound effects and spoken action voices. Every sound is a fire-and-forget one-shot,
// so several may overlap. Clips come from the synthesised set of ui/SoundClips unless the scene
// sets its own before the object wakes.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/UtilSingleton.h"
#include "engine/Routine.h"
#include "engine/services/AudioOut.h"

// The value is the index into SoundMgr::m_Clips. Slots no screen plays stay so the values keep
// their indices.
enum class SoundFXType : std::int32_t {
  RoomIn = 0,
  RoomOut = 1,
  GameStart = 2,
  GameEnd = 3,
  ChargeChip = 4,
  WinChip = 5,
  MyTurn = 6,
  PlayerTurn = 7,
  Check = 8,
  Fold = 9,
  CardDrop = 10,
  DealCard = 11,
  CardOpen = 12,
  Capture = 13,
  Bankrupt = 14,
  ButtonClick = 15,
  PlayerCardOpen = 16,
  WinnerMyself = 17,
  Voice_M_Call = 18,
  Voice_F_Call = 19,
  Voice_M_Bet = 20,
  Voice_F_Bet = 21,
  Voice_M_Fold = 22,
  Voice_F_Fold = 23,
  Voice_M_Check = 24,
  Voice_F_Check = 25,
  Voice_M_Allin = 26,
  Voice_F_Allin = 27,
  Spark = 28,
  EventSound = 29,
  BettingChip = 30,  // one of the three chip variants, never m_Clips[30]
};
inline constexpr int kSoundFXTypeCount = 31;

enum class VoiceFXType : std::int32_t { Call = 0, Bet = 1, Fold = 2, Check = 3, Allin = 4 };

class SoundMgr : public WebSockClient::UtilHalfSingleton<SoundMgr> {
 public:
  using Clip = std::shared_ptr<const engine::AudioClip>;

  engine::AudioOut* m_Audio = nullptr;  // plays everything; null: the engine's audio output
  std::vector<Clip> m_Clips;            // by SoundFXType value; an empty entry plays nothing
  Clip m_BettingChip1, m_BettingChip2, m_BettingChip3;
  bool m_FXDelay = false;  // a throttled sound is holding its quiet time

  void PlaySoundFx(SoundFXType type);
  // Throttled: plays unless an earlier call of this form is still within its quiet time, then
  // holds a quiet time of `delay` seconds. Plain PlaySoundFx calls are not held back.
  void PlaySoundFx(SoundFXType type, float delay);
  // gender < 0 plays nothing, 0 the male voice, anything else the female one; an unknown type
  // plays the chip sound.
  void PlayVoiceSound(VoiceFXType type, int gender);

  // BettingChip draws one of the three variants with equal chance; anything outside the table
  // gives no clip.
  Clip GetClip(SoundFXType type);

  // Fills whatever the scene left empty from the synthesised set.
  void Awake() override;

 private:
  void Play(const Clip& clip);
  engine::Routine FXDelayRoutine(float delay);

  std::mt19937 m_Random{std::random_device{}()};
};

// A button's click through the scene's sound manager, when it has one.
void PlayButtonClick();
