#pragma once
// The client's sounds, made from code at start-up: clicks, chip rattles, card swishes, chimes,
// turn alarms and a short spoken-like voice per action and gender. No sound files.

#include <array>
#include <memory>
#include <vector>

#include "engine/services/AudioOut.h"

namespace ui {

struct SoundClipSet {
  // By SoundFXType value (kSoundFXTypeCount entries); the BettingChip slot is empty, its sounds
  // are the three variants. Each clip is named after its type ("DealCard", "Voice_F_Check").
  std::vector<std::shared_ptr<const engine::AudioClip>> fx;
  // "BettingChip1", "BettingChip2", "BettingChip3".
  std::array<std::shared_ptr<const engine::AudioClip>, 3> bettingChip;
};

// Synthesises every clip (a few milliseconds of work).
SoundClipSet SynthesizeSoundClips();
// The set every SoundMgr uses by default: made on first use, then shared by all scenes.
const SoundClipSet& StandardSoundClips();

}  // namespace ui
