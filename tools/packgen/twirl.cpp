// The twirl map: each pixel of a 128x128 window fetches from a point turned
// about the window's centre, drawn in toward it by a lens in the middle and
// rippled in rings further out; all three fall to nothing at radius 60, so
// the window's edge never shows. The timeline swings the strength through
// both signs, and the signs look different: positive, the middle is a
// magnifying glass that blows up what lies under it inside a turning ring;
// negative, it shrinks what lies there into a small knot turned the other
// way, and the rings push outward. Every source is kept inside the window
// at the strengths the timeline passes (the tests check the extremes).
#include <algorithm>
#include <cmath>

#include "content.h"

namespace packgen {

void MakeTwirl(Content& c) {
  constexpr double kRadius = 60, kTurn = 2.6, kLens = 0.62, kLensRadius = 22, kRipple = 3.2, kWavelength = 11;
  constexpr double kMost = 220 / 256.0, kLeast = -200 / 256.0;
  Bytes map(32768);
  for (int r = 0; r < 128; ++r)
    for (int j = 0; j < 128; ++j) {
      const double x = j - 63.5, y = r - 63.5, d = std::hypot(x, y);
      double dx = 0, dy = 0;
      if (d < kRadius) {
        const double t = d / kRadius, f = 1 - t, a = kTurn * f * f;
        const double m = 1 - kLens * std::exp(-(d / kLensRadius) * (d / kLensRadius));
        const double ripple = kRipple * std::sin(2 * M_PI * d / kWavelength) * std::pow(std::sin(M_PI * t), 2);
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
