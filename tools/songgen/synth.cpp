#include "synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace songgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Wave = std::vector<double>;

// Our own generator, so that the noise is the same on every machine.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double Next() {  // uniform in [-1, 1)
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Chamberlin state-variable filter: low, band and high outputs in one.
struct StateVariable {
  double low = 0, band = 0;
  // Returns the band-pass output; `cutoff` in Hz, damping 2/Q.
  double Band(double in, double cutoff, double sampleRate, double damping) {
    const double f = 2 * std::sin(kPi * std::min(cutoff, sampleRate / 6) / sampleRate);
    low += f * band;
    const double high = in - low - damping * band;
    band += f * high;
    return band;
  }
};

struct OnePole {
  double y = 0;
  double Low(double in, double cutoff, double sampleRate) {
    const double a = 1 - std::exp(-kTwoPi * cutoff / sampleRate);
    y += a * (in - y);
    return y;
  }
};

// A tone whose every component has a whole number of cycles in the loop, so
// the loop joins without a seam. `cycle` samples make one period of the
// fundamental; voices are detuned by whole cycles per loop, which gives a
// slow, exact chorus. The attack ramps in smoothly and the loop is the
// stationary tone.
struct Additive {
  uint32_t cycle = 64;
  uint32_t attackCycles = 4;
  uint32_t loopCycles = 128;
  std::vector<int> detune{0};                  // extra cycles per loop, one per voice
  std::function<double(int, double)> partial;  // amplitude of harmonic h at frequency f
};

Wave MakeAdditive(const Additive& a, double fundamentalHz, uint32_t* loopBegin) {
  const uint32_t loop = a.loopCycles * a.cycle;
  const uint32_t attack = a.attackCycles * a.cycle;
  // A sine table of one loop length: every phase is a whole step of it.
  Wave sine(loop);
  for (uint32_t i = 0; i < loop; ++i) sine[i] = std::sin(kTwoPi * i / loop);
  Wave out(attack + loop, 0.0);
  const int harmonics = static_cast<int>(a.cycle / 2) - 2;
  for (size_t v = 0; v < a.detune.size(); ++v) {
    const uint64_t cycles = a.loopCycles + static_cast<int64_t>(a.detune[v]);
    // Each voice starts at its own phase so the ensemble does not click in.
    const uint64_t offset = (v * 7919u) % loop;
    for (int h = 1; h <= harmonics; ++h) {
      const double amp = a.partial(h, h * fundamentalHz);
      if (std::fabs(amp) < 1e-4) continue;
      const uint64_t stepPerSample = cycles * static_cast<uint64_t>(h);
      for (uint32_t i = 0; i < out.size(); ++i) out[i] += amp * sine[(stepPerSample * i + offset * h) % loop];
    }
  }
  for (uint32_t i = 0; i < attack; ++i) {
    const double x = static_cast<double>(i) / attack;
    out[i] *= x * x * (3 - 2 * x);
  }
  *loopBegin = attack;
  return out;
}

// Scales to a peak just under full scale.
void Normalise(Wave& w, double peak = 0.97) {
  double m = 0;
  for (double v : w) m = std::max(m, std::fabs(v));
  if (m > 0)
    for (double& v : w) v *= peak / m;
}

// Raises the first `samples` from zero along a smooth curve.
void FadeIn(Wave& w, size_t samples) {
  samples = std::min(samples, w.size());
  for (size_t i = 0; i < samples; ++i) {
    const double x = static_cast<double>(i) / samples;
    w[i] *= x * x * (3 - 2 * x);
  }
}

// Brings a one-shot down to zero over its last few milliseconds.
void FadeTail(Wave& w, double sampleRate, double seconds = 0.005) {
  const size_t n = std::min(w.size(), static_cast<size_t>(seconds * sampleRate));
  for (size_t i = 0; i < n; ++i) w[w.size() - 1 - i] *= static_cast<double>(i) / n;
}

s3m::Instrument ToInstrument(const std::string& name, Wave w, double sampleRate, bool sixteenBit,
                             uint8_t volume, bool loop = false, uint32_t loopBegin = 0) {
  Normalise(w);
  s3m::Instrument in;
  in.name = name;
  in.fileName = name.substr(0, std::min<size_t>(8, name.find(',')));  // the part: "kick", "strings"
  in.sixteenBit = sixteenBit;
  in.c2spd = static_cast<uint32_t>(std::lround(sampleRate));
  in.volume = volume;
  in.loop = loop;
  in.loopBegin = loop ? loopBegin : 0;
  in.loopEnd = loop ? static_cast<uint32_t>(w.size()) : 0;
  const double scale = sixteenBit ? 32767.0 : 127.0;
  in.samples.reserve(w.size());
  for (double v : w) in.samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * scale)));
  return in;
}

// A looped instrument from an additive wave: one cycle of the fundamental
// spans a.cycle samples, so the sample rate of the base pitch is f0 x cycle.
s3m::Instrument LoopedAdditive(const std::string& name, const Additive& a, double f0, bool sixteenBit, uint8_t volume) {
  uint32_t loopBegin = 0;
  Wave w = MakeAdditive(a, f0, &loopBegin);
  // The detuned voices add up to rare high peaks; a gentle saturation
  // rounds them off, so the tone is fuller at the same peak. The curve has
  // no memory, so the loop stays seamless.
  double peak = 0;
  for (double v : w) peak = std::max(peak, std::fabs(v));
  constexpr double kDrive = 1.6;
  if (peak > 0)
    for (double& v : w) v = std::tanh(kDrive * v / peak);
  return ToInstrument(name, w, f0 * a.cycle, sixteenBit, volume, true, loopBegin);
}

double Seconds(size_t i, double sampleRate) { return static_cast<double>(i) / sampleRate; }

// --- percussion ---------------------------------------------------------

s3m::Instrument Kick() {
  const double sr = 22050;
  Wave w(static_cast<size_t>(0.6 * sr));
  Noise noise(11);
  double phase = 0;
  OnePole click;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i, sr);
    const double hz = 44 + 120 * std::exp(-t / 0.035);
    phase += kTwoPi * hz / sr;
    const double body = std::sin(phase) * std::exp(-t / 0.22) * std::min(1.0, t / 0.002);
    const double knock = click.Low(noise.Next(), 3000, sr) * std::exp(-t / 0.004);
    w[i] = body + 0.5 * knock;
  }
  FadeTail(w, sr);
  return ToInstrument("kick, pitch-dropped sine", w, sr, true, 64);
}

// The heartbeat plays alone in the quietest scene, where the kick's knock
// and its 2 ms rise would be heard as a click: a muffled sine with no
// noise, swelling in over 8 ms and thudding down in pitch.
s3m::Instrument Heart() {
  const double sr = 22050;
  // Short enough to be over when the next beat takes the channel: the
  // "dub" follows the "lub" 0.36 s later, and at g3 the sample plays at
  // three quarters of its rate.
  Wave w(static_cast<size_t>(0.26 * sr));
  double phase = 0;
  OnePole muffle;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i, sr);
    const double hz = 64 + 40 * std::exp(-t / 0.05);
    phase += kTwoPi * hz / sr;
    const double x = std::min(1.0, t / 0.008);
    const double swell = x * x * (3 - 2 * x);
    // The octave above carries the beat on small speakers.
    const double tone = std::sin(phase) + 0.4 * std::sin(2 * phase) * std::exp(-t / 0.05);
    w[i] = muffle.Low(tone * swell * std::exp(-t / 0.12), 400, sr);
  }
  FadeTail(w, sr, 0.05);
  return ToInstrument("heart, muffled low thump", w, sr, true, 64);
}

s3m::Instrument Snare() {
  const double sr = 22050;
  Wave w(static_cast<size_t>(0.4 * sr));
  Noise noise(23);
  OnePole low, high;
  double p1 = 0, p2 = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i, sr);
    p1 += kTwoPi * (180 + 40 * std::exp(-t / 0.02)) / sr;
    p2 += kTwoPi * 330 / sr;
    const double tone = (std::sin(p1) + 0.4 * std::sin(p2)) * std::exp(-t / 0.05);
    const double n = low.Low(noise.Next(), 7000, sr);
    const double hiss = (n - high.Low(n, 800, sr)) * std::exp(-t / 0.11);
    w[i] = 0.6 * tone + 1.3 * hiss;
  }
  FadeTail(w, sr);
  return ToInstrument("snare, tone and noise", w, sr, false, 56);
}

s3m::Instrument Hat() {
  const double sr = 22050;
  Wave w(static_cast<size_t>(0.35 * sr));
  Noise noise(37);
  double prev = 0, prev2 = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i, sr);
    const double n = noise.Next();
    const double edge = n - 2 * prev + prev2;  // second difference: only the hiss
    prev2 = prev;
    prev = n;
    double ring = 0;
    for (double hz : {3150.0, 4470.0, 5870.0, 7230.0}) ring += std::sin(kTwoPi * hz * t) > 0 ? 0.1 : -0.1;
    w[i] = (edge * 0.5 + ring) * std::exp(-t / 0.06);
  }
  // A couple of milliseconds of rise: the tick stays crisp, but where the
  // mix around it is thin it no longer starts on a full-band edge.
  FadeIn(w, static_cast<size_t>(0.002 * sr));
  FadeTail(w, sr);
  return ToInstrument("hat, high noise", w, sr, false, 40);
}

s3m::Instrument Metal() {
  const double sr = 22050;
  Wave w(static_cast<size_t>(0.9 * sr));
  Noise noise(41);
  const double ratios[] = {1.0, 1.41, 1.93, 2.52, 3.17, 4.37, 5.61};
  const double decays[] = {0.30, 0.22, 0.25, 0.12, 0.10, 0.07, 0.05};
  double prev = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i, sr);
    double v = 0;
    for (int k = 0; k < 7; ++k) v += std::sin(kTwoPi * 330 * ratios[k] * t + k) * std::exp(-t / decays[k]) / (1 + 0.2 * k);
    const double n = noise.Next();
    v += (n - prev) * 0.8 * std::exp(-t / 0.008);
    prev = n;
    w[i] = v;
  }
  FadeTail(w, sr);
  return ToInstrument("metal, inharmonic clank", w, sr, false, 48);
}

// --- tones ----------------------------------------------------------------

// Gentle low-pass of a harmonic series: 1 / (1 + (f / fc)^(2 order)).
double Rolloff(double hz, double cutoff, int order) { return 1 / std::sqrt(1 + std::pow(hz / cutoff, 2 * order)); }

s3m::Instrument Bass() {
  const double f0 = MidiHz(36);
  Additive a;
  a.cycle = 256;
  a.attackCycles = 1;
  a.loopCycles = 64;
  a.detune = {0, 1};
  a.partial = [](int h, double hz) { return (h == 1 ? 2.2 : 1.0) / h * Rolloff(hz, 300, 2); };
  return LoopedAdditive("bass, deep filtered saw", a, f0, true, 60);
}

s3m::Instrument Strings() {
  const double f0 = MidiHz(48);
  Additive a;
  a.cycle = 128;
  a.attackCycles = 96;
  a.loopCycles = 256;
  a.detune = {-2, -1, 0, 1, 2};
  a.partial = [](int h, double hz) { return 1.0 / h * Rolloff(hz, 1800, 2); };
  return LoopedAdditive("strings, saw ensemble", a, f0, true, 48);
}

double Formant(double hz, double centre, double width) {
  const double x = (hz - centre) / width;
  return 1 / (1 + x * x);
}

s3m::Instrument Choir() {
  const double f0 = MidiHz(60);
  Additive a;
  a.cycle = 64;
  a.attackCycles = 64;
  a.loopCycles = 512;
  a.detune = {-1, 0, 2};
  a.partial = [](int h, double hz) {
    const double shape = Formant(hz, 570, 110) + 0.6 * Formant(hz, 900, 140) + 0.2 * Formant(hz, 2500, 260);
    return shape / std::sqrt(h);
  };
  return LoopedAdditive("choir, dark ah", a, f0, true, 48);
}

s3m::Instrument Lead() {
  const double f0 = MidiHz(60);
  Additive a;
  a.cycle = 64;
  a.attackCycles = 2;
  a.loopCycles = 128;
  a.detune = {0, 1};
  a.partial = [](int h, double hz) { return (h % 2 ? 1.0 : 0.45) / h * Rolloff(hz, 2400, 2); };
  return LoopedAdditive("lead, square and saw", a, f0, false, 48);
}

// A rubbed-glass tone: the fundamental with a faint octave and twelfth and
// nothing above, swelling in over a tenth of a second, two voices a cycle
// apart per loop so it beats slowly. Held for a whole chord under the
// arpeggio command, it shimmers without the buzz of the square lead's
// upper harmonics.
s3m::Instrument Glass() {
  const double f0 = MidiHz(60);
  Additive a;
  a.cycle = 64;
  a.attackCycles = 24;
  a.loopCycles = 256;
  a.detune = {0, 1};
  a.partial = [](int h, double) {
    switch (h) {
      case 1: return 1.0;
      case 2: return 0.22;
      case 3: return 0.08;
      default: return 0.0;
    }
  };
  return LoopedAdditive("glass, soft held tone", a, f0, true, 48);
}

s3m::Instrument Drone() {
  const double f0 = MidiHz(36);
  Additive a;
  a.cycle = 256;
  a.attackCycles = 32;
  a.loopCycles = 256;
  a.detune = {-1, 0, 1};
  a.partial = [](int h, double) {
    switch (h) {
      case 1: return 1.0;
      case 2: return 0.5;
      case 3: return 0.45;  // the fifth above the octave
      case 4: return 0.2;
      case 6: return 0.12;
      case 9: return 0.05;
      default: return 0.0;
    }
  };
  return LoopedAdditive("drone, low fifths", a, f0, true, 56);
}

s3m::Instrument Bell() {
  const double sr = 22050;
  const double f0 = MidiHz(72);
  Wave w(static_cast<size_t>(2.8 * sr));
  // Partials of a church bell: hum, prime, minor third, fifth, nominal and
  // a few higher ones, each with its own decay; pairs beat slowly.
  const double ratios[] = {0.5, 1.0, 1.003, 1.19, 1.5, 2.0, 2.006, 2.74, 3.76, 5.4};
  const double amps[] = {0.6, 1.0, 0.5, 0.55, 0.35, 0.6, 0.3, 0.25, 0.15, 0.08};
  const double decays[] = {2.2, 1.4, 1.4, 1.0, 0.8, 0.7, 0.7, 0.35, 0.25, 0.12};
  for (size_t i = 0; i < w.size(); ++i) {
    const double t = Seconds(i, sr);
    double v = 0;
    for (int k = 0; k < 10; ++k) v += amps[k] * std::sin(kTwoPi * f0 * ratios[k] * t) * std::exp(-t / decays[k]);
    w[i] = v * std::min(1.0, t / 0.001);
  }
  FadeTail(w, sr, 0.05);
  return ToInstrument("bell, struck partials", w, sr, true, 48);
}

s3m::Instrument Pluck() {
  const double f0 = MidiHz(60);
  const uint32_t delay = 64;
  // The two-point average delays by half a sample: count it into the rate.
  const double sr = f0 * (delay + 0.5);
  Wave w(static_cast<size_t>(1.4 * sr));
  Noise noise(53);
  OnePole soften;
  for (uint32_t i = 0; i < delay + 1; ++i) w[i] = soften.Low(noise.Next(), 3000, sr);
  for (size_t i = delay + 1; i < w.size(); ++i) w[i] = 0.5 * (w[i - delay] + w[i - delay - 1]) * 0.9985;
  // The string sounds from rest: a short rise keeps the burst of noise
  // from starting with a step, even on the highest drips.
  FadeIn(w, 128);
  FadeTail(w, sr);
  return ToInstrument("pluck, plucked string", w, sr, false, 52);
}

// --- noise textures -------------------------------------------------------

s3m::Instrument Sweep() {
  const double sr = 22050;
  // It rises for 2.21 s to its peak, which the song places on a flash, and
  // then dies away over a second: cut off at the peak, it sounded gated.
  constexpr double kRise = 2.21, kLength = 3.2, kTail = 0.1;
  Wave w(static_cast<size_t>(kLength * sr));
  Noise noise(67);
  StateVariable filter;
  for (size_t i = 0; i < w.size(); ++i) {
    const double at = Seconds(i, sr);
    const double cutoff = 150 * std::pow(40.0, std::min(at / 2.6, 1.0));
    double env = at < kRise ? std::pow(at / kRise, 1.5) : std::exp(-(at - kRise) * 4);
    if (at > kLength - kTail) env *= (kLength - at) / kTail;  // the last of it down to nothing
    w[i] = filter.Band(noise.Next(), cutoff, sr, 0.35) * env;
  }
  return ToInstrument("sweep, rising noise", w, sr, true, 44);
}

s3m::Instrument Wind() {
  const double sr = 22050;
  const size_t loop = static_cast<size_t>(2.0 * sr);
  const size_t fade = static_cast<size_t>(0.5 * sr);
  Wave raw(loop + fade);
  Noise noise(71);
  StateVariable filter;
  for (size_t i = 0; i < raw.size(); ++i) {
    const double t = Seconds(i, sr);
    const double cutoff = 420 + 180 * std::sin(kTwoPi * t / 2.5) + 90 * std::sin(kTwoPi * t * 1.3);
    raw[i] = filter.Band(noise.Next(), cutoff, sr, 0.25);
  }
  // Crossfade the extra half second into the loop's start so the loop
  // point falls inside continuous noise.
  Wave loopPart(raw.begin() + static_cast<std::ptrdiff_t>(fade), raw.end());
  for (size_t i = 0; i < fade; ++i) {
    const double x = static_cast<double>(i) / fade;
    loopPart[loop - fade + i] = loopPart[loop - fade + i] * std::sqrt(1 - x) + raw[i] * std::sqrt(x);
  }
  // The noise that leads into the loop's start, rising from silence, is
  // the attack: the wind comes up instead of switching on.
  Wave w(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(fade));
  FadeIn(w, fade);
  w.insert(w.end(), loopPart.begin(), loopPart.end());
  return ToInstrument("wind, dark noise", w, sr, false, 40, true, static_cast<uint32_t>(fade));
}

}  // namespace

int BaseMidi(Instrument instrument) {
  switch (instrument) {
    case kBass:
    case kDrone: return 36;
    case kStrings: return 48;
    case kBell: return 72;
    default: return 60;
  }
}

std::vector<s3m::Instrument> MakeInstruments() {
  std::vector<s3m::Instrument> out;
  out.push_back(Kick());
  out.push_back(Snare());
  out.push_back(Hat());
  out.push_back(Metal());
  out.push_back(Bass());
  out.push_back(Strings());
  out.push_back(Lead());
  out.push_back(Bell());
  out.push_back(Choir());
  out.push_back(Sweep());
  out.push_back(Wind());
  out.push_back(Drone());
  out.push_back(Pluck());
  out.push_back(Heart());
  out.push_back(Glass());
  return out;
}

}  // namespace songgen
