// How many times faster than real time the player and mixer run on one core.
// The "x_realtime" counter is seconds of 44100 Hz stereo output made per
// second of processor time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "music/mixer.h"
#include "music/music.h"
#include "music/output.h"
#include "support/s3m_songs.h"

namespace {

// 32 channels that all sound all the time: a long looping note on every
// channel (8-bit and 16-bit samples, different pitches), restarted every
// 16 rows, with vibrato on some channels.
s3m::Module SustainedSong() {
  s3m::Module m;
  for (uint32_t k = 0; k < 32; ++k) m.channelSettings[k] = static_cast<uint8_t>(k % 2 ? 8 + (k / 2) % 8 : (k / 2) % 8);
  for (int sixteen = 0; sixteen < 2; ++sixteen) {
    s3m::Instrument in;
    in.sixteenBit = sixteen != 0;
    in.loop = true;
    in.loopBegin = 0;
    in.loopEnd = 2048;
    in.c2spd = 8363 * 4;
    in.volume = 20;
    for (int i = 0; i < 2048; ++i) {
      const double v = std::sin(i * 2 * 3.14159265358979 * 16 / 2048) + 0.3 * std::sin(i * 2 * 3.14159265358979 * 48 / 2048);
      in.samples.push_back(static_cast<int16_t>(v * (sixteen ? 20000 : 90)));
    }
    m.instruments.push_back(in);
  }
  s3m::Pattern p;
  for (int row = 0; row < 64; row += 16)
    for (uint8_t ch = 0; ch < 32; ++ch)
      p.rows[static_cast<size_t>(row)].push_back({ch, s3m::Note(static_cast<uint8_t>(3 + ch % 4), ch % 12),
                                                  static_cast<uint8_t>(1 + ch % 2), 20,
                                                  ch % 3 == 0 ? s3m::Command('H') : uint8_t{0}, 0x34});
  m.patterns.push_back(p);
  m.orders = {0, s3m::kOrderEnd};
  return m;
}

void MixBytes(benchmark::State& state, const std::vector<uint8_t>& bytes, uint8_t interpolate) {
  if (!music::MusicInitOffline(bytes.data(), static_cast<uint32_t>(bytes.size()), interpolate, 44100)) {
    state.SkipWithError("module rejected");
    return;
  }
  std::vector<int16_t> out(2 * 4096);
  // Past the first rows, so that every note has started.
  for (int i = 0; i < 20; ++i) music::MusicRender(out.data(), 4096);
  int64_t frames = 0;
  int active = 0;
  for (auto _ : state) {
    music::MusicRender(out.data(), 4096);
    benchmark::DoNotOptimize(out.data());
    frames += 4096;
  }
  for (const music::MixerChannel& v : music::Voices) active += v.routine != nullptr;
  state.counters["x_realtime"] = benchmark::Counter(static_cast<double>(frames) / 44100.0, benchmark::Counter::kIsRate);
  state.counters["voices"] = active;
  music::MusicStop();
}

void MixModule(benchmark::State& state, const s3m::Module& song, uint8_t interpolate) {
  MixBytes(state, s3m::Write(song), interpolate);
}

void BM_Mix32SustainedCubic(benchmark::State& state) { MixModule(state, SustainedSong(), 1); }
BENCHMARK(BM_Mix32SustainedCubic)->Unit(benchmark::kMicrosecond);

void BM_Mix32SustainedPlain(benchmark::State& state) { MixModule(state, SustainedSong(), 0); }
BENCHMARK(BM_Mix32SustainedPlain)->Unit(benchmark::kMicrosecond);

void BM_MixDemoSongCubic(benchmark::State& state) { MixModule(state, s3m::DemoSong(), 1); }
BENCHMARK(BM_MixDemoSongCubic)->Unit(benchmark::kMicrosecond);

// The show's own soundtrack as the build made it, from its start.
void BM_MixSoundtrackCubic(benchmark::State& state) {
  std::vector<uint8_t> bytes;
  if (!music::ReadMusicFile(HOLLOWMOOR_BUILD_DIR "/hollowmr.s3m", &bytes)) {
    state.SkipWithError("no hollowmr.s3m in the build folder");
    return;
  }
  MixBytes(state, bytes, 1);
}
BENCHMARK(BM_MixSoundtrackCubic)->Unit(benchmark::kMicrosecond);

}  // namespace
