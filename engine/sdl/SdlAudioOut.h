#pragma once
// One-shot sound on SDL_mixer. A clip is converted to the device's format on its first play and
// kept for the run (clips are the program's own, a fixed set); plays mix over each other on free
// channels, and when every channel is busy the oldest sound gives way.
//
// Without an audio device (no sound card, a headless run) it logs one line and stays silent:
// every call then does nothing. Main thread only; one instance at a time owns the mixer.

#include <map>
#include <memory>
#include <string>

#include "engine/services/AudioOut.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioOut : public AudioOut {
 public:
  struct Options {
    int frequency = 44100;
    int mixChannels = 16;  // sounds that can play at once
    int bufferSamples = 1024;
  };

  SdlAudioOut();
  explicit SdlAudioOut(const Options& options);
  ~SdlAudioOut() override;
  SdlAudioOut(const SdlAudioOut&) = delete;
  SdlAudioOut& operator=(const SdlAudioOut&) = delete;

  bool isOpen() const { return m_Open; }
  void Play(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f) override;
  void StopAll() override;

  // For tests and diagnostics: clips converted so far (including refused ones), sounds playing.
  size_t cachedClipCount() const { return m_Chunks.size(); }
  int playingCount() const;

 private:
  struct FreeChunk {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct Cached {
    std::shared_ptr<const AudioClip> clip;  // held so its address cannot be reused by another clip
    std::unique_ptr<Mix_Chunk, FreeChunk> chunk;  // null: the clip could not be converted
  };
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);

  bool m_Open = false;
  bool m_SubsystemUp = false;
  std::map<const AudioClip*, Cached> m_Chunks;
};

}  // namespace engine
