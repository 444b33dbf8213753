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
// The page's other choices: ?start=K jumps to scene K (a number or a name)
// as --start does, and ?nosound plays without sound. The viewer's keys are
// the window's (viewer_controls.h), read in the same place of the loop.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/jump_picture.h"
#include "app/pack_failure.h"
#include "app/run_show.h"
#include "app/show.h"
#include "app/viewer_controls.h"
#include "music/music.h"
#include "music/output.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "platform/web/web.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/window.h"
#include "timeline/timeline.h"

// clang-format off
EM_JS(int, web_url_text, (const char* name, char* out, int size), {
  var value = new URLSearchParams(location.search).get(UTF8ToString(name));
  if (value === null) return 0;
  stringToUTF8(value, out, size);
  return 1;
});

// A line of the page's own, in its title card, for what the page's address
// asked and cannot be had.
EM_JS(void, web_page_note, (const char* text), {
  if (Module.page.note) Module.page.note(UTF8ToString(text));
});

EM_JS(void, web_page_length, (const char* text), {
  if (Module.page.length) Module.page.length(UTF8ToString(text));
});

EM_JS(void, web_note_paused, (int paused), {
  Module.stats.paused = paused != 0;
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

bool Sound = true;
app::ViewerControls Controls;
bool SoundHeld = false;  // the Web Audio context held by a pause

// The page's Web Audio follows the pause: the context is held where it
// stands, so the song goes on from the same sample.
void HoldSound(bool held) {
  if (held == SoundHeld) return;
  SoundHeld = held;
  if (SoundOpen) platform::NativeAudio().Pause(held);
  web_note_paused(held ? 1 : 0);
}

// ?start= as --start takes it: a scene by number or name. 0 when absent;
// -1 when it names no scene (said on the page).
int StartAsked() {
  char text[64] = "";
  if (!web_url_text("start", text, sizeof text)) return 0;
  const std::string value = text;
  int scene = 0;
  if (!value.empty() && value.find_first_not_of("0123456789") == std::string::npos && value.size() <= 2)
    scene = std::stoi(value);
  else
    scene = timeline::SceneNamed(value);
  if (scene >= 1 && scene <= kSceneCount) return scene;
  return -1;
}

// A jump shows how far it has come, as the window's does.
int JumpTarget = 1;
timeline::SceneTimes JumpStarts{};
uint8_t JumpPicture[shell::kFrameBytes];

void ShowJumpProgress() {
  const int scene = timeline::CurrentScene();
  const double part = static_cast<double>(timeline::ShowTime(JumpStarts, scene, shell::DemoClock.ShowTicks)) / JumpStarts[JumpTarget];
  app::DrawJumpPicture(JumpPicture, JumpTarget, scene, part);
  shell::PresentAside(JumpPicture);
}

// Where the show begins: the jump of --start and the sound where it lands,
// or the sound at once.
void BeginAt(int scene) {
  timeline::PlayOptions play;
  JumpTarget = scene;
  if (scene > 1) {
    JumpStarts = timeline::SceneStartTicks();
    play.firstScene = scene;
    play.landed = StartSound;
  } else {
    StartSound();
  }
  timeline::Begin(play);
  Controls.Start();
  HoldSound(false);
}

// A scene key: the show made fresh by the load phase and begun again at the
// scene asked for, as the window does.
bool StartAgain(int scene) {
  HoldSound(false);
  StopSound();
  music::SetMusicRoute(Sound ? music::MusicRoute::Offline : music::MusicRoute::Off);
  if (!app::MakeShowFresh(kDataFolder)) return false;
  BeginAt(scene);
  return true;
}

// A jump (?start=K) steps unseen frames for this long per browser frame, so
// that the page stays alive while it runs.
constexpr double kJumpSliceMs = 50;

// The answer is in: the show's set-up and load phase, then the first frames.
void OpenPage(int answer) {
  const int start = StartAsked() > 0 ? StartAsked() : 1;
  const bool sound = Sound = !web_url_has("nosound");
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
  BeginAt(start);
  Now = Phase::Playing;
}

// One shown frame a browser frame; during a jump, unseen frames for a slice
// of time, or up to the first frame shown. Paused, the same picture again.
// The viewer's keys are read after the frame shown.
int SceneShown = 0;
uint32_t SceneBegan = 0;

bool PlayFrames(double startedMs) {
  if (Controls.Paused()) {
    shell::PresentHeld();
    if (shell::Display.QuitRequested) return false;
  } else {
    for (;;) {
      if (!timeline::StepFrame()) return false;
      if (timeline::FrameShown()) break;
      // During a jump only Escape and the next-scene keys count: each of
      // these takes the jump one scene further, as in the window.
      for (shell::ViewerKey key; shell::TakeViewerKey(&key);)
        if (key == shell::ViewerKey::NextScene && JumpTarget < kSceneCount) timeline::JumpFurther(++JumpTarget);
      if (emscripten_get_now() - startedMs > kJumpSliceMs) {
        ShowJumpProgress();
        return true;
      }
    }
    const shell::DemoClockState& clock = timeline::ComposedClock();
    web_note_frame(timeline::CurrentScene(), clock.ShowTicks, clock.SceneTicks);
    if (timeline::CurrentScene() != SceneShown) {
      SceneShown = timeline::CurrentScene();
      SceneBegan = clock.ShowTicks;
    }
  }
  constexpr uint32_t kSecondTicks = 200;
  const int to = Controls.ReadKeys(SceneShown, shell::DemoClock.ShowTicks - SceneBegan < kSecondTicks);
  HoldSound(Controls.Paused());
  if (to != 0) {
    SceneShown = 0;
    return StartAgain(to);
  }
  return true;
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
  // What the address asks and cannot be had is said before the click, not
  // replaced by the first scene in silence.
  if (StartAsked() < 0) {
    char text[64] = "";
    web_url_text("start", text, sizeof text);
    std::string names;
    for (int k = 1; k <= kSceneCount; ++k) names += std::string(k > 1 ? ", " : "") + timeline::SceneName(k);
    web_page_note(("?start=" + std::string(text) + " is no scene: give 1 to 13 or a name (" + names +
                   "); the show plays from the start")
                      .c_str());
  }
  // The title card names the show's length, as long as a run that loses no
  // tick plays it.
  const uint32_t seconds = (timeline::SceneStartTicks()[kSceneCount + 1] + 100) / 200;  // to the nearest second
  char length[16];
  std::snprintf(length, sizeof length, "%u:%02u", seconds / 60, seconds % 60);
  web_page_length(length);
  platform::WebAskBegin(shell::kStartQuestion, app::kWindowTitle);
  // 0 frames per second: the browser's own frame rate (requestAnimationFrame).
  emscripten_set_main_loop(BrowserFrame, 0, 0);
  return 0;
}
