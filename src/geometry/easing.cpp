#include "geometry/easing.h"

#include <algorithm>

namespace geometry {

namespace {

using Table = std::array<int16_t, kEaseEntries>;

// cos x for 0 <= x <= pi/2 by its series. Written out rather than taken from
// the maths library so that the table is the same on every compiler and
// platform: only IEEE additions, multiplications and divisions are involved,
// and no entry lies within 1/2000 of a rounding tie.
constexpr double SeriesCos(double x) {
  const double x2 = x * x;
  double term = 1.0;
  double sum = 1.0;
  for (int n = 1; n <= 11; ++n) {
    term = -term * x2 / static_cast<double>((2 * n - 1) * (2 * n));
    sum += term;
  }
  return sum;
}

constexpr double kPi = 3.141592653589793;

// The stored curve sits one below the rounded cosine at these fractions.
constexpr uint32_t kEaseInOutLowered[] = {2815, 2835, 2997, 3382, 3588};

constexpr Table MakeEaseInOut() {
  Table table{};
  for (uint32_t t = 0; t < kEaseEntries; ++t) {
    // Fold the second quarter turn onto the first: cos(pi - x) = -cos x.
    const double c = t <= 2048 ? SeriesCos(kPi * t / 4096.0) : -SeriesCos(kPi * (4096 - t) / 4096.0);
    const double v = 2048.0 - 2048.0 * c + 0.5;
    table[t] = static_cast<int16_t>(static_cast<int32_t>(v));  // v >= 0.5, so truncation floors
  }
  for (uint32_t t : kEaseInOutLowered) table[t] = static_cast<int16_t>(table[t] - 1);
  return table;
}

// Ease-out: the parabola 2t - t^2/4096 less a cubic lag of 21.47 (t/4096)^3,
// the parabola floored and the lag rounded up, each on its own. Where both
// roundings step up together on the flat tail the curve dips by one (six
// times). Below entry 4074 it stays under its resting value; from 4074 on it
// rests there.
constexpr uint32_t kEaseOutRestEntry = 4074;
constexpr int32_t kEaseOutRest = 4074;

constexpr Table MakeEaseOut() {
  Table table{};
  for (uint32_t t = 0; t < kEaseEntries; ++t) {
    const int64_t tt = t;
    const int64_t parabola = 2 * tt - ((tt * tt) >> 12);
    const int64_t lag = (687 * tt * tt * tt + ((int64_t{1} << 41) - 1)) >> 41;
    const int64_t v = t >= kEaseOutRestEntry ? kEaseOutRest : std::min<int64_t>(parabola - lag, kEaseOutRest - 1);
    table[t] = static_cast<int16_t>(v);
  }
  return table;
}

// Ease-in: floor(t^2/4096) lifted by a bump of up to 3 through the middle
// (48 x^3 (1 - x) with x = t/4096, floored, at most 3), which keeps the curve
// at 0 up to entry 63 and within 3 of the parabola everywhere.
constexpr Table MakeEaseIn() {
  Table table{};
  for (uint32_t t = 0; t < kEaseEntries; ++t) {
    const uint64_t tt = t;
    const uint64_t bump = std::min<uint64_t>((48 * tt * tt * tt * (4096 - tt)) >> 48, 3);
    table[t] = static_cast<int16_t>(((tt * tt) >> 12) + bump);
  }
  return table;
}

}  // namespace

constinit const Table EaseInOutTable = MakeEaseInOut();
constinit const Table EaseOutTable = MakeEaseOut();
constinit const Table EaseInTable = MakeEaseIn();

}  // namespace geometry
