#include "app/viewer_controls.h"

#include <cstdio>
#include <cstring>

#include "app/jump_picture.h"
#include "music/output.h"
#include "shell/buffers.h"
#include "shell/window.h"
#include "timeline/timeline.h"

namespace app {
namespace {

int Steps = 0;
bool Muted = false;
bool ListShown = false;

void SetLevel(int steps, bool muted) {
  Steps = steps < 0 ? 0 : steps > music::kQuietestLevel ? music::kQuietestLevel : steps;
  Muted = muted;
  music::SetListeningLevel(Steps, Muted);
}

void ShowList(bool shown) {
  ListShown = shown;
  shell::SetFrameCover(shown ? DrawKeyList : nullptr);
}

}  // namespace

const char* const kKeyHelp[][2] = {
    {"space", "pause"},
    {"right pgdn", "next scene"},
    {"left pgup", "scene start"},
    {"+ -", "volume"},
    {"m", "mute"},
    {"alt+enter", "full screen"},
    {"f12", "screenshot"},
    {"f1 ?", "these keys"},
    {"escape", "quit"},
};
const int kKeyHelpCount = static_cast<int>(sizeof kKeyHelp / sizeof kKeyHelp[0]);

int ListeningSteps() { return Steps; }
bool ListeningMuted() { return Muted; }

void DrawKeyList(uint8_t* picture) {
  constexpr uint8_t kKey[3] = {150, 210, 170}, kWhat[3] = {170, 180, 170};
  // Two columns: the keys (10 characters at most) and what they do (13).
  constexpr int kLine = 16, kLeft = 60, kRight = kLeft + 12 * 8, kEnd = kRight + 14 * 8;
  const int top = (shell::kHeight - kLine * kKeyHelpCount) / 2;
  // The picture under the list is darkened to a quarter, so that the letters
  // read over any scene and the scene still shows through.
  for (int y = top - 6; y < top + kLine * kKeyHelpCount + 4; ++y)
    for (int x = kLeft - 8; x < kEnd; ++x)
      for (int c = 0; c < 3; ++c) {
        uint8_t& v = picture[y * shell::kRowBytes + x * 3 + c];
        v = static_cast<uint8_t>(v >> 2);
      }
  for (int i = 0; i < kKeyHelpCount; ++i) {
    DrawTextLine(picture, kKeyHelp[i][0], kLeft, top + i * kLine, kKey);
    char what[40];
    if (std::strcmp(kKeyHelp[i][1], "volume") == 0 && (Steps > 0 || Muted))
      std::snprintf(what, sizeof what, Muted ? "volume muted" : "volume -%d db", 3 * Steps);
    else
      std::snprintf(what, sizeof what, "%s", kKeyHelp[i][1]);
    DrawTextLine(picture, what, kRight, top + i * kLine, kWhat);
  }
}

void ViewerControls::Start() {
  if (paused_) music::PauseMusic(false);
  paused_ = false;
  ShowList(false);
  shell::DropViewerKeys();
  presses_ = shell::Display.KeyPresses;
}

int ViewerControls::ReadKeys(int scene, bool early) {
  // Any key ends the key list; F1 or '?' while it is up only ends it.
  const bool anyKey = shell::Display.KeyPresses != presses_;
  presses_ = shell::Display.KeyPresses;
  const bool listWasShown = ListShown;
  bool showList = false;
  int to = 0;
  shell::ViewerKey key;
  while (shell::TakeViewerKey(&key)) {
    switch (key) {
      case shell::ViewerKey::Pause:
        paused_ = !paused_;
        music::PauseMusic(paused_);
        // The clock counts on from now, as if the held time had not passed.
        if (!paused_) shell::RestartClock();
        break;
      case shell::ViewerKey::NextScene: {
        // Pressed again before the jump begins: one scene further each time.
        const int from = to != 0 ? to : scene;
        if (from >= 1 && from < timeline::kSceneCount) to = from + 1;
        break;
      }
      case shell::ViewerKey::PreviousScene:
        if (scene >= 1) to = early && scene > 1 ? scene - 1 : scene;
        break;
      case shell::ViewerKey::Louder:
        SetLevel(Steps - 1, false);
        break;
      case shell::ViewerKey::Quieter:
        SetLevel(Steps + 1, false);
        break;
      case shell::ViewerKey::Mute:
        SetLevel(Steps, !Muted);
        break;
      case shell::ViewerKey::KeyList:
        showList = !listWasShown;
        break;
    }
  }
  if (listWasShown && anyKey) ShowList(false);
  if (showList) ShowList(true);
  return to;
}

}  // namespace app
