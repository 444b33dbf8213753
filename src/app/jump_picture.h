// What the window shows while --start plays the earlier scenes unseen: where
// the jump is going, a bar of how far it has come, and the scene it is passing.
#pragma once

#include <cstdint>

namespace app {

// Draws into a 320x200 picture (blue, green, red): target and passing are
// scene numbers, part runs from 0 to 1.
void DrawJumpPicture(uint8_t* picture, int target, int passing, double part);

// One line in the message font from x (centred when x < 0) at y; lower case
// is drawn in capitals and characters outside the font are left out.
void DrawTextLine(uint8_t* picture, const char* text, int x, int y, const uint8_t (&bgr)[3]);

// The bar's place in the picture, for tests.
constexpr int kJumpBarX = 60, kJumpBarY = 96, kJumpBarWidth = 200, kJumpBarHeight = 8;

}  // namespace app
