// The show's lookup tables and the buffer operations the timeline runs
// between drawing passes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace shell {

constexpr int kAngleUnits = 4096;  // one full turn
constexpr int kAngleMask = kAngleUnits - 1;
constexpr int kPerspectiveEntries = 32768;
constexpr uint8_t FogGrey = 157;

// Initialised data: 2048 x sin/cos of (2 pi i / 4096), with the entries where
// the stored value differs by one from the rounded one.
extern const std::array<int16_t, kAngleUnits> SineTable;
extern const std::array<int16_t, kAngleUnits> CosineTable;
// 127 x sin(2 pi i / 256), indexed by a byte.
extern const std::array<int8_t, 256> ByteSineTable;

// Built at start-up.
extern uint16_t PerspectiveTable[kPerspectiveEntries];  // 9175040 / (j + 280)
extern uint8_t EnvScaleTable[256];                      // 128000 / (k + 1000)
// Row = level, column = colour byte; the result replaces the colour byte.
extern uint8_t MulTable[256 * 256];
extern uint8_t DepthCueTable[256 * 256];

void BuildPerspectiveTable();
void BuildEnvScaleTable();
// The plain product (i x j) >> 8 in both 256 x 256 tables.
void BuildMulTables();
// Rows 192..255 of MulTable brighten toward white instead of darkening.
void LiftHighlightRows();
// DepthCueTable row r becomes the product mixed with FogGrey in r : (256 - r).
void BuildFogTable();

// Fills the computed tables in the order the show needs them at start-up.
void BuildStartUpTables();

}  // namespace shell
