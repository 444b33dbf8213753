// The show in a browser page. The timeline is one long procedure that
// presents a frame and goes on, while a browser draws nothing until the
// program returns to it. Two ways of giving control back are built in, and
// the page chooses with ?loop=:
//
//  frame (the default): the browser's frame loop (emscripten_set_main_loop,
//         driven by requestAnimationFrame) switches to the show, which runs
//         on a fiber of its own until its next picture and switches back;
//  sleep: the show runs as it does on the desktop and, after each picture,
//         sleeps for 0 ms (Asyncify), so the browser takes its turn
//         whenever its timers let it.
//
// There are no threads. The song is started without a device and pulled by
// the Web Audio callback, which renders the next buffer each time one has
// been played (the page's only thread does what the output thread does on
// the desktop).
//
// The page's other choices: ?start=K jumps to scene K as --start does, and
// ?nosound plays without sound.
#include <emscripten.h>
#include <emscripten/fiber.h>

#include <cstdint>
#include <cstdio>

#include "app/pack_failure.h"
#include "app/show.h"
#include "music/music.h"
#include "music/output.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/web/web.h"
#include "shell/clock.h"
#include "shell/tables.h"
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

EM_JS(int, web_url_is, (const char* name, const char* value), {
  return new URLSearchParams(location.search).get(UTF8ToString(name)) === UTF8ToString(value) ? 1 : 0;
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

// ?start=K: the scenes before K are drawn unseen in steps of a sixtieth of a
// second with the song moved on alongside, as the desktop's --start does;
// the clock and the sound start for real at the first scene shown.
struct JumpState {
  int firstScene = 1;
  timeline::JumpSteps steps;
  double lastYieldMs = 0;
  bool jumping = false;
};
JumpState Jump;

void YieldNow();

void JumpFrame(void*) {
  // The page stays alive during a long jump: the browser gets a turn
  // whenever a twentieth of a second has gone by.
  if (emscripten_get_now() - Jump.lastYieldMs > 50) {
    YieldNow();
    Jump.lastYieldMs = emscripten_get_now();
  }
  timeline::StepJump(Jump.steps);
}

void SceneStarted(int scene, void*) {
  if (!Jump.jumping || scene < Jump.firstScene) return;
  Jump.jumping = false;
  shell::RestartClock();
  StartSound();
}

void FrameComposed(int scene, void*) {
  web_note_frame(scene, shell::DemoClock.ShowTicks, shell::DemoClock.SceneTicks);
}

void PlayShow() {
  int start = web_url_number("start", 1);
  if (start < 1 || start > kSceneCount) start = 1;
  const bool sound = !web_url_has("nosound");

  shell::BuildStartUpTables();
  // Never the device route: it would start an output thread.
  music::SetMusicRoute(sound ? music::MusicRoute::Offline : music::MusicRoute::Off);
  shell::DisplayOptions display;
  display.title = app::kWindowTitle;
  char why[256] = "";
  if (!shell::SetUpDisplay(platform::NativeDisplay(), display, why, sizeof why)) {
    std::fprintf(stderr, "hollowmoor: %s\n", why);
    return;
  }
  const assets::PackResult pack = timeline::LoadPhase(kDataFolder);
  if (pack.status != assets::PackStatus::Loaded) {
    char folder[512] = "";
    web_page_folder(folder, sizeof folder);
    app::ShowLoadFailure(pack, folder, stderr, true);
    shell::ShutDownDisplay();
    return;
  }

  timeline::TimelineHooks hooks;
  hooks.sceneStarted = SceneStarted;
  hooks.frameComposed = FrameComposed;
  if (start > 1) {
    Jump.firstScene = start;
    Jump.jumping = true;
    hooks.firstScene = start;
    hooks.skipFrame = JumpFrame;
  } else {
    StartSound();
  }
  timeline::PlayScenes(hooks);
  StopSound();
  timeline::EndSequence();
}

// --- ?loop=frame: the browser's frame loop drives the show's fiber ---------

emscripten_fiber_t LoopFiber;
emscripten_fiber_t ShowFiber;
// The fibers' saved call chains (Asyncify) and the show's own C stack.
alignas(16) uint8_t LoopSaved[64 * 1024];
alignas(16) uint8_t ShowSaved[256 * 1024];
alignas(16) uint8_t ShowStack[4 * 1024 * 1024];
bool ShowOver = false;

double ResumedAt = 0;

void BackToBrowser() {
  web_note_busy(emscripten_get_now() - ResumedAt);
  emscripten_fiber_swap(&ShowFiber, &LoopFiber);
  ResumedAt = emscripten_get_now();
}

void ShowFiberMain(void*) {
  ResumedAt = emscripten_get_now();
  PlayShow();
  ShowOver = true;
  // A fiber must never return; the frame loop stops calling it.
  for (;;) BackToBrowser();
}

void BrowserFrame() {
  if (ShowOver) {
    emscripten_cancel_main_loop();
    return;
  }
  emscripten_fiber_swap(&LoopFiber, &ShowFiber);
}

// --- ?loop=sleep: the show keeps the stack and sleeps 0 ms per picture ------

void SleepAFrame() {
  web_note_busy(emscripten_get_now() - ResumedAt);
  emscripten_sleep(0);
  ResumedAt = emscripten_get_now();
}

bool FrameLoop = true;

void YieldNow() {
  if (FrameLoop)
    BackToBrowser();
  else
    SleepAFrame();
}

}  // namespace

int main() {
  if (web_url_is("loop", "sleep")) {
    FrameLoop = false;
    platform::WebSetFrameYield(SleepAFrame);
    ResumedAt = emscripten_get_now();
    PlayShow();
    return 0;
  }
  platform::WebSetFrameYield(BackToBrowser);
  emscripten_fiber_init_from_current_context(&LoopFiber, LoopSaved, sizeof LoopSaved);
  emscripten_fiber_init(&ShowFiber, ShowFiberMain, nullptr, ShowStack, sizeof ShowStack, ShowSaved,
                        sizeof ShowSaved);
  // 0 frames per second: the browser's own frame rate (requestAnimationFrame).
  emscripten_set_main_loop(BrowserFrame, 0, 0);
  return 0;
}
