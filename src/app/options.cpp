/*
 * Turns the argument list into an Options value and checks it. ParseOptions walks the arguments
 * once, setting fields and recording each option that names a kind of run; a missing value, an
 * unknown option or a number out of range returns false at once with a message in *error. After
 * the loop it checks options that need each other. Then, except for help and version, Refused and
 * AtPastItsScene reject combinations that would otherwise be ignored without a word. Last, a Show
 * that records is turned into Headless. CaptureScale, WindowScale and WantsVirtualRun read the
 * result.
 */
#include "app/options.h"

#include <charconv>

#include "app/frame_picker.h"
#include "platform/display.h"
#include "timeline/timeline.h"

namespace app {
namespace {

// from_chars must use up the whole text, and the value must lie within low to high inclusive. "12"
// passes; "12x", "+12", "-1", " 12" and "" fail, as does "4294967296", which from_chars reports as
// out of range.
bool ParseCount(const std::string& text, uint32_t low, uint32_t high, uint32_t* out) {
  uint32_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || v < low || v > high) return false;
  *out = v;
  return true;
}

// A scene by number or by its short name (see --list-scenes).
bool ParseScene(const std::string& text, uint32_t low, uint32_t high, uint32_t* out) {
  // A number is tried first; only text that is not a number in range is looked up as a name.
  if (ParseCount(text, low, high, out)) return true;
  const int named = timeline::SceneNamed(text);
  // A lookup result of 0 is refused like an unknown name. A named scene outside low to high is
  // refused too, so the first scene's name fails for --until-scene.
  if (named == 0 || static_cast<uint32_t>(named) < low || static_cast<uint32_t>(named) > high) return false;
  *out = static_cast<uint32_t>(named);
  return true;
}

struct FillName {
  const char* name;
  shell::ScreenFill fill;
};
// --fill compares the value with these names exactly, including case.
constexpr FillName kFills[] = {{"16:10", shell::ScreenFill::Shape},
                               {"4:3", shell::ScreenFill::FourByThree},
                               {"whole", shell::ScreenFill::Whole},
                               {"stretch", shell::ScreenFill::Stretch}};

// What each option that names a kind of run asked for, to refuse two kinds
// in one command rather than let the last one win.
struct ModeGiven {
  Mode mode;
  std::string option;
};

// Every mode option is recorded, even a repeat, so "--bench --bench" passes while "--bench
// --headless" is refused.
void NoteMode(std::vector<ModeGiven>* modes, Mode mode, const std::string& option) { modes->push_back({mode, option}); }

// The combinations that would be ignored without a word: refused with the
// reason (true when one is found).
bool Refused(const Options& o, const std::vector<ModeGiven>& modes, const std::vector<std::string>& args,
             std::string* error) {
  // given looks at the raw arguments rather than the parsed fields, because a field such as answer
  // keeps only the last of --windowed and --fullscreen.
  const auto given = [&](const char* option) {
    for (const std::string& a : args)
      if (a == option) return true;
    return false;
  };
  // The first mode option is the reference, and the message names it together with the first
  // option that differs from it.
  for (const ModeGiven& m : modes)
    if (m.mode != modes.front().mode) {
      *error = modes.front().option + " and " + m.option + " do not go together";
      return true;
    }
  // recording is true for Headless and for any capture, frames or WAV output, so a headless run
  // counts as one.
  const bool recording = WantsVirtualRun(o);
  if (given("--windowed") && given("--fullscreen")) {
    *error = "--windowed and --fullscreen do not go together";
  } else if (given("--seconds") && !recording && o.mode != Mode::RenderMusic) {
    *error = "--seconds stops a capture, frames, WAV, headless or --render-music run, and none was asked for";
  } else if (given("--until-scene") && !recording) {
    *error = "--until-scene stops a capture, frames, WAV or headless run, and none was asked for";
  } else if (given("--json") && o.mode != Mode::Bench) {
    *error = "--json goes with --bench";
  } else if (given("--wav") && given("--nosound")) {
    *error = "--wav with --nosound would write only silence";
  } else if (given("--verbose") && o.mode != Mode::CheckData) {
    *error = "--verbose goes with --check-data";
  } else if (given("--loop") && (recording || o.mode != Mode::Show)) {
    *error = "--loop plays the show again in the window; it does not go with a recording or another kind of run";
  } else {
    // Only the first rule that matches is reported.
    return false;
  }
  return true;
}

// --at SCENE:T beyond the end of its scene: refused before anything is drawn.
bool AtPastItsScene(const std::string& atList, std::string* error) {
  std::vector<FrameRequest> requests;
  // A list that does not parse counts as refused, and *error holds ParseFrameRequests' message.
  if (!ParseFrameRequests(atList, &requests, error)) return true;
  const timeline::SceneTimes starts = timeline::SceneStartTicks();
  for (const FrameRequest& r : requests) {
    // Scenes are numbered from 1, so a request with scene 0 has no scene to bound and is passed
    // over.
    if (r.scene == 0) continue;
    // Scene s runs from starts[s] up to starts[s+1]. If starts[3] is 1000 and starts[4] is 2600,
    // scene 3 lasts 1600 ticks, so "3:1600" is refused and "3:1599" passes.
    const uint32_t length = starts[static_cast<size_t>(r.scene) + 1] - starts[static_cast<size_t>(r.scene)];
    if (r.ticks < length) continue;
    *error = "--at " + std::to_string(r.scene) + ":" + std::to_string(r.ticks) + ": scene " + std::to_string(r.scene) +
             " (" + timeline::SceneName(r.scene) + ") lasts " + std::to_string(length) + " ticks, so its SceneTicks run 0 to " +
             std::to_string(length - 1);
    return true;
  }
  return false;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options* o, std::string* error) {
  std::vector<ModeGiven> modes;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // value moves i onto the option's value, so the loop never reads a value as an option. At the
    // end of the list it fails with "--fps needs a frame rate".
    auto value = [&](const char* what) -> const std::string* {
      if (i + 1 >= args.size()) {
        *error = a + " needs " + what;
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--windowed") {
      // When both --windowed and --fullscreen are given, the last one would set answer; Refused
      // rejects the pair instead.
      o->answer = platform::kAnswerNo;
    } else if (a == "--fullscreen") {
      o->answer = platform::kAnswerYes;
    } else if (a == "--no-vsync") {
      o->vsync = false;
    } else if (a == "--headless") {
      o->mode = Mode::Headless;
      NoteMode(&modes, o->mode, a);
    } else if (a == "--fps") {
      const std::string* v = value("a frame rate");
      if (!v) return false;
      // The same --fps serves headless runs, captures and the frame check; main turns it into 1000
      // / fps milliseconds for the frame check.
      if (!ParseCount(*v, 1, 1000, &o->fps)) {
        *error = "--fps takes a frame rate from 1 to 1000";
        return false;
      }
      o->fpsGiven = true;
    } else if (a == "--check-data") {
      o->mode = Mode::CheckData;
      NoteMode(&modes, o->mode, a);
      // The folder after --check-data is optional. The next argument is taken as the folder only
      // when it does not begin with "--", so "--check-data --verbose" leaves dataDir as it was.
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) o->dataDir = args[++i];
    } else if (a == "--data") {
      const std::string* v = value("a folder");
      if (!v) return false;
      o->dataDir = *v;
    } else if (a == "--render-music") {
      // Both values must be present: with the option at i, arguments i+1 and i+2 must exist.
      if (i + 2 >= args.size()) {
        *error = "--render-music needs FILE.s3m OUT.wav";
        return false;
      }
      o->mode = Mode::RenderMusic;
      NoteMode(&modes, o->mode, a);
      o->musicIn = args[++i];
      o->wavOut = args[++i];
    } else if (a == "--seconds") {
      const std::string* v = value("a number of seconds");
      if (!v) return false;
      // 24 * 3600 = 86400 seconds, one day.
      if (!ParseCount(*v, 1, 24 * 3600, &o->seconds)) {
        *error = "--seconds takes a whole number from 1 to 86400";
        return false;
      }
      o->secondsGiven = true;
    } else if (a == "--capture" || a == "--frames" || a == "--wav" || a == "--at" || a == "--json") {
      const std::string* v = value(a == "--frames" ? "a folder" : a == "--at" ? "a list of times" : "a file name");
      if (!v) return false;
      // One branch serves five options that take a string; field picks where the value goes, and
      // jsonOut gets it for --json.
      std::string* field = a == "--capture" ? &o->captureOut
                           : a == "--frames" ? &o->framesDir
                           : a == "--wav"    ? &o->showWav
                           : a == "--at"     ? &o->atList
                                             : &o->jsonOut;
      *field = *v;
    } else if (a == "--scale" || a == "--every") {
      const std::string* v = value("a number");
      if (!v) return false;
      const bool scale = a == "--scale";
      // --scale allows 1 to 12. --every allows 1 to 24 * 3600 * 1000 = 86400000 ms, a day of show
      // time.
      if (!ParseCount(*v, 1, scale ? 12 : 24 * 3600 * 1000, scale ? &o->scale : &o->everyMs)) {
        *error = scale ? "--scale takes a factor from 1 to 12" : "--every takes milliseconds, at least 1";
        return false;
      }
    } else if (a == "--start" || a == "--until-scene") {
      const std::string* v = value("a scene");
      if (!v) return false;
      const bool start = a == "--start";
      // Both options accept a number or a name through ParseScene; only the lower bound differs.
      if (!ParseScene(*v, start ? 1 : 2, 13, start ? &o->startScene : &o->untilScene)) {
        *error = start ? "--start takes a scene from 1 to 13, by number or name (see --list-scenes)"
                       : "--until-scene takes a scene from 2 to 13, by number or name (see --list-scenes)";
        return false;
      }
    } else if (a == "--fill") {
      const std::string* v = value("16:10, 4:3, whole or stretch");
      if (!v) return false;
      const FillName* found = nullptr;
      // The loop goes on after a match, but the names differ, so at most one matches.
      for (const FillName& f : kFills)
        if (*v == f.name) found = &f;
      if (!found) {
        *error = "--fill takes 16:10, 4:3, whole or stretch";
        return false;
      }
      o->fill = found->fill;
    } else if (a == "--list-scenes") {
      o->mode = Mode::ListScenes;
      NoteMode(&modes, o->mode, a);
    } else if (a == "--check-frames") {
      o->mode = Mode::CheckFrames;
      NoteMode(&modes, o->mode, a);
    } else if (a == "--measures") {
      const std::string* v = value("a file name");
      if (!v) return false;
      o->measuresOut = *v;
    } else if (a == "--bench") {
      o->mode = Mode::Bench;
      NoteMode(&modes, o->mode, a);
    } else if (a == "--nosound") {
      o->sound = false;
    } else if (a == "--loop") {
      o->loop = true;
    } else if (a == "--verbose") {
      o->verbose = true;
    } else if (a == "--help" || a == "-h") {
      // --help and --version are not recorded in modes, so whichever mode option comes last sets
      // o->mode: "--bench --help" prints the help, and "--help --bench" runs the benchmark.
      o->mode = Mode::Help;
    } else if (a == "--version") {
      o->mode = Mode::Version;
    } else {
      *error = "unknown option " + a + " (try --help)";
      return false;
    }
  }
  // These checks run after the loop, so they hold whatever order the options came in.
  if (!o->atList.empty() && o->everyMs != 0) {
    *error = "--at and --every do not go together";
    return false;
  }
  if ((!o->atList.empty() || o->everyMs != 0) && o->framesDir.empty()) {
    *error = "--at and --every need --frames DIR";
    return false;
  }
  // Together with the two checks above, --frames needs exactly one of --at and --every.
  if (!o->framesDir.empty() && o->atList.empty() && o->everyMs == 0) {
    *error = "--frames needs --at T1,T2,... or --every MS";
    return false;
  }
  // untilScene 0 means it was not given. With --start 5, "--until-scene 5" is refused and
  // "--until-scene 6" passes.
  if (o->untilScene != 0 && o->untilScene <= o->startScene) {
    *error = "--until-scene must come after --start";
    return false;
  }
  // Help and version skip the checks that follow, but the checks above still apply to them.
  if (o->mode == Mode::Help || o->mode == Mode::Version) return true;
  if (Refused(*o, modes, args, error)) return false;
  // Times given as SCENE:T are checked against the timeline now, before any data file is read.
  if (!o->atList.empty() && AtPastItsScene(o->atList, error)) return false;
  // A window run that writes a capture, frames or a WAV becomes Headless, so RunShow never opens a
  // window for a recording.
  if (o->mode == Mode::Show && WantsVirtualRun(*o)) o->mode = Mode::Headless;
  return true;
}

// A scale of 0 means --scale was not given. A capture then uses 3 (960x600) and a window uses 1
// (320x200).
uint32_t CaptureScale(const Options& o) { return o.scale != 0 ? o.scale : 3; }
uint32_t WindowScale(const Options& o) { return o.scale != 0 ? o.scale : 1; }

bool WantsVirtualRun(const Options& o) {
  // Any output option makes a run virtual, whatever mode it asked for.
  return o.mode == Mode::Headless || !o.captureOut.empty() || !o.framesDir.empty() || !o.showWav.empty();
}

const char* UsageText() {
  // The defaults the text names match the code: scale 3 is CaptureScale's, 80 ms per frame in main
  // is 12.5 frames per second, and 86400 is the upper bound of --seconds.
  return "Usage: hollowmoor [options]\n\n"
         "With no options the show asks \"fullscreen?\" and plays from the data files\n"
         "hollowmr.dat and hollowmr.s3m, found in the first of these folders that holds\n"
         "hollowmr.dat: the current folder, the program's folder, ../share/hollowmoor\n"
         "beside the program's folder, and DIR/hollowmoor for each DIR of XDG_DATA_DIRS\n"
         "(/usr/local/share:/usr/share when unset). --data DIR names the folder instead.\n"
         "\n"
         "  --windowed             skip the question, play in a window (320x200)\n"
         "  --fullscreen           skip the question, play full screen\n"
         "  --scale N              a window of N times 320x200 (1 to 12)\n"
         "  --fill 16:10|4:3|whole|stretch\n"
         "                         how the picture fills a full screen: its own 16:10\n"
         "                         shape with bars (the default), the 4:3 shape of the\n"
         "                         monitors it was made for, the largest whole multiple\n"
         "                         of 320x200, or the whole screen; pixels stay crisp\n"
         "  --no-vsync             present frames as fast as they are drawn\n"
         "  --data DIR             read the data files from DIR\n"
         "  --headless [--fps N]   play the whole show without a window or sound device\n"
         "                         on a virtual clock of N frames per second (default 60)\n"
         "                         and print each scene's ticks and frame count\n"
         "  --list-scenes          each scene's number, name, start and length; a name\n"
         "                         serves wherever a scene number does\n"
         "  --capture OUT.mp4 [--fps N] [--scale S]\n"
         "                         record the show with its music into a video (H.264 and\n"
         "                         AAC through the ffmpeg command), upscaled S times (3)\n"
         "  --frames DIR --at T1,T2,...   PNG frames at these ShowTicks (5 ms ticks from the\n"
         "                         forest walk on); SCENE:T means SceneTicks T in that scene\n"
         "                         (head:2000); a frame that cannot be had fails the run\n"
         "  --frames DIR --every MS        a PNG frame every MS ms of show time\n"
         "  --wav OUT.wav          write the music as heard in the show\n"
         "  --seconds N            stop a capture, frames or WAV run after N seconds\n"
         "  --until-scene K        stop when scene K (2 to 13, or its name) begins\n"
         "  --start K              start at scene K (1 to 13, or its name: --start tunnel),\n"
         "                         everything positioned as the show leaves it there\n"
         "  --nosound              play without sound: no audio device is opened (the\n"
         "                         window keeps the real clock; recordings get silence)\n"
         "  --loop                 in the window: start again after the closing, as a\n"
         "                         fresh program would, until Escape\n"
         "  --bench [--json FILE]  every scene as fast as it goes: frame rates per scene,\n"
         "                         then a verdict: the slowest scene's 1% low against\n"
         "                         60 frames per second\n"
         "  --check-data [DIR] [--verbose]\n"
         "                         check the data files (in DIR, or the folder the search\n"
         "                         finds, named with how it was found), print the verdict\n"
         "                         and every problem, and exit; --verbose adds a line\n"
         "                         for every mesh\n"
         "  --check-frames [--fps N] [--measures FILE]\n"
         "                         play the show on the virtual clock (12.5 frames per\n"
         "                         second) and judge its frames scene by scene: blank,\n"
         "                         still, jumps, a surface at the eye, seams; exit 1 on\n"
         "                         a fault. --measures writes each frame's figures (CSV)\n"
         "  --render-music IN.s3m OUT.wav [--seconds N]\n"
         "                         render a module to a 44100 Hz WAV: to the song's end\n"
         "                         (its order list ends or goes back to an order already\n"
         "                         played) and one second more, or N seconds\n"
         "  --help, --version\n"
         "\n"
         "Long runs (--capture, --frames, --wav, --headless, --render-music and the jump\n"
         "of --start) draw a progress line on stderr when it is a terminal.\n"
         "\n"
         "Combinations that would be ignored are refused (status 2): --seconds or\n"
         "--until-scene without a recording or headless run, two kinds of run at once,\n"
         "--json without --bench, --wav with --nosound, --windowed with --fullscreen,\n"
         "--at SCENE:T past the end of that scene.\n"
         "\n"
         "Keys while the show plays (in the window and on the web page):\n"
         "  Space                  pause and go on: picture, clock and music together\n"
         "  Right, Page Down       on to the next scene's first frame\n"
         "  Left, Page Up          back to the start of this scene (of the one before\n"
         "                         when pressed in a scene's first second); the jump\n"
         "                         is --start's, and the music follows\n"
         "  + and -                volume in steps of 3 dB (full volume at most)\n"
         "  m                      mute and unmute\n"
         "  F1, ?                  the keys over the picture, until the next key\n"
         "  Alt+Enter              switch between window and full screen\n"
         "  F12                    save a screenshot (hollowmoor-NNN.png) in the current\n"
         "                         folder\n"
         "  h                      during the opening: the captions in Hungarian\n"
         "  Escape                 quit (also during a jump)\n";
}

}  // namespace app
