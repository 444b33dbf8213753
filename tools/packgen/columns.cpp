// The column effect's maps, 128 columns round the cylinder by 200 rows:
// riveted steel plates that give way to a bulging organic surface full of
// eyes, first in flesh tones, then in red. Columns wrap, so every pattern
// tiles across u.
//
// The effect draws each sample as far out as its height reaches and hides
// whatever does not reach further, and its colours turn with the surface,
// so light cannot simply be painted on one side of the map. It comes from
// the relief instead. Toward either edge of the column the samples crowd
// together and only the ridges still reach past their neighbours, so the
// ridges' colour is the rims' colour: painted dim, the column darkens toward
// both edges and reads round, while the middle, where every face shows,
// stays lit. The ribs are lopsided, climbing over five columns and falling
// back over three: on the right half the long climbing faces show, on the
// left the short falling ones, so painting the climbs brighter lights the
// column from the right, where the moon of the picture behind stands. The
// change from one half to the other is gradual, without a seam down the
// middle.
#include <cmath>

#include "content.h"
#include "noise.h"

namespace packgen {
namespace {

using assets::Entry;

constexpr int kW = 128, kH = 200;
// Sixteen narrow ribs round the map; all the surfaces share them, so that
// the crossfades keep the light where it is.
constexpr int kRib = 8;
constexpr double kClimb = 5;  // columns of each rib's climb; the rest fall back

// Where in its rib a column lies: 0 in the valley, 1 on the ridge.
double Ridge(int u) {
  const double c = u % kRib + 0.5;
  return c < kClimb ? c / kClimb : 1 - (c - kClimb) / (kRib - kClimb);
}
bool Climbing(int u) { return u % kRib + 0.5 < kClimb; }
// The light on a face, 0..1: the climbs face the light, the falls turn
// from it; the ridges, which alone reach the silhouette, are dim.
double FaceLight(int u) { return (Climbing(u) ? 1.0 : 0.45) * (0.15 + 0.85 * std::pow(1 - Ridge(u), 0.7)); }
// A rib's height: from the outline less `depth` in the valley up to the
// outline on the ridge.
double RibHeight(int u, double outline, double depth) { return outline - depth * (1 - Ridge(u)); }

// The light down the screen is the one light that does not turn with the
// column: rows are rows of the screen. Each plate (or segment) is lit from
// above, in shadow under the collar (or fold) over it and darker toward its
// foot.

// The outline of the metal column down the screen: straight plates 40 rows
// tall joined by a riveted collar that stands a little proud.
double MetalOutline(int y) {
  const double fromJoint = std::min(std::fabs(y % 40 + 0.5), std::fabs(40 - (y % 40 + 0.5)));  // 0.5 at the joint rows
  return 236 + 14 * Clamp(2.5 - fromJoint, 0, 1);
}
// The light on a metal row: 1 at its best.
double MetalRowLight(int y) {
  const int r = y % 40;
  if (r < 3 || r > 36) return r == 37 ? 1.35 : r == 2 ? 0.55 : 1.1;  // the collar: lit top, dark underside
  const double below = r - 3.0;                                          // rows under the collar
  return (1 - 0.6 * std::exp(-below / 3.0)) * (1 - 0.3 * below / 33);
}

// The flesh column bulges in segments like a spine, 50 rows each.
double FleshOutline(int y) {
  const double t = (y % 50 + 0.5) / 50;
  return 206 + 49 * std::pow(std::sin(M_PI * t), 0.7);
}
double FleshRowLight(int y) {
  const double t = (y % 50 + 0.5) / 50;
  // The bulge's upper slope faces the moon, its underside turns away.
  return Clamp(0.35 + 1.2 * std::sin(M_PI * std::pow(t, 0.75)) - 0.35 * t, 0.25, 1.15);
}

// Rivets run along the collars, one on the climbing face of every other
// rib, and down the middle of every other plate.
double Rivet(int u, int y) {
  if ((u / kRib) % 2) return 0;
  const double du = u % kRib - 3.0;
  const double toCollar = std::fabs(y % 40 + 0.5 - 38.5);
  double r = Clamp(1.6 - std::hypot(du, toCollar) / 1.2, 0, 1);
  if ((u / (2 * kRib) + y / 40) % 2 == 0)
    for (double row : {14.0, 26.0}) r = std::max(r, Clamp(1.6 - std::hypot(du, y % 40 + 0.5 - row) / 1.2, 0, 1));
  return r;
}

// The seams between the plates: every 32 columns, a groove two columns
// wide, so the turning reads plate by plate.
bool Seam(int u) { return u % 32 >= 30; }

Indexed MetalHeights() {
  Indexed m{kW, kH, std::vector<uint8_t>(kW * kH), Ramp({{0, 0x000000}, {255, 0xffffff}})};
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      const double h = Seam(u) ? MetalOutline(y) - 34 : RibHeight(u, MetalOutline(y), 34) + 6 * Rivet(u, y);
      m.pixels[y * kW + u] = Byte(h);
    }
  return m;
}

Picture MetalColours() {
  Picture p(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      const double row = MetalRowLight(y);
      // Each plate a slightly different steel, so the plates read apart as
      // they come round.
      const int plate = (u / 32) + 4 * (y / 40);
      const Rgb steel = Mix(Hex(0x4a6282), Hex(0x8eaacc), 0.35 + 0.5 * HashUnit(plate, 505));
      // Broad streaks of wear down the plates; no detail finer than a few
      // columns, which would flicker as the column turns.
      const double wear = 0.1 * Fractal2(u / 8.0, y / 30.0, 502, 3, 16);
      const double lit = FaceLight(u);
      Rgb c = Scale(steel, (0.08 + 1.1 * lit + wear) * row);
      // A cold sheen on the brightest faces of the upper plates.
      c = Mix(c, Hex(0xe4eefc), Clamp((lit - 0.75) * 3, 0, 1) * 0.5 * Clamp(row - 0.7, 0, 1));
      c = Mix(c, Hex(0xf0f4ff), Rivet(u, y) * 0.9);
      if (Seam(u)) c = Scale(Hex(0x0a0e16), std::min(row, 1.0));
      // Rust: broad patches, and runs of it down the plates from the
      // rivets under the collars.
      const double rust = Fractal2(u / 10.0, y / 14.0, 503, 3, 12);
      const bool rivetLine = (u / kRib) % 2 == 0 && std::fabs(u % kRib - 3.0) < 1.2;
      const double run = rivetLine ? Clamp(1 - (y % 40 + 1.5) / (8 + 22 * HashUnit(u / kRib, y / 40, 506)), 0, 1) : 0;
      const double r = std::max(Clamp((rust - 0.5) * 5, 0, 0.75), run * 0.8);
      if (r > 0) c = Mix(c, Scale(Hex(0x8a4a20), (0.2 + lit) * row), r);
      p.At(u, y) = c;
    }
  return p;
}

// Eyes in the flesh: a smooth lidded dome over the ribs with a wet white,
// a ringed iris, a black pupil and a highlight toward the moon.
struct EyeSpot {
  double u, y, r;
};
std::vector<EyeSpot> Eyes() {
  std::vector<EyeSpot> eyes;
  // One or two to a segment, spread round the column so that one is
  // nearly always in view as it turns.
  for (int k = 0; k < 9; ++k)
    eyes.push_back({std::fmod(k * 45.0 + 17 * HashUnit(k, 511), kW), 25 + 50 * (k % 4) + 6 * (HashUnit(k, 512) - 0.5),
                    8.5 + 3 * HashUnit(k, 513)});
  return eyes;
}

// Distance from an eye's centre in its own radii, the map wrapping across u.
// How far column u lies right of an eye's centre, the short way round the
// column.
double AcrossFrom(const EyeSpot& s, int u) {
  double du = u + 0.5 - s.u;
  if (du > kW / 2.0) du -= kW;
  if (du < -kW / 2.0) du += kW;
  return du;
}

double EyeDistance(const EyeSpot& s, int u, int y) {
  return std::hypot(AcrossFrom(s, u) * 1.25, (y + 0.5 - s.y) * 0.8) / s.r;
}

// How deep the flesh's wrinkles run here, 0..1: the heights and the
// colours' shadows both follow it.
double WrinkleDepth(int u, int y) { return Clamp(0.5 + Fractal2(u / 8.0, y / 18.0, 522, 2, 16), 0, 1); }

struct FleshPoint {
  double height, eye, du;  // eye: 0 outside, 1 inside the lids; du: across the eye, -1..1
};

FleshPoint Flesh(int u, int y) {
  const double outline = FleshOutline(y);
  double smooth = 0, dome = 0, eye = 0, du = 0;
  for (const EyeSpot& s : Eyes()) {
    const double d = EyeDistance(s, u, y);
    if (d < 1.5) {
      smooth = std::max(smooth, Clamp((1.5 - d) * 2, 0, 1));
      dome = std::max(dome, 26 * std::sqrt(std::max(0.0, 1 - d * d)) + 8 * Clamp(1.5 - d, 0, 0.5));
      if (Clamp((1.05 - d) * 8, 0, 1) > eye) {
        eye = Clamp((1.05 - d) * 8, 0, 1);
        du = Clamp(AcrossFrom(s, u) * 1.25 / s.r, -1, 1);
      }
    }
  }
  const double ribs = RibHeight(u, outline, 10 + 26 * WrinkleDepth(u, y)) + 5 * Fractal2(u / 16.0, y / 12.0, 521, 3, 8);
  return {Clamp(ribs + (outline - ribs) * smooth + dome, 0, 255), eye, du};
}

Indexed FleshHeights() {
  Indexed m{kW, kH, std::vector<uint8_t>(kW * kH), Ramp({{0, 0x000000}, {255, 0xffffff}})};
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) m.pixels[y * kW + u] = Byte(Flesh(u, y).height);
  return m;
}

// The two skins the eyes sit in: pale, sick flesh, and the same flesh
// flayed raw, dark wet muscle with glistening fibres and burning eyes.
struct Skin {
  Rgb lit, shadow, vein, white, iris;
  bool raw;
};

Picture FleshColours(const Skin& k) {
  Picture p(kW, kH);
  const std::vector<EyeSpot> eyes = Eyes();
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      const FleshPoint f = Flesh(u, y);
      const double row = FleshRowLight(y);
      const double lit = FaceLight(u);
      const double mottle = 0.08 * Fractal2(u / 8.0, y / 16.0, 532, 3, 16);
      // The wrinkles are deeper in some places than others, and their
      // shadows with them.
      const double deep = WrinkleDepth(u, y);
      Rgb c = Scale(Mix(k.shadow, k.lit, Clamp(1 - (1 - lit) * (0.35 + 0.65 * deep) + mottle, 0, 1)), row);
      if (k.raw) {
        // Muscle fibres run round the column, row by row, and the light
        // faces glisten in beads along them.
        const double fibre = Noise2(u / 12.0, y * 0.7, 533, 0);
        c = Scale(c, 0.8 + 0.25 * fibre);
        const double wet = Clamp((lit - 0.7) * 4, 0, 1) * Clamp(Noise2(u / 3.0, y / 2.0, 534, 0) * 2 - 0.6, 0, 1);
        c = Mix(c, Hex(0xffd8c8), wet * 0.8 * std::min(row, 1.0));
      }
      const double vein = std::fabs(Fractal2(u / 24.0, y / 20.0, 531, 2, 5));
      if (vein < 0.07) c = Mix(c, Scale(k.vein, row), 0.6);
      // Around an eye the ribs smooth into a lid: skin lit across the dome
      // from the right, as the moon stands.
      double lid = 0, dx = 0, below = 0;
      for (const EyeSpot& s : eyes) {
        const double d = EyeDistance(s, u, y);
        lid = std::max(lid, Clamp((1.5 - d) * 2, 0, 1));
        const double du = AcrossFrom(s, u);
        if (d < 1.5) dx = du / s.r;
        // Raw, each eye weeps blood in two runs down the flesh under it.
        if (k.raw && y + 0.5 > s.y)
          for (const double side : {-0.45, 0.35}) {
            const double across = std::fabs(du / s.r - side) * s.r;
            const double length = s.r * (1.6 + 1.8 * HashUnit(int(s.u), side > 0, 535));
            below = std::max(below, Clamp(1.3 - across, 0, 1) * Clamp(1 - (y + 0.5 - s.y) / length, 0, 1) * (d > 0.9));
          }
      }
      if (lid > 0 && f.eye < 1) c = Mix(c, Scale(Mix(k.shadow, k.lit, Clamp(0.55 + 0.45 * dx, 0, 1)), row), lid);
      if (below > 0) c = Mix(c, Mix(Hex(0x3a0000), Hex(0xa01008), below * 0.5), Clamp(below * 1.5, 0, 1));
      if (f.eye > 0) {
        // The eyeball: wet, shaded round, the iris a ring, the pupil black,
        // a highlight toward the moon.
        double best = 9, ey = 0;
        for (const EyeSpot& s : eyes) {
          const double d = EyeDistance(s, u, y);
          if (d < best) best = d, ey = (y + 0.5 - s.y) / s.r;
        }
        const double ball = Clamp(0.55 + 0.45 * f.du - 0.25 * ey, 0.25, 1.1);
        Rgb e = Scale(k.white, ball);
        if (best < 0.62) e = Scale(k.iris, (k.raw ? 0.9 : 0.55) + 0.6 * Clamp(0.62 - best, 0, 0.5) + 0.2 * f.du);
        if (best < 0.62 && best > 0.52) e = Scale(e, 0.5);  // the iris's dark ring
        // The pupil: round in the pale flesh, a slit in the raw.
        if (k.raw ? std::fabs(f.du) < 0.12 && best < 0.55 : best < 0.3) e = Hex(0x040202);
        if (std::hypot(f.du - 0.3, ey + 0.3) < 0.16) e = Hex(0xffffff);
        c = Mix(c, e, f.eye);
      }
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
  c.Put(Entry::Napszemt, BmpFile24(FleshColours({Hex(0xecc4ae), Hex(0x5a3038), Hex(0x6a4868), Hex(0xf4eee4), Hex(0xc89020), false}), false));
  c.Put(Entry::Napszet5, BmpFile24(FleshColours({Hex(0xd8321e), Hex(0x1e0303), Hex(0x2a0000), Hex(0xe0a890), Hex(0xffc020), true}), false));
}

}  // namespace packgen
