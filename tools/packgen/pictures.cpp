// The 2D pictures: the makers' logo for the opening, the title that glows
// over the tunnel, the closing credit, the syringe illustration, the moor
// behind the column and the dim room behind the head.
#include <algorithm>
#include <array>
#include <cmath>

#include "content.h"
#include "noise.h"
#include "text.h"

namespace packgen {
namespace {

using assets::Entry;

Grey Blur(const Grey& g, int radius) {
  Grey out(g.width, g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) {
      double sum = 0, n = 0;
      for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
          const int px = x + dx, py = y + dy;
          const double w = std::exp(-(dx * dx + dy * dy) / (0.5 * radius * radius + 0.5));
          if (px >= 0 && py >= 0 && px < g.width && py < g.height) sum += g.Get(px, py) * w;
          n += w;
        }
      out.At(x, y) = sum / n;
    }
  return out;
}

// Pale stone lettering with moss thickest at the letters' feet, in patches
// a few pixels across rather than blotches; `top` and `foot` are the rows
// of the letters' tops and baseline.
Rgb MossyStone(int x, int y, double top, double foot) {
  const double stone = 0.85 + 0.15 * Fractal2(x / 4.0, y / 4.0, 403, 3);
  const double moss = Clamp((y - top) / (foot - top) + 0.6 * Fractal2(x / 3.5, y / 3.5, 402, 3) - 0.15, 0, 1);
  return Mix(Scale(Hex(0xc8cdc8), stone), Mix(Hex(0x6f8f40), Hex(0x3f5a26), Clamp(moss * 1.4 - 0.4, 0, 1)), moss);
}

// The light on lettering cut from stone, lit from the upper left: the
// edges that face the light catch it, those turned away fall into shadow.
// `bevel` is the letters' coverage blurred a little, so its slope is the
// slope of a rounded edge.
double EdgeLight(const Grey& bevel, int x, int y) {
  const auto at = [&](int px, int py) {
    return bevel.Get(std::clamp(px, 0, bevel.width - 1), std::clamp(py, 0, bevel.height - 1));
  };
  const double gx = at(x + 1, y) - at(x - 1, y), gy = at(x, y + 1) - at(x, y - 1);
  return Clamp((0.55 * gx + 0.85 * gy) * 2.2, -1, 1);  // toward the upper left: positive
}

// A title card's lettering: mossy stone, its upper-left edges lit, its
// lower-right ones in shadow, a cold mist glowing behind it and rising
// off the letters' feet, the whole brightest in the middle like a lamp's
// pool. `text` is the letters' coverage, `top` and `foot` their rows.
Rgb CardPixel(const Grey& text, const Grey& bevel, const Grey& halo, int x, int y, double top, double foot,
              double background) {
  const double w = text.width, h = text.height;
  const double pool = Clamp(1.25 - std::hypot((x - w / 2) / (w * 0.55), (y - h * 0.45) / (h * 0.9)), 0.15, 1);
  // The mist: drifting banks behind the letters, thickest along their feet.
  const double bank = 0.5 + 0.5 * Fractal2(x / (w / 7), y / (h / 4), 401, 4);
  const double rise = Clamp(1 - std::fabs(y - foot) / (h * 0.45), 0, 1);
  Rgb c = Scale(Hex(0x4a5a66), background * bank * (0.25 + 0.75 * rise) * pool);
  // The glow behind the letters: the mist lit by them.
  c = Mix(c, Hex(0xa8bcc8), Clamp(halo.Get(x, y) * 0.75, 0, 1) * pool);
  const double edge = EdgeLight(bevel, x, y);
  Rgb stone = Scale(MossyStone(x, y, top, foot), 0.55 + 0.45 * pool);
  stone = edge > 0 ? Mix(stone, Hex(0xf4f8f0), edge * 0.85) : Scale(stone, 1 + 0.6 * edge);
  return Mix(c, stone, text.Get(x, y));
}

// The moor at night as a letterbox strip, 320x64, behind the makers'
// logo: the glow of a moon behind cloud over a far ridge of dead trees, the
// ground falling dark toward the viewer and a bank of mist lying along
// the ridge's foot. Kept dim, so the lettering stands in front of it.
Rgb MoorAtNight(int x, int y) {
  const double fx = x, fy = y;
  // The ridge: a long low swell with a rougher edge, and the horizon's row.
  const double ridge = 40 - 5 * std::sin(fx / 320 * 2.6 + 0.6) - 2.5 * Fractal2(fx / 24, 0.5, 431, 3);
  // The sky: deep blue-black overhead, a cold grey low down, lit where the
  // moon stands behind the cloud (a disc would read as a stop after the word).
  const double mx = 250, my = 10;
  const double moonDist = std::hypot(fx - mx, (fy - my) * 1.1);
  Rgb c = Mix(Hex(0x05070c), Hex(0x1c2430), Clamp(fy / ridge, 0, 1));
  c = Mix(c, Hex(0x5a6878), 0.5 * std::exp(-moonDist / 40));
  // Dead trees on the ridge: thin black trunks and a few bare limbs.
  bool tree = false;
  for (int k = 0; k < 9; ++k) {
    const double tx = 14 + k * 37 + 14 * HashUnit(k, 432), height = 12 + 10 * HashUnit(k, 433);
    const double base = 40 - 5 * std::sin(tx / 320 * 2.6 + 0.6);
    const double up = base - fy;
    if (up < 0 || up > height) continue;
    const double lean = (HashUnit(k, 434) - 0.5) * 0.3;
    const double cx = tx + lean * up;
    if (std::fabs(fx - cx) < 0.9 - 0.5 * up / height) tree = true;
    for (int b = 0; b < 3; ++b) {  // limbs leave the trunk and rise outward
      const double at = height * (0.4 + 0.2 * b), side = (b % 2 ? 1 : -1) * (HashUnit(k * 3 + b, 435) > 0.2 ? 1 : 0);
      const double along = (fx - cx) * side;
      if (along > 0 && along < height * 0.45 && std::fabs(up - at - along * 0.8) < 0.6) tree = true;
    }
  }
  if (tree) c = Hex(0x030405);
  if (fy >= ridge) {
    // The ground: dark peat, a little lighter where it catches the sky.
    const double down = (fy - ridge) / (64 - ridge);
    c = Mix(Hex(0x141a1c), Hex(0x040506), Clamp(down * 1.3, 0, 1));
    c = Scale(c, 0.8 + 0.4 * Fractal2(fx / 10, fy / 3, 436, 3));
  }
  // The mist along the ridge's foot, in slow banks.
  const double mist = std::exp(-std::pow((fy - ridge - 2) / 5.5, 2)) * (0.45 + 0.55 * Fractal2(fx / 40, fy / 8, 437, 3));
  return Mix(c, Hex(0x7c8c98), Clamp(mist * 0.5, 0, 1));
}

// The makers' logo, 320x64: "mosskind" in pale stone letters as tall as
// the picture allows, moss creeping up them from below, their upper edges
// catching a cold light and a band of mist glowing behind them, over the
// moor at night.
Picture MakersLogo() {
  Picture p(320, 64);
  Grey text(320, 64);
  const Font serif("DejaVuSerif-Bold.ttf", 50), small("DejaVuSans-Bold.ttf", 9, true);
  const std::string word = "mosskind";
  const int spacing = 1;
  serif.Draw(text, (320 - serif.Measure(word, spacing)) / 2, 46, word, 1, spacing);
  Grey under(320, 64);
  const std::string presents = "p r e s e n t s";
  small.Draw(under, (320 - small.Measure(presents)) / 2, 60, presents, 1);
  const Grey bevel = Blur(text, 1), halo = Blur(text, 6), shadow = Blur(under, 1);
  const double top = 46 - serif.Above(word), foot = 46;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 320; ++x) {
      // The moor behind, darkened round the letters so that they stand
      // clear; its sky lit enough that the opening's noise lines, which add
      // a fixed step to every byte, stand out less from it than from black.
      Rgb c = Scale(MoorAtNight(x, y), 1.9 * (1 - 0.6 * Clamp(halo.Get(x, y) * 2, 0, 1)));
      c = Mix(c, CardPixel(text, bevel, halo, x, y, top, foot, 0), Clamp(halo.Get(x, y) * 1.5, 0, 1));
      // The band's top and bottom rows fade into the black screen.
      c = Scale(c, Clamp(std::min(y + 1, 64 - y) / 5.0, 0, 1) * 0.85 + 0.15 * text.Get(x, y));
      c = Scale(c, 1 - 0.7 * shadow.Get(x, y));
      c = Mix(c, Hex(0xc8d0d0), under.Get(x, y));
      // The opening's noise lines add 18 to every byte they cross and wrap
      // past 255: where a row line and a column line cross the brightest
      // edge light, a byte wrapped to a speck of pure colour. The top of
      // the range is rolled off below 201, so even three lines meeting
      // brighten a pixel instead.
      const auto roll = [](double v) { return v <= 150 ? v : std::min(150 + (v - 150) * 51 / 105, 201.0); };
      p.At(x, y) = {roll(c.r), roll(c.g), roll(c.b)};
    }
  return p;
}

// The title, 256x54 grey levels, added over the tunnel: "hollowmoor" in the
// cards' letters, cut in the same way (upper-left edges catching the light,
// the faces turned away darker), with a soft halo. Grey only, since it is
// added to the rock's colours.
Bytes TitleLogo() {
  Grey text(256, 54);
  const Font serif("DejaVuSerif-Bold.ttf", 34);
  const std::string word = "hollowmoor";
  serif.Draw(text, (256 - serif.Measure(word, 1)) / 2, 38, word, 1, 1);
  const Grey bevel = Blur(text, 1), halo = Blur(text, 5);
  Bytes out(256 * 54);
  for (int y = 0; y < 54; ++y)
    for (int x = 0; x < 256; ++x) {
      const int i = y * 256 + x;
      const double edge = EdgeLight(bevel, x, y);
      const double face = 0.62 + 0.38 * Fractal2(x / 4.0, y / 4.0, 403, 3) * 0.5 + (edge > 0 ? 0.5 * edge : 0.45 * edge);
      out[i] = Byte(255 * Clamp(text.level[i] * Clamp(face, 0.2, 1) + halo.level[i] * 0.55, 0, 1));
    }
  return out;
}

// The closing credit, 240x36: the title as large as the card allows, in
// the opening's lit mossy stone over its mist, so the show ends as it
// began; the line under it grid-fitted, so that both stand firm once the
// swirls over them have unwound.
Picture Closing() {
  Grey g(240, 36), under(240, 36);
  const Font serif("DejaVuSerif-Bold.ttf", 30), small("DejaVuSans.ttf", 8, true);
  const std::string title = "hollowmoor";
  serif.Draw(g, (240 - serif.Measure(title, 1)) / 2, 25, title, 1, 1);
  const std::string credit = "a night on the moor by mosskind";
  small.Draw(under, (240 - small.Measure(credit)) / 2, 34, credit, 1);
  const Grey bevel = Blur(g, 1), halo = Blur(g, 4);
  const double top = 25 - serif.Above(title), foot = 25;
  Picture p(240, 36);
  for (int y = 0; y < 36; ++y)
    for (int x = 0; x < 240; ++x) {
      Rgb c = CardPixel(g, bevel, halo, x, y, top, foot, 0.8);
      // The mist thins out before the card's edges, so they never show.
      const double edge = Clamp(std::min(x + 1, 240 - x) / 24.0, 0, 1) * Clamp(std::min(y + 1, 36 - y) / 5.0, 0, 1);
      c = Scale(c, edge * 0.8 + 0.2 * g.Get(x, y));
      p.At(x, y) = Mix(c, Hex(0xc0c4c8), under.Get(x, y));
    }
  return p;
}

// A shaded cylinder across the picture from a to b: colour by the light on
// its round surface; returns nothing outside its radius.
void Cylinder(Picture& p, double ax, double ay, double bx, double by, double r0, double r1, Rgb base, double shine,
              double alpha) {
  const double dx = bx - ax, dy = by - ay, len = std::hypot(dx, dy);
  const double nx = -dy / len, ny = dx / len;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const double t = ((x - ax) * dx + (y - ay) * dy) / (len * len);
      if (t < 0 || t > 1) continue;
      const double r = r0 + (r1 - r0) * t;
      const double s = ((x - ax) * nx + (y - ay) * ny) / r;  // -1..1 across
      if (std::fabs(s) > 1) continue;
      const double z = std::sqrt(1 - s * s);
      const double light = 0.25 + 0.75 * std::max(0.0, -0.5 * s + 0.85 * z);
      Rgb c = Scale(base, light);
      c = Mix(c, Hex(0xffffff), shine * std::pow(std::max(0.0, 1 - std::fabs(s + 0.45) * 4), 2));
      p.Blend(x, y, c, alpha * Clamp((1 - std::fabs(s)) * r, 0, 1));
    }
}

// Handwriting: digits and the few letters the notes need, as pen strokes
// in a box 2 wide and 4 tall (y down), so a note can be written at any
// size and slant. Written only a few pixels tall, a note reads as a
// scribble until a twirl's lens blows it up.
std::vector<std::vector<std::pair<double, double>>> Glyph(char ch) {
  switch (ch) {
    case '0': return {{{1, 0}, {0, 1}, {0, 3}, {1, 4}, {2, 3}, {2, 1}, {1, 0}}};
    case '1': return {{{0.3, 1}, {1.2, 0}, {1.2, 4}}};
    case '2': return {{{0, 1}, {0.6, 0}, {1.6, 0.1}, {2, 1}, {0, 4}, {2.1, 3.9}}};
    case '3': return {{{0, 0.3}, {1.1, 0}, {1.9, 0.8}, {0.9, 1.9}, {2, 2.9}, {1.2, 4}, {0, 3.6}}};
    case '4': return {{{1.5, 4}, {1.5, 0}, {0, 2.8}, {2.1, 2.8}}};
    case '5': return {{{2, 0}, {0.2, 0}, {0, 1.9}, {1.3, 1.6}, {2, 2.8}, {1.1, 4}, {0, 3.5}}};
    case '6': return {{{1.9, 0.2}, {0.9, 0.1}, {0, 2}, {0.1, 3.3}, {1, 4}, {1.9, 3.1}, {1.3, 2.1}, {0.1, 2.6}}};
    case '7': return {{{0, 0}, {2, 0}, {0.7, 4}}};
    case '8': return {{{1, 1.9}, {0.1, 1}, {0.9, 0}, {1.9, 0.9}, {1, 1.9}, {0, 3}, {1, 4}, {2, 3.1}, {1, 1.9}}};
    case '9': return {{{1.9, 1.5}, {0.9, 2}, {0, 1}, {1, 0}, {1.9, 0.9}, {1.9, 2}, {1.3, 4}}};
    case 'N': return {{{0, 4}, {0, 0}, {2, 4}, {2, 0}}};
    case 'o': return {{{1, 2}, {0, 2.9}, {0.9, 4}, {1.9, 3}, {1, 2}}};
    case '.': return {{{0.9, 3.8}, {1.1, 4}}};
    default: return {};
  }
}

// Writes `text` into a coverage mask: the letters' top left at (x, y),
// `height` pixels tall, the line running at `angle` radians (y down), the
// pen `pen` pixels wide and every point a little off where a careful hand
// would put it.
void Write(Grey& mask, const std::string& text, double x, double y, double height, double angle, double pen,
           uint32_t seed) {
  const double unit = height / 4, c = std::cos(angle), s = std::sin(angle);
  double advance = 0;
  int n = 0;
  for (const char ch : text) {
    for (const auto& stroke : Glyph(ch)) {
      double px = 0, py = 0;
      for (size_t i = 0; i < stroke.size(); ++i, ++n) {
        const double u = advance + (stroke[i].first + 0.3 * (HashUnit(n, 1, seed) - 0.5)) * unit;
        const double v = (stroke[i].second + 0.3 * (HashUnit(n, 2, seed) - 0.5)) * unit;
        const double qx = x + u * c - v * s, qy = y + u * s + v * c;
        if (i > 0) {
          const double dx = qx - px, dy = qy - py, len2 = dx * dx + dy * dy;
          for (int py2 = int(std::min(py, qy) - pen - 1); py2 <= int(std::max(py, qy) + pen + 1); ++py2)
            for (int px2 = int(std::min(px, qx) - pen - 1); px2 <= int(std::max(px, qx) + pen + 1); ++px2) {
              if (px2 < 0 || py2 < 0 || px2 >= mask.width || py2 >= mask.height) continue;
              const double ex = px2 + 0.5 - px, ey = py2 + 0.5 - py;
              const double t = len2 > 0 ? Clamp((ex * dx + ey * dy) / len2, 0, 1) : 0;
              const double d = std::hypot(ex - t * dx, ey - t * dy);
              mask.At(px2, py2) = std::max(mask.Get(px2, py2), Clamp(pen / 2 - d + 0.5, 0, 1));
            }
        }
        px = qx;
        py = qy;
      }
    }
    advance += (ch == ' ' ? 1.6 : ch == '.' ? 1.4 : 2.9) * unit;
  }
}

// Lays ink of colour `ink` on the picture wherever the mask has coverage.
void Ink(Picture& p, const Grey& mask, Rgb ink, double alpha) {
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (mask.Get(x, y) > 0) p.At(x, y) = Mix(p.Get(x, y), ink, mask.Get(x, y) * alpha);
}

// The syringe over the pale arm, on a perforated steel table, under one
// lamp from the upper left. The arm is the lightest thing in the picture
// and the lamp's pool is centred on the crease where the needle goes in;
// the table falls to black toward the corners, cold blue-grey so that the
// blood in the barrel and the bead at the needle are the only red. The
// twirls wander over this picture for half a minute, so it carries detail
// at every place they pass: the grid of holes, the skin's grain, veins,
// creases and old needle marks bend visibly as a swirl goes by.
Picture Injection() {
  Picture p(320, 200);
  // The lamp's pool: brightest on the crease, gone at the corners.
  const auto pool = [](double x, double y) {
    return Clamp(1.15 - std::hypot((x - 165) / 190.0, (y - 105) / 125.0), 0.04, 1);
  };
  // The arm's axis, from the lower left up to the right: used for its
  // shadow on the table.
  const double ax = -20, ay = 190, bx = 340, by = 70;
  const double len = std::hypot(bx - ax, by - ay), nx = -(by - ay) / len, ny = (bx - ax) / len;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const double light = pool(x, y);
      // Brushed steel, cold, holes every 12 pixels in staggered rows, a
      // little rust creeping from some of them.
      const double brush = 0.85 + 0.1 * Noise2(x / 40.0, y / 1.5, 413) + 0.1 * Fractal2(x / 30.0, y / 30.0, 411, 3);
      Rgb c = Scale(Mix(Hex(0x3a4450), Hex(0x5a6470), 0.5 + 0.5 * Noise2(x / 90.0, y / 60.0, 414)), light * light * brush * 1.5);
      const int row = (y + 6) / 12;
      const double hx = std::fmod(x + (row % 2) * 6.0 + 600, 12.0) - 6, hy = std::fmod(y + 6.0, 12.0) - 6;
      const double hole = std::hypot(hx, hy);
      const double rust = Clamp(Fractal2(x / 25.0, y / 25.0, 415, 3) * 1.6 - 0.5, 0, 1);
      c = Mix(c, Scale(Hex(0x4a3020), light), rust * Clamp(1.2 - hole / 7, 0, 1));
      if (hole < 3.2) c = Mix(c, Hex(0x020203), Clamp(3.2 - hole, 0, 1));                        // the hole
      else if (hole < 4.4 && hx + hy > 0) c = Mix(c, Scale(Hex(0xb8c4d0), light * light), 0.6);  // its lit far rim
      // The arm's shadow on the table, cast down and to the right of it.
      const double across = (x - ax) * nx + (y - ay) * ny;  // negative below the arm
      const double shadow = Clamp((-across - 40) / 34, 0, 1) * Clamp((-across - 40) / 6, 0, 1);
      c = Scale(c, 1 - 0.75 * Clamp(1 - shadow, 0, 1) * Clamp((-across - 40) / 3, 0, 1) * Clamp((100 + across) / 30, 0, 1));
      p.At(x, y) = c;
    }
  // The arm, lying across from the lower left, the elbow's crease mid-picture.
  Cylinder(p, ax, ay, bx, by, 62, 48, Hex(0xf0ddd0), 0.25, 1);
  // Skin grain, blotches and the lamp's fall-off, only on the arm.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const Rgb c = p.Get(x, y);
      if (c.r < 90 || c.r - c.b < 10) continue;  // not skin
      const double grain = 0.94 + 0.06 * Fractal2(x / 3.0, y / 3.0, 416, 2) + 0.05 * Fractal2(x / 18.0, y / 12.0, 417, 3);
      const double blotch = Clamp(Fractal2(x / 22.0, y / 22.0, 418, 3) - 0.35, 0, 1);
      const double light = 0.35 + 0.75 * pool(x, y);
      p.At(x, y) = Scale(Mix(Scale(c, grain), Hex(0xc89890), blotch * 0.4), light);
    }
  std::vector<std::pair<double, double>> vein;  // the first vein's points, for the needle marks
  for (int k = 0; k < 5; ++k) {  // veins, branching across the inner arm
    double x = 10 + k * 9, y = 168 + k * 5;
    for (int s = 0; s < 42; ++s) {
      const double nx2 = x + 7.5, ny2 = y - 2.5 + 3.5 * Noise2(s / 3.0, k, 412);
      Line(p, x, y, nx2, ny2, 2.2 - 0.25 * k, Scale(Hex(0x4a5890), 0.5 + 0.6 * pool(x, y)), 0.5);
      x = nx2;
      y = ny2;
      if (k == 0) vein.emplace_back(x, y);
    }
  }
  for (int k = 0; k < 4; ++k) {  // the elbow's creases
    const double cx = 150 + k * 7, cy = 128 - k * 3;
    for (int s = -6; s < 6; ++s)
      Line(p, cx + s * 3, cy + 0.08 * s * s - s * 1.2, cx + s * 3 + 3, cy + 0.08 * (s + 1) * (s + 1) - (s + 1) * 1.2, 1,
           Hex(0x7a5a52), 0.5);
  }
  for (int k = 0; k < 60; ++k) {  // fine hairs along the outer arm
    const double x = 10 + HashUnit(k, 1, 419) * 300, y = 150 - x * 0.33 + 40 + HashUnit(k, 2, 419) * 30;
    Line(p, x, y, x + 4, y - 1.5 - HashUnit(k, 3, 419), 0.7, Hex(0x5a4038), 0.45);
  }
  // Old needle marks along the first vein, bruised round, where the first
  // twirl's lens runs along the arm; each numbered in ink under it, 1 to 7
  // toward the needle, which goes in at a ringed 8.
  Grey ink(320, 200);
  for (int k = 0; k < 7; ++k) {
    const double at = 11 + k * 1.35, f = at - std::floor(at);
    const auto [ax0, ay0] = vein[size_t(at)];
    const auto [ax1, ay1] = vein[size_t(at) + 1];
    const double mx = ax0 + (ax1 - ax0) * f, my = ay0 + (ay1 - ay0) * f + 2.5 * Noise2(k, 0.5, 420);
    Disc(p, mx, my, 3.5, Hex(0x8a6a80), 0.25, 3);
    Disc(p, mx, my, 1.4, Hex(0x6a1010), 0.6 + 0.05 * k);
    Write(ink, std::string(1, char('1' + k)), mx - 0.5, my + 3.5, 4.6, -0.3, 0.9, 440 + k);
  }
  // An older wound higher up the arm, where the later swirls pass: a cut
  // sewn shut, its stitches crossing it.
  for (int k = 0; k < 8; ++k) {
    const double x0 = 92 + k * 2.6, y0 = 118 - k * 1.0 + 0.5 * std::sin(k * 0.9);
    const double x1 = x0 + 2.6, y1 = 117 - k * 1.0 + 0.5 * std::sin((k + 1) * 0.9);
    Line(p, x0, y0, x1, y1, 1.6, Scale(Hex(0xb06a64), 0.6 + 0.5 * pool(x0, y0)), 0.8);
    Line(p, x0, y0 + 0.4, x1, y1 + 0.4, 0.6, Hex(0x5a2020), 0.6);
    if (k % 2 == 0) Line(p, x0 + 0.6, y0 - 2.2, x0 + 1.8, y0 + 2.4, 0.7, Hex(0x1a1214), 0.9);
  }
  for (int a = 0; a < 40; ++a) {  // the ring drawn round the place, not quite closed
    const double t0 = 0.3 + a * 0.15, t1 = t0 + 0.15, r0 = 8 + 0.6 * std::sin(t0 * 1.7), r1 = 8 + 0.6 * std::sin(t1 * 1.7);
    if (a < 39) Line(p, 170 + r0 * std::cos(t0), 109 + r0 * 0.8 * std::sin(t0), 170 + r1 * std::cos(t1), 109 + r1 * 0.8 * std::sin(t1), 0.8, Hex(0x202a58), 0.75);
  }
  Write(ink, "8", 159, 99, 5.2, -0.3, 1.0, 447);
  Ink(p, ink, Hex(0x202a58), 0.8);
  // A manila tag on the table above the arm, on its string, where the
  // swirls keep passing; written on it, the number the syringe bears too.
  {
    const double cx = 109, cy = 69, a = -0.22, ca = std::cos(a), sa = std::sin(a);
    const auto inside = [&](double x, double y) {
      const double u = (x - cx) * ca + (y - cy) * sa, v = -(x - cx) * sa + (y - cy) * ca;
      return std::fabs(u) < 15 && std::fabs(v) < 7 && (u + 15) + (7 - std::fabs(v)) > 4;
    };
    for (int y = 55; y < 90; ++y)
      for (int x = 90; x < 140; ++x) {
        const double u = (x + 0.5 - cx) * ca + (y + 0.5 - cy) * sa, v = -(x + 0.5 - cx) * sa + (y + 0.5 - cy) * ca;
        if (inside(x - 1.5, y - 2.5)) p.At(x, y) = Scale(p.Get(x, y), 0.45);  // its shadow
        if (!inside(x + 0.5, y + 0.5)) continue;
        const double eyelet = std::hypot(u + 11, v);
        const double crease = 0.93 + 0.07 * Clamp(1 - std::fabs(u - 4) / 2, 0, 1) * (u > 4 ? -1 : 1);
        Rgb c = Scale(Hex(0xd8c498), (0.5 + 0.5 * pool(x, y)) * crease * (0.95 + 0.05 * Fractal2(x / 2.0, y / 2.0, 441, 2)));
        if (eyelet < 2.8) c = Scale(Hex(0xb8a070), 0.6 + 0.4 * pool(x, y));
        if (eyelet < 1.3) c = Hex(0x0a0a0c);
        p.At(x, y) = c;
      }
    double sx = cx - 11 * ca, sy = cy - 11 * sa;  // the string, trailing off to the left
    for (int k = 0; k < 9; ++k) {
      const double nx2 = sx - 3.2, ny2 = sy + 2 + 1.6 * std::sin(k * 0.9);
      Line(p, sx, sy, nx2, ny2, 0.8, Scale(Hex(0x9a8a68), 0.6 + 0.3 * pool(sx, sy)), 0.9);
      sx = nx2;
      sy = ny2;
    }
    Grey note(320, 200);
    Write(note, "No 13", cx - 7 * ca + 2.6 * sa, cy - 7 * sa - 2.6 * ca, 5.4, a, 0.9, 442);
    Ink(p, note, Hex(0x1a2034), 0.85);
  }
  // The syringe's shadow on the skin, down and to the left of it: the lamp
  // stands above and to the upper left, so it falls toward the viewer.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const double t = Clamp(((x - 296.0) * -110 + (y - 40.0) * 80) / (110.0 * 110 + 80 * 80), 0, 1);
      const double d = std::hypot(x - (296 - 110 * t), y - (40 + 80 * t));
      p.At(x, y) = Scale(p.Get(x, y), 1 - 0.55 * Clamp((17 - d) / 8, 0, 1));
    }
  // The syringe from the upper right down to the crease: plunger, barrel
  // with dark red inside, needle.
  Cylinder(p, 318, 6, 262, 44, 8, 8, Hex(0x8a9298), 0.6, 1);       // plunger rod
  Cylinder(p, 300, 0, 330, 20, 16, 16, Hex(0xa8b0b8), 0.7, 1);     // thumb rest
  Cylinder(p, 268, 39, 198, 86, 17, 17, Hex(0xa80c0c), 0.5, 1);    // the blood inside
  Cylinder(p, 264, 42, 254, 49, 17, 17, Hex(0x202020), 0.3, 1);    // the plunger's rubber seal
  Cylinder(p, 278, 33, 192, 90, 20, 20, Hex(0xd8e8f0), 1.0, 0.3);  // glass barrel
  for (int t = 0; t < 8; ++t) {  // scale marks
    const double x = 250 - t * 8, y = 57 + t * 5.3;
    Line(p, x, y, x + 6, y + 9, 1, Hex(0x101010), 0.7);
  }
  // A paper label round the barrel near its end, the patient's number
  // written on it by hand, along the barrel.
  {
    const double cx = 210, cy = 77.9, ux = 0.830, uy = -0.557;
    Cylinder(p, cx - 7 * ux, cy - 7 * uy, cx + 7 * ux, cy + 7 * uy, 17.5, 17.5, Hex(0xe4dcc4), 0.35, 1);
    Grey note(320, 200);
    Write(note, "13", cx - 4.3 * ux + 3 * uy, cy - 4.3 * uy - 3 * ux, 6, std::atan2(uy, ux), 1.0, 443);
    Ink(p, note, Hex(0x1a2034), 0.9);
  }
  Cylinder(p, 194, 89, 186, 95, 7, 5, Hex(0xb8c0c4), 0.7, 1);  // hub
  Line(p, 187, 95, 170, 107, 1.6, Hex(0xf4f8fc), 1);           // needle
  Line(p, 186, 95, 172, 105, 0.6, Hex(0xffffff), 1);           // its glint
  // Where it goes in: a bead of blood, and a thin run of it down the arm.
  Disc(p, 170, 109, 2.6, Hex(0xb00c0c), 1);
  Disc(p, 169, 108, 0.8, Hex(0xff9a8a), 0.9);
  double rx = 170, ry = 111;
  for (int s = 0; s < 16; ++s) {  // the run curls down the arm's slope, thinning
    const double nx2 = rx - 1.6 - 0.8 * std::sin(s * 0.7), ny2 = ry + 1.2 + 0.5 * std::cos(s * 0.9);
    Line(p, rx, ry, nx2, ny2, 1.6 - s * 0.06, Hex(0x8a0808), 0.9);
    rx = nx2;
    ry = ny2;
  }
  Disc(p, rx, ry, 1.4, Hex(0x8a0808), 0.9);
  // The glass catches the lamp in one long streak along its upper side.
  Line(p, 262, 31, 200, 72, 1.8, Hex(0xffffff), 0.8);
  return p;
}

// The moor by night behind the column: a sky lighter toward the moon on
// the right, hills in three layers fading with distance, a bank of mist
// along the horizon lit from behind the column so that its silhouette
// stands out against it on both sides, standing stones and dead trees on
// the skyline, dark heath in front and the corners fallen into shadow.
Picture Moor() {
  Picture p(320, 200);
  const double moonX = 284, moonY = 30;
  const auto farHills = [](double x) { return 112 + 10 * Fractal2(x / 70.0, 0.5, 426, 4); };  // their skyline's row
  for (int x = 0; x < 320; ++x) {
    const double far = farHills(x);
    const double hills = 126 + 12 * Fractal2(x / 90.0, 0.5, 421, 4);
    const double near = 154 + 9 * Fractal2(x / 50.0, 3.5, 422, 4);
    for (int y = 0; y < 200; ++y) {
      // The sky: black overhead, blue toward the horizon and the moon.
      Rgb c = Mix(Hex(0x02030a), Hex(0x1c2840), Clamp(y / 125.0, 0, 1) * (0.7 + 0.3 * x / 320));
      const double moon = std::hypot(x - moonX, y - moonY);
      c = Mix(c, Hex(0x3a4a66), Clamp(0.6 - moon / 150, 0, 1));
      c = Mix(c, Hex(0x8a98b0), Clamp(0.8 - moon / 30, 0, 1) * 0.4);
      c = Mix(c, Scale(Hex(0xf0f2f4), 0.94 + 0.06 * Fractal2(x / 4.0, y / 4.0, 427, 2)), Clamp(1.6 - moon / 10, 0, 1));
      if (HashUnit(x, y, 423) > 0.996 && y < 100 && moon > 26) c = Scale(Hex(0x9aa0b0), 0.5 + 0.5 * HashUnit(x, y, 428));
      // Far hills, hazy and blue; nearer hills darker.
      if (y > far) c = Mix(Hex(0x1e2838), Hex(0x141c28), Clamp((y - far) / 30, 0, 1));
      if (y > hills) c = Mix(Hex(0x0e131c), Hex(0x070a0e), Clamp((y - hills) / 40, 0, 1));
      // The mist along the horizon, glowing most just behind the column's
      // edges, where the light from behind it spills round.
      const double edge = std::min(std::fabs(x - 72.0), std::fabs(x - 248.0));
      const double glow = 0.35 + 0.65 * std::exp(-edge / 26) + 0.25 * Clamp(1 - std::fabs(x - moonX) / 80, 0, 1);
      const double bank = Clamp(1 - std::fabs(y - 138.0) / 20, 0, 1) * (0.55 + 0.45 * Fractal2(x / 40.0, y / 9.0, 424, 3));
      c = Mix(c, Hex(0x6a7a90), Clamp(bank * glow * 0.75, 0, 0.85));
      // A faint haze rising up the sky behind the column's edges.
      c = Mix(c, Hex(0x4a5a74), Clamp((y - 40) / 100.0, 0, 1) * std::exp(-edge / 14) * 0.45);
      if (y > near) c = Scale(Mix(Hex(0x141a10), Hex(0x040503), (y - near) / 40), 0.8 + 0.3 * Fractal2(x / 6.0, y / 4.0, 425, 2));
      // The corners fall into shadow.
      const double corner = std::hypot((x - 160) / 200.0, (y - 110) / 140.0);
      c = Scale(c, Clamp(1.35 - corner, 0.35, 1));
      p.At(x, y) = c;
    }
  }
  // Standing stones on the far skyline under the moon, small with distance,
  // black against the lit mist.
  for (const auto [x, h, w] : {std::array<double, 3>{258, 9, 3.5}, {266, 6, 3}, {274, 11, 4}, {283, 6, 3}}) {
    const double foot = farHills(x) + 2;
    Line(p, x, foot, x + 0.6, foot - h, w, Hex(0x080a10));
  }
  // Two dead trees on the near skyline, away from the column: a tall one on
  // the left, a smaller, more bent one on the right, so the picture is not
  // a mirror of itself.
  struct DeadTree {
    double x, top, lean;
    int branches;
  };
  for (const DeadTree t : {DeadTree{28, 100, 3, 5}, DeadTree{300, 124, -6, 3}}) {
    Line(p, t.x, 170, t.x + t.lean, t.top, 4, Hex(0x030304));
    for (int b = 0; b < t.branches; ++b) {
      const double y = t.top + 14 + b * 9, s = b % 2 ? 1 : -1;
      const double at = t.x + t.lean * (170 - y) / (170 - t.top);
      Line(p, at + 2, y, at + 2 + s * (16 - b * 2), y - 12 + b, 1.6, Hex(0x030304));
    }
  }
  return p;
}

// A dim violet room behind the head: a vaulted brick wall lit from the
// middle, darker at the edges.
Picture Chamber() {
  Picture p(320, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const int row = y / 10;
      const int bx = (x + (row % 2) * 12) % 24, by = y % 10;
      const bool mortar = bx < 2 || by < 2;
      const double brick = mortar ? 0.35 : 0.75 + 0.25 * HashUnit((x + (row % 2) * 12) / 24, row, 431);
      const double light = Clamp(1.1 - std::hypot((x - 160) / 170.0, (y - 80) / 120.0), 0.08, 1);
      Rgb c = Scale(Mix(Hex(0x2a1a3a), Hex(0x4a3058), brick - 0.4), light * (0.85 + 0.2 * Fractal2(x / 20.0, y / 20.0, 432, 3)));
      const double arch = std::hypot((x - 160) / 130.0, (y - 200) / 190.0);
      if (arch > 1 && arch < 1.06) c = Scale(c, 0.4);  // the vault's edge
      // The dialogue's captions stand in the top corners: the caption glow
      // only adds light, so the wall falls into shadow there.
      const double corner = Clamp((34 - y) / 20.0, 0, 1) * Clamp((std::fabs(x - 160.0) - 40) / 30, 0, 1);
      c = Scale(c, 1 - 0.75 * corner);
      p.At(x, y) = c;
    }
  return p;
}

}  // namespace

void MakePictures(Content& c) {
  c.Put(Entry::LogoPicture, RawBgr(MakersLogo()));
  c.Put(Entry::Logo, TitleLogo());
  c.Put(Entry::ClosingPicture, RawBgr(Closing()));
  c.Put(Entry::Inject, RawBgr(Injection()));
  c.Put(Entry::Back2, RawBgr(Moor()));
  c.Put(Entry::Back1, RawBgr(Chamber()));
}

}  // namespace packgen
