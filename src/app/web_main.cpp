// The show in a browser page. A browser draws nothing until the program
// returns to it, so the page runs the show from the browser's frame loop
// (emscripten_set_main_loop, driven by requestAnimationFrame): each call
// steps one frame of the timeline and returns. Nothing waits inside the
// program: the start question and the screen of a pack that cannot be used
// are frame-loop phases of their own.
//
// There are no threads. The song is started without a device and pulled by
// the Web Audio callback, which renders the next buffer each time one has
// been played (the page's only thread does what the output thread does on
// the desktop).
//
// The page's other choices: ?start=K jumps to scene K as --start does, and
// ?nosound plays without sound.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>

#include "app/pack_failure.h"
#include "app/run_show.h"
#include "app/show.h"
#include "music/music.h"
#include "music/output.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/web/web.h"
#include "shell/clock.h"
#include "shell/window.h"
#include "timeline/timeline.h"

// clang-format off
EM_JS(int, web_url_number, (const char* name, int fallback), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null || value === "") return fallback;
  var n = parseInt(value, 10);
  return isNaN(n) ? fallback : n;
});

EM_JS(int, web_url_has, (const char* name), {
  return new URLSearchParams(location.search).has(UTF8ToString(name)) ? 1 : 0;
});

// The folder the page was loaded from, as the desktop names the data folder.
EM_JS(void, web_page_folder, (char* out, int size), {
  stringToUTF8(location.href.replace(/[?#].*$/, "").replace(/[^/]*$/, ""), out, size);
});

EM_JS(void, web_note_frame, (int scene, uint32_t showTicks, uint32_t sceneTicks), {
  var s = Module.stats;
  s.scene = scene;
  s.showTicks = showTicks;
  s.sceneTicks = sceneTicks;
  s.frames++;
});

// Time the show spent drawing (not waiting for the browser), for the frame
// rate the page could reach without the browser's pacing.
EM_JS(void, web_note_busy, (double ms), {
  Module.stats.busyMs += ms;
});

EM_JS(void, web_note_sound, (int on), {
  Module.stats.sound = on != 0;
});
// clang-format on

namespace {

// The page's data files are written into this folder before main runs.
constexpr const char* kDataFolder = "/data";

constexpr int kSceneCount = timeline::kSceneCount;

// The sound: two buffers, rendered in turn as the audio callback finishes
// them, exactly as the output thread renders them on the desktop.
int16_t SoundBuffers[platform::kAudioBufferSlots][platform::kAudioBufferFrames * 2];
uint32_t NextBuffer = 0;
bool SoundOpen = false;

void RenderNext(void*) {
  music::MusicRender(SoundBuffers[NextBuffer], platform::kAudioBufferFrames);
  platform::NativeAudio().Write(NextBuffer);
  NextBuffer = 1 - NextBuffer;
}

// Hands the song, wherever it stands, to Web Audio; silent when the page has
// no audio context or the song did not start.
void StartSound() {
  if (!music::MusicOffline()) return;
  const platform::AudioBackend& sound = platform::NativeAudio();
  if (!sound.Open(music::OutputRate, RenderNext, nullptr)) {
    std::fprintf(stderr, "hollowmoor: no sound device; the show goes on silent\n");
    return;
  }
  for (uint32_t i = 0; i < platform::kAudioBufferSlots; ++i)
    sound.Prepare(i, SoundBuffers[i], platform::kAudioBufferFrames);
  SoundOpen = true;
  NextBuffer = 0;
  for (uint32_t i = 0; i < platform::kAudioBufferSlots; ++i) RenderNext(nullptr);
  web_note_sound(1);
}

void StopSound() {
  if (!SoundOpen) return;
  const platform::AudioBackend& sound = platform::NativeAudio();
  sound.Reset();
  for (uint32_t i = 0; i < platform::kAudioBufferSlots; ++i) sound.Unprepare(i);
  sound.Close();
  SoundOpen = false;
}

// The phases of the page's frame loop.
enum class Phase { Asking, Playing, PackFailed, Over };
Phase Now = Phase::Asking;

// A jump (?start=K) steps unseen frames for this long per browser frame, so
// that the page stays alive while it runs.
constexpr double kJumpSliceMs = 50;

// The answer is in: the show's set-up and load phase, then the first frames.
void OpenPage(int answer) {
  int start = web_url_number("start", 1);
  if (start < 1 || start > kSceneCount) start = 1;
  const bool sound = !web_url_has("nosound");
  app::ShowSetUp setUp;
  setUp.screen = &platform::NativeDisplay();
  setUp.display.title = app::kWindowTitle;
  setUp.display.answer = answer;
  // Never the device route: it would start an output thread.
  setUp.route = sound ? music::MusicRoute::Offline : music::MusicRoute::Off;
  setUp.dataDir = kDataFolder;
  char folder[512] = "";
  web_page_folder(folder, sizeof folder);
  setUp.folderShown = folder;
  switch (app::OpenShow(setUp)) {
    case app::ShowOpen::Ready:
      break;
    case app::ShowOpen::PackFailed:
      Now = Phase::PackFailed;
      return;
    case app::ShowOpen::NoDisplay:
      Now = Phase::Over;
      return;
  }
  timeline::PlayOptions play;
  if (start > 1) {
    play.firstScene = start;
    play.landed = StartSound;
  } else {
    StartSound();
  }
  timeline::Begin(play);
  Now = Phase::Playing;
}

// One shown frame a browser frame; during a jump, unseen frames for a slice
// of time, or up to the first frame shown.
bool PlayFrames(double startedMs) {
  for (;;) {
    if (!timeline::StepFrame()) return false;
    if (timeline::FrameShown()) {
      const shell::DemoClockState& clock = timeline::ComposedClock();
      web_note_frame(timeline::CurrentScene(), clock.ShowTicks, clock.SceneTicks);
      return true;
    }
    if (emscripten_get_now() - startedMs > kJumpSliceMs) return true;
  }
}

void BrowserFrame() {
  const double startedMs = emscripten_get_now();
  switch (Now) {
    case Phase::Asking:
      if (const int answer = platform::WebAskAnswer()) OpenPage(answer);
      break;
    case Phase::PackFailed:
      if (!app::LoadFailureWaits()) {
        app::CloseFailedShow();
        Now = Phase::Over;
      }
      break;
    case Phase::Playing:
      if (!PlayFrames(startedMs)) {
        StopSound();
        app::CloseShow();
        Now = Phase::Over;
      }
      break;
    case Phase::Over:
      break;
  }
  if (Now == Phase::Over) emscripten_cancel_main_loop();
  web_note_busy(emscripten_get_now() - startedMs);
}

}  // namespace

int main() {
  platform::WebAskBegin(shell::kStartQuestion, app::kWindowTitle);
  // 0 frames per second: the browser's own frame rate (requestAnimationFrame).
  emscripten_set_main_loop(BrowserFrame, 0, 0);
  return 0;
}
