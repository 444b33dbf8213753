/*
 * Saves the current picture as numbered PNG files in the current folder, each path or failure
 * reported on stderr. The first free name is found, the 320x200 picture is written under it, and a
 * second copy is written at the size the picture is shown at, unless that size is 320x200 or out
 * of range.
 */
#include "app/screenshot.h"

#include <cstdio>
#include <filesystem>

#include "app/png_file.h"

namespace app {

std::string FreeScreenshotName(const std::string& folder) {
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "hollowmoor-%03d", n);
    const std::filesystem::path base = std::filesystem::path(folder) / name;
    std::error_code ec;
    // The search stops at n = 99999 and returns that name whether or not its file exists. %03d
    // pads only up to three digits, so 7 gives hollowmoor-007 and 1000 gives hollowmoor-1000.
    if (!std::filesystem::exists(base.string() + ".png", ec) || n >= 99999) return base.string();
  }
}

void SaveScreenshot(const uint8_t* picture, const platform::ScreenRect& present) {
  const std::string base = FreeScreenshotName(".");
  const std::string small = base + ".png";
  if (!WritePng(small, picture, 320, 200, 320, 200)) {
    std::fprintf(stderr, "hollowmoor: cannot write %s\n", small.c_str());
    return;
  }
  std::fprintf(stderr, "hollowmoor: screenshot %s\n", small.c_str());
  const int w = present.right - present.left, h = present.bottom - present.top;
  // The big copy is skipped for an empty rectangle, for exactly 320x200 (the small file already is
  // that), and for more than 16384 on a side. A 960x600 area gives hollowmoor-001-960x600.png.
  if (w <= 0 || h <= 0 || (w == 320 && h == 200) || w > 16384 || h > 16384) return;
  const std::string big = base + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
  if (WritePng(big, picture, 320, 200, w, h))
    std::fprintf(stderr, "hollowmoor: screenshot %s\n", big.c_str());
  else
    std::fprintf(stderr, "hollowmoor: cannot write %s\n", big.c_str());
}

}  // namespace app
