/*
 * Builds the shared lookup tables: sine tables fixed at compile time, the two angle tables then
 * overwritten at listed indices, and run-time tables for perspective, environment scale, 8-bit
 * products and fog. BuildStartUpTables fills all but the fog table; LiftHighlightRows and
 * BuildFogTable edit what BuildMulTables wrote, so they must run after it.
 */
#include "shell/tables.h"

#include <array>

namespace shell {
namespace {

// Sine of a first-quadrant angle by its Taylor series, evaluated by the
// compiler so that the tables are the same bits on every host and toolchain.
constexpr double kPi = 3.14159265358979323846264338327950288;

constexpr double SineFirstQuadrant(double x) {
  double term = x;
  double sum = x;
  for (int n = 1; n < 30; ++n) {
    term *= -x * x / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

// Exact 2048 x sin(2 pi i / 4096) rounded to nearest, using the quadrant
// symmetries so that only angles in [0, pi/2] are ever evaluated.
constexpr int16_t RoundedSine(int i, double scale, int units) {
  // Folds the angle into its quadrant: for 4096 units, i = 1100 gives q = 1 and r = 948, read as
  // 1024 - 76; i = 3000 gives q = 2 and r = 952, negated at the end. Adding 0.5 before truncation
  // rounds to nearest because v is never negative here.
  i &= units - 1;
  const int quarter = units / 4;
  const int q = i / quarter;
  int r = i % quarter;
  if (q == 1 || q == 3) r = quarter - r;
  double v = (r == quarter) ? 1.0 : SineFirstQuadrant(2.0 * kPi * r / units);
  v *= scale;
  int rounded = static_cast<int>(v + 0.5);
  return static_cast<int16_t>(q >= 2 ? -rounded : rounded);
}

struct Exception {
  int index;
  int16_t value;
};

constexpr Exception kSineExceptions[] = {
    {1604, 1290},  {2240, -594},  {2249, -621},  {2380, -998},  {2715, -1748},
    {2818, -1894}, {3314, -1909}, {3652, -1290}, {3894, -625},  {3905, -592},
};

constexpr Exception kCosineExceptions[] = {
    {1691, -1748}, {1794, -1894}, {2290, -1909}, {2628, -1290},
    {2881, -592},  {3168, 300},   {3188, 362},   {3264, 594},
    {3273, 621},   {3404, 998},   {3739, 1748},  {3842, 1894},
};

template <size_t N>
constexpr std::array<int16_t, kAngleUnits> MakeAngleTable(int phase, const Exception (&exceptions)[N]) {
  std::array<int16_t, kAngleUnits> t{};
  // A phase of a quarter turn makes each entry the sine a quarter turn ahead, that is the cosine.
  for (int i = 0; i < kAngleUnits; ++i) t[i] = RoundedSine(i + phase, 2048.0, kAngleUnits);
  for (const Exception& e : exceptions) t[e.index] = e.value;
  return t;
}

constexpr std::array<int8_t, 256> MakeByteSine() {
  std::array<int8_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = static_cast<int8_t>(RoundedSine(i, 127.0, 256));
  return t;
}

}  // namespace

constexpr std::array<int16_t, kAngleUnits> SineTable = MakeAngleTable(0, kSineExceptions);
constexpr std::array<int16_t, kAngleUnits> CosineTable = MakeAngleTable(kAngleUnits / 4, kCosineExceptions);
constexpr std::array<int8_t, 256> ByteSineTable = MakeByteSine();

static_assert(SineTable[1024] == 2048 && SineTable[3072] == -2048 && CosineTable[0] == 2048);

alignas(64) uint16_t PerspectiveTable[kPerspectiveEntries];
alignas(64) uint8_t EnvScaleTable[256];
alignas(64) uint8_t MulTable[256 * 256];
alignas(64) uint8_t DepthCueTable[256 * 256];

void BuildPerspectiveTable() {
  // Entry j is 280 x 32768 / (280 + j): 32768 at j = 0, 16384 at j = 280.
  for (uint32_t j = 0; j < kPerspectiveEntries; ++j)
    PerspectiveTable[j] = static_cast<uint16_t>((280u * 32768u) / (280u + j));
}

void BuildEnvScaleTable() {
  // 128000 / (1000 + k): 128 at k = 0, down to 101 at k = 255.
  for (uint32_t k = 0; k < 256; ++k) EnvScaleTable[k] = static_cast<uint8_t>((1000u * 128u) / (1000u + k));
}

void BuildMulTables() {
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) {
      // Both tables start as (i x j) >> 8; for example 128 x 200 >> 8 = 100.
      const uint8_t v = static_cast<uint8_t>((i * j) >> 8);
      MulTable[i * 256 + j] = v;
      DepthCueTable[i * 256 + j] = v;
    }
}

// Rows 192 to 255 move toward 255 by 4r/256 of the gap: row 192 stays as it was, and row 255 maps
// 0 to 251.
void LiftHighlightRows() {
  for (int r = 0; r < 64; ++r) {
    uint8_t* row = MulTable + (192 + r) * 256;
    for (int j = 0; j < 256; ++j) {
      const int a = row[j];
      row[j] = static_cast<uint8_t>(a + (((255 - a) * 4 * r) >> 8));
    }
  }
}

// Row r moves each value toward FogGrey by (256 - r)/256 of the gap: row 0 becomes FogGrey
// throughout, row 255 moves by only 1/256.
void BuildFogTable() {
  for (int r = 0; r < 256; ++r) {
    const int w = 256 - r;
    uint8_t* row = DepthCueTable + r * 256;
    for (int j = 0; j < 256; ++j) {
      const int a = row[j];
      row[j] = static_cast<uint8_t>(a + (((FogGrey - a) * w) >> 8));  // >> rounds toward minus infinity
    }
  }
}

void BuildStartUpTables() {
  BuildPerspectiveTable();
  BuildEnvScaleTable();
  BuildMulTables();
  LiftHighlightRows();
}

}  // namespace shell
