// Command-line options. The show itself takes none; these are additions for
// people who want to skip the question, run without a window, and so on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class Mode : uint8_t {
  Show,         // the show in a window (the default)
  Headless,     // the whole show on the null display, scene report on stdout
  CheckData,    // validate the data files and exit
  RenderMusic,  // render an S3M file to WAV and exit
  Help,
  Version,
};

struct Options {
  Mode mode = Mode::Show;
  int answer = 0;       // 0 asks the question; otherwise the platform's Yes or No
  bool vsync = true;
  uint32_t fps = 60;    // frame rate of the virtual clock (headless)
  std::string dataDir;  // folder holding the data files; empty = current folder
  std::string musicIn;  // --render-music input
  std::string wavOut;   // --render-music output
  uint32_t seconds = 300;
};

// Parses argv; on a bad command line returns false with a one-line reason.
bool ParseOptions(const std::vector<std::string>& args, Options* options, std::string* error);

const char* UsageText();

}  // namespace app
