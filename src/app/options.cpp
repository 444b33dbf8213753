#include "app/options.h"

#include <charconv>

#include "platform/display.h"

namespace app {
namespace {

bool ParseCount(const std::string& text, uint32_t low, uint32_t high, uint32_t* out) {
  uint32_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || v < low || v > high) return false;
  *out = v;
  return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        *error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--windowed") {
      o->answer = platform::kAnswerNo;
    } else if (a == "--fullscreen") {
      o->answer = platform::kAnswerYes;
    } else if (a == "--no-vsync") {
      o->vsync = false;
    } else if (a == "--headless") {
      o->mode = Mode::Headless;
    } else if (a == "--fps") {
      const std::string* v = value("a frame rate");
      if (!v) return false;
      if (!ParseCount(*v, 1, 1000, &o->fps)) {
        *error = "--fps takes a frame rate from 1 to 1000";
        return false;
      }
      o->fpsGiven = true;
    } else if (a == "--check-data") {
      o->mode = Mode::CheckData;
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o->dataDir = args[++i];
    } else if (a == "--data") {
      const std::string* v = value("a folder");
      if (!v) return false;
      o->dataDir = *v;
    } else if (a == "--render-music") {
      if (i + 2 >= args.size()) {
        *error = "--render-music needs FILE.s3m OUT.wav";
        return false;
      }
      o->mode = Mode::RenderMusic;
      o->musicIn = args[++i];
      o->wavOut = args[++i];
    } else if (a == "--seconds") {
      const std::string* v = value("a number of seconds");
      if (!v) return false;
      if (!ParseCount(*v, 1, 24 * 3600, &o->seconds)) {
        *error = "--seconds takes a whole number from 1 to 86400";
        return false;
      }
      o->secondsGiven = true;
    } else if (a == "--capture" || a == "--frames" || a == "--wav" || a == "--at" || a == "--json") {
      const std::string* v = value(a == "--frames" ? "a folder" : a == "--at" ? "a list of times" : "a file name");
      if (!v) return false;
      std::string* field = a == "--capture" ? &o->captureOut
                           : a == "--frames" ? &o->framesDir
                           : a == "--wav"    ? &o->showWav
                           : a == "--at"     ? &o->atList
                                             : &o->jsonOut;
      *field = *v;
    } else if (a == "--scale" || a == "--every" || a == "--until-scene" || a == "--start") {
      const std::string* v = value("a number");
      if (!v) return false;
      struct Range {
        uint32_t* field;
        uint32_t low, high;
        const char* what;
      };
      const Range r = a == "--scale"   ? Range{&o->scale, 1, 12, "--scale takes a factor from 1 to 12"}
                      : a == "--every" ? Range{&o->everyMs, 1, 24 * 3600 * 1000, "--every takes milliseconds, at least 1"}
                      : a == "--start" ? Range{&o->startScene, 1, 13, "--start takes a scene from 1 to 13"}
                                       : Range{&o->untilScene, 2, 13, "--until-scene takes a scene from 2 to 13"};
      if (!ParseCount(*v, r.low, r.high, r.field)) {
        *error = r.what;
        return false;
      }
    } else if (a == "--check-frames") {
      o->mode = Mode::CheckFrames;
    } else if (a == "--measures") {
      const std::string* v = value("a file name");
      if (!v) return false;
      o->measuresOut = *v;
    } else if (a == "--bench") {
      o->mode = Mode::Bench;
    } else if (a == "--nosound") {
      o->sound = false;
    } else if (a == "--help" || a == "-h") {
      o->mode = Mode::Help;
    } else if (a == "--version") {
      o->mode = Mode::Version;
    } else {
      *error = "unknown option " + a + " (try --help)";
      return false;
    }
  }
  if (!o->atList.empty() && o->everyMs != 0) {
    *error = "--at and --every do not go together";
    return false;
  }
  if ((!o->atList.empty() || o->everyMs != 0) && o->framesDir.empty()) {
    *error = "--at and --every need --frames DIR";
    return false;
  }
  if (!o->framesDir.empty() && o->atList.empty() && o->everyMs == 0) {
    *error = "--frames needs --at T1,T2,... or --every MS";
    return false;
  }
  if (o->untilScene != 0 && o->untilScene <= o->startScene) {
    *error = "--until-scene must come after --start";
    return false;
  }
  if (o->mode == Mode::Show && WantsVirtualRun(*o)) o->mode = Mode::Headless;
  return true;
}

bool WantsVirtualRun(const Options& o) {
  return o.mode == Mode::Headless || !o.captureOut.empty() || !o.framesDir.empty() || !o.showWav.empty();
}

const char* UsageText() {
  return "usage: hollowmoor [options]\n"
         "With no options the show asks \"fullscreen?\" and plays from the data files\n"
         "hollowmr.dat and hollowmr.s3m in the current folder.\n"
         "\n"
         "  --windowed             skip the question, play in a 320x200 window\n"
         "  --fullscreen           skip the question, play full screen\n"
         "  --no-vsync             present frames as fast as they are drawn\n"
         "  --data DIR             read the data files from DIR\n"
         "  --headless [--fps N]   play the whole show without a window or sound device\n"
         "                         on a virtual clock of N frames per second (default 60)\n"
         "                         and print each scene's ticks and frame count\n"
         "  --capture OUT.mp4 [--fps N] [--scale S]\n"
         "                         record the show with its music into a video (H.264 and\n"
         "                         AAC through the ffmpeg command), upscaled S times (3)\n"
         "  --frames DIR --at T1,T2,...   PNG frames at these ShowTicks (5 ms ticks from the\n"
         "                         forest walk on); SCENE:T means SceneTicks T in that scene\n"
         "  --frames DIR --every MS        a PNG frame every MS ms of show time\n"
         "  --wav OUT.wav          write the music as heard in the show\n"
         "  --seconds N            stop a capture, frames or WAV run after N seconds\n"
         "  --until-scene K        stop when scene K (2 to 13) begins\n"
         "  --start K              start at scene K (1 to 13), everything positioned as\n"
         "                         the show leaves it there\n"
         "  --nosound              open no audio device (runs on the virtual clock: silence)\n"
         "  --bench [--json FILE]  every scene as fast as it goes: frame rates per scene\n"
         "  --check-data [DIR]     check the data files and exit\n"
         "  --check-frames [--fps N] [--measures FILE]\n"
         "                         play the show on the virtual clock (12.5 frames per\n"
         "                         second) and judge its frames scene by scene: blank,\n"
         "                         still, jumps, a surface at the eye, seams; exit 1 on\n"
         "                         a fault. --measures writes each frame's figures (CSV)\n"
         "  --render-music IN.s3m OUT.wav [--seconds N]\n"
         "                         render a module to a 44100 Hz WAV (default 300 s)\n"
         "  --help, --version\n"
         "\n"
         "keys: Escape quits, Alt+Enter switches window and full screen,\n"
         "h during the opening switches the captions to Hungarian,\n"
         "F12 saves a screenshot (hollowmoor-NNN.png) in the current folder.\n";
}

}  // namespace app
