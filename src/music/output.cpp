// Audio output: start and stop, and the output thread (the mix-down it
// ends each stretch with is mixdown.cpp).
//
// Three threads meet here. The caller's thread starts and stops; the output
// thread runs the player, the mixer and the mix-down; the device's thread
// only reports finished buffers, which releases the semaphore the output
// thread sleeps on. No lock guards the song: the caller writes all of it
// before it clears SilentFlag, and the output thread reads it only while the
// flag is clear.
#include "music/output.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "music/mixdown.h"
#include "music/mixer.h"
#include "music/module.h"
#include "music/player.h"
#include "platform/audio.h"

namespace music {

uint32_t OutputRate = kDefaultRate;
double StepNumerator = 14317056.0 / kDefaultRate * 65536.0;
std::atomic<uint8_t> SilentFlag{1};
int32_t FramesLeftInTick = 0;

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
std::atomic<bool> Paused{false};
// The listening level's factor in 1/65536; full is the show's own output.
constexpr uint32_t kFullGain = 65536;
std::atomic<uint32_t> ListenGain{kFullGain};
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
  Paused.store(false, std::memory_order_release);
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
  if (!Offline || Paused.load(std::memory_order_acquire)) {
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
    ApplyListeningLevel(dest, n);
    dest += 2 * n;
    frames -= n;
  }
}

void PauseMusic(bool paused) {
  Paused.store(paused, std::memory_order_release);
  if (OpenBackend && OpenBackend->Pause) OpenBackend->Pause(paused);
}

bool MusicPaused() { return Paused.load(std::memory_order_acquire); }

uint32_t ListeningGain(int stepsDown) {
  if (stepsDown <= 0) return kFullGain;
  if (stepsDown > kQuietestLevel) stepsDown = kQuietestLevel;
  return static_cast<uint32_t>(std::lround(kFullGain * std::pow(10.0, -3.0 * stepsDown / 20.0)));
}

void SetListeningLevel(int stepsDown, bool muted) {
  ListenGain.store(muted ? 0 : ListeningGain(stepsDown), std::memory_order_release);
}

void ApplyListeningLevel(int16_t* samples, uint32_t frames) {
  const uint32_t gain = ListenGain.load(std::memory_order_acquire);
  if (gain >= kFullGain) return;
  // A factor below one on 16-bit samples: the product fits in 64 bits and
  // the result is never larger in size than the sample.
  for (uint32_t i = 0; i < 2 * frames; ++i)
    samples[i] = static_cast<int16_t>((static_cast<int64_t>(samples[i]) * gain) / static_cast<int64_t>(kFullGain));
}

}  // namespace music
