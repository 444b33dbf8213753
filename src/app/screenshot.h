// F12: the current picture into numbered PNG files in the current folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display.h"

namespace app {

// hollowmoor-NNN.png (320x200) and hollowmoor-NNN-WxH.png at the size the
// picture is shown at; the paths go to stderr.
void SaveScreenshot(const uint8_t* picture, const platform::ScreenRect& present);

// The first "hollowmoor-NNN" (NNN from 001) with no .png file in `folder`.
std::string FreeScreenshotName(const std::string& folder);

}  // namespace app
