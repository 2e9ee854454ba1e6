/*
 * Turns a sound type into a clip and plays it as a one-shot at full volume. Awake fills the clip
 * slots, GetClip picks from them, and both PlaySoundFx forms end in Play. The form with a delay
 * shares m_FXDelay with a routine, which clears the flag once the quiet time is over.
 */
#include "ui/SoundMgr.h"

#include "engine/Engine.h"
#include "ui/SoundClips.h"

// Each chip variant is tested by itself, so a scene may set one and get the others from the
// standard set. m_Clips is taken whole or not at all: a partly filled table gets no standard
// entries.
void SoundMgr::Awake() {
  const ui::SoundClipSet& standard = ui::StandardSoundClips();
  if (m_Clips.empty()) m_Clips = standard.fx;
  if (!m_BettingChip1) m_BettingChip1 = standard.bettingChip[0];
  if (!m_BettingChip2) m_BettingChip2 = standard.bettingChip[1];
  if (!m_BettingChip3) m_BettingChip3 = standard.bettingChip[2];
}

SoundMgr::Clip SoundMgr::GetClip(SoundFXType type) {
  if (type == SoundFXType::BettingChip) {
    switch (std::uniform_int_distribution<int>(0, 2)(m_Random)) {
      case 0: return m_BettingChip1;
      case 1: return m_BettingChip2;
      default: return m_BettingChip3;
    }
  }
  const auto index = static_cast<std::int32_t>(type);
  // A table set by the scene may be shorter than the enum, so the bound is its real size.
  if (index < 0 || static_cast<size_t>(index) >= m_Clips.size()) return nullptr;
  return m_Clips[static_cast<size_t>(index)];
}

void SoundMgr::PlaySoundFx(SoundFXType type) { Play(GetClip(type)); }

void SoundMgr::PlaySoundFx(SoundFXType type, float delay) {
  if (m_FXDelay) return;
  Clip clip = GetClip(type);
  // Returning before the flag is set means that a type without a clip starts no quiet time.
  if (!clip) return;
  Play(clip);
  m_FXDelay = true;
  // A routine that cannot start would hold the quiet time for ever.
  if (StartRoutine(FXDelayRoutine(delay), "FXDelay") == 0) m_FXDelay = false;
}

engine::Routine SoundMgr::FXDelayRoutine(float delay) {
  co_await engine::WaitSeconds(delay);
  m_FXDelay = false;
}

void SoundMgr::PlayVoiceSound(VoiceFXType type, int gender) {
  if (gender < 0) return;
  const bool male = gender == 0;
  switch (type) {
    case VoiceFXType::Call: return PlaySoundFx(male ? SoundFXType::Voice_M_Call : SoundFXType::Voice_F_Call);
    case VoiceFXType::Bet: return PlaySoundFx(male ? SoundFXType::Voice_M_Bet : SoundFXType::Voice_F_Bet);
    case VoiceFXType::Fold: return PlaySoundFx(male ? SoundFXType::Voice_M_Fold : SoundFXType::Voice_F_Fold);
    case VoiceFXType::Check: return PlaySoundFx(male ? SoundFXType::Voice_M_Check : SoundFXType::Voice_F_Check);
    case VoiceFXType::Allin: return PlaySoundFx(male ? SoundFXType::Voice_M_Allin : SoundFXType::Voice_F_Allin);
  }
  PlaySoundFx(SoundFXType::BettingChip);
}

void SoundMgr::Play(const Clip& clip) {
  if (!clip) return;
  engine::AudioOut& out = m_Audio ? *m_Audio : engine::Engine::Current().audio();
  out.Play(clip, 1.0f);
}

void PlayButtonClick() {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(SoundFXType::ButtonClick);
}
