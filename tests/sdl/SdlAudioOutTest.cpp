/*
 * Drives the SDL audio output with generated clips, on SDL's dummy driver and on a driver name
 * that does not exist. An AudioDriver sets the environment before the output is built, because the
 * choice is made when the output opens. Played clips then show up in the playing and cached
 * counts, while refused ones show up in a LogCapture, which has to exist before the lines it is to
 * count.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "engine/sdl/SdlAudioOut.h"

namespace {

// Builds a sawtooth that repeats after 50 samples and runs from -10000 to 49 * 400 - 10000 = 9600,
// well inside 16 bits.
std::shared_ptr<const engine::AudioClip> Beep(std::string name, size_t samples, int rate = 44100) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  for (size_t i = 0; i < samples; ++i) clip->samples.push_back(static_cast<std::int16_t>((i % 50) * 400 - 10000));
  return clip;
}

// The audio driver is chosen by SDL when the audio subsystem starts.
struct AudioDriver {
  // Must be declared before the output, which also makes it outlive the output, as locals are
  // destroyed in reverse order.
  explicit AudioDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  ~AudioDriver() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudioOutTest, PlaysOnTheDummyDeviceConvertingEachClipOnce) {
  AudioDriver driver("dummy");
  engine::SdlAudioOut out;
  ASSERT_TRUE(out.isOpen());
  // Long clips: the device plays in real time, and none may end before the counts are read.
  const auto click = Beep("click", 44100 * 5), chime = Beep("chime", 22050 * 5, 22050);
  out.Play(click);
  EXPECT_GE(out.playingCount(), 1);
  out.Play(click, 0.5f);
  out.Play(chime, 2.0f);  // a volume above 1 is clamped
  EXPECT_EQ(out.cachedClipCount(), 2u);
  EXPECT_GE(out.playingCount(), 3);

  // More plays than channels: the oldest give way, nothing fails.
  for (int i = 0; i < 40; ++i) out.Play(click);
  EXPECT_LE(out.playingCount(), engine::SdlAudioOut::Options{}.mixChannels);
  out.StopAll();
  EXPECT_EQ(out.playingCount(), 0);
}

TEST(SdlAudioOutTest, UnplayableClipsAreReportedOnceAndStaySilent) {
  AudioDriver driver("dummy");
  engine::SdlAudioOut out;
  ASSERT_TRUE(out.isOpen());
  engine::LogCapture log;
  // One clip fails for having no samples, the other has 100 samples but a rate of 0.
  const auto empty = Beep("empty", 0), badRate = Beep("bad-rate", 100, 0);
  for (int i = 0; i < 3; ++i) {
    out.Play(empty);
    out.Play(badRate);
    out.Play(nullptr);
  }
  EXPECT_EQ(out.playingCount(), 0);
  EXPECT_EQ(log.Count("Audio clip 'empty' has no playable samples; it stays silent"), 1u);
  EXPECT_EQ(log.Count("Audio clip 'bad-rate' has no playable samples; it stays silent"), 1u);
}

TEST(SdlAudioOutTest, WithoutADeviceItLogsOneLineAndStaysSilent) {
  AudioDriver driver("no-such-driver");
  engine::LogCapture log;
  engine::SdlAudioOut out;
  EXPECT_FALSE(out.isOpen());
  ASSERT_EQ(log.Lines().size(), 1u);
  // rfind with position 0 matches at the start only, so the reason after the colon may vary.
  EXPECT_EQ(log.Lines()[0].text.rfind("Audio output unavailable, sound is off: ", 0), 0u);
  out.Play(Beep("click", 441));
  out.StopAll();
  EXPECT_EQ(out.playingCount(), 0);
  EXPECT_EQ(out.cachedClipCount(), 0u);
}

}  // namespace
