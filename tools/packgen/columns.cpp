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
// Sixteen narrow ribs round the map; both surfaces share them, so that the
// crossfade from one to the other keeps the light where it is. Narrow ribs
// at the same steepness hide and show the same faces as broad ones, but a
// rib is only a few pixels wide where it faces the viewer: the light then
// reads as a gradient across the whole column, dark on the left and lit on
// the right, rather than as a row of stripes.
constexpr int kRib = 8;
// The crest is the rib's last two columns: the steep face the left half sees.
constexpr int kCrest = 2;

// Where in its rib a column lies: 0 at the foot of the climb, 1 at the top.
double Climb(int u) { return Clamp(double(u % kRib) / (kRib - kCrest - 1), 0, 1); }
bool Crest(int u) { return u % kRib >= kRib - kCrest; }
// The light on a climbing face: rising across it, then falling off before
// the crest. The last columns of a climb peek out past the crests on the
// shadow side, one pixel wide; dim there, they do not flicker as the
// column turns, and on the lit side, where only these last columns reach
// the silhouette, they give the edge a slightly darker rim.
double Lit(double climb) { return climb < 0.7 ? 0.25 + 0.75 * climb / 0.7 : 1 - (climb - 0.7) * 1.6; }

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

// A rib's height: climbing from the outline less `depth` up to the outline.
double RibHeight(int u, double outline, double depth) {
  if (Crest(u)) return outline;
  return outline - depth * (1 - std::pow(Climb(u), 0.8));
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

Indexed MetalHeights() {
  Indexed m{kW, kH, std::vector<uint8_t>(kW * kH), Ramp({{0, 0x000000}, {255, 0xffffff}})};
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) m.pixels[y * kW + u] = Byte(RibHeight(u, MetalOutline(y), 44) + 6 * Rivet(u, y));
  return m;
}

Picture MetalColours() {
  Picture p(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      const double row = MetalRowLight(y);
      // Broad streaks of wear down the plates; no detail finer than a few
      // columns, which would flicker as the column turns.
      const double wear = 0.1 * Fractal2(u / 8.0, y / 24.0, 502, 3, 16);
      const double lit = Lit(Climb(u));
      Rgb c = Scale(Hex(0x6a88aa), (0.06 + 1.05 * std::pow(lit, 2.2) + wear) * row);
      // A cold sheen where the light falls squarely, on the upper plates.
      c = Mix(c, Hex(0xdce8f8), Clamp((lit - 0.85) * 3, 0, 1) * 0.45 * Clamp(row - 0.6, 0, 1));
      c = Mix(c, Hex(0xe8f0ff), Rivet(u, y) * 0.85 * lit);
      // The crests fill the shadow side: a little lighter than black and
      // mottled down their length, so that side reads as dim metal rather
      // than a flat dark strip.
      if (Crest(u)) c = Scale(Hex(0x121a28), (0.8 + 0.3 * Fractal2(u / 3.0, y / 9.0, 504, 3, 40)) * std::min(row, 1.0));
      const double rust = Fractal2(u / 10.0, y / 14.0, 503, 3, 12);
      if (rust > 0.55) c = Mix(c, Scale(Hex(0x7a4020), (Crest(u) ? 0.3 : 0.2 + 0.8 * lit) * row), Clamp((rust - 0.55) * 6, 0, 0.6));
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
double EyeDistance(const EyeSpot& s, int u, int y) {
  double du = std::fabs(u + 0.5 - s.u);
  du = std::min(du, kW - du);
  return std::hypot(du * 1.25, (y + 0.5 - s.y) * 0.8) / s.r;
}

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
        double dx = u + 0.5 - s.u;
        if (dx > kW / 2.0) dx -= kW;
        if (dx < -kW / 2.0) dx += kW;
        du = Clamp(dx * 1.25 / s.r, -1, 1);
      }
    }
  }
  const double ribs = RibHeight(u, outline, 50) + 5 * Fractal2(u / 16.0, y / 12.0, 521, 3, 8);
  return {Clamp(ribs + (outline - ribs) * smooth + dome, 0, 255), eye, du};
}

Indexed FleshHeights() {
  Indexed m{kW, kH, std::vector<uint8_t>(kW * kH), Ramp({{0, 0x000000}, {255, 0xffffff}})};
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) m.pixels[y * kW + u] = Byte(Flesh(u, y).height);
  return m;
}

Picture FleshColours(bool red) {
  Picture p(kW, kH);
  const std::vector<EyeSpot> eyes = Eyes();
  for (int y = 0; y < kH; ++y)
    for (int u = 0; u < kW; ++u) {
      const FleshPoint f = Flesh(u, y);
      const double row = FleshRowLight(y);
      const double lit = Lit(Climb(u));
      const Rgb skin = red ? Hex(0xb8281c) : Hex(0xd8a890);
      Rgb c = Scale(skin, (0.1 + 0.95 * lit * lit + 0.08 * Fractal2(u / 8.0, y / 16.0, 532, 3, 16)) * row);
      const double vein = std::fabs(Fractal2(u / 24.0, y / 20.0, 531, 2, 5));
      if (vein < 0.07) c = Mix(c, Scale(red ? Hex(0x3a0606) : Hex(0x6a2838), row), 0.55);
      if (Crest(u)) c = Scale(red ? Hex(0x2a0504) : Hex(0x3a1c20), 0.6 + 0.35 * std::min(row, 1.0));
      // Around an eye the ribs smooth into a lid: skin lit across the dome
      // from the right, as the moon stands.
      double lid = 0;
      for (const EyeSpot& s : eyes) lid = std::max(lid, Clamp((1.5 - EyeDistance(s, u, y)) * 2, 0, 1));
      if (lid > 0 && f.eye < 1) {
        double dx = 0;
        for (const EyeSpot& s : eyes)
          if (EyeDistance(s, u, y) < 1.5) {
            dx = u + 0.5 - s.u;
            if (dx > kW / 2.0) dx -= kW;
            if (dx < -kW / 2.0) dx += kW;
            dx /= s.r;
          }
        c = Mix(c, Scale(skin, Clamp(0.55 + 0.45 * dx, 0.2, 1.1) * row), lid);
      }
      if (f.eye > 0) {
        // The eyeball: wet white, shaded round, the iris a ring of amber
        // (of blood in the red surface), the pupil black, a highlight.
        double best = 9;
        double ey = 0, er = 1;
        for (const EyeSpot& s : eyes) {
          const double d = EyeDistance(s, u, y);
          if (d < best) best = d, ey = (y + 0.5 - s.y) / s.r, er = s.r;
        }
        (void)er;
        const double ball = Clamp(0.55 + 0.45 * f.du - 0.25 * ey, 0.25, 1.1);
        Rgb e = Scale(red ? Hex(0xe8c0b0) : Hex(0xf4eee4), ball);
        if (best < 0.62) e = Scale(red ? Hex(0x901008) : Hex(0xc89020), 0.55 + 0.6 * Clamp(0.62 - best, 0, 0.5) + 0.2 * f.du);
        if (best < 0.62 && best > 0.52) e = Scale(e, 0.5);  // the iris's dark ring
        if (best < 0.3) e = Hex(0x040202);
        if (std::hypot(f.du - 0.3, ey + 0.3) < 0.16) e = Hex(0xffffff);  // the highlight, toward the moon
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
  c.Put(Entry::Napszemt, BmpFile24(FleshColours(false), false));
  c.Put(Entry::Napszet5, BmpFile24(FleshColours(true), false));
}

}  // namespace packgen
