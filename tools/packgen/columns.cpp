// The column effect's maps, 128 columns round the cylinder by 200 rows:
// riveted steel plates that give way to a bulging organic surface full of
// eyes, first in flesh tones, then in red. Columns wrap, so every pattern
// tiles across u.
#include <cmath>

#include "content.h"
#include "noise.h"

namespace packgen {
namespace {

using assets::Entry;

constexpr int kW = 128, kH = 200;

// Plates 32 wide and 40 tall, staggered; seams sink, rivets rise.
double PlateHeight(int u, int y, double* rivet = nullptr) {
  const int row = y / 40;
  const int pu = (u + (row % 2) * 16) % 32, py = y % 40;
  const double seam = std::min(std::min(pu, 31 - pu), std::min(py, 39 - py));
  double h = seam < 1.5 ? 170 : 228 + 10 * Fractal2(u / 16.0, y / 16.0, 501, 3, 8);
  const double rx = std::min(std::fabs(pu - 4.0), std::fabs(pu - 27.0)), ry = std::min(std::fabs(py - 5.0), std::fabs(py - 34.0));
  const double r = rx * rx + ry * ry;
  if (r < 3) h = 250;
  if (rivet) *rivet = r < 3 ? 1 - r / 3 : 0;
  return h;
}

Indexed MetalHeights() {
  Indexed m{kW, kH, std::vector<uint8_t>(kW * kH), Ramp({{0, 0x000000}, {255, 0xffffff}})};
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) m.pixels[y * kW + u] = Byte(PlateHeight(u, y));
  return m;
}

Picture MetalColours() {
  Picture p(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      double rivet;
      const double h = PlateHeight(u, y, &rivet);
      Rgb c = Scale(Hex(0x5a7088), 0.55 + 0.35 * (h - 170) / 80 + 0.1 * Fractal2(u / 8.0, y / 8.0, 502, 3, 16));
      c = Mix(c, Hex(0xd0dcea), rivet);
      // Light from the left of the cylinder: columns are its circumference.
      c = Scale(c, 0.75 + 0.25 * std::cos(2 * M_PI * u / kW));
      if (Fractal2(u / 10.0, y / 10.0, 503, 3, 12) > 0.55) c = Mix(c, Hex(0x6a3a20), 0.6);  // rust
      p.At(u, y) = c;
    }
  return p;
}

// Eyes on the flesh: each a bulge with a sunken pupil.
struct EyeSpot {
  double u, y, r;
};
std::vector<EyeSpot> Eyes() {
  std::vector<EyeSpot> eyes;
  for (int k = 0; k < 9; ++k) eyes.push_back({HashUnit(k, 511) * kW, 14 + k * 21.0 + 6 * HashUnit(k, 512), 10 + 6 * HashUnit(k, 513)});
  return eyes;
}
double WrapDistance(double du) {
  du = std::fmod(std::fabs(du), double(kW));
  return std::min(du, kW - du);
}

double FleshHeight(int u, int y, double* eyeness = nullptr, double* pupil = nullptr) {
  double h = 205 + 30 * Fractal2(u / 16.0, y / 16.0, 521, 4, 8);
  double e = 0, p = 0;
  for (const EyeSpot& s : Eyes()) {
    const double d = std::hypot(WrapDistance(u - s.u), y - s.y) / s.r;
    if (d < 1.4) {
      const double bulge = std::max(0.0, 1 - d * d);
      h = std::max(h, 215 + 40 * bulge);
      e = std::max(e, Clamp(1.4 - d, 0, 1));
      if (d < 0.35) {
        h -= 30;
        p = 1;
      }
    }
  }
  if (eyeness) *eyeness = e;
  if (pupil) *pupil = p;
  return Clamp(h, 150, 255);
}

Indexed FleshHeights() {
  Indexed m{kW, kH, std::vector<uint8_t>(kW * kH), Ramp({{0, 0x000000}, {255, 0xffffff}})};
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) m.pixels[y * kW + u] = Byte(FleshHeight(u, y));
  return m;
}

Picture FleshColours(bool red) {
  Picture p(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      double eye, pupil;
      const double h = FleshHeight(u, y, &eye, &pupil);
      const Rgb skin = red ? Hex(0x8a1410) : Hex(0xc89a86);
      Rgb c = Scale(skin, 0.5 + 0.5 * (h - 180) / 75);
      const double vein = std::fabs(Fractal2(u / 12.0, y / 12.0, 531, 3, 10));
      if (vein < 0.05) c = Mix(c, red ? Hex(0x300404) : Hex(0x7a3040), 0.7);
      c = Mix(c, red ? Hex(0xd0a090) : Hex(0xeee6da), eye * 0.9);
      if (eye > 0.6) c = Mix(c, red ? Hex(0x600808) : Hex(0x4a6a5a), Clamp((eye - 0.6) * 3, 0, 1));  // iris
      if (pupil > 0) c = Hex(0x050303);
      c = Scale(c, 0.75 + 0.25 * std::cos(2 * M_PI * u / kW));
      p.At(u, y) = c;
    }
  return p;
}

}  // namespace

void MakeColumnMaps(Content& c) {
  // Map row y is the y-th stored row, top to bottom on the screen, so the
  // files are written top-down (negative height) and viewers show them so.
  c.Put(Entry::Metal7b, BmpFile8(MetalHeights(), false));
  c.Put(Entry::Metal7t, BmpFile24(MetalColours(), false));
  c.Put(Entry::Napszeb2, BmpFile8(FleshHeights(), false));
  c.Put(Entry::Napszemt, BmpFile24(FleshColours(false), false));
  c.Put(Entry::Napszet5, BmpFile24(FleshColours(true), false));
}

}  // namespace packgen
