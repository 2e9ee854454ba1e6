#include "ui/SoundClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "ui/SoundMgr.h"

namespace ui {

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// The fractional part of a non-negative phase (std::floor is a library call on plain x86-64).
double Wrap(double turns) { return turns - static_cast<double>(static_cast<std::int64_t>(turns)); }

// sin(2 pi x) for a phase x in turns, from a table: a few times faster than std::sin and
// far below what 16-bit output can tell apart.
class SineTable {
 public:
  SineTable() {
    for (int i = 0; i <= kSize; ++i) m_Table[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * kPi * i / kSize));
  }
  float operator()(double turns) const {
    const double x = Wrap(turns) * kSize;
    const auto i = static_cast<size_t>(x);
    const float f = static_cast<float>(x - static_cast<double>(i));
    return m_Table[i] + (m_Table[i + 1] - m_Table[i]) * f;
  }

 private:
  static constexpr int kSize = 4096;
  std::array<float, kSize + 1> m_Table;
};
const SineTable& Sine() {
  static const SineTable table;
  return table;
}

size_t SampleAt(double seconds) { return static_cast<size_t>(std::max(0.0, seconds) * kRate); }

void EnsureLength(Samples& out, size_t n) {
  if (out.size() < n) out.resize(n, 0.0f);
}

// A pitched note: the frequency glides exponentially from `from` to `to`, the level rises over
// `attack` and falls exponentially at `decay` per second; `partials` adds overtones at 1/k.
struct Tone {
  double start = 0, length = 0.1;
  double from = 440, to = 440;
  double gain = 1;
  double attack = 0.004;
  double decay = 10;
  int partials = 1;
};

void AddTone(Samples& out, const Tone& t) {
  static constexpr double kInverse[] = {0, 1, 1 / 2.0, 1 / 3.0, 1 / 4.0, 1 / 5.0, 1 / 6.0, 1 / 7.0, 1 / 8.0};
  const size_t first = SampleAt(t.start), count = SampleAt(t.length);
  EnsureLength(out, first + count);
  const SineTable& sine = Sine();
  // Glide and decay are exponential, so each is one multiplication per sample.
  const double glide = std::exp(std::log(t.to / t.from) / std::max(t.length, 1e-6) / kRate);
  const double fall = std::exp(-t.decay / kRate);
  const double rise = 1.0 / std::max(t.attack * kRate, 1.0);
  const int partials = std::clamp(t.partials, 1, 8);
  double freq = t.from, phase = 0, decay = 1;
  for (size_t i = 0; i < count; ++i) {
    phase += freq / kRate;
    phase = Wrap(phase);
    freq *= glide;
    double v = 0;
    for (int k = 1; k <= partials; ++k) v += sine(phase * k) * kInverse[k];
    const double env = std::min(1.0, static_cast<double>(i) * rise) * decay;
    decay *= fall;
    out[first + i] += static_cast<float>(t.gain * env * v);
  }
}

// A bell-like note: inharmonic partials that die away at different rates.
void AddBell(Samples& out, double start, double freq, double gain, double length) {
  AddTone(out, {start, length, freq, freq, gain, 0.002, 4.0, 1});
  AddTone(out, {start, length, freq * 2.0, freq * 2.0, gain * 0.35, 0.002, 7.0, 1});
  AddTone(out, {start, length * 0.6, freq * 2.76, freq * 2.76, gain * 0.25, 0.001, 12.0, 1});
  AddTone(out, {start, length * 0.4, freq * 5.4, freq * 5.4, gain * 0.12, 0.001, 20.0, 1});
}

// Filtered noise: a one-pole high-pass then low-pass shape the colour; the cut-offs may glide
// (a card swish sweeps down).
struct Noise {
  double start = 0, length = 0.1;
  double gain = 1;
  double attack = 0.002;
  double decay = 20;
  double lowFrom = 8000, lowTo = 8000;  // low-pass cut-off, Hz
  double highPass = 200;                // Hz
  std::uint32_t seed = 1;
};

void AddNoise(Samples& out, const Noise& n) {
  const size_t first = SampleAt(n.start), count = SampleAt(n.length);
  EnsureLength(out, first + count);
  std::uint32_t state = n.seed ? n.seed : 1;
  const double hpA = std::exp(-2 * kPi * n.highPass / kRate);
  const double fall = std::exp(-n.decay / kRate);
  const double rise = 1.0 / std::max(n.attack * kRate, 1.0);
  constexpr size_t kBlock = 32;  // the low-pass follows its gliding cut-off block by block
  double lp = 0, hpIn = 0, hpOut = 0, lpA = 0, decay = 1;
  for (size_t i = 0; i < count; ++i) {
    if (i % kBlock == 0) {
      const double cutoff = n.lowFrom + (n.lowTo - n.lowFrom) * (static_cast<double>(i) / static_cast<double>(count));
      lpA = 1 - std::exp(-2 * kPi * cutoff / kRate);
    }
    state ^= state << 13;  // xorshift32: repeatable noise, the same clip on every run
    state ^= state >> 17;
    state ^= state << 5;
    const double white = static_cast<double>(state) / 2147483648.0 - 1.0;
    lp += lpA * (white - lp);
    hpOut = hpA * (hpOut + lp - hpIn);
    hpIn = lp;
    const double env = std::min(1.0, static_cast<double>(i) * rise) * decay;
    decay *= fall;
    out[first + i] += static_cast<float>(n.gain * env * hpOut);
  }
}

// One ceramic chip hitting another: a tick of noise and a few bright, quickly dying partials.
void AddClack(Samples& out, double start, double gain, double pitch, std::uint32_t seed) {
  AddNoise(out, {start, 0.012, gain * 0.9, 0.0005, 250, 9000, 9000, 1800, seed});
  AddTone(out, {start, 0.06, 3150 * pitch, 3100 * pitch, gain * 0.35, 0.0005, 90, 1});
  AddTone(out, {start, 0.05, 4720 * pitch, 4700 * pitch, gain * 0.25, 0.0005, 120, 1});
  AddTone(out, {start, 0.04, 6350 * pitch, 6300 * pitch, gain * 0.15, 0.0005, 160, 1});
}

// A short click: a button or a tick of the clock.
void AddClick(Samples& out, double start, double gain, double freq) {
  AddTone(out, {start, 0.03, freq, freq * 0.7, gain, 0.0005, 160, 2});
  AddNoise(out, {start, 0.008, gain * 0.5, 0.0003, 500, 6000, 6000, 1000, 7});
}

// A card sliding across the felt.
void AddSwish(Samples& out, double start, double length, double gain, std::uint32_t seed) {
  AddNoise(out, {start, length, gain, length * 0.3, 3.0 / length, 7000, 1500, 600, seed});
}

// --- voices: a buzzing source through two formant resonators, so each action has its own vowel
// and contour and the two genders differ in pitch and vocal tract size.

struct Formants {
  double f1, f2;
};
constexpr Formants kVowelA{750, 1200}, kVowelE{500, 1800}, kVowelI{300, 2300}, kVowelO{480, 850};

struct Biquad {
  double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  // Band-pass with 0 dB peak.
  static Biquad BandPass(double freq, double q) {
    const double w = 2 * kPi * freq / kRate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
    Biquad f;
    f.b0 = alpha / a0;
    f.b2 = -alpha / a0;
    f.a1 = -2 * std::cos(w) / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
  }
  double Run(double x) {
    const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

struct Syllable {
  double start, length;
  Formants vowel;
  double pitchFrom, pitchTo;  // multiples of the speaker's base pitch
  double fricative = 0;       // level of a noisy consonant at the onset ("f", "ch")
};

struct Speaker {
  double basePitch;  // Hz
  double tract;      // formant scale: a shorter vocal tract has higher formants
};

void AddSyllable(Samples& out, const Speaker& who, const Syllable& s, std::uint32_t seed) {
  if (s.fricative > 0) AddNoise(out, {s.start, 0.07, s.fricative, 0.01, 25, 9000, 7000, 2500, seed});
  const double voiced = s.start + (s.fricative > 0 ? 0.05 : 0);
  const size_t first = SampleAt(voiced), count = SampleAt(s.length);
  EnsureLength(out, first + count);
  Biquad f1 = Biquad::BandPass(s.vowel.f1 * who.tract, 5), f2 = Biquad::BandPass(s.vowel.f2 * who.tract, 8);
  const SineTable& sine = Sine();
  const double glide = std::exp(std::log(s.pitchTo / s.pitchFrom) / s.length / kRate);
  double phase = 0, pitch = who.basePitch * s.pitchFrom;
  for (size_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / kRate;
    const double vibrato = 1 + 0.012 * sine(5.5 * time);
    phase += pitch * vibrato / kRate;
    phase = Wrap(phase);
    pitch *= glide;
    const double source = 2 * phase - 1;  // sawtooth: rich in harmonics for the formants to shape
    const double v = f1.Run(source) + 0.7 * f2.Run(source);
    const double edge = std::min({1.0, time / 0.02, (s.length - time) / 0.04});
    out[first + i] += static_cast<float>(v * std::max(0.0, edge));
  }
}

void AddVoice(Samples& out, VoiceFXType action, const Speaker& who, std::uint32_t seed) {
  switch (action) {
    case VoiceFXType::Call:  // "call": one open vowel, falling
      AddNoise(out, {0, 0.03, 0.5, 0.002, 60, 5000, 5000, 1500, seed});
      AddSyllable(out, who, {0.02, 0.30, kVowelO, 1.15, 0.9, 0}, seed);
      break;
    case VoiceFXType::Bet:  // "bet": short and firm
      AddSyllable(out, who, {0, 0.20, kVowelE, 1.25, 1.1, 0}, seed);
      AddNoise(out, {0.21, 0.03, 0.4, 0.001, 80, 6000, 6000, 2000, seed + 1});
      break;
    case VoiceFXType::Fold:  // "fold": a breathy onset, falling away
      AddSyllable(out, who, {0, 0.32, kVowelO, 1.05, 0.75, 0.35}, seed);
      break;
    case VoiceFXType::Check:  // "check": a hushed onset, a clipped vowel and a stop
      AddSyllable(out, who, {0, 0.17, kVowelE, 1.2, 1.15, 0.45}, seed);
      AddNoise(out, {0.24, 0.025, 0.5, 0.001, 90, 4000, 4000, 1200, seed + 1});
      break;
    case VoiceFXType::Allin:  // "all in": two syllables, rising with excitement
      AddSyllable(out, who, {0, 0.20, kVowelA, 1.0, 1.2, 0}, seed);
      AddSyllable(out, who, {0.21, 0.26, kVowelI, 1.3, 1.5, 0}, seed + 1);
      break;
  }
}

// The finished clip: peak-normalised to `level`, with short fades so it starts and ends
// without a click.
std::shared_ptr<const engine::AudioClip> Finish(std::string name, Samples s, float level) {
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  const float scale = peak > 0 ? level / peak : 0;
  const size_t fade = std::min<size_t>(s.size() / 2, SampleAt(0.002));
  for (size_t i = 0; i < fade; ++i) {
    const float k = static_cast<float>(i) / static_cast<float>(fade);
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kRate;
  clip->samples.reserve(s.size());
  for (float v : s) {
    const float x = std::clamp(v * scale, -1.0f, 1.0f);
    clip->samples.push_back(static_cast<std::int16_t>(std::lround(x * 32767.0f)));
  }
  return clip;
}

// Note frequencies.
constexpr double C5 = 523.25, E5 = 659.25, G5 = 783.99, C6 = 1046.50, E6 = 1318.51, G4 = 392.0, C4 = 261.63;

Samples Effect(SoundFXType type) {
  Samples s;
  switch (type) {
    case SoundFXType::RoomIn:
      AddBell(s, 0, C5, 0.8, 0.35);
      AddBell(s, 0.11, G5, 0.8, 0.4);
      break;
    case SoundFXType::RoomOut:
      AddBell(s, 0, G5, 0.8, 0.35);
      AddBell(s, 0.11, C5, 0.8, 0.4);
      break;
    case SoundFXType::GameStart:
      AddBell(s, 0, C5, 0.7, 0.3);
      AddBell(s, 0.09, E5, 0.7, 0.3);
      AddBell(s, 0.18, G5, 0.8, 0.4);
      break;
    case SoundFXType::GameEnd:
      AddTone(s, {0, 0.4, G4, C4 * 1.2, 0.8, 0.01, 5, 3});
      break;
    case SoundFXType::ChargeChip:
      for (int i = 0; i < 5; ++i) AddClack(s, i * 0.045 + (i % 2) * 0.012, 0.9 - i * 0.1, 1.0 + 0.04 * (i % 3), 11 + i);
      break;
    case SoundFXType::WinChip:
      AddSwish(s, 0, 0.35, 0.35, 21);
      for (int i = 0; i < 9; ++i) AddClack(s, 0.05 + i * 0.035 + (i % 3) * 0.008, 0.9 - i * 0.06, 0.95 + 0.05 * (i % 4), 31 + i);
      break;
    case SoundFXType::MyTurn:  // an alarm that asks for the player's action
      AddTone(s, {0, 0.12, 880, 880, 0.7, 0.003, 6, 3});
      AddTone(s, {0.16, 0.16, 1175, 1175, 0.7, 0.003, 6, 3});
      break;
    case SoundFXType::PlayerTurn:  // a soft clock tick
      AddClick(s, 0, 0.8, 1800);
      break;
    case SoundFXType::Check:  // two knocks on the table
      AddTone(s, {0, 0.07, 180, 120, 1.0, 0.001, 45, 2});
      AddNoise(s, {0, 0.02, 0.4, 0.001, 150, 2500, 2500, 100, 41});
      AddTone(s, {0.11, 0.07, 180, 120, 0.9, 0.001, 45, 2});
      AddNoise(s, {0.11, 0.02, 0.35, 0.001, 150, 2500, 2500, 100, 42});
      break;
    case SoundFXType::Fold:
      AddSwish(s, 0, 0.2, 0.9, 51);
      break;
    case SoundFXType::CardDrop:
      AddTone(s, {0, 0.08, 220, 140, 0.8, 0.001, 40, 2});
      AddNoise(s, {0, 0.1, 0.6, 0.001, 40, 4000, 1500, 300, 61});
      break;
    case SoundFXType::DealCard:
      AddSwish(s, 0, 0.12, 0.9, 71);
      AddNoise(s, {0.1, 0.02, 0.5, 0.001, 150, 5000, 5000, 800, 72});
      break;
    case SoundFXType::CardOpen:
    case SoundFXType::PlayerCardOpen: {  // a snap and a short swish; the player's own is brighter
      const bool own = type == SoundFXType::PlayerCardOpen;
      AddNoise(s, {0, 0.015, 0.9, 0.0005, 200, own ? 9000.0 : 6000.0, own ? 9000.0 : 6000.0, 1200, 81});
      AddSwish(s, 0.01, 0.12, 0.6, own ? 82 : 83);
      break;
    }
    case SoundFXType::Capture:  // a shutter: two clicks
      AddClick(s, 0, 0.9, 2500);
      AddClick(s, 0.07, 0.7, 2000);
      break;
    case SoundFXType::Bankrupt:
      AddTone(s, {0, 0.25, 330, 300, 0.7, 0.01, 3, 4});
      AddTone(s, {0.25, 0.45, 300, 180, 0.7, 0.01, 4, 4});
      break;
    case SoundFXType::ButtonClick:
      AddClick(s, 0, 1.0, 1400);
      break;
    case SoundFXType::WinnerMyself:
      AddBell(s, 0, C5, 0.6, 0.5);
      AddBell(s, 0.1, E5, 0.6, 0.5);
      AddBell(s, 0.2, G5, 0.6, 0.6);
      AddBell(s, 0.3, C6, 0.8, 0.6);
      AddBell(s, 0.3, E6, 0.3, 0.6);
      break;
    case SoundFXType::Spark:  // a scatter of high pings
      for (int i = 0; i < 7; ++i) AddBell(s, i * 0.055, 2000 + 370.0 * ((i * 5) % 7), 0.5, 0.18);
      break;
    case SoundFXType::EventSound:  // a short fanfare
      AddTone(s, {0, 0.12, G4, G4, 0.6, 0.005, 3, 4});
      AddTone(s, {0.13, 0.12, C5, C5, 0.6, 0.005, 3, 4});
      AddTone(s, {0.26, 0.4, E5, E5, 0.7, 0.005, 3, 4});
      AddBell(s, 0.26, C6, 0.3, 0.4);
      break;
    default:
      break;
  }
  return s;
}

constexpr const char* kFxNames[kSoundFXTypeCount] = {
    "RoomIn", "RoomOut", "GameStart", "GameEnd", "ChargeChip", "WinChip", "MyTurn", "PlayerTurn",
    "Check", "Fold", "CardDrop", "DealCard", "CardOpen", "Capture", "Bankrupt", "ButtonClick",
    "PlayerCardOpen", "WinnerMyself", "Voice_M_Call", "Voice_F_Call", "Voice_M_Bet", "Voice_F_Bet",
    "Voice_M_Fold", "Voice_F_Fold", "Voice_M_Check", "Voice_F_Check", "Voice_M_Allin", "Voice_F_Allin",
    "Spark", "EventSound", "BettingChip"};

constexpr Speaker kMale{115, 1.0}, kFemale{215, 1.17};

}  // namespace

SoundClipSet SynthesizeSoundClips() {
  SoundClipSet set;
  set.fx.resize(kSoundFXTypeCount);
  constexpr int kFirstVoice = static_cast<int>(SoundFXType::Voice_M_Call);
  constexpr int kLastVoice = static_cast<int>(SoundFXType::Voice_F_Allin);
  for (int i = 0; i < kSoundFXTypeCount; ++i) {
    const auto type = static_cast<SoundFXType>(i);
    if (type == SoundFXType::BettingChip) continue;
    Samples s;
    if (i >= kFirstVoice && i <= kLastVoice) {
      // The voice slots come in male/female pairs, in VoiceFXType order.
      const int offset = i - kFirstVoice;
      AddVoice(s, static_cast<VoiceFXType>(offset / 2), offset % 2 == 0 ? kMale : kFemale,
               static_cast<std::uint32_t>(100 + i));
      set.fx[static_cast<size_t>(i)] = Finish(kFxNames[i], std::move(s), 0.8f);
    } else {
      set.fx[static_cast<size_t>(i)] = Finish(kFxNames[i], Effect(type), 0.7f);
    }
  }
  for (int v = 0; v < 3; ++v) {
    // One to three chips landing on the pile, each variant a little different in pitch.
    Samples s;
    for (int k = 0; k <= v; ++k) AddClack(s, k * 0.03, 1.0 - k * 0.2, 1.0 + 0.06 * v - 0.03 * k, 200 + v * 10 + k);
    set.bettingChip[static_cast<size_t>(v)] = Finish("BettingChip" + std::to_string(v + 1), std::move(s), 0.7f);
  }
  return set;
}

const SoundClipSet& StandardSoundClips() {
  static const SoundClipSet set = SynthesizeSoundClips();
  return set;
}

}  // namespace ui
