// The output side: start and stop, and the output thread's per-buffer work
// (ending in the mix-down of mixdown.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "music/mixdown.h"

namespace platform {
struct AudioBackend;
}

namespace music {

constexpr uint32_t kDefaultRate = 44100;

extern uint32_t OutputRate;       // R, 11025..96000
extern double StepNumerator;      // 14317056 / R x 65536
// 1 while the output must stay silent and leave the player alone; cleared
// (with release order) once the song and the mix-down state are in place.
extern std::atomic<uint8_t> SilentFlag;
extern int32_t FramesLeftInTick;

// Chooses the device MusicInit opens; without one MusicInit fails.
void SetAudioBackend(const platform::AudioBackend* backend);

// Opens the device, starts the output thread and the song. True when the
// music plays; false with nothing left open or allocated.
bool MusicInit(const uint8_t* data, uint32_t size, uint8_t interpolate, uint32_t rate);
// Why the last start (MusicInit, MusicInitOffline, MusicAttachDevice)
// failed; Module: LastModuleFault (module.h) tells more.
enum class StartFault : uint8_t { None, Memory, Device, Module };
StartFault LastStartFault();

// Stops and releases everything; harmless when nothing runs.
void MusicStop();

// The same start without a device or a thread: the caller pulls the sound
// with MusicRender on its own thread (headless runs, capture, tests).
bool MusicInitOffline(const uint8_t* data, uint32_t size, uint8_t interpolate, uint32_t rate);
// Renders `frames` frames of interleaved 16-bit stereo into dest, running
// the player and the mixer exactly as the output thread does. Only for a
// start made by MusicInitOffline; otherwise (or while silent) zeros.
void MusicRender(int16_t* dest, uint32_t frames);

// Moves an offline song on by `frames` frames: the player runs its ticks as
// the output would, but nothing is mixed (jumping into the middle of the
// show). Voices keep their sample positions, so a note held across the jump
// resumes where the jump found it.
void MusicSkip(uint64_t frames);
// Plays a freshly started offline song on, without mixing, to its end: the
// point where its order list runs out or goes back to an entry already
// played (the tick that leaves the last new entry still belongs to the
// song). True with the output frames up to there; false when no end comes
// within limitFrames. The song is left at the end: start it again to hear it.
// `onTick`, when given, hears of every tick played (timing a song without
// hearing it: the soundtrack generator).
struct SongTick {
  uint64_t endFrame;  // output frames from the song's start to this tick's end
  bool rowStarted;    // the tick was the first of a row (or of its repeat)
  bool entered;       // the tick ended by entering an order entry
  int entry;          // the order entry playing after the tick
};
bool MusicFindEnd(uint64_t limitFrames, uint64_t* frames, void (*onTick)(const SongTick& tick, void* user) = nullptr,
                  void* user = nullptr);
// True while an offline start is in place.
bool MusicOffline();
// Hands an offline song, wherever it stands, to the device: the output
// thread takes over from here. False (and silence) when the device fails.
bool MusicAttachDevice();

// The viewer's controls, wherever the song plays.
// Pausing holds the sound device where it stands (its queued buffers stay
// queued), and makes MusicRender give silence without moving a pulled song
// on: either way the song goes on from the same sample.
void PauseMusic(bool paused);
bool MusicPaused();
// The listening level, applied after the mix-down: 0 is the show's own level
// (0 dB) and the loudest; each step down is 3 dB less, to kQuietestLevel.
// Muted gives silence and keeps the level for when it ends. Only ever makes
// samples smaller, so nothing clips. Kept across starts of the song.
constexpr int kQuietestLevel = 16;
void SetListeningLevel(int stepsDown, bool muted);
// The factor in 1/65536 for `stepsDown` (65536 at 0).
uint32_t ListeningGain(int stepsDown);
// Scales n frames of stereo by the listening level (nothing at full level).
void ApplyListeningLevel(int16_t* samples, uint32_t frames);

// The output thread's work for one stretch of output (ticks, voices,
// mix-down); silence while SilentFlag is set.
void RenderFrames(int16_t* dest, uint32_t frames);

}  // namespace music
