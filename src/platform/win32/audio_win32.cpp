// Sound on the Windows wave-out device: 16-bit stereo PCM through the wave
// mapper, two prepared buffers written in turn, and a callback function
// that does nothing but report each finished buffer.
//
// The music's output thread owns the buffers, the semaphore (initial count
// 1, ceiling 2) and the order of the calls; this file makes each step the
// device's own call: open, prepare, write, reset, unprepare, close.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstring>

#include "platform/audio.h"

namespace platform {
namespace {

// A header marked so must not be unprepared at close: it was never
// prepared, or is no longer.
constexpr DWORD_PTR kUnprepared = 0xFFFF;

HWAVEOUT Device = nullptr;
WAVEHDR Headers[kAudioBufferSlots];
std::atomic<AudioDoneHandler> Done{nullptr};
void* DoneUser = nullptr;

static_assert(sizeof(WAVEHDR) == 32 || sizeof(void*) != 4, "the wave header of 32-bit Windows");

// Runs on a thread of the wave-out system. It may call almost nothing, so it
// only hands the news on: the music releases its semaphore.
void CALLBACK WaveDoneCallback(HWAVEOUT, UINT message, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
  if (message != WOM_DONE) return;
  const AudioDoneHandler done = Done.load(std::memory_order_acquire);
  if (done) done(DoneUser);
}

bool Open(uint32_t rate, AudioDoneHandler done, void* user) {
  // Nothing is prepared yet: a close before the buffers exist unprepares
  // nothing.
  for (WAVEHDR& header : Headers) header.dwUser = kUnprepared;
  DoneUser = user;
  Done.store(done, std::memory_order_release);
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = rate;
  format.nAvgBytesPerSec = rate * 4;
  format.nBlockAlign = 4;
  format.wBitsPerSample = 16;
  format.cbSize = 0;
  HWAVEOUT device = nullptr;
  if (waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(WaveDoneCallback), 0,
                  CALLBACK_FUNCTION) != MMSYSERR_NOERROR) {
    Done.store(nullptr, std::memory_order_release);
    return false;
  }
  Device = device;
  return true;
}

bool Prepare(uint32_t slot, int16_t* samples, uint32_t frames) {
  if (!Device || slot >= kAudioBufferSlots) return false;
  WAVEHDR& header = Headers[slot];
  std::memset(&header, 0, sizeof header);
  header.lpData = reinterpret_cast<LPSTR>(samples);
  header.dwBufferLength = frames * 4;
  // Marked finished, as a buffer the device has handed back.
  header.dwFlags = WHDR_DONE;
  return waveOutPrepareHeader(Device, &header, sizeof header) == MMSYSERR_NOERROR;
}

void Write(uint32_t slot) {
  // A refused write is not waited for by anyone but the output thread, and
  // the next completion wakes it all the same.
  if (Device && slot < kAudioBufferSlots) waveOutWrite(Device, &Headers[slot], sizeof(WAVEHDR));
}

void Reset() {
  if (Device) waveOutReset(Device);
}

void Unprepare(uint32_t slot) {
  if (!Device || slot >= kAudioBufferSlots || Headers[slot].dwUser == kUnprepared) return;
  waveOutUnprepareHeader(Device, &Headers[slot], sizeof(WAVEHDR));
  Headers[slot].dwUser = kUnprepared;
}

void Close() {
  if (Device) waveOutClose(Device);
  Device = nullptr;
  Done.store(nullptr, std::memory_order_release);
  DoneUser = nullptr;
}

// The wave-out device holds its queue where it stands and goes on from there.
void Pause(bool paused) {
  if (!Device) return;
  if (paused)
    waveOutPause(Device);
  else
    waveOutRestart(Device);
}

void RaiseThreadPriority() { SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL); }

constexpr AudioBackend kWaveOut{"waveout", Open, Prepare, Write, Reset, Unprepare, Close, RaiseThreadPriority, Pause};

}  // namespace

const AudioBackend& NativeAudio() { return kWaveOut; }

}  // namespace platform
