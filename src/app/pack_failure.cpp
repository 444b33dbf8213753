#include "app/pack_failure.h"

#include <cstdint>

#include "assets/load_failure.h"
#include "shell/window.h"

namespace app {
namespace {

// Key presses counted when the message went up: any later one ends the wait.
uint32_t PressesAtMessage = 0;

}  // namespace

int ShowLoadFailure(const assets::PackResult& result, const char* folderShown, std::FILE* err, bool wait) {
  assets::DrawLoadFailure(result);
  shell::PresentFrame();
  char line[512];
  assets::DescribeLoadFailure(result, folderShown, line, sizeof line);
  std::fprintf(err, "hollowmoor: %s\n", line);
  std::fflush(err);
  PressesAtMessage = shell::Display.KeyPresses;
  if (wait)
    while (LoadFailureWaits()) {
    }
  return kLoadFailureStatus;
}

bool LoadFailureWaits() {
  // The picture is not drawn again, only shown again, so that the window
  // keeps it while the messages that end the wait come in.
  if (shell::Display.QuitRequested || shell::Display.KeyPresses != PressesAtMessage) return false;
  shell::PresentFrame();
  return true;
}

}  // namespace app
