// The column effect's maps, 128 columns round the cylinder by 200 rows:
// riveted steel plates that give way to a bulging organic surface full of
// eyes, first in flesh tones, then in red. Columns wrap, so every pattern
// tiles across u.
//
// The effect draws each sample as far out as its height reaches and hides
// whatever does not reach further, and its colours turn with the surface,
// so light cannot simply be painted on one side of the map. It comes from
// the relief instead: the surface is fluted in ribs whose height climbs
// slowly with u and drops at a steep crest. On the right half of the screen
// the samples run outward with u and every climbing face shows; on the left
// half they run against it, the climbing faces hide behind the crests, and
// the crests' dark steep faces fill the runs. Painting the climbing faces
// lit and the crests in shadow so gives a column lit from the right (where
// the moon of the picture behind stands) whichever way it has turned.
#include <cmath>

#include "content.h"
#include "noise.h"

namespace packgen {
namespace {

using assets::Entry;

constexpr int kW = 128, kH = 200;
// Eight ribs round the map; both surfaces share them, so that the crossfade
// from one to the other keeps the light where it is.
constexpr int kRib = 16;
// The crest is the rib's last three columns: the steep face the left half sees.
constexpr int kCrest = 3;

// Where in its rib a column lies: 0 at the foot of the climb, 1 at the top.
double Climb(int u) { return Clamp(double(u % kRib) / (kRib - kCrest - 1), 0, 1); }
bool Crest(int u) { return u % kRib >= kRib - kCrest; }
// The light on a climbing face: rising across it, then falling off before
// the crest. The last columns of a climb peek out past the crests on the
// shadow side, one pixel wide; dark there, they do not flicker as the
// column turns.
double Lit(double climb) { return climb < 0.7 ? climb / 0.7 : std::max(0.2, 1 - (climb - 0.7) * 2.7); }

// The outline of the metal column down the screen: straight plates 40 rows
// tall joined by a riveted collar that stands a little proud. Plates that
// swelled in their middles read as a stack of cushions.
double MetalOutline(int y) {
  const double fromJoint = std::min(std::fabs(y % 40 + 0.5), std::fabs(40 - (y % 40 + 0.5)));  // 0.5 at the joint rows
  return 236 + 14 * Clamp(2.5 - fromJoint, 0, 1);
}

// The flesh column bulges in segments like a spine, 50 rows each, and sways.
double FleshOutline(int y) {
  const double t = (y % 50 + 0.5) / 50;
  return 206 + 49 * std::pow(std::sin(M_PI * t), 0.7);
}

// A rib's height: climbing from the outline less `depth` up to the outline.
double RibHeight(int u, double outline, double depth) {
  if (Crest(u)) return outline;
  return outline - depth * (1 - std::pow(Climb(u), 0.8));
}

// Rivets stud the collars, one on the climbing face of every rib, and run
// in a line down the middle of every other plate.
double Rivet(int u, int y) {
  const double du = u % kRib - 8.0;
  const double toCollar = std::min(std::fabs(y % 40 + 0.5 - 1), std::fabs(y % 40 + 0.5 - 39));
  double r = Clamp(1.6 - std::hypot(du, toCollar) / 1.4, 0, 1);
  if ((u / kRib + y / 40) % 2 == 0)
    for (double row : {14.0, 26.0}) r = std::max(r, Clamp(1.6 - std::hypot(du, y % 40 + 0.5 - row) / 1.4, 0, 1));
  return r;
}

Indexed MetalHeights() {
  Indexed m{kW, kH, std::vector<uint8_t>(kW * kH), Ramp({{0, 0x000000}, {255, 0xffffff}})};
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      const double outline = MetalOutline(y);
      m.pixels[y * kW + u] = Byte(RibHeight(u, outline, 110) + 8 * Rivet(u, y));
    }
  return m;
}

Picture MetalColours() {
  Picture p(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      const double climb = Climb(u);
      // The collar's lower and upper edges: a thin dark line where it
      // meets each plate.
      const double edge = (y % 40 == 3 || y % 40 == 36) ? 1.0 : 0.0;
      const double collar = (y % 40 < 3 || y % 40 > 36) ? 1.0 : 0.0;
      // Broad streaks of wear down each rib; no detail finer than a few
      // columns, which would flicker as the column turns.
      const double wear = 0.08 * Fractal2(u / 8.0, y / 24.0, 502, 3, 16);
      const double lit = Lit(climb);
      Rgb c = Scale(Hex(0x5a7898), 0.3 + 0.8 * lit * lit + wear);
      c = Scale(c, 1 + 0.15 * collar - 0.5 * edge);
      c = Mix(c, Hex(0xd8e4f4), Rivet(u, y) * 0.8);
      // The crests fill the shadow side: a little lighter than black and
      // mottled down their length, so that side reads as dim metal rather
      // than a flat dark strip.
      if (Crest(u))
        c = Scale(Hex(0x222c3c), 0.85 + 0.25 * (1 - edge) + wear + 0.25 * Fractal2(u / 3.0, y / 9.0, 504, 3, 40) +
                                     0.12 * collar);
      if (Fractal2(u / 10.0, y / 14.0, 503, 3, 12) > 0.5) c = Mix(c, Scale(Hex(0x6a3a20), Crest(u) ? 0.4 : 1), 0.55);  // rust
      p.At(u, y) = c;
    }
  return p;
}

// Eyes on the flesh, each on a rib's climbing face: a lidded bulge with a
// dark pupil, looking out of the lit side.
struct EyeSpot {
  double u, y, r;
};
std::vector<EyeSpot> Eyes() {
  std::vector<EyeSpot> eyes;
  for (int k = 0; k < 10; ++k) {
    const int rib = (k * 3 + (k / 4)) % (kW / kRib);
    eyes.push_back({rib * kRib + 6.0, 12 + k * 19.0 + 5 * HashUnit(k, 512), 6.5 + 1.5 * HashUnit(k, 513)});
  }
  return eyes;
}

double FleshHeight(int u, int y, double* eyeness = nullptr, double* pupil = nullptr) {
  const double outline = FleshOutline(y);
  double h = RibHeight(u, outline, 115) + 6 * Fractal2(u / 16.0, y / 12.0, 521, 3, 8);
  double e = 0, p = 0;
  for (const EyeSpot& s : Eyes()) {
    const double d = std::hypot((u - s.u) * 1.6, (y - s.y) * 0.8) / s.r;  // narrow: clear of the crest
    if (d < 1.3) {
      h += 18 * std::max(0.0, 1 - d * d);
      e = std::max(e, Clamp((1.3 - d) * 2.5, 0, 1));
      if (d < 0.38) p = 1;
    }
  }
  if (eyeness) *eyeness = e;
  if (pupil) *pupil = p;
  return Clamp(h, 0, 255);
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
      FleshHeight(u, y, &eye, &pupil);
      const double climb = Climb(u);
      // The folds between the segments sink into shadow.
      const double fold = Clamp(1 - std::fabs(y % 50 - 0.5 - (y % 50 < 25 ? 0 : 49)) / 5, 0, 1);
      const Rgb skin = red ? Hex(0xa8201a) : Hex(0xd0a08c);
      const double lit = Lit(climb);
      Rgb c = Scale(skin, 0.3 + 0.75 * lit * lit + 0.08 * Fractal2(u / 8.0, y / 16.0, 532, 3, 16));
      const double vein = std::fabs(Fractal2(u / 24.0, y / 20.0, 531, 2, 5));
      if (vein < 0.06) c = Mix(c, red ? Hex(0x3a0606) : Hex(0x7a3040), 0.5 * climb + 0.2);
      c = Scale(c, 1 - 0.5 * fold);
      if (eye > 0) {
        Rgb white = Scale(red ? Hex(0xe0b0a0) : Hex(0xf0e8dc), 0.6 + 0.4 * lit);
        c = Mix(c, white, eye);
        if (eye > 0.75) c = Mix(c, red ? Hex(0x701010) : Hex(0xb08a2a), Clamp((eye - 0.75) * 5, 0, 1));  // a yellow iris
      }
      if (pupil > 0) c = Hex(0x050303);
      if (Crest(u)) c = Scale(red ? Hex(0x2a0504) : Hex(0x3a2024), 0.9 + 0.25 * (1 - fold));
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
