/*
 * Entry point: the command line becomes an Options value, and a parse error prints a message and
 * exits with status 2. Help, version, the scene list and the module render run at once, because
 * they need no data files. Every other mode first gets a data folder from ChooseDataFolder, then
 * goes to the data check, the frame check or RunShow.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/check_data.h"
#include "app/data_search.h"
#include "app/frame_check.h"
#include "app/options.h"
#include "app/render_music.h"
#include "app/show.h"
#include "platform/console.h"
#include "platform/process.h"

#include "hollowmoor_version.h"

int main(int argc, char** argv) {
  platform::AttachParentConsole();
  // A reader that goes away (ffmpeg, a pipe on stdout) makes writes fail
  // and be reported; it never ends the program silently.
  platform::IgnoreBrokenPipes();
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
    case app::Mode::ListScenes:
      return app::ListScenes(stdout);
    case app::Mode::RenderMusic:
      // RenderMusic is given 0 when --seconds is absent; ParseCount never lets --seconds be 0, so
      // a 0 always means "not given".
      return app::RenderMusic(options.musicIn, options.wavOut, options.secondsGiven ? options.seconds : 0);
    default:
      break;
  }

  // Every mode below reads the data files.
  const char* reason = nullptr;
  // How the folder was found comes back in reason, and only CheckData uses it: the usage text says
  // it names the folder with how it was found.
  options.dataDir = app::ChooseDataFolder(options.dataDir, &reason, stderr);
  switch (options.mode) {
    case app::Mode::CheckData:
      return app::CheckData(options.dataDir, stdout, reason, options.verbose);
    case app::Mode::CheckFrames:
      // The frame check takes milliseconds per frame, found by integer division: --fps 25 gives 40
      // ms, and --fps 1000 gives 1 ms. Without --fps it gets 80 ms, the 12.5 frames per second the
      // usage text names.
      return app::RunFrameCheck(options.dataDir, options.fpsGiven ? 1000 / options.fps : 80, options.measuresOut,
                                stdout);
    default:
      break;
  }

  // Show, Headless and Bench runs get here. ParseOptions has already turned a Show that records
  // into Headless.
  return app::RunShow(options);
}
