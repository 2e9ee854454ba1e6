/*
 * Plays mono 16-bit clips through SDL_mixer. Play looks the clip up by address in m_Chunks; on a
 * miss the samples are wrapped in a WAV image, which SDL_mixer decodes into a chunk that stays
 * cached until the destructor. The constructor brings up SDL's audio subsystem and then the mixer,
 * with a flag for each success, so that the destructor undoes just what was done, in reverse
 * order.
 */
#include "engine/sdl/SdlAudioOut.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// Appends the low `bytes` bytes of `value`, lowest first whatever the host's byte order: 44100
// (0xAC44) in 4 bytes gives 44 AC 00 00.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The clip as an in-memory WAV file (mono, 16-bit), which SDL_mixer converts to the device's
// rate and layout as it loads.
std::vector<std::uint8_t> WavBytes(const AudioClip& clip) {
  // Two bytes per sample. Convertible() must have passed first, as it keeps the 32-bit sizes from
  // wrapping.
  const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<std::uint8_t>(c));
  // This size leaves out the tag and the size field themselves, so 44 header bytes count as 36:
  // 100 samples give 236.
  PutLe(out, 36 + dataBytes, 4);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<std::uint8_t>(c));
  PutLe(out, 16, 4);        // format block size
  PutLe(out, 1, 2);         // PCM
  PutLe(out, 1, 2);         // mono
  PutLe(out, rate, 4);
  PutLe(out, rate * 2, 4);  // bytes per second
  PutLe(out, 2, 2);         // bytes per frame
  PutLe(out, 16, 2);        // bits per sample
  for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
  PutLe(out, dataBytes, 4);
  for (std::int16_t s : clip.samples) PutLe(out, static_cast<std::uint16_t>(s), 2);
  return out;
}

bool Convertible(const AudioClip& clip) {
  // Keeps 44 + 2 * samples within 32 bits, which allows up to 2147483625 samples.
  constexpr size_t kMaxSamples = (std::numeric_limits<std::uint32_t>::max() - 44) / 2;
  return !clip.samples.empty() && clip.samples.size() <= kMaxSamples && clip.sampleRate >= 1000 &&
         clip.sampleRate <= 384000;
}

}  // namespace

void SdlAudioOut::FreeChunk::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

SdlAudioOut::SdlAudioOut() : SdlAudioOut(Options{}) {}

SdlAudioOut::SdlAudioOut(const Options& options) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Debug(std::string("Audio output unavailable, sound is off: ") + SDL_GetError());
    return;
  }
  // Set before the mixer opens: if that fails, the destructor still has to quit the subsystem.
  m_SubsystemUp = true;
  if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.bufferSamples) != 0) {
    Log::Debug(std::string("Audio output unavailable, sound is off: ") + Mix_GetError());
    return;
  }
  // At least one channel, since a count of zero would free them all and a negative one only
  // queries the current number.
  Mix_AllocateChannels(std::max(1, options.mixChannels));
  m_Open = true;
}

SdlAudioOut::~SdlAudioOut() {
  if (m_Open) Mix_HaltChannel(-1);
  m_Chunks.clear();  // every chunk is freed while the mixer is still open
  if (m_Open) Mix_CloseAudio();
  if (m_SubsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioOut::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = m_Chunks.find(clip.get()); it != m_Chunks.end()) return it->second.chunk.get();
  Cached entry{clip, nullptr};
  if (!Convertible(*clip)) {
    Log::Error("Audio clip '" + clip->name + "' has no playable samples; it stays silent");
  } else {
    const std::vector<std::uint8_t> wav = WavBytes(*clip);
    SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The 1 has SDL_mixer close `rw`, on failure too. The chunk holds its own converted samples,
    // so `wav` may go out of scope afterwards.
    entry.chunk.reset(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);
    if (!entry.chunk) Log::Error("Audio clip '" + clip->name + "' could not be converted: " + Mix_GetError());
  }
  // Refused clips are remembered too, so a bad clip is reported once, not on every play.
  return m_Chunks.emplace(clip.get(), std::move(entry)).first->second.chunk.get();
}

void SdlAudioOut::Play(const std::shared_ptr<const AudioClip>& clip, float volume) {
  if (!m_Open || !clip) return;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return;
  // -1 stands for all channels, here and in the calls below.
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) {
    channel = Mix_GroupOldest(-1);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
  }
  // std::clamp would let NaN through to lround, so a volume that is not finite, even +infinity,
  // plays at 0. A volume of 0.5 becomes 64 of 128.
  const float level = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  // A channel keeps the volume of its previous sound, so it is set before each play.
  Mix_Volume(channel, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(channel, chunk, 0) < 0) Log::Error(std::string("Audio play failed: ") + Mix_GetError());
}

void SdlAudioOut::StopAll() {
  if (m_Open) Mix_HaltChannel(-1);
}

int SdlAudioOut::playingCount() const { return m_Open ? Mix_Playing(-1) : 0; }

}  // namespace engine
