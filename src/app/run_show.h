// What every way of running the show does before its first frame and after
// its last: the start-up tables, the music's route, the display, the load
// phase, the screen of a pack that cannot be used and the word on a song that
// did not start. The window, the virtual clock and the web page each add
// only their own loop of timeline::StepFrame.
#pragma once

#include <cstdio>
#include <string>

#include "music/music.h"
#include "platform/audio.h"
#include "platform/display.h"
#include "shell/window.h"

namespace app {

struct ShowSetUp {
  const platform::DisplayBackend* screen = nullptr;
  shell::DisplayOptions display;
  // Device: the show's own sound through `sound`; Offline: the song is
  // pulled by the caller (the virtual clock, the page's Web Audio, or the
  // window once a jump lands); Off: no sound at all.
  music::MusicRoute route = music::MusicRoute::Device;
  const platform::AudioBackend* sound = nullptr;
  std::string dataDir;      // where the data files are read ("" = the current folder)
  std::string folderShown;  // the same folder as messages name it
  std::FILE* err = stderr;
  // Said on err after the line of a pack that is not there at all: what the
  // person can do about it (empty: nothing more is said).
  std::string whenMissing;
};

// What to do when the pack is missing, on the desktop.
constexpr const char* kWhenPackMissing =
    "to make the data files, run scripts/play.sh in the source tree (it builds the program and both files into "
    "build/ and plays from there); to use files kept elsewhere, name their folder with --data DIR";

enum class ShowOpen {
  Ready,       // loaded, the music started (or said why not): step the frames
  NoDisplay,   // the window system cannot be used; the line is written
  PackFailed,  // the pack's screen is up and its line written; LoadFailureWaits, then CloseFailedShow
};

// Set-up and the load phase. `loadSeconds`, when given, gets the load
// phase's real time.
ShowOpen OpenShow(const ShowSetUp& setUp, double* loadSeconds = nullptr);

// Starting a show again in the same run (a scene key, --loop): the start-up
// tables, the load phase and the clock made as a fresh program has them, so
// that what follows is drawn as after OpenShow (a scene may change a table:
// the fog's depth cue). The music's route is the caller's. False when the
// data can no longer be loaded.
bool MakeShowFresh(const std::string& dataDir);

// The end of a show that ran: the end sequence, and the music's route put
// back to the device for whatever runs next in the process.
void CloseShow();
// The end of a show whose pack could not be used.
void CloseFailedShow();

// The exit status of a show that could not be opened.
int OpenFailureStatus(ShowOpen open);

}  // namespace app
