// The twirl map: each pixel of a 128x128 window fetches from a point turned
// about the window's centre, by an angle that is largest in the middle and
// falls to nothing at radius 60. Turning keeps the distance from the centre,
// so at the timeline's positive strengths every source lies inside the
// window; at its strongest negative one (-200/256) the outward push stays
// inside it too (the tests check both). The turn of up to four radians in
// the middle makes even a half-strength swirl twist what lies under it.
#include <cmath>

#include "content.h"

namespace packgen {

void MakeTwirl(Content& c) {
  constexpr double kRadius = 60, kTurn = 4.0;
  Bytes map(32768);
  for (int r = 0; r < 128; ++r)
    for (int j = 0; j < 128; ++j) {
      const double x = j - 63.5, y = r - 63.5, d = std::hypot(x, y);
      double dx = 0, dy = 0;
      if (d < kRadius) {
        const double f = 1 - d / kRadius, a = kTurn * f * f;
        dx = x * std::cos(a) - y * std::sin(a) - x;
        dy = x * std::sin(a) + y * std::cos(a) - y;
      }
      map[r * 128 + j] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(dx)));
      map[16384 + r * 128 + j] = static_cast<uint8_t>(static_cast<int8_t>(std::lround(dy)));
    }
  c.Put(assets::Entry::Twirl, map);
}

}  // namespace packgen
