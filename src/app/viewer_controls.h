// What the viewer's keys do while the show plays, read by the run loops of
// the window and the page after each frame: Space pauses, the arrows and
// Page Up/Down ask for another scene, '+', '-' and m set the listening
// level, F1 and '?' draw the key list over the picture until the next key.
// Nothing changes the show while no key is pressed.
#pragma once

#include <cstdint>

namespace app {

class ViewerControls {
 public:
  // A show starts (or starts again after a scene key or --loop): playing,
  // nothing drawn over it. The listening level stays as the viewer set it.
  void Start();
  // Takes the viewer keys pressed since the last call and does what needs
  // no new start: the pause (the clock and the music stop together and go
  // on from the same tick and sample), the level, the key list. `scene` is
  // the scene on the screen, `early` whether it began less than a second
  // ago. Returns the scene a scene key asks for (its first frame), or 0.
  int ReadKeys(int scene, bool early);
  bool Paused() const { return paused_; }

 private:
  bool paused_ = false;
  uint32_t presses_ = 0;  // shell::Display.KeyPresses when last read
};

// The listening level as the viewer set it: steps of 3 dB below the show's
// own, and the mute.
int ListeningSteps();
bool ListeningMuted();

// The key list as it is drawn over the picture (the level included).
void DrawKeyList(uint8_t* picture);

// One line per key, for --help and the README's table to agree with.
extern const char* const kKeyHelp[][2];
extern const int kKeyHelpCount;

}  // namespace app
