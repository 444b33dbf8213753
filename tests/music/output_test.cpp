#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "music/music.h"
#include "music_fixture.h"
#include "platform/audio.h"
#include "support/temp_folder.h"

namespace {

using musictest::AddEvent;
using musictest::BasicSong;
using musictest::MusicTest;
using s3m::Command;
using s3m::Note;

// A song that is never quiet: a looping note on two channels.
s3m::Module PlayingSong() {
  s3m::Module m = BasicSong();
  AddEvent(m, 0, 0, {0, Note(4, 0), 1, 64});
  AddEvent(m, 0, 0, {1, Note(5, 7), 1, 50});
  AddEvent(m, 0, 32, {0, Note(3, 4), 1, 64, Command('H'), 0x46});
  return m;
}

// A device under the test's control: counts what it is asked to do and
// finishes buffers only when told (or at once when `autoFinish`).
struct FakeDevice {
  static inline bool openResult = true;
  static inline bool prepareResult = true;
  static inline bool autoFinish = false;
  static inline std::atomic<bool> holdWrites{false};  // Write waits while set
  static inline std::atomic<int> opens{0}, closes{0}, writes{0}, resets{0}, prepares{0}, unprepares{0};
  static inline platform::AudioDoneHandler done = nullptr;
  static inline void* user = nullptr;

  static void Reset() {
    openResult = prepareResult = true;
    autoFinish = false;
    holdWrites = false;
    opens = closes = writes = resets = prepares = unprepares = 0;
  }
  static void Finish() { done(user); }

  static bool Open(uint32_t, platform::AudioDoneHandler d, void* u) {
    ++opens;
    done = d;
    user = u;
    return openResult;
  }
  static bool Prepare(uint32_t, int16_t*, uint32_t) {
    ++prepares;
    return prepareResult;
  }
  static void Write(uint32_t) {
    ++writes;
    while (holdWrites) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (autoFinish) done(user);
  }
  static void ResetDevice() { ++resets; }
  static void Unprepare(uint32_t) { ++unprepares; }
  static void Close() { ++closes; }
  static void Raise() {}
  static constexpr platform::AudioBackend kBackend{"fake", Open, Prepare, Write, ResetDevice, Unprepare, Close, Raise};
};

class OutputTest : public MusicTest {
 protected:
  void SetUp() override { FakeDevice::Reset(); }
  void TearDown() override {
    MusicTest::TearDown();
    music::SetAudioBackend(nullptr);
    platform::NullAudioSetHook(nullptr, nullptr);
  }
  bool StartWithDevice(const s3m::Module& m) {
    bytes_ = s3m::Write(m);
    return music::MusicInit(bytes_.data(), static_cast<uint32_t>(bytes_.size()), 1, 44100);
  }
  template <typename F>
  static bool WaitFor(F condition) {
    for (int i = 0; i < 5000 && !condition(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return condition();
  }
};

TEST_F(OutputTest, MixDownSaturatesExactly) {
  ASSERT_TRUE(Start(BasicSong()));
  const int32_t inputs[] = {0x7FFFFFFF, -0x7FFFFFFF - 1, 30000000, -30000000, 1 << 20, -(1 << 20)};
  for (int32_t a : inputs) {
    music::LeftAccumulator[0] = a;
    music::RightAccumulator[0] = a;
    int16_t out[2];
    music::MixDown(out, 1);
    const int64_t scaled = (static_cast<int64_t>(a) * music::MixGain) >> 32;
    if (scaled > 32767) {
      EXPECT_EQ(out[0], 32767);
      EXPECT_EQ(out[1], 32767);
    } else if (scaled < -32768) {
      EXPECT_EQ(out[0], -32768);
      EXPECT_EQ(out[1], -32768);
    } else {
      // Below saturation only the dither (less than one step either way) is added.
      EXPECT_NEAR(out[0], scaled, 1) << a;
      EXPECT_NEAR(out[1], scaled, 1) << a;
    }
  }
  EXPECT_EQ(music::MixGain, 4718592);
}

// MixDown (four frames at a time where the processor allows) against the
// frame-by-frame MixDownScalar: sums at and around the limits of 32 bits and
// of saturation, of both signs, every gain from silence to the loudest a
// module can ask for, dither states at their extremes, and lengths that leave
// every remainder after the groups of four. Output and the state left for the
// next call must both agree.
TEST_F(OutputTest, MixDownEqualsItsFrameByFrameTwin) {
  ASSERT_TRUE(Start(BasicSong()));
  const int32_t gains[] = {0, 1, 576 * 256, 4718592, 127 * 576 * 256, 255 * 576 * 256, 0x7FFFFFFF};
  struct Dither {
    uint32_t seed;
    int32_t previousLeft, previousRight;
  };
  const Dither dithers[] = {{music::kDitherStart, 0, 0},
                            {0, INT32_MIN, INT32_MAX},
                            {0xFFFFFFFFu, INT32_MAX, INT32_MIN},
                            {0x80000000u, -1, 1},
                            {0x7FFFFFFFu, 12345678, -87654321}};
  const uint32_t lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 13, 64, 883, 4095, 4096};
  std::mt19937 random(29);
  for (int32_t gain : gains) {
    // Sums that land just inside and just outside the 16-bit range at this
    // gain, and the 32-bit extremes.
    std::vector<int32_t> edges = {0, 1, -1, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1};
    if (gain > 0)
      for (int64_t level : {32767LL, 32768LL, -32768LL, -32769LL})
        for (int64_t nudge = -2; nudge <= 2; ++nudge) {
          const int64_t a = (level << 32) / gain + nudge;
          if (a >= INT32_MIN && a <= INT32_MAX) edges.push_back(static_cast<int32_t>(a));
        }
    for (const Dither& dither : dithers)
      for (uint32_t n : lengths) {
        for (uint32_t i = 0; i < n; ++i) {
          const bool edge = random() % 2 == 0;
          music::LeftAccumulator[i] = edge ? edges[random() % edges.size()] : static_cast<int32_t>(random());
          music::RightAccumulator[i] = edge ? edges[random() % edges.size()] : static_cast<int32_t>(random() >> 8);
        }
        music::MixGain = gain;
        std::vector<int16_t> want(2 * n + 2, 77), got(2 * n + 2, 77);
        music::DitherSeed = dither.seed;
        music::PreviousNoiseLeft = dither.previousLeft;
        music::PreviousNoiseRight = dither.previousRight;
        music::MixDownScalar(want.data(), n);
        const Dither after = {music::DitherSeed, music::PreviousNoiseLeft, music::PreviousNoiseRight};
        music::DitherSeed = dither.seed;
        music::PreviousNoiseLeft = dither.previousLeft;
        music::PreviousNoiseRight = dither.previousRight;
        music::MixDown(got.data(), n);
        ASSERT_EQ(got, want) << "gain " << gain << " seed " << dither.seed << " n " << n;
        EXPECT_EQ(music::DitherSeed, after.seed);
        EXPECT_EQ(music::PreviousNoiseLeft, after.previousLeft);
        EXPECT_EQ(music::PreviousNoiseRight, after.previousRight);
      }
  }
}

TEST_F(OutputTest, IdleVoicesGivePureDither) {
  ASSERT_TRUE(Start(BasicSong()));  // no notes: every voice idle
  std::vector<int16_t> out(2 * 20000);
  music::MusicRender(out.data(), 20000);
  int zeros = 0, minusOnes = 0;
  for (int16_t s : out) {
    ASSERT_TRUE(s == 0 || s == -1) << s;
    (s == 0 ? zeros : minusOnes)++;
  }
  EXPECT_GT(zeros, 1000);
  EXPECT_GT(minusOnes, 1000);
}

TEST_F(OutputTest, RenderingIsTheSameInAnyPieces) {
  ASSERT_TRUE(Start(PlayingSong()));
  std::vector<int16_t> whole(2 * 100000);
  music::MusicRender(whole.data(), 100000);
  ASSERT_TRUE(Start(PlayingSong()));
  std::vector<int16_t> pieces(2 * 100000);
  uint32_t at = 0;
  for (uint32_t n = 1; at < 100000; n = n * 3 % 9001 + 1) {
    const uint32_t take = std::min(n, 100000 - at);
    music::MusicRender(pieces.data() + 2 * at, take);
    at += take;
  }
  EXPECT_EQ(pieces, whole);
  int loud = 0;
  for (int16_t s : whole) loud += s > 1000 || s < -1000;
  EXPECT_GT(loud, 10000);
}

TEST_F(OutputTest, SilentFlagMeansZerosAndNoTicks) {
  ASSERT_TRUE(Start(PlayingSong()));
  music::SilentFlag = 1;
  std::vector<int16_t> out(2 * 10000, 7);
  music::MusicRender(out.data(), 10000);
  EXPECT_EQ(out, std::vector<int16_t>(2 * 10000, 0));
  EXPECT_EQ(music::Song.tick, 0);
  EXPECT_EQ(music::FramesLeftInTick, 0);
}

TEST_F(OutputTest, RateIsClamped) {
  struct Case {
    uint32_t asked, used;
  };
  for (const Case& c : {Case{0, 44100}, Case{8000, 11025}, Case{200000, 96000}, Case{48000, 48000}}) {
    ASSERT_TRUE(Start(BasicSong(), 1, c.asked));
    EXPECT_EQ(music::OutputRate, c.used);
    EXPECT_DOUBLE_EQ(music::StepNumerator, 14317056.0 / c.used * 65536.0);
    EXPECT_EQ(music::FramesPerTick, static_cast<int32_t>(c.used * 125 / 6250));
  }
}

TEST_F(OutputTest, StopWithoutStartAndTwice) {
  music::MusicStop();
  music::MusicStop();
  ASSERT_TRUE(Start(PlayingSong()));
  music::MusicStop();
  music::MusicStop();
  std::vector<int16_t> out(2 * 100, 5);
  music::MusicRender(out.data(), 100);
  EXPECT_EQ(out, std::vector<int16_t>(2 * 100, 0));
  music::SetAudioBackend(&FakeDevice::kBackend);
  FakeDevice::autoFinish = true;
  ASSERT_TRUE(StartWithDevice(PlayingSong()));
  music::MusicStop();
  music::MusicStop();
  EXPECT_EQ(FakeDevice::opens, 1);
  EXPECT_EQ(FakeDevice::closes, 1);
}

TEST_F(OutputTest, FailedDeviceLeavesNothingOpen) {
  music::SetAudioBackend(&FakeDevice::kBackend);
  FakeDevice::openResult = false;
  EXPECT_FALSE(StartWithDevice(PlayingSong()));
  EXPECT_EQ(FakeDevice::writes, 0);
  EXPECT_EQ(music::LeftAccumulator, nullptr);
  EXPECT_EQ(music::Module.Instruments[0].block, nullptr);

  FakeDevice::Reset();
  FakeDevice::prepareResult = false;
  EXPECT_FALSE(StartWithDevice(PlayingSong()));
  EXPECT_EQ(FakeDevice::closes, 1);
  EXPECT_EQ(FakeDevice::writes, 0);

  music::SetAudioBackend(nullptr);
  EXPECT_FALSE(StartWithDevice(PlayingSong()));
}

TEST_F(OutputTest, RejectedModuleClosesTheDevice) {
  music::SetAudioBackend(&FakeDevice::kBackend);
  FakeDevice::autoFinish = true;
  std::vector<uint8_t> bytes = s3m::Write(PlayingSong());
  bytes[0x1D] = 17;
  EXPECT_FALSE(music::MusicInit(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, 44100));
  EXPECT_EQ(FakeDevice::opens, 1);
  EXPECT_EQ(FakeDevice::closes, 1);
  EXPECT_EQ(FakeDevice::unprepares, 2);
  EXPECT_EQ(music::LeftAccumulator, nullptr);
}

TEST_F(OutputTest, AtMostTwoBuffersInFlight) {
  music::SetAudioBackend(&FakeDevice::kBackend);
  ASSERT_TRUE(StartWithDevice(PlayingSong()));
  ASSERT_TRUE(WaitFor([] { return FakeDevice::writes == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(FakeDevice::writes, 2);  // asleep until the device finishes one
  // While the thread is busy writing buffer 3, five completions arrive; only
  // two count (no more buffers than that can be in flight), so the thread
  // writes two more buffers and sleeps again.
  FakeDevice::holdWrites = true;
  FakeDevice::Finish();
  ASSERT_TRUE(WaitFor([] { return FakeDevice::writes == 3; }));
  for (int i = 0; i < 5; ++i) FakeDevice::Finish();
  FakeDevice::holdWrites = false;
  ASSERT_TRUE(WaitFor([] { return FakeDevice::writes == 5; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(FakeDevice::writes, 5);
  music::MusicStop();
  EXPECT_EQ(FakeDevice::resets, 1);
  EXPECT_EQ(FakeDevice::unprepares, 2);
  EXPECT_EQ(FakeDevice::closes, 1);
}

// What the null sink received, from the output thread: the buffers from
// the first one that is not pure silence on (buffers written while the
// module loads are all zeros).
struct Capture {
  std::mutex lock;
  std::vector<std::vector<int16_t>> buffers;
  int silentBefore = 0;
  static void Hook(const int16_t* samples, uint32_t frames, void* user) {
    auto* self = static_cast<Capture*>(user);
    std::lock_guard<std::mutex> guard(self->lock);
    if (self->buffers.empty() && std::all_of(samples, samples + 2 * frames, [](int16_t s) { return s == 0; })) {
      ++self->silentBefore;
      return;
    }
    if (self->buffers.size() < 64) self->buffers.emplace_back(samples, samples + 2 * frames);
  }
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return buffers.size();
  }
};

TEST_F(OutputTest, OutputThreadPlaysWhatTheOfflineRenderPlays) {
  Capture capture;
  platform::NullAudioSetHook(Capture::Hook, &capture);
  music::SetAudioBackend(&platform::NullAudio());
  ASSERT_TRUE(StartWithDevice(PlayingSong()));
  ASSERT_TRUE(WaitFor([&] { return capture.Count() >= 16; }));
  music::MusicStop();
  platform::NullAudioSetHook(nullptr, nullptr);

  // The song starts with the first buffer after the silent ones.
  ASSERT_TRUE(Start(PlayingSong()));
  for (size_t i = 0; i < 16; ++i) {
    std::vector<int16_t> want(2 * platform::kAudioBufferFrames);
    music::MusicRender(want.data(), platform::kAudioBufferFrames);
    ASSERT_EQ(capture.buffers[i], want) << "buffer " << i;
  }
}

TEST_F(OutputTest, LoadMusicReadsTheWholeFile) {
  const std::filesystem::path dir = test::MakeTempFolder("music");
  // A module longer than the show's own, with a sample at its very end.
  s3m::Module m = PlayingSong();
  m.instruments[0].samples = musictest::Ramp(600000);
  m.instruments[0].loopEnd = 600000;
  const std::vector<uint8_t> bytes = s3m::Write(m);
  {
    std::FILE* f = std::fopen((dir / music::kMusicFileName).string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  std::vector<uint8_t> read;
  ASSERT_TRUE(music::ReadMusicFile((dir / music::kMusicFileName).string(), &read));
  EXPECT_EQ(read, bytes);

  Capture capture;
  platform::NullAudioSetHook(Capture::Hook, &capture);
  music::SetAudioBackend(&platform::NullAudio());
  music::LoadMusic(dir.string());
  EXPECT_EQ(music::Module.Instruments[0].length, 600000u);
  ASSERT_TRUE(WaitFor([&] { return capture.Count() >= 8; }));
  music::StopMusic();
  bool sound = false;
  for (const auto& b : capture.buffers)
    for (int16_t s : b) sound |= s > 1000;
  EXPECT_TRUE(sound);

  // No file: the show goes on without music.
  music::LoadMusic((dir / "nowhere").string());
  EXPECT_EQ(music::SilentFlag.load(), 1);
  EXPECT_EQ(music::LeftAccumulator, nullptr);
  music::StopMusic();
}

}  // namespace

namespace {

TEST_F(OutputTest, NotesSoundAtTheirPitch) {
  // A 128-sample sine cycle at c2spd 33488: C-4 has period 427 and plays
  // 14317056 / 427 samples a second, 261.95 cycles; C-5 twice as many.
  struct Case {
    uint8_t note;
    double hertz;
  };
  for (const Case& c : {Case{s3m::Note(4, 0), 14317056.0 / 427 / 128}, Case{s3m::Note(5, 0), 14317056.0 / 213 / 128}}) {
    s3m::Module m = BasicSong();
    m.instruments[0].samples.clear();
    for (int i = 0; i < 128; ++i)
      m.instruments[0].samples.push_back(static_cast<int16_t>(std::lround(100 * std::sin(i * 2 * std::numbers::pi / 128))));
    m.instruments[0].loopEnd = 128;
    m.instruments[0].c2spd = 33488;
    AddEvent(m, 0, 0, {0, c.note, 1, 64});
    ASSERT_TRUE(Start(m));
    std::vector<int16_t> out(2 * 88200);
    music::MusicRender(out.data(), 88200);
    // Upward crossings with a margin well above the dither.
    int cycles = 0;
    bool low = false;
    for (size_t i = 0; i < out.size(); i += 2) {
      if (out[i] < -500) low = true;
      if (low && out[i] > 500) {
        ++cycles;
        low = false;
      }
    }
    EXPECT_NEAR(cycles / 2.0, c.hertz, 1.0) << int{c.note};
  }
}

}  // namespace
