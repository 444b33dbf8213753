// No device: each written buffer goes to an optional hook and is finished at
// once, so the output thread renders as fast as the processor allows.
#include "platform/audio.h"

namespace platform {
namespace {

AudioDoneHandler Done = nullptr;
void* DoneUser = nullptr;
int16_t* Slots[kAudioBufferSlots] = {};
uint32_t SlotFrames[kAudioBufferSlots] = {};
AudioBufferHook Hook = nullptr;
void* HookUser = nullptr;

bool Open(uint32_t, AudioDoneHandler done, void* user) {
  Done = done;
  DoneUser = user;
  return true;
}
bool Prepare(uint32_t slot, int16_t* samples, uint32_t frames) {
  if (slot >= kAudioBufferSlots) return false;
  Slots[slot] = samples;
  SlotFrames[slot] = frames;
  return true;
}
void Write(uint32_t slot) {
  if (slot >= kAudioBufferSlots || !Slots[slot]) return;
  if (Hook) Hook(Slots[slot], SlotFrames[slot], HookUser);
  if (Done) Done(DoneUser);
}
void Reset() {}
void Unprepare(uint32_t slot) {
  if (slot < kAudioBufferSlots) Slots[slot] = nullptr;
}
void Close() {
  Done = nullptr;
  DoneUser = nullptr;
}
void RaiseThreadPriority() {}

constexpr AudioBackend kNull{"null", Open, Prepare, Write, Reset, Unprepare, Close, RaiseThreadPriority};

}  // namespace

const AudioBackend& NullAudio() { return kNull; }

void NullAudioSetHook(AudioBufferHook hook, void* user) {
  Hook = hook;
  HookUser = user;
}

}  // namespace platform
