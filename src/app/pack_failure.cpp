#include "app/pack_failure.h"

#include <cstdint>

#include "assets/load_failure.h"
#include "shell/window.h"

namespace app {

int ShowLoadFailure(const assets::PackResult& result, const char* folderShown, std::FILE* err, bool wait) {
  assets::DrawLoadFailure(result);
  shell::PresentFrame();
  char line[512];
  assets::DescribeLoadFailure(result, folderShown, line, sizeof line);
  std::fprintf(err, "hollowmoor: %s\n", line);
  std::fflush(err);
  if (wait) {
    // The picture is not drawn again, only shown again, so that the window
    // keeps it while the messages that end the wait come in.
    const uint32_t presses = shell::Display.KeyPresses;
    while (!shell::Display.QuitRequested && shell::Display.KeyPresses == presses) shell::PresentFrame();
  }
  return kLoadFailureStatus;
}

}  // namespace app
