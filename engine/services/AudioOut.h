#pragma once
// One-shot sound playback. Clips are PCM made by the program itself; the SDL_mixer backend lives
// with the front-end, the silent one serves headless runs and tests (it records what was asked).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;  // mono
  float seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0; }
};

class AudioOut {
 public:
  virtual ~AudioOut() = default;
  // Starts the clip at once, mixed over whatever already plays.
  virtual void Play(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f) = 0;
  virtual void StopAll() = 0;
};

class SilentAudioOut : public AudioOut {
 public:
  void Play(const std::shared_ptr<const AudioClip>& clip, float /*volume*/) override {
    if (clip) played.push_back(clip->name);
  }
  void StopAll() override {}
  std::vector<std::string> played;  // clip names in the order asked
};

}  // namespace engine
