// Textures of made things: tiles, metal, glass, the stained cloth, the x-ray,
// the instrument faces, leather, skin and eye, and the soft light spheres
// that the environment-mapped objects reflect.
#include <algorithm>

#include "content.h"
#include "geometry/world_layout.h"
#include "texture_kit.h"

namespace packgen {
namespace {

using assets::Entry;

Indexed FromColour(const Picture& p) { return Quantise(p, PaletteOf(p)); }

Indexed RustyMetal() {
  const Palette p = Ramp({{0, 0x070404}, {70, 0x3a1c0e}, {150, 0x7c3e1a}, {200, 0x9f6a3c}, {255, 0x6f6a66}});
  return IndexedTexture(p, [](int u, int v) {
    const double rust = TileNoise(u, v, 16, 211, 5);
    double i = 140 + 70 * rust;
    if (rust < -0.3) i = 230 + 25 * TileNoise(u, v, 64, 212, 2);  // bare steel
    if (HashUnit(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 213) > 0.97) i = 40;
    return Clamp(i, 0, 255);
  });
}

// Glass with something dark red behind it.
Indexed BloodGlass() {
  const Palette p = Ramp({{0, 0x140203}, {120, 0x5a0d0c}, {200, 0xa0352a}, {255, 0xf0c0b0}});
  return IndexedTexture(p, [](int u, int v) {
    double i = 120 + 50 * TileNoise(u, v, 8, 221, 4);
    i += 120 * Clamp(Noise2(u / 3.0, v / 50.0, 222, 0) * 2 - 1.2, 0, 1);  // streaks of light
    return Clamp(i, 0, 255);
  });
}

// The x-ray: a hand glowing blue-white in the light box on the north wall.
// The box face covers u 39..189 and v 80..211 (v grows upward there).
Picture Xray() {
  Picture p = ColourTexture([](int u, int v) {
    const bool face = u >= 42 && u <= 186 && v >= 83 && v <= 208;
    if (!face) return Scale(Hex(0x2a2c2c), 0.7 + 0.2 * TileNoise(u, v, 16, 241, 2));  // the metal frame
    return Scale(Hex(0x8fb0c8), 0.55 + 0.08 * TileNoise(u, v, 16, 242, 3));
  });
  const double cx = 114, base = 88;  // wrist at the bottom of the face
  Picture flesh(kTex, kTex);
  auto bone = [&](double x0, double y0, double x1, double y1, double w) {
    Line(p, x0, y0, x1, y1, w + 5, Hex(0xcfe6f5), 0.25);  // soft tissue
    Line(p, x0, y0, x1, y1, w, Hex(0xf4fbff), 0.95);
    Disc(p, x1, y1, w * 0.7, Hex(0xffffff), 0.9);
  };
  bone(cx - 10, base, cx - 12, base + 30, 7);  // radius and ulna
  bone(cx + 10, base, cx + 11, base + 30, 6);
  for (int k = 0; k < 6; ++k) Disc(p, cx - 14 + (k % 3) * 12, base + 36 + (k / 3) * 9, 5, Hex(0xf4fbff), 0.9);  // wrist
  const double fingers[5][3] = {{-34, 30, 0.7}, {-16, 48, 1.0}, {0, 54, 1.05}, {15, 50, 1.0}, {28, 40, 0.85}};
  for (int f = 0; f < 5; ++f) {
    const double angle = (f - 2) * 0.13 + (f == 0 ? -0.5 : 0);
    double x = cx + fingers[f][0] * 0.4, y = base + 50;
    const double lengths[4] = {26, 16, 11, 8};
    for (int s = f == 0 ? 1 : 0; s < 4; ++s) {
      const double len = lengths[s] * fingers[f][2] * (f == 0 ? 1.1 : 1);
      const double x1 = x + std::sin(angle + (f == 0 ? 0.3 : 0)) * len, y1 = y + std::cos(angle) * len;
      bone(x, y, x1, y1, 4.2 - s * 0.5);
      x = x1 + std::sin(angle) * 2;
      y = y1 + 2;
    }
  }
  return p;
}

// Instrument faces, four quarters: dials, switches and lamps, a scope
// screen with knobs, plain riveted metal. Rows grow upward on the panels.
Picture InstrumentFaces() {
  Picture p = ColourTexture([](int u, int v) {
    const Rgb panel = Scale(Hex(0x3d4a42), 0.8 + 0.15 * TileNoise(u, v, 16, 251, 3));
    // The cabinets' own metal: rows 134 (at the floor) to 250 (at the top)
    // run from the dark at their feet up to the light from the lamp.
    if (u >= 128 && v >= 128) {
      const double up = std::clamp((v - 134) / 116.0, 0.0, 1.0);
      return Scale(Hex(0x4a4f4c), (0.3 + 0.8 * up * (2 - up)) * (0.85 + 0.15 * TileNoise(u, v, 8, 252, 3)));
    }
    return (u % 128 < 3 || v % 128 < 3 || u % 128 > 124 || v % 128 > 124) ? Hex(0x101412) : panel;
  });
  auto dial = [&](double x, double y, double r, double needle) {
    Disc(p, x, y, r + 2, Hex(0x151515));
    Disc(p, x, y, r, Hex(0xd8d2b8));
    for (int t = 0; t <= 10; ++t) {
      const double a = M_PI * (1.25 - t * 0.15);
      Line(p, x + std::cos(a) * r * 0.75, y + std::sin(a) * r * 0.75, x + std::cos(a) * r * 0.95, y + std::sin(a) * r * 0.95, 1, Hex(0x202020));
    }
    const double a = M_PI * (1.25 - needle * 1.5);
    Line(p, x, y, x + std::cos(a) * r * 0.85, y + std::sin(a) * r * 0.85, 1.5, Hex(0x901010));
  };
  dial(34, 34, 22, 0.3);
  dial(92, 34, 22, 0.7);
  dial(34, 92, 22, 0.55);
  dial(92, 92, 22, 0.9);
  for (int k = 0; k < 8; ++k) {  // switches and lamps
    const double x = 146 + (k % 4) * 30, y = 30 + (k / 4) * 50;
    Line(p, x, y - 8, x, y + 8, 6, Hex(0x888888));
    Disc(p, x, y + 22, 6, k % 3 == 0 ? Hex(0xff3020) : Hex(0xffb040));
    Disc(p, x - 2, y + 24, 2, Hex(0xffffff), 0.8);
  }
  Disc(p, 64, 200, 46, Hex(0x0a0a0a));  // the scope
  Disc(p, 64, 200, 42, Hex(0x0d2a12));
  for (double x = 24; x < 104; x += 0.5)
    p.Blend(static_cast<int>(x), static_cast<int>(200 + 18 * std::sin(x / 6) * std::exp(-(x - 64) * (x - 64) / 900)), Hex(0x7dff8a), 1);
  dial(30, 140, 10, 0.2);
  dial(98, 140, 10, 0.8);
  for (int k = 0; k < 16; ++k) Disc(p, 136 + (k % 4) * 36, 136 + (k / 4) * 36, 3, Hex(0x202422));  // rivets
  // The front panels catch the lamp's light at the top and fall darker
  // toward the floor (their rows grow upward).
  for (int v = 0; v < kTex; ++v)
    for (int u = 0; u < kTex; ++u)
      if (u < 128 || v < 128) p.At(u, v) = Scale(p.Get(u, v), 0.62 + 0.38 * (v % 128) / 127.0);
  return p;
}

// Face paint for the head, laid out as the head's planar mapping reads it:
// u = x * 420/1024 + 128, v = y * 420/1024 + 50, wrapping every 256.
Picture Skin() {
  const double k = 420.0 / 1024;
  return ColourTexture([&](int u, int v) {
    const double x = (u - 128) / k;
    const double y = v >= 167 ? (v - 306) / k : (v - 50) / k;
    Rgb c = Scale(Hex(0xeee4dc), 0.92 + 0.08 * TileNoise(u, v, 16, 271, 4));
    c = Mix(c, Hex(0xa9a4b8), Clamp(0.25 * TileNoise(u, v, 8, 272, 3) + 0.15, 0, 1));  // bruised, cold
    auto g = [](double dx, double dy, double sx, double sy) { return std::exp(-dx * dx / (sx * sx) - dy * dy / (sy * sy)); };
    for (double ex : {double(layout::kEye1.x), double(layout::kEye2.x)}) {
      c = Mix(c, Hex(0x5b4a60), Clamp(0.75 * g(x - ex, y - layout::kEye1.y, 75, 52), 0, 1));   // hollow sockets
      c = Mix(c, Hex(0x3a2e2a), Clamp(0.55 * g(x - ex * 0.95, y + 75, 70, 13), 0, 1));         // brows
    }
    const double my = layout::kMouth.y;
    c = Mix(c, Hex(0x2a0a0c), Clamp(1.2 * g(x, y - my, 60, 12), 0, 1));  // the mouth
    c = Mix(c, Hex(0x8c4a4e), Clamp(0.7 * g(std::fabs(x) - 55, y - my, 30, 20), 0, 1));
    c = Mix(c, Hex(0x30201e), Clamp(g(std::fabs(x) - 18, y - 105, 9, 6), 0, 1));  // nostrils
    c = Mix(c, Hex(0x8a7a80), Clamp(0.4 * g(x, y - 240, 90, 25), 0, 1));  // under the chin
    // The key light, from the viewer's upper left as the room's lamp and
    // the glossy light the head reflects both fall: the head's front taken
    // as a sphere, lit by its normal, with the side and the jaw's underside
    // turned away going dark.
    const double nx = Clamp((x - layout::kHeadCentre.x) / layout::kHeadRadius.x, -1, 1);
    const double ny = Clamp((y - layout::kHeadCentre.y) / layout::kHeadRadius.y, -1, 1);
    const double nz = -std::sqrt(std::fmax(1 - nx * nx - ny * ny, 0.0));
    const double lx = -0.42, ly = -0.42, lz = -0.8;
    double lambert = std::fmax(nx * lx + ny * ly + nz * lz, 0.0);
    if (y > 250) lambert = std::fmin(lambert, 0.3);  // the neck, under the jaw
    // The environment the head reflects darkens every face that turns
    // down from the eye, so the lower face is painted up against it: else
    // it sank into a dark mask below the brow.
    const double under = y < 250 ? Clamp((ny + 0.15) / 0.7, 0, 1) : 0;
    return Scale(c, 0.46 + 0.6 * lambert + 0.32 * under);
  });
}

// An eyeball with the iris at texel (128, 128): pale iris, red veins.
Picture Eye() {
  return ColourTexture([](int u, int v) {
    const double dx = u - 128, dy = v - 128, r = std::hypot(dx, dy);
    Rgb c = Mix(Hex(0xeae4da), Hex(0x9a7e78), Clamp((r - 55) / 60, 0, 1));
    // A faint red flush toward the rim rather than thread veins, which came
    // out as single red pixels that sparkled as the head moved.
    c = Mix(c, Hex(0xb04a44), Clamp((r - 80) / 60, 0, 0.35) * (0.6 + 0.4 * Noise2(std::atan2(dy, dx) * 3, 0.5, 281, 0)));
    if (r < 44) c = Mix(Hex(0x8fa0a8), Hex(0x4e5e68), Clamp(0.5 + 0.5 * Noise2(std::atan2(dy, dx) * 8, 0.5, 282, 0), 0, 1));
    if (r < 44 && r > 40) c = Hex(0x2c3438);
    if (r < 17) c = Hex(0x050505);
    if (std::hypot(dx + 12, dy + 14) < 6) c = Hex(0xffffff);  // a glint
    // The eye is not lit by the renderer: shade it here, the white dimming
    // toward the rim and under the upper lid's shadow, so that it sits in
    // the face instead of glowing on it.
    const double rim = Clamp((r - 60) / 55, 0, 1), lid = Clamp((-dy - 45) / 50, 0, 1);
    return Scale(c, (1 - 0.45 * rim) * (1 - 0.5 * lid) * 0.85);
  });
}

// Iron for the head scene's stand and table, lit from above: `height`
// gives, for a texel row, how far above the floor (0) toward the top of
// the piece (1) the mapping puts it, and the iron darkens toward the floor.
// Rust in broad patches; no scratches a texel wide, which sparkled.
template <typename Height>
Indexed Iron(uint32_t seed, uint32_t base, Height height) {
  const Palette p = Ramp({{0, 0x050505}, {90, 0x2a2826}, {170, base}, {200, 0x8a8784}, {201, 0x4a2612}, {255, 0x9a5a2c}});
  return IndexedTexture(p, [=](int u, int v) {
    const double shade = 0.4 + 0.7 * Clamp(height(v), 0, 1);
    const double rust = TileNoise(u, v, 8, seed, 3);
    if (rust > 0.45) return 201 + Clamp((rust - 0.45) * 120 * shade, 0, 54);
    const double i = (140 + 40 * TileNoise(u, v, 16, seed + 1, 3)) * shade;
    return Clamp(i, 0, 200);
  });
}

// The head scene's meter: one large gauge where the box's face maps
// (around texel 136, 106), small ones beside it.
Picture Gauges() {
  Picture p = ColourTexture([](int u, int v) { return Scale(Hex(0x2e2a26), 0.8 + 0.2 * TileNoise(u, v, 16, 291, 3)); });
  auto gauge = [&](double x, double y, double r, double needle) {
    Disc(p, x, y, r + 4, Hex(0x8a8070));
    Disc(p, x, y, r, Hex(0xe0d6b0));
    for (int t = 0; t <= 12; ++t) {
      const double a = M_PI * (0.15 + t * 0.058);
      Line(p, x - std::cos(a) * r * 0.7, y - std::sin(a) * r * 0.7, x - std::cos(a) * r * 0.92, y - std::sin(a) * r * 0.92, 1.2, Hex(0x1a1a1a));
    }
    const double a = M_PI * (0.15 + needle * 0.7);
    Line(p, x, y, x - std::cos(a) * r * 0.85, y - std::sin(a) * r * 0.85, 2, Hex(0x801010));
    Disc(p, x, y, 3, Hex(0x202020));
  };
  gauge(136, 112, 34, 0.8);
  gauge(96, 70, 14, 0.3);
  gauge(176, 70, 14, 0.6);
  gauge(30, 30, 20, 0.5);
  gauge(220, 220, 20, 0.2);
  return p;
}

}  // namespace

void MakeMadeTextures(Content& c) {
  c.PutTexture(Entry::Infenv2Bmp, FromColour(LightSphere(Hex(0x06080a), Hex(0x7d8c96), Hex(0xf4f8ff), -0.5, -0.8, 9, 301)));
  // The shackles and chain hang among the amber lights that tumble round
  // the prisoner: their iron catches that light.
  c.PutTexture(Entry::Infenv2sBmp, FromColour(LightSphere(Hex(0x040304), Hex(0x4a3428), Hex(0xffc890), 0.4, -0.7, 10, 302)));
  c.PutTexture(Entry::PhnglitBmp, FromColour(LightSphere(Hex(0x281e1a), Hex(0xd8ccbc), Hex(0xfff6e6), -0.3, -0.5, 6, 303)));
  // The straps' rubber: the chair's straps carry inward normals (chair.cpp),
  // so its light stands mirrored here to fall from the upper left on screen.
  c.PutTexture(Entry::PhnbarnBmp, FromColour(LightSphere(Hex(0x060505), Hex(0x3a302c), Hex(0xc0b4a8), 0.4, 0.6, 10, 304)));
  c.PutTexture(Entry::SzajenvBmp, FromColour(LightSphere(Hex(0x1a0204), Hex(0x8c2a30), Hex(0xf0a0a0), 0.2, 0.6, 8, 305)));
  c.PutTexture(Entry::OldmetalBmp, RustyMetal());
  c.PutTexture(Entry::VeruvegBmp, BloodGlass());
  c.PutTexture(Entry::Muszert2Bmp, FromColour(InstrumentFaces()));
  c.PutTexture(Entry::Smink82Bmp, FromColour(Skin()));
  c.PutTexture(Entry::Eyetex1Bmp, FromColour(Eye()));
  // The stand's mapping: v = y * 80/1024 - 97 (wrapping), the floor at
  // y = 1500 and the neck's cup at about 480.
  c.PutTexture(Entry::Vastex3Bmp, Iron(311, 0x5a5650, [](int v) {
    const double y = (v < 128 ? v + 97 : v - 159) * 1024 / 80.0;
    return 1 - (y - 480) / 1020;
  }));
  // The table's: v = y * 58/1024 + 128, its top at y = 750.
  c.PutTexture(Entry::Asztex3Bmp, Iron(312, 0x4c5448, [](int v) {
    const double y = (v - 128) * 1024 / 58.0;
    return y < 810 ? 1.2 : 0.8 - (y - 810) / 860;
  }));
  c.PutTexture(Entry::Vasmusz2Bmp, FromColour(Gauges()));
  c.Put(Entry::RontgenRaw, RawBgr(Xray()));
}

}  // namespace packgen
