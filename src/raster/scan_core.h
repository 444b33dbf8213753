// The scan-conversion core shared by every triangle filler: the corner sort,
// the edge walk, the span and the strict depth rule.
//
// A family of fillers is a traits type that says how many attributes a corner
// carries after x (depth first, then coordinate pairs), which slope method
// its long and upper short edges use in each form, how the span reads the
// coordinates' integer parts, whether an unclipped form exists, and how a
// visible pixel gets its colour. Everything is resolved at compile time; the
// pixel loop holds no test on the family.
//
// Values are 16.16 in 32 bits and every sum, difference and product wraps.
// Stepping a value k times is therefore the same as adding k times the step
// once, which is how rows above the picture and columns beside it are passed
// over: the pixels drawn get exactly the values the full walk gives them.
#pragma once

#include <cstdint>
#include <utility>

#include "shell/buffers.h"
#include "shell/fixed.h"

namespace raster {

enum class Slope { kExact, kReciprocal };

constexpr int32_t kRightEdge = 319 << 16;  // 319.0: columns up to here are inside
constexpr int32_t kLastRow = shell::kHeight - 1;
constexpr int32_t kLastColumn = shell::kWidth - 1;

// One corner of a face: x in 16.16 pixels, y in whole rows, then the
// attributes (depth, then u, v pairs), each with the vertex's 16-bit value in
// the upper half.
template <int N>
struct TriangleCorner {
  int32_t x;
  int32_t y;  // a signed 16-bit row
  int32_t a[N];
};

template <int N>
struct EdgeState {
  int32_t x, xStep;
  int32_t a[N], step[N];
};

// Orders the corners by y with three compare-exchange steps. Equal rows never
// exchange, but the three steps together do not always keep equal-row corners
// in face order; which corner ends up as corner 1 decides the edges.
template <int N>
inline void SortCornersByY(TriangleCorner<N>& c0, TriangleCorner<N>& c1, TriangleCorner<N>& c2) {
  if (c0.y > c1.y) std::swap(c0, c1);
  if (c0.y > c2.y) std::swap(c0, c2);
  if (c1.y > c2.y) std::swap(c1, c2);
}

namespace detail {

// 65536 / n for the short spans and edges that make up nearly every face,
// looked up instead of divided; longer ones divide.
constexpr int kReciprocalTableSize = 1024;
struct ReciprocalTableType {
  int32_t r[kReciprocalTableSize];
};
constexpr ReciprocalTableType MakeReciprocalTable() {
  ReciprocalTableType t{};
  for (int n = 1; n < kReciprocalTableSize; ++n) t.r[n] = 65536 / n;
  return t;
}
inline constexpr ReciprocalTableType kReciprocals = MakeReciprocalTable();

// 65536 / n for n from 1 to 65535.
inline int32_t Reciprocal(int32_t n) { return n < kReciprocalTableSize ? kReciprocals.r[n] : 65536 / n; }

// Integer part of an attribute: depth is always read unsigned, coordinates
// as the family says.
template <bool kSigned>
inline int32_t Whole(int32_t v) {
  if constexpr (kSigned) return fx::Hi(v);
  return static_cast<int32_t>(fx::HiU(v));
}

template <int N, bool kCoordsSigned>
inline int32_t WholeOf(int k, int32_t v) {
  return k == 0 ? Whole<false>(v) : Whole<kCoordsSigned>(v);
}

template <int N, Slope kSlope>
inline void SetUpEdge(EdgeState<N>& e, const TriangleCorner<N>& from, const TriangleCorner<N>& to) {
  e.x = from.x;
  for (int k = 0; k < N; ++k) e.a[k] = from.a[k];
  // Row counts reach 65535: plain integers, never narrowed. A count of 0
  // serves one row only, so its steps cancel out and may be anything.
  const int32_t rows = to.y - from.y;
  if (rows == 0) {
    e.xStep = 0;
    for (int k = 0; k < N; ++k) e.step[k] = 0;
    return;
  }
  e.xStep = fx::Sub(to.x, from.x) / rows;
  if constexpr (kSlope == Slope::kExact) {
    for (int k = 0; k < N; ++k) e.step[k] = fx::Sub(to.a[k], from.a[k]) / rows;
  } else {
    // The corner values carry no fraction, so their integer parts are the
    // vertices' 16-bit values: depth unsigned, coordinates signed.
    const int32_t r = Reciprocal(rows);
    for (int k = 0; k < N; ++k) e.step[k] = fx::Mul(WholeOf<N, true>(k, to.a[k]) - WholeOf<N, true>(k, from.a[k]), r);
  }
}

template <int N>
inline void Advance(EdgeState<N>& e, int32_t times) {
  e.x = fx::Add(e.x, fx::Mul(e.xStep, times));
  for (int k = 0; k < N; ++k) e.a[k] = fx::Add(e.a[k], fx::Mul(e.step[k], times));
}

template <int N>
inline void Step(EdgeState<N>& e) {
  e.x = fx::Add(e.x, e.xStep);
  for (int k = 0; k < N; ++k) e.a[k] = fx::Add(e.a[k], e.step[k]);
}

// count pixels from pixel on, kStride bytes apart, the attributes starting
// at a and moving by step. The direction is a constant of the loop, and a
// pixel hidden behind the depth buffer costs only the depth test.
template <class F, int kStride>
inline void Pixels(const typename F::Shader& shader, uint8_t* pixel, int32_t count, int32_t* a,
                   const int32_t* step) {
  constexpr int N = F::kAttrs;
  uint8_t* const end = pixel + count * kStride;
  for (; pixel != end; pixel += kStride) {
    // The depth cell of a pixel lies one picture before its colour.
    uint8_t* cell = pixel - shell::kFrameBytes;
    const uint32_t d = fx::HiU(a[0]);
    if (d > shell::ReadDepth(cell)) {
      shell::WriteDepth(cell, static_cast<uint16_t>(d));
      shader(pixel, d, a);
    }
    for (int k = 0; k < N; ++k) a[k] = fx::Add(a[k], step[k]);
  }
}

// One span from the near edge to the far edge, both end columns included.
template <class F, bool kClipped>
inline void Span(const typename F::Shader& shader, const EdgeState<F::kAttrs>& nearEdge,
                 const EdgeState<F::kAttrs>& farEdge, int32_t row) {
  constexpr int N = F::kAttrs;
  const int32_t xs = fx::Hi(nearEdge.x);
  const int32_t xe = fx::Hi(farEdge.x);
  int32_t width = xe - xs;  // up to 65535: a plain integer
  int32_t direction = 1;
  if (width < 0) {
    width = -width;
    direction = -1;
  }
  int32_t a[N], step[N];
  for (int k = 0; k < N; ++k) {
    a[k] = nearEdge.a[k];
    step[k] = 0;
  }
  if (width != 0) {
    const int32_t r = Reciprocal(width);
    for (int k = 0; k < N; ++k)
      step[k] = fx::Mul(WholeOf<N, F::kSpanCoordsSigned>(k, farEdge.a[k]) - WholeOf<N, F::kSpanCoordsSigned>(k, a[k]), r);
  }

  int32_t column = xs;
  int32_t count = width + 1;
  if constexpr (kClipped) {
    // Pass over the columns beside the picture without visiting them.
    int32_t skip, last;
    if (direction > 0) {
      skip = xs < 0 ? -xs : 0;
      last = xe < kLastColumn ? xe : kLastColumn;
      count = last - (xs + skip) + 1;
    } else {
      skip = xs > kLastColumn ? xs - kLastColumn : 0;
      last = xe > 0 ? xe : 0;
      count = (xs - skip) - last + 1;
    }
    if (count <= 0) return;
    column = xs + direction * skip;
    if (skip != 0)
      for (int k = 0; k < N; ++k) a[k] = fx::Add(a[k], fx::Mul(step[k], skip));
  }

  uint8_t* pixel = shell::FrameBuffer + row * shell::kRowBytes + column * shell::kBytesPerPixel;
  if (direction > 0)
    Pixels<F, shell::kBytesPerPixel>(shader, pixel, count, a, step);
  else
    Pixels<F, -shell::kBytesPerPixel>(shader, pixel, count, a, step);
}

// The rows first..last of one half, where row first + k has the near edge
// stepped nearSteps + k times and the far edge farSteps + k times.
template <class F, bool kClipped>
inline void Half(const typename F::Shader& shader, EdgeState<F::kAttrs> nearEdge, EdgeState<F::kAttrs> farEdge,
                 int32_t first, int32_t last, int32_t farSteps) {
  int32_t row = first;
  int32_t nearSteps = 0;
  if constexpr (kClipped) {
    if (row < 0) {
      nearSteps = -row;
      farSteps += -row;
      row = 0;
    }
    if (last > kLastRow) last = kLastRow;
    if (row > last) return;
  }
  if (nearSteps != 0) Advance(nearEdge, nearSteps);
  if (farSteps != 0) Advance(farEdge, farSteps);
  for (; row <= last; ++row) {
    Span<F, kClipped>(shader, nearEdge, farEdge, row);
    Step(nearEdge);
    Step(farEdge);
  }
}

}  // namespace detail

// Draws one triangle whose corners are sorted by y. The upper half runs over
// rows y0..y1 between the upper short edge and the long edge, the lower half
// over rows y1..y2 between the lower short edge and the long edge, so row y1
// is filled twice; the strict depth test lets the second pass change only
// pixels it finds nearer.
template <class F, bool kClipped>
inline void FillTriangle(const typename F::Shader& shader, const TriangleCorner<F::kAttrs>& c0,
                         const TriangleCorner<F::kAttrs>& c1, const TriangleCorner<F::kAttrs>& c2) {
  constexpr int N = F::kAttrs;
  constexpr Slope slope = kClipped ? F::kClippedSlope : F::kUnclippedSlope;
  EdgeState<N> longEdge, upperEdge, lowerEdge;
  detail::SetUpEdge<N, slope>(longEdge, c0, c2);
  detail::SetUpEdge<N, slope>(upperEdge, c0, c1);
  detail::Half<F, kClipped>(shader, upperEdge, longEdge, c0.y, c1.y, 0);
  detail::SetUpEdge<N, Slope::kExact>(lowerEdge, c1, c2);
  // The long edge goes back to its row-y1 values for the lower half.
  detail::Half<F, kClipped>(shader, lowerEdge, longEdge, c1.y, c2.y, c1.y - c0.y);
}

// The face loop: every face of the current mesh in stored order, without a
// back-face test. A face is skipped when none of its corners counts, or when
// all its corners lie beyond one screen edge; faces wholly on screen take
// the unclipped form where the family has one.
template <class F>
inline void DrawMesh(const typename F::Shader& shader, const uint8_t* faces, uint32_t faceCount,
                     const uint8_t* flags) {
  constexpr int N = F::kAttrs;
  for (uint32_t f = 0; f < faceCount; ++f, faces += 6) {
    const uint32_t i0 = static_cast<uint32_t>(faces[0] | (faces[1] << 8));
    const uint32_t i1 = static_cast<uint32_t>(faces[2] | (faces[3] << 8));
    const uint32_t i2 = static_cast<uint32_t>(faces[4] | (faces[5] << 8));
    if ((flags[i0] | flags[i1] | flags[i2]) == 0) continue;
    TriangleCorner<N> c0, c1, c2;
    F::Gather(c0, i0);
    F::Gather(c1, i1);
    F::Gather(c2, i2);
    const bool right0 = c0.x > kRightEdge, right1 = c1.x > kRightEdge, right2 = c2.x > kRightEdge;
    const bool below0 = c0.y > kLastRow, below1 = c1.y > kLastRow, below2 = c2.y > kLastRow;
    const bool left0 = c0.x < 0, left1 = c1.x < 0, left2 = c2.x < 0;
    const bool above0 = c0.y < 0, above1 = c1.y < 0, above2 = c2.y < 0;
    if ((right0 && right1 && right2) || (below0 && below1 && below2) || (left0 && left1 && left2) ||
        (above0 && above1 && above2))
      continue;
    SortCornersByY(c0, c1, c2);
    if constexpr (F::kHasUnclippedForm) {
      const bool outside = right0 || right1 || right2 || below0 || below1 || below2 || left0 || left1 || left2 ||
                           above0 || above1 || above2;
      if (!outside) {
        FillTriangle<F, false>(shader, c0, c1, c2);
        continue;
      }
    }
    FillTriangle<F, true>(shader, c0, c1, c2);
  }
}

}  // namespace raster
