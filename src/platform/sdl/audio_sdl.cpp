// Sound on SDL2: a callback-driven device pulls from the written buffers in
// order. When it has taken the last sample of a buffer, that buffer is done:
// the completion handler runs (inside SDL's audio thread) and the next
// written buffer, if any, follows without a gap. With nothing written the
// device plays silence.
#include <SDL.h>

#include <cstring>

#include "platform/audio.h"

namespace platform {
namespace {

SDL_AudioDeviceID Device = 0;
AudioDoneHandler Done = nullptr;
void* DoneUser = nullptr;
int16_t* Slots[kAudioBufferSlots] = {};
uint32_t SlotFrames[kAudioBufferSlots] = {};

// Written buffers in play order; guarded by the device lock. Two are in
// flight at most, so four places never fill.
constexpr uint32_t kQueueSize = 4;
uint32_t Queue[kQueueSize];
uint32_t QueueHead = 0;
uint32_t QueueCount = 0;
uint32_t HeadFrame = 0;  // frames of the head buffer already played

void Pull(void*, Uint8* stream, int length) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  uint32_t frames = static_cast<uint32_t>(length) / 4;
  while (frames > 0) {
    if (QueueCount == 0) {
      std::memset(out, 0, frames * 4);
      return;
    }
    const uint32_t slot = Queue[QueueHead];
    if (!Slots[slot]) {  // taken back unplayed
      QueueHead = (QueueHead + 1) % kQueueSize;
      --QueueCount;
      HeadFrame = 0;
      continue;
    }
    const uint32_t take = SlotFrames[slot] - HeadFrame < frames ? SlotFrames[slot] - HeadFrame : frames;
    std::memcpy(out, Slots[slot] + HeadFrame * 2, take * 4);
    out += take * 2;
    frames -= take;
    HeadFrame += take;
    if (HeadFrame >= SlotFrames[slot]) {
      HeadFrame = 0;
      QueueHead = (QueueHead + 1) % kQueueSize;
      --QueueCount;
      if (Done) Done(DoneUser);
    }
  }
}

bool Open(uint32_t rate, AudioDoneHandler done, void* user) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{};
  want.freq = static_cast<int>(rate);
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Pull;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts whatever the hardware wants.
  Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (Device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Done = done;
  DoneUser = user;
  QueueHead = QueueCount = HeadFrame = 0;
  SDL_PauseAudioDevice(Device, 0);
  return true;
}

bool Prepare(uint32_t slot, int16_t* samples, uint32_t frames) {
  if (Device == 0 || slot >= kAudioBufferSlots || frames == 0) return false;
  SDL_LockAudioDevice(Device);
  Slots[slot] = samples;
  SlotFrames[slot] = frames;
  SDL_UnlockAudioDevice(Device);
  return true;
}

void Write(uint32_t slot) {
  if (Device == 0 || slot >= kAudioBufferSlots || !Slots[slot]) return;
  SDL_LockAudioDevice(Device);
  const bool full = QueueCount == kQueueSize;
  if (!full) {
    Queue[(QueueHead + QueueCount) % kQueueSize] = slot;
    ++QueueCount;
  }
  SDL_UnlockAudioDevice(Device);
  // A buffer that finds no place is finished unplayed, so the writer never
  // waits for a completion that cannot come.
  if (full && Done) Done(DoneUser);
}

void Reset() {
  if (Device == 0) return;
  SDL_LockAudioDevice(Device);
  QueueHead = QueueCount = HeadFrame = 0;
  SDL_UnlockAudioDevice(Device);
}

void Unprepare(uint32_t slot) {
  if (Device == 0 || slot >= kAudioBufferSlots) return;
  SDL_LockAudioDevice(Device);
  Slots[slot] = nullptr;
  SlotFrames[slot] = 0;
  SDL_UnlockAudioDevice(Device);
}

// SDL's own pause plays silence and takes nothing from the queue: the song
// goes on from the very sample it was held at.
void Pause(bool paused) {
  if (Device != 0) SDL_PauseAudioDevice(Device, paused ? 1 : 0);
}

void Close() {
  if (Device == 0) return;
  SDL_CloseAudioDevice(Device);
  Device = 0;
  Done = nullptr;
  DoneUser = nullptr;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void RaiseThreadPriority() { SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL); }

constexpr AudioBackend kSdl{"sdl", Open, Prepare, Write, Reset, Unprepare, Close, RaiseThreadPriority, Pause};

}  // namespace

const AudioBackend& NativeAudio() { return kSdl; }

}  // namespace platform
