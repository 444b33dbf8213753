// The twirl map: each pixel of a 128x128 window fetches from a point turned
// about the window's centre and drawn in toward it, rippled in rings
// further out; all of it falls to nothing at radius 60, so the window's
// edge never shows. Inside a small middle disc the turn and the pull are
// the same everywhere, so what lies there is only scaled and turned, not
// smeared: a lens that shows the picture's small print whole. Round it, the
// turn falls away with the radius, and that ring is the swirl. The timeline
// swings the strength through both signs, and the signs look different:
// positive, the disc is a magnifying glass inside a turning ring; negative,
// it shrinks a wider patch into a small knot turned the other way, and the
// rings push outward. Every source is kept inside the window at the
// strengths the timeline passes (the tests check the extremes).
#include <algorithm>
#include <cmath>

#include "content.h"

namespace packgen {

void MakeTwirl(Content& c) {
  constexpr double kRadius = 60, kLensRadius = 18, kLensEdge = 42;
  constexpr double kTurn = 2.0, kLens = 0.7, kRipple = 3.2, kWavelength = 11;
  constexpr double kMost = 220 / 256.0, kLeast = -200 / 256.0;
  const auto smooth = [](double v) { return v * v * (3 - 2 * v); };
  Bytes map(32768);
  for (int r = 0; r < 128; ++r)
    for (int j = 0; j < 128; ++j) {
      const double x = j - 63.5, y = r - 63.5, d = std::hypot(x, y);
      double dx = 0, dy = 0;
      if (d < kRadius) {
        // 0 inside the lens, 1 at the window's edge.
        const double ring = std::max(0.0, d - kLensRadius) / (kRadius - kLensRadius);
        const double a = kTurn * (1 - ring) * (1 - ring);
        const double m = 1 - kLens * (1 - smooth(std::clamp((d - kLensRadius) / (kLensEdge - kLensRadius), 0.0, 1.0)));
        const double ripple = kRipple * std::sin(2 * M_PI * d / kWavelength) * std::pow(std::sin(M_PI * ring), 2);
        const double ux = d > 0 ? x / d : 0, uy = d > 0 ? y / d : 0;
        const double sx = (x * std::cos(a) - y * std::sin(a)) * m + ux * ripple;
        const double sy = (x * std::sin(a) + y * std::cos(a)) * m + uy * ripple;
        dx = sx - x;
        dy = sy - y;
        // Shorten the pull wherever either extreme strength would fetch from
        // outside the window.
        for (int k = 0; k < 20; ++k) {
          bool inside = true;
          for (double s : {kMost, kLeast}) {
            const double px = j + dx * s, py = r + dy * s;
            inside = inside && px >= 1 && px <= 126 && py >= 1 && py <= 126;
          }
          if (inside) break;
          dx *= 0.9;
          dy *= 0.9;
        }
      }
      map[r * 128 + j] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(dx, -127.0, 127.0))));
      map[16384 + r * 128 + j] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(std::clamp(dy, -127.0, 127.0))));
    }
  c.Put(assets::Entry::Twirl, map);
}

}  // namespace packgen
