// The audio seam: everything between the music's output thread and a sound
// device.
//
// The model is the wave-out one: the device is opened once for 16-bit
// interleaved stereo at R frames per second; the caller owns two buffers of
// kAudioBufferFrames frames, prepares each once, then writes them in turn.
// The device reads a written buffer until it has played it and then calls
// the completion handler once for that buffer; the caller must not touch a
// written buffer before its completion. The handler runs on a thread of the
// device's choosing and must do nothing but signal (the music releases its
// semaphore there). At most two buffers are in flight.
//
// The build provides NativeAudio() (SDL2 on Linux, wave-out on Windows);
// NullAudio() plays nothing and hands each written buffer to a hook, for
// tests and headless runs.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint32_t kAudioBufferFrames = 4096;
constexpr uint32_t kAudioBufferSlots = 2;

// Called once per finished buffer with the user value given to Open.
using AudioDoneHandler = void (*)(void* user);

struct AudioBackend {
  const char* name;
  // Opens the device for 16-bit stereo at `rate` frames per second. False
  // when there is no device or it refuses the format; nothing stays open.
  bool (*Open)(uint32_t rate, AudioDoneHandler done, void* user);
  // Makes buffer `slot` (0 or 1) known to the device: `frames` interleaved
  // left/right samples at `samples`, which stay valid until Unprepare.
  // False when the device refuses it.
  bool (*Prepare)(uint32_t slot, int16_t* samples, uint32_t frames);
  // Queues a prepared buffer for playing; its completion follows later.
  void (*Write)(uint32_t slot);
  // Stops playing and drops every queued buffer. Dropped buffers may or may
  // not get their completion; the caller relies on neither.
  void (*Reset)();
  void (*Unprepare)(uint32_t slot);
  void (*Close)();
  // Raises the calling thread (the output thread) to the highest priority
  // the platform grants; a no-op where there is none.
  void (*RaiseThreadPriority)();
  // Holds the device where it is (true) and lets it go on from the same
  // sample (false): queued buffers stay queued and no completion comes
  // while it is held. Null where a device cannot be held.
  void (*Pause)(bool paused) = nullptr;
};

const AudioBackend& NativeAudio();
const AudioBackend& NullAudio();

// The null sink's hook: called on the writing thread with each written
// buffer, right before that buffer's completion. Null to stop.
using AudioBufferHook = void (*)(const int16_t* samples, uint32_t frames, void* user);
void NullAudioSetHook(AudioBufferHook hook, void* user);

}  // namespace platform
