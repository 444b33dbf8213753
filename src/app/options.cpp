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
    } else if (a == "--help" || a == "-h") {
      o->mode = Mode::Help;
    } else if (a == "--version") {
      o->mode = Mode::Version;
    } else {
      *error = "unknown option " + a + " (try --help)";
      return false;
    }
  }
  return true;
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
         "  --check-data [DIR]     check the data files and exit\n"
         "  --render-music IN.s3m OUT.wav [--seconds N]\n"
         "                         render a module to a 44100 Hz WAV (default 300 s)\n"
         "  --help, --version\n"
         "\n"
         "keys: Escape quits, Alt+Enter switches window and full screen,\n"
         "h during the opening switches the captions to Hungarian.\n";
}

}  // namespace app
