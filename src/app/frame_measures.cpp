#include "app/frame_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/transform.h"
#include "shell/buffers.h"

namespace app {
namespace {

constexpr int kW = shell::kWidth;
constexpr int kH = shell::kHeight;

// A seam pixel counts only where it stands out from the faces either side of
// it by this much luma; a gap filled by a backdrop of the faces' own colour
// is one nobody sees.
constexpr int kCrackContrast = 20;
// Faces on either side of a seam lie within this, plus a quarter of their
// distance, of each other: the parts of one object, or two objects standing
// together (fog seen between a trunk and the limb or trunk beside it reads
// as a crack in the bark). Slivers between a near object and a far one are
// the world seen past an edge.
constexpr int32_t kSeamDepthUnits = 48;
// The largest region of background pixels that still counts as showing
// through the surfaces round it rather than past them.
constexpr uint32_t kSeamRegionPixels = 160;

// The limit of the frame being measured; 0 when unknown, and then the
// smallest limit at or above a pixel's depth tells its distance from the eye
// (a far pixel mistaken for a near one would lie 24,000 units off, in the
// dark).
int32_t MeasuredLimit = 0;

int32_t EyeDistance(uint16_t depth) {
  if (MeasuredLimit != 0) return MeasuredLimit - depth;
  for (const int32_t limit : {geometry::kNearDepthLimit, geometry::kMidDepthLimit, geometry::kFarDepthLimit})
    if (depth <= limit) return limit - depth;
  return 0;
}

void Luma(const uint8_t* picture, uint8_t* luma) {
  for (int i = 0; i < kW * kH; ++i) {
    const uint8_t* p = picture + 3 * i;
    luma[i] = static_cast<uint8_t>((29 * p[0] + 151 * p[1] + 76 * p[2]) >> 8);
  }
}

// Counts background pixels in runs of one or two between drawn pixels along
// one direction (step 1: rows, step kW: columns), where they show.
// Sizes the 4-connected regions of empty pixels: each pixel gets the size of
// its region (0 where something was drawn).
void SizeEmptyRegions(const uint8_t* depthBlock, std::vector<uint32_t>* sizes) {
  sizes->assign(kW * kH, 0);
  std::vector<int> stack, region;
  std::vector<uint8_t> seen(kW * kH, 0);
  for (int start = 0; start < kW * kH; ++start) {
    if (seen[start] || shell::ReadDepth(depthBlock + 3 * start) != 0) continue;
    region.clear();
    stack.assign(1, start);
    seen[start] = 1;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      region.push_back(i);
      const int x = i % kW, y = i / kW;
      const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < kW ? i + 1 : -1, y > 0 ? i - kW : -1, y + 1 < kH ? i + kW : -1};
      for (const int n : next)
        if (n >= 0 && !seen[n] && shell::ReadDepth(depthBlock + 3 * n) == 0) {
          seen[n] = 1;
          stack.push_back(n);
        }
    }
    for (const int i : region) (*sizes)[i] = static_cast<uint32_t>(region.size());
  }
}

uint32_t CountSeams(const uint8_t* depthBlock, const uint8_t* luma, std::vector<uint8_t>* marked) {
  // A seam is background seen through the picture's surfaces: its pixels
  // belong to a small region of their own. A slit that opens onto the
  // background beyond (the fork of a limb, the gap between two trunks that
  // part above) is the world seen past the edges.
  std::vector<uint32_t> regionSize;
  SizeEmptyRegions(depthBlock, &regionSize);
  auto empty = [&](int i) { return shell::ReadDepth(depthBlock + 3 * i) == 0; };
  auto shows = [&](int gap, int side) { return std::abs(luma[gap] - luma[side]) >= kCrackContrast; };
  uint32_t count = 0;
  auto look = [&](int i, int step, int along, int length) {
    // i: first empty pixel, along: its position on the line.
    if (along < 1 || empty(i - step)) return;
    for (int width = 1; width <= 2; ++width) {
      const int after = along + width;
      if (after >= length) return;
      if (!empty(i + (width - 1) * step)) return;
      if (empty(i + width * step)) continue;
      // Faces either side at about one distance; see kSeamDepthUnits.
      const int32_t za = EyeDistance(shell::ReadDepth(depthBlock + 3 * (i - step)));
      const int32_t zb = EyeDistance(shell::ReadDepth(depthBlock + 3 * (i + width * step)));
      if (std::abs(za - zb) > kSeamDepthUnits + std::min(za, zb) / 4) return;
      for (int k = 0; k < width; ++k) {
        const int g = i + k * step;
        if (regionSize[g] <= kSeamRegionPixels && shows(g, i - step) && shows(g, i + width * step) && !(*marked)[g]) {
          (*marked)[g] = 1;
          ++count;
        }
      }
      return;
    }
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int i = y * kW + x;
      if (!empty(i)) continue;
      look(i, 1, x, kW);
      look(i, kW, y, kH);
    }
  return count;
}

// A surface this close to the eye's plane in the bottom rows is the hidden
// corner of a face behind the eye, clamped onto that plane.
constexpr int32_t kEyePlaneUnits = 32;
// Seen from this far, no texture of the show has texels that cover a block
// of kStreakWidth x kStreakHeight pixels in one colour (the ground's texels,
// 17 units wide, cover about 3 pixels across at 1,000 units): such a block
// is a texture stretched toward a clamped corner.
constexpr int32_t kStreakUnits = 1000;
constexpr int kStreakWidth = 12, kStreakHeight = 3;
// Darker pixels are the fog or the night and show no streak.
constexpr int kSmearLuma = 12;
// A white flash is one colour everywhere, by design.
constexpr int kFlashLuma = 250;
// A floor recedes by at least a unit a row.
constexpr int kFloorRows = 4;
// No floor of the show is seen from so steep an eye that its horizon lies
// this many rows above the bottom rows.
constexpr int kHorizonRows = 400;
// The eye stands this far behind the plane the depth is measured from.
constexpr int32_t kEyeBehindPlane = 280;

// Counts the bottom rows' pixels drawn by a face that reaches behind the eye.
uint32_t CountSmear(const uint8_t* picture, const uint8_t* depthBlock, const uint8_t* luma) {
  auto same = [&](int a, int b) {
    return picture[3 * a] == picture[3 * b] && picture[3 * a + 1] == picture[3 * b + 1] &&
           picture[3 * a + 2] == picture[3 * b + 2] && shell::ReadDepth(depthBlock + 3 * b) != 0;
  };
  // The length of the one-colour run through each pixel, along rows.
  constexpr int kTop = kH - kSmearRows - kFloorRows;
  static uint8_t run[kW * kH];
  for (int y = kTop; y < kH; ++y)
    for (int x = 0; x < kW;) {
      int end = x + 1;
      while (end < kW && same(y * kW + x, y * kW + end)) ++end;
      for (int k = x; k < end; ++k) run[y * kW + k] = static_cast<uint8_t>(std::min(end - x, 255));
      x = end;
    }
  uint32_t count = 0;
  for (int y = kH - kSmearRows; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int i = y * kW + x;
      const uint16_t d = shell::ReadDepth(depthBlock + 3 * i);
      if (d == 0 || luma[i] < kSmearLuma) continue;
      const int32_t z = EyeDistance(d);
      bool streak = false;
      // Only a floor: a surface that recedes up the rows (a wall or a
      // panel painted in one colour faces the eye and does not).
      const uint16_t aboveDepth = shell::ReadDepth(depthBlock + 3 * (i - kFloorRows * kW));
      const int32_t rise = aboveDepth != 0 ? EyeDistance(aboveDepth) - z : 0;
      // A true floor's depth grows up the rows as fast as (eye + z) over the
      // rows to its horizon; a floor drawn toward a corner clamped onto the
      // eye's plane grows as if its horizon lay far above the picture.
      const bool floor = rise >= kFloorRows && rise * kHorizonRows < (kEyeBehindPlane + z) * kFloorRows;
      if (z >= kStreakUnits && floor && luma[i] < kFlashLuma && run[i] >= kStreakWidth) {
        // A block: the run stands on kStreakHeight rows of the same colour.
        int tall = 1;
        for (int up = i - kW; up >= kTop * kW && tall < kStreakHeight && same(i, up) && run[up] >= kStreakWidth; up -= kW)
          ++tall;
        for (int down = i + kW; down < kW * kH && tall < kStreakHeight && same(i, down) && run[down] >= kStreakWidth;
             down += kW)
          ++tall;
        streak = tall >= kStreakHeight;
      }
      if (z < kEyePlaneUnits || streak) ++count;
    }
  return count;
}

// Counts pixels of dark lines one or two wide beside a surface on the eye's
// plane: a face through the eye is drawn with its hidden corners clamped
// onto that plane, and along its edge the depth cue's row wraps to black,
// a crack across the picture. Nothing real lies on the eye's plane; a crack
// painted in a texture lies at its surface's own depth, away from it.
uint32_t CountSlivers(const uint8_t* depthBlock, const uint8_t* luma) {
  auto drawn = [&](int i) { return shell::ReadDepth(depthBlock + 3 * i) != 0; };
  auto eyePlane = [&](int i) { return drawn(i) && EyeDistance(shell::ReadDepth(depthBlock + 3 * i)) < kEyePlaneUnits; };
  std::vector<uint8_t> marked(kW * kH, 0);
  uint32_t count = 0;
  auto look = [&](int i, int step, int along, int length) {
    // i: the line's first pixel, darker than the one before it.
    if (along < 1 || !drawn(i - step) || luma[i] + kCrackContrast > luma[i - step]) return;
    for (int width = 1; width <= 2; ++width) {
      if (along + width >= length) return;
      const int last = i + (width - 1) * step, after = i + width * step;
      if (!drawn(last) || luma[last] + kCrackContrast > luma[i - step]) return;
      if (!drawn(after) || luma[last] + kCrackContrast > luma[after]) continue;
      bool atEye = eyePlane(i - step) || eyePlane(after);
      for (int k = 0; k < width; ++k) atEye = atEye || eyePlane(i + k * step);
      if (!atEye) return;
      for (int k = 0; k < width; ++k)
        if (!marked[i + k * step]) {
          marked[i + k * step] = 1;
          ++count;
        }
      return;
    }
  };
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      look(y * kW + x, 1, x, kW);
      look(y * kW + x, kW, y, kH);
    }
  return count;
}

}  // namespace

FrameMeasure MeasureFrame(const uint8_t* picture, const uint8_t* depthBlock, const uint8_t* previous,
                          int32_t depthLimit) {
  MeasuredLimit = depthLimit;
  static uint8_t luma[kW * kH], before[kW * kH];
  FrameMeasure m;
  Luma(picture, luma);
  std::array<uint32_t, 256> histogram{};
  double sum = 0, steps = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const int i = y * kW + x;
      ++histogram[luma[i]];
      sum += luma[i];
      if (x + 1 < kW) steps += std::abs(luma[i] - luma[i + 1]);
      if (y + 1 < kH) steps += std::abs(luma[i] - luma[i + kW]);
    }
  m.luma = sum / (kW * kH);
  m.detail = steps / (2.0 * kW * kH - kW - kH);
  const uint32_t tenth = kW * kH / 10;
  int low = 0, high = 255;
  for (uint32_t seen = 0; low < 255 && seen + histogram[low] < tenth; ++low) seen += histogram[low];
  for (uint32_t seen = 0; high > 0 && seen + histogram[high] < tenth; --high) seen += histogram[high];
  m.spread = std::max(0, high - low);
  // Structure: how much the picture's 8x8 blocks differ from each other in
  // colour. A wall or a smear fills every block alike, however grainy it is
  // inside; grey stones on brown ground differ in colour more than in luma.
  constexpr int kBlocks = (kW / 8) * (kH / 8);
  double variance = 0;
  for (int c = 0; c < 3; ++c) {
    double blockSum = 0, blockSquares = 0;
    for (int by = 0; by < kH / 8; ++by)
      for (int bx = 0; bx < kW / 8; ++bx) {
        uint32_t b = 0;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) b += picture[3 * ((by * 8 + y) * kW + bx * 8 + x) + c];
        const double mean = b / 64.0;
        blockSum += mean;
        blockSquares += mean * mean;
      }
    const double blockMean = blockSum / kBlocks;
    variance += std::max(0.0, blockSquares / kBlocks - blockMean * blockMean);
  }
  m.structure = std::sqrt(variance / 3);
  if (previous) {
    Luma(previous, before);
    double change = 0;
    for (int i = 0; i < kW * kH; ++i) change += std::abs(luma[i] - before[i]);
    m.motion = change / (kW * kH);
  }
  if (depthBlock) {
    uint32_t near = 0;
    for (int i = 0; i < kW * kH; ++i) {
      const uint16_t d = shell::ReadDepth(depthBlock + 3 * i);
      if (d != 0 && EyeDistance(d) < kNearUnits) ++near;
    }
    m.nearCover = static_cast<double>(near) / (kW * kH);
    std::vector<uint8_t> marked(kW * kH, 0);
    m.cracks = CountSeams(depthBlock, luma, &marked);
    m.smear = CountSmear(picture, depthBlock, luma);
    m.slivers = CountSlivers(depthBlock, luma);
  }
  // Strongly red: red over 96 and over twice green and twice blue, by 16
  // (the picture is stored blue, green, red).
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      if (x >= 2 && x < kW - 2 && y >= 2 && y < kH - 2) continue;
      const uint8_t* p = picture + 3 * (y * kW + x);
      if (p[2] >= 96 && p[2] >= 2 * p[1] + 16 && p[2] >= 2 * p[0] + 16) ++m.redAtEdge;
    }
  return m;
}

}  // namespace app
