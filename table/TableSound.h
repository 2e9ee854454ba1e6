#pragma once
// The table's sounds go through the scene's SoundMgr; a scene without one stays silent.

#include "ui/SoundMgr.h"

namespace table {

inline void PlaySound(SoundFXType type) {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(type);
}

// Throttled: further plays within `quiet` seconds are dropped.
inline void PlaySound(SoundFXType type, float quiet) {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlaySoundFx(type, quiet);
}

inline void PlayVoice(VoiceFXType type, int gender) {
  if (SoundMgr* sound = SoundMgr::Instance()) sound->PlayVoiceSound(type, gender);
}

}  // namespace table
