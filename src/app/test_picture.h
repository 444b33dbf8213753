// A moving picture drawn from the shared tables, shown until the scenes
// exist, so that the window path can be seen working.
#pragma once

#include <cstdint>

namespace app {

void DrawTestPicture(uint32_t ticks);
// Runs the test picture until the viewer quits.
void RunTestPicture();

}  // namespace app
