// The column effect: a turning, bumpy cylinder drawn row by row without
// geometry. Each screen row is one horizontal slice: 127 samples of a
// 128-column height map are spread out from the centre column to both sides,
// each reaching as far as its height times a sine profile allows, nearer
// (taller) samples hiding those behind them. Pixels the cylinder does not
// cover keep what was drawn before.
#pragma once

#include <cstdint>
#include <span>

namespace effects {

constexpr int kColumnMapWidth = 128;
constexpr int kColumnMapHeight = 200;
constexpr int kColumnHeightBytes = kColumnMapWidth * kColumnMapHeight;      // 25600
constexpr int kColumnColourBytes = kColumnHeightBytes * 3;                   // 76800
constexpr int kColumnSamples = 127;
constexpr int kColumnCentreX = 160;

// Where the pixel arrays sit in the BMP files the maps come from: after the
// headers and, for the 8-bit height files, the unused 256-entry palette.
constexpr size_t kHeightBmpPixels = 54 + 1024;
constexpr size_t kColourBmpPixels = 54;

extern uint8_t ColumnHeightMap[kColumnHeightBytes];  // (y, u) at y x 128 + u
extern uint8_t ColumnColourMap[kColumnColourBytes];  // (y, u) at (y x 128 + u) x 3, blue, green, red
extern int32_t MapBlend;                             // crossfade weight, 0..256
extern int32_t ColumnSpin;                           // turns the cylinder
extern int32_t ColumnTwist;                          // shifts the per-row wave

// ColumnColourMap = crossfade of the 24-bit pixel arrays of two BMP files by
// MapBlend (0 gives from, 256 gives to). A file too short for its pixel array
// leaves the map as it is.
void BlendColumnColours(std::span<const uint8_t> fromBmp, std::span<const uint8_t> toBmp);
// ColumnHeightMap = crossfade of the 8-bit pixel arrays of two BMP files.
void BlendColumnHeights(std::span<const uint8_t> fromBmp, std::span<const uint8_t> toBmp);

// Draws rows 0..198 of the cylinder into the FrameBuffer: WaveTableA (signed)
// twists the rows, WaveTableB (unsigned, entries 0..126) is the profile.
void DrawColumns();

}  // namespace effects
