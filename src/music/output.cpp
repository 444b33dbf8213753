// Audio output: start and stop, the output thread, and the mix-down.
//
// Three threads meet here. The caller's thread starts and stops; the output
// thread runs the player, the mixer and the mix-down; the device's thread
// only reports finished buffers, which releases the semaphore the output
// thread sleeps on. No lock guards the song: the caller writes all of it
// before it clears SilentFlag, and the output thread reads it only while the
// flag is clear.
#include "music/output.h"

#include <array>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "music/mixer.h"
#include "music/module.h"
#include "music/player.h"
#include "platform/audio.h"

namespace music {

uint32_t OutputRate = kDefaultRate;
double StepNumerator = 14317056.0 / kDefaultRate * 65536.0;
std::atomic<uint8_t> SilentFlag{1};
int32_t FramesLeftInTick = 0;
int32_t MixGain = 0;
uint32_t DitherSeed = kDitherStart;
int32_t PreviousNoiseLeft = 0;
int32_t PreviousNoiseRight = 0;

namespace {

using platform::kAudioBufferFrames;

// A counting semaphore with a ceiling: a release past the ceiling is lost,
// as finished-buffer reports beyond the two buffers in flight must be.
class Semaphore {
 public:
  void Create(uint32_t initial, uint32_t maximum) {
    std::lock_guard<std::mutex> lock(mutex_);
    count_ = initial;
    maximum_ = maximum;
    exists_ = true;
  }
  void Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    exists_ = false;
  }
  bool Exists() {
    std::lock_guard<std::mutex> lock(mutex_);
    return exists_;
  }
  void Release() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!exists_ || count_ >= maximum_) return;
    ++count_;
    wake_.notify_one();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return count_ > 0; });
    --count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  uint32_t count_ = 0;
  uint32_t maximum_ = 0;
  bool exists_ = false;
};

const platform::AudioBackend* Backend = nullptr;
const platform::AudioBackend* OpenBackend = nullptr;  // the device in use, or null
Semaphore BufferDone;
std::thread Thread;
std::atomic<uint32_t> Running{0};
int16_t* WaveBuffers[platform::kAudioBufferSlots] = {};
bool Prepared[platform::kAudioBufferSlots] = {};
uint32_t CurrentBuffer = 0;
bool Offline = false;  // started by MusicInitOffline: MusicRender may pull
StartFault LastStart = StartFault::None;

bool StartFailed(StartFault fault) {
  LastStart = fault;
  return false;
}

// A program that ends without stopping the music still joins the output
// thread and closes the device before the state above goes away (it is
// destroyed after this, being defined before it).
struct StopAtExit {
  ~StopAtExit() { MusicStop(); }
} stopAtExit;

void WaveDoneCallback(void*) { BufferDone.Release(); }

void OutputThread() {
  OpenBackend->RaiseThreadPriority();
  while (Running.load(std::memory_order_acquire) != 0) {
    RenderFrames(WaveBuffers[CurrentBuffer], kAudioBufferFrames);
    OpenBackend->Write(CurrentBuffer);
    CurrentBuffer = 1 - CurrentBuffer;
    BufferDone.Wait();
  }
}

void OutputClose() {
  Running.store(0, std::memory_order_release);
  if (BufferDone.Exists()) BufferDone.Release();
  if (Thread.joinable()) Thread.join();
  BufferDone.Close();
  if (OpenBackend) {
    OpenBackend->Reset();
    for (uint32_t i = 0; i < platform::kAudioBufferSlots; ++i) {
      if (Prepared[i]) OpenBackend->Unprepare(i);
      Prepared[i] = false;
    }
    OpenBackend->Close();
    OpenBackend = nullptr;
  }
  for (int16_t*& buffer : WaveBuffers) {
    MusicFree(buffer);
    buffer = nullptr;
  }
}

uint32_t ClampRate(uint32_t rate) {
  if (rate == 0) return kDefaultRate;
  if (rate > 96000) return 96000;
  if (rate < 11025) return 11025;
  return rate;
}

// The steps both starts share before the device: rate, clean state and the
// accumulators.
bool PrepareStart(uint8_t interpolate, uint32_t rate) {
  MusicStop();
  OutputRate = ClampRate(rate);
  StepNumerator = 14317056.0 / static_cast<double>(OutputRate) * 65536.0;
  SilentFlag.store(1, std::memory_order_release);
  InterpolateFlag = interpolate != 0 ? 1 : 0;
  std::memset(Channels, 0, sizeof Channels);
  std::memset(Voices, 0, sizeof Voices);
  LeftAccumulator = static_cast<int32_t*>(MusicAlloc(kMixFrames * 4));
  RightAccumulator = static_cast<int32_t*>(MusicAlloc(kMixFrames * 4));
  if (!LeftAccumulator || !RightAccumulator) {
    MusicStop();
    return false;
  }
  return true;
}

// The steps both starts share after the device: the song, the mix-down
// state, and the hand-over to whoever renders.
bool FinishStart(const uint8_t* data, uint32_t size) {
  if (!LoadModule(data, size)) {
    MusicStop();
    return false;
  }
  MixGain = kOutputLevel * Module.MasterVolume * 576;
  DitherSeed = kDitherStart;
  PreviousNoiseLeft = 0;
  PreviousNoiseRight = 0;
  SilentFlag.store(0, std::memory_order_release);
  return true;
}

bool OpenDevice() {
  if (!Backend || !Backend->Open(OutputRate, WaveDoneCallback, nullptr)) return false;
  OpenBackend = Backend;
  BufferDone.Create(1, 2);
  for (int16_t*& buffer : WaveBuffers) {
    buffer = static_cast<int16_t*>(MusicZeroAlloc(kAudioBufferFrames * 4));
    if (!buffer) return false;
  }
  for (uint32_t i = 0; i < platform::kAudioBufferSlots; ++i) {
    if (!OpenBackend->Prepare(i, WaveBuffers[i], kAudioBufferFrames)) return false;
    Prepared[i] = true;
  }
  Running.store(1, std::memory_order_release);
  try {
    Thread = std::thread(OutputThread);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// Runs the player's next tick and returns its length in output frames: at
// least one, whatever the tempo made of it.
uint32_t NextTick() {
  PlayerTick();
  return FramesPerTick > 0 ? static_cast<uint32_t>(FramesPerTick) : 1;
}

// Takes up to `frames` (and at most `most`) output frames from the tick
// under way, starting the next tick when this one is used up: every way of
// moving the song on (mixing or not) runs the player at the same frames.
uint32_t TakeTickFrames(uint64_t frames, uint32_t most) {
  if (FramesLeftInTick <= 0) FramesLeftInTick = static_cast<int32_t>(NextTick());
  uint64_t n = static_cast<uint32_t>(FramesLeftInTick);
  if (frames < n) n = frames;
  if (most < n) n = most;
  FramesLeftInTick -= static_cast<int32_t>(n);
  return static_cast<uint32_t>(n);
}

}  // namespace

void SetAudioBackend(const platform::AudioBackend* backend) { Backend = backend; }

StartFault LastStartFault() { return LastStart; }

bool MusicInit(const uint8_t* data, uint32_t size, uint8_t interpolate, uint32_t rate) {
  LastStart = StartFault::None;
  if (!PrepareStart(interpolate, rate)) return StartFailed(StartFault::Memory);
  for (bool& p : Prepared) p = false;
  OutputClose();
  FramesLeftInTick = 0;
  CurrentBuffer = 0;
  if (!OpenDevice()) {
    OutputClose();
    MusicStop();
    return StartFailed(StartFault::Device);
  }
  // The thread already queues silence while the module loads.
  return FinishStart(data, size) || StartFailed(StartFault::Module);
}

bool MusicInitOffline(const uint8_t* data, uint32_t size, uint8_t interpolate, uint32_t rate) {
  LastStart = StartFault::None;
  if (!PrepareStart(interpolate, rate)) return StartFailed(StartFault::Memory);
  FramesLeftInTick = 0;
  if (!FinishStart(data, size)) return StartFailed(StartFault::Module);
  Offline = true;
  return true;
}

void MusicStop() {
  OutputClose();
  Offline = false;
  SilentFlag.store(1, std::memory_order_release);
  MusicFree(LeftAccumulator);
  MusicFree(RightAccumulator);
  LeftAccumulator = nullptr;
  RightAccumulator = nullptr;
  FreeModuleMemory();
}

void MusicRender(int16_t* dest, uint32_t frames) {
  if (!Offline) {
    std::memset(dest, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  RenderFrames(dest, frames);
}

void MusicSkip(uint64_t frames) {
  if (!Offline || SilentFlag.load(std::memory_order_acquire) != 0) return;
  while (frames > 0) frames -= TakeTickFrames(frames, UINT32_MAX);
}

bool MusicFindEnd(uint64_t limitFrames, uint64_t* frames, void (*onTick)(const SongTick& tick, void* user),
                  void* user) {
  *frames = 0;
  if (!Offline || SilentFlag.load(std::memory_order_acquire) != 0) return false;
  std::array<bool, 257> played{};
  played[PlayingEntry()] = true;
  uint32_t entered = OrdersEntered;
  uint64_t done = 0;
  while (done < limitFrames) {
    const bool rowStarted = Song.tick == 0;
    done += NextTick();
    const bool enteredNow = OrdersEntered != entered;
    entered = OrdersEntered;
    if (onTick) onTick({done, rowStarted, enteredNow, PlayingEntry()}, user);
    if (!enteredNow) continue;
    if (played[PlayingEntry()]) {
      *frames = done;
      FramesLeftInTick = 0;
      return true;
    }
    played[PlayingEntry()] = true;
  }
  return false;
}

bool MusicOffline() { return Offline; }

bool MusicAttachDevice() {
  if (!Offline) return false;
  Offline = false;
  CurrentBuffer = 0;
  if (!OpenDevice()) {
    MusicStop();
    return StartFailed(StartFault::Device);
  }
  return true;
}

void RenderFrames(int16_t* dest, uint32_t frames) {
  if (SilentFlag.load(std::memory_order_acquire) != 0) {
    std::memset(dest, 0, static_cast<size_t>(frames) * 4);
    return;
  }
  while (frames > 0) {
    const uint32_t n = TakeTickFrames(frames, kMixFrames);
    std::memset(LeftAccumulator, 0, n * 4);
    std::memset(RightAccumulator, 0, n * 4);
    for (MixerChannel& voice : Voices)
      if (voice.routine && voice.position < voice.end) voice.routine(voice, n);
    MixDown(dest, n);
    dest += 2 * n;
    frames -= n;
  }
}

namespace {

// The dither generator steps twice a frame, left then right. Two steps at
// once are one step of the generator squared (x a^2 + a + 1), so the left and
// the right noise each follow their own chain of one multiplication a frame
// instead of sharing one of two; the values are the same.
constexpr uint32_t kNoiseA = 134775813u;
constexpr uint32_t kNoiseA2 = kNoiseA * kNoiseA, kNoiseC2 = kNoiseA + 1u;

// Where the mix-down stands: the noise of the next frame on each side and of
// the frame before it.
struct DitherState {
  uint32_t noiseLeft, noiseRight;
  int32_t previousLeft, previousRight;
};

DitherState StartDither() {
  const uint32_t left = DitherSeed * kNoiseA + 1u;
  return {left, left * kNoiseA + 1u, PreviousNoiseLeft, PreviousNoiseRight};
}

// The generator's state after a mix-down is the right noise of its last
// frame, which is also that frame's previous right noise for the next one.
void EndDither(const DitherState& d) {
  DitherSeed = static_cast<uint32_t>(d.previousRight);
  PreviousNoiseLeft = d.previousLeft;
  PreviousNoiseRight = d.previousRight;
}

int16_t MixDownSide(int32_t accumulated, int32_t previous, uint32_t noise) {
  const int64_t sum = static_cast<int64_t>(accumulated) * MixGain - previous + static_cast<int32_t>(noise);
  int32_t s = static_cast<int32_t>(sum >> 32);
  if (s > 32767) s = 32767;
  if (s < -32768) s = -32768;
  return static_cast<int16_t>((kOutputLevel * s) >> 8);
}

// Frames from..n-1, one at a time.
void MixDownFrames(int16_t* dest, uint32_t from, uint32_t n, DitherState& d) {
  const int32_t* left = LeftAccumulator;
  const int32_t* right = RightAccumulator;
  for (uint32_t i = from; i < n; ++i) {
    dest[2 * i] = MixDownSide(left[i], d.previousLeft, d.noiseLeft);
    dest[2 * i + 1] = MixDownSide(right[i], d.previousRight, d.noiseRight);
    d.previousLeft = static_cast<int32_t>(d.noiseLeft);
    d.previousRight = static_cast<int32_t>(d.noiseRight);
    d.noiseLeft = d.noiseLeft * kNoiseA2 + kNoiseC2;
    d.noiseRight = d.noiseRight * kNoiseA2 + kNoiseC2;
  }
}

#if defined(__SSE2__)
// Four frames at a time; returns the frames done (n rounded down to four).
//
// Each side's sum is a signed 64-bit value, kept in 64-bit lanes, a frame's
// left and right side by side. SSE2 multiplies unsigned 32-bit lanes only, so
// the sums are formed from values made unsigned by adding 2^31:
//   a g - p + q = (a + 2^31) g - 2^31 g + (q + 2^31) - (p + 2^31)
// for the accumulated a, the gain g >= 0 and the noises q and p. The noise
// generator runs on the biased noise unchanged (its multiplier is odd, so
// 2^31 a = 2^31 modulo 2^32), four frames a step, one frame a 64-bit lane
// pair. The upper half of each sum, saturated to 16 bits by the pack, is the
// output as MixDownSide gives it.
uint32_t MixDownFours(int16_t* dest, uint32_t n, DitherState& d) {
  static_assert(kOutputLevel == 256, "the packed path leaves out the output level");
  if (MixGain < 0 || n < 4) return 0;
  constexpr uint32_t kBias = 0x80000000u;
  constexpr uint32_t kA4 = kNoiseA2 * kNoiseA2 * kNoiseA2 * kNoiseA2;
  constexpr uint32_t kC4 = kNoiseC2 * (1u + kNoiseA2 + kNoiseA2 * kNoiseA2 + kNoiseA2 * kNoiseA2 * kNoiseA2);
  const auto pair = [](uint32_t left, uint32_t right) {
    return _mm_set_epi32(0, static_cast<int32_t>(right ^ kBias), 0, static_cast<int32_t>(left ^ kBias));
  };
  __m128i noise[4];
  uint32_t l = d.noiseLeft, r = d.noiseRight;
  for (__m128i& z : noise) {
    z = pair(l, r);
    l = l * kNoiseA2 + kNoiseC2;
    r = r * kNoiseA2 + kNoiseC2;
  }
  __m128i previous = pair(static_cast<uint32_t>(d.previousLeft), static_cast<uint32_t>(d.previousRight));
  const __m128i gain = _mm_set1_epi32(MixGain);
  const __m128i offset = _mm_set1_epi64x(static_cast<int64_t>(MixGain) << 31);
  const __m128i bias = _mm_set1_epi32(static_cast<int32_t>(kBias));
  const __m128i a4 = _mm_set1_epi32(static_cast<int32_t>(kA4));
  const __m128i c4 = _mm_set_epi32(0, static_cast<int32_t>(kC4), 0, static_cast<int32_t>(kC4));
  const __m128i low = _mm_set_epi32(0, -1, 0, -1);
  const int32_t* left = LeftAccumulator;
  const int32_t* right = RightAccumulator;
  const uint32_t m = n & ~3u;
  for (uint32_t i = 0; i < m; i += 4) {
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i)), bias);
    const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i)), bias);
    const __m128i frames01 = _mm_unpacklo_epi64(a, b);  // left 0, left 1, right 0, right 1
    const __m128i frames23 = _mm_unpackhi_epi64(a, b);
    __m128i sum[4] = {_mm_mul_epu32(frames01, gain), _mm_mul_epu32(_mm_srli_epi64(frames01, 32), gain),
                      _mm_mul_epu32(frames23, gain), _mm_mul_epu32(_mm_srli_epi64(frames23, 32), gain)};
    for (int j = 0; j < 4; ++j) {
      sum[j] = _mm_add_epi64(_mm_sub_epi64(sum[j], offset), _mm_sub_epi64(noise[j], previous));
      previous = noise[j];
    }
    const auto high = [](__m128i x, __m128i y) {
      return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(x), _mm_castsi128_ps(y), _MM_SHUFFLE(3, 1, 3, 1)));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 2 * i),
                     _mm_packs_epi32(high(sum[0], sum[1]), high(sum[2], sum[3])));
    for (__m128i& z : noise) z = _mm_and_si128(_mm_add_epi64(_mm_mul_epu32(z, a4), c4), low);
  }
  const auto lane = [](__m128i z, int which) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(which ? _mm_unpackhi_epi64(z, z) : z)) ^ kBias;
  };
  d.noiseLeft = lane(noise[0], 0);
  d.noiseRight = lane(noise[0], 1);
  d.previousLeft = static_cast<int32_t>(lane(previous, 0));
  d.previousRight = static_cast<int32_t>(lane(previous, 1));
  return m;
}
#endif

}  // namespace

void MixDownScalar(int16_t* dest, uint32_t n) {
  if (n == 0) return;
  DitherState d = StartDither();
  MixDownFrames(dest, 0, n, d);
  EndDither(d);
}

void MixDown(int16_t* dest, uint32_t n) {
  if (n == 0) return;
  DitherState d = StartDither();
  uint32_t done = 0;
#if defined(__SSE2__)
  done = MixDownFours(dest, n, d);
#endif
  MixDownFrames(dest, done, n, d);
  EndDither(d);
}

}  // namespace music
