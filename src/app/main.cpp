#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/render_music.h"
#include "app/test_picture.h"
#include "music/output.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/tables.h"

#ifndef HOLLOWMOOR_VERSION
#define HOLLOWMOOR_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(args, &options, &error)) {
    std::fprintf(stderr, "hollowmoor: %s\n", error.c_str());
    return 2;
  }
  switch (options.mode) {
    case app::Mode::Help:
      std::fputs(app::UsageText(), stdout);
      return 0;
    case app::Mode::Version:
      std::printf("hollowmoor %s\n", HOLLOWMOOR_VERSION);
      return 0;
    case app::Mode::RenderMusic:
      return app::RenderMusic(options.musicIn, options.wavOut, options.seconds);
    default:
      break;
  }

  shell::BuildStartUpTables();

  const bool headless = options.mode == app::Mode::Headless;
  // The music plays on the platform's device in the show; a headless run
  // has none (LoadMusic then leaves the show silent).
  music::SetAudioBackend(headless ? nullptr : &platform::NativeAudio());
  if (headless) platform::NullDisplaySetStep(1000, options.fps);
  const platform::DisplayBackend& backend = headless ? platform::NullDisplay() : platform::NativeDisplay();
  shell::DisplayOptions display;
  display.answer = options.answer;
  display.settings.vsync = options.vsync;
  char why[256] = "";
  if (!shell::SetUpDisplay(backend, display, why, sizeof why)) {
    std::fprintf(stderr, "hollowmoor: %s\n", why);
    return 1;
  }
  if (headless) {
    // Until the scenes exist: ten seconds of the test picture.
    while (shell::DemoClock.ShowTicks < 2000) {
      app::DrawTestPicture(shell::DemoClock.ShowTicks);
      shell::PresentFrame();
    }
    std::printf("frames %llu\n", static_cast<unsigned long long>(platform::NullDisplayFrames()));
  } else {
    app::RunTestPicture();
  }
  shell::ShutDownDisplay();
  return 0;
}
