/*
 * Deterministic noise built entirely on Hash, which mixes up to four integers into a 32-bit value,
 * so equal inputs give equal outputs. Lattice turns a hash of cell corners into a value in [-1,
 * 1]. Noise2 and Noise3 blend those corners with a smoothstep weight. The Fractal forms sum
 * octaves of them. Cells2 finds the nearest hashed point among the surrounding cells. Wrap folds
 * lattice coordinates by a period so that 2D results tile.
 */
#include "noise.h"

#include <cmath>
#include <initializer_list>

namespace packgen {

// Folds b, c and d in after a mixing round each, so argument order matters: Hash(1, 2) differs
// from Hash(2, 1).
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  uint32_t h = 0x9E3779B9u ^ a;
  for (uint32_t k : {b, c, d}) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    h += k * 0x85EBCA6Bu + 0x632BE5ABu;
  }
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return h;
}

// Dividing by 2^32 maps the largest hash, 4294967295, to just under 1.
double HashUnit(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { return Hash(a, b, c, d) / 4294967296.0; }

namespace {

// Smoothstep: 0 at 0, 1 at 1, with zero slope at both ends, so adjacent cells join without
// creases; 0.5 stays 0.5.
double Smooth(double t) { return t * t * (3 - 2 * t); }
double Lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
  return HashUnit(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(z), seed) * 2 - 1;
}
// C++ % keeps the dividend's sign, so a negative remainder is shifted up: -1 with period 4 gives
// 3.
int32_t Wrap(int32_t v, int period) {
  if (period <= 0) return v;
  v %= period;
  return v < 0 ? v + period : v;
}

}  // namespace

double Noise2(double x, double y, uint32_t seed, int period) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy);
  auto at = [&](int32_t dx, int32_t dy) { return Lattice(Wrap(ix + dx, period), Wrap(iy + dy, period), 0, seed); };
  const double a = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
  const double b = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
  return a + (b - a) * ty;
}

double Noise3(double x, double y, double z, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy), iz = static_cast<int32_t>(fz);
  const double tx = Smooth(x - fx), ty = Smooth(y - fy), tz = Smooth(z - fz);
  double plane[2];
  for (int dz = 0; dz < 2; ++dz) {
    const double a = Lattice(ix, iy, iz + dz, seed) + (Lattice(ix + 1, iy, iz + dz, seed) - Lattice(ix, iy, iz + dz, seed)) * tx;
    const double b =
        Lattice(ix, iy + 1, iz + dz, seed) + (Lattice(ix + 1, iy + 1, iz + dz, seed) - Lattice(ix, iy + 1, iz + dz, seed)) * tx;
    plane[dz] = a + (b - a) * ty;
  }
  return plane[0] + (plane[1] - plane[0]) * tz;
}

double Fractal2(double x, double y, uint32_t seed, int octaves, int period) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    // Offsetting the seed by 101 per octave keeps the octaves from repeating one pattern.
    sum += Noise2(x, y, seed + static_cast<uint32_t>(o) * 101u, period) * amp;
    norm += amp;
    amp *= 0.5;
    x *= 2;
    y *= 2;
    // Doubling the period with the frequency keeps each octave tiling over the same span: 4 cells
    // at x cover what 8 cells cover at 2x.
    if (period > 0) period *= 2;
  }
  // Dividing by the amplitude sum brings the result back to [-1, 1]; the factor 1.6 stretches it,
  // so the output can pass ±1.
  return sum / norm * 1.6;
}

double Fractal3(double x, double y, double z, uint32_t seed, int octaves) {
  double sum = 0, amp = 1, norm = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Noise3(x, y, z, seed + static_cast<uint32_t>(o) * 101u) * amp;
    norm += amp;
    amp *= 0.5;
    x *= 2;
    y *= 2;
    z *= 2;
  }
  return sum / norm * 1.6;
}

double Cells2(double x, double y, uint32_t seed, int period, double* second, uint32_t* id) {
  const auto cx = static_cast<int32_t>(std::floor(x)), cy = static_cast<int32_t>(std::floor(y));
  // 9 is above any distance reachable in the 3x3 cells searched, which is at most about 2.83.
  double best = 9, next = 9;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int32_t gx = cx + dx, gy = cy + dy;
      const auto hx = static_cast<uint32_t>(Wrap(gx, period)), hy = static_cast<uint32_t>(Wrap(gy, period));
      // The offset is hashed from wrapped coordinates but placed at the unwrapped cell, so
      // distances stay continuous across the tile edge.
      const double px = gx + HashUnit(hx, hy, seed, 1), py = gy + HashUnit(hx, hy, seed, 2);
      const double d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < best) {
        next = best;
        best = d;
        if (id) *id = Hash(hx, hy, seed, 3);
      } else if (d < next) {
        next = d;
      }
    }
  if (second) *second = next;
  return best;
}

}  // namespace packgen
