// Textures of grown and broken things: mossy bark, leaf litter, stone,
// concrete, weathered wood, rock of the tunnel, the cave and the chair's
// slab, granite for the stalactites, planks for the laboratory.
#include <algorithm>
#include <cmath>

#include "content.h"
#include "texture_kit.h"
#include "textures_nature.h"

namespace packgen {
namespace {

using assets::Entry;

// Bark: narrow vertical furrows (the trees' mapping stretches u round the
// trunk), green moss patches creeping up from below.
Indexed Bark() {
  // Bright enough that the trunks in the middle distance still read as
  // bark against the dark once the depth has dimmed them.
  const Palette p = Ramp({{0, 0x070908}, {60, 0x28291f}, {120, 0x55503f}, {159, 0x8c7f64},
                          {160, 0x10220d}, {210, 0x3a6024}, {255, 0x78a042}});
  return IndexedTexture(p, [](int u, int v) {
    const double furrow = std::fabs(Noise2(u / 3.0, v / 40.0, 1, 0) + 0.6 * Noise2(u / 1.5, v / 18.0, 2, 0));
    const double ridge = TileNoise(u, v, 32, 3, 3);
    const double bark = Clamp(150 * (0.35 + 0.6 * furrow + 0.25 * ridge), 0, 159);
    const double moss = TileNoise(u, v, 8, 4, 4) + 0.3 * TileNoise(u, v, 64, 5, 2);
    if (moss > 0.35) return 160 + Clamp((moss - 0.35) * 120 + 40 * TileNoise(u, v, 64, 6, 2), 0, 95);
    return bark;
  });
}

}  // namespace

// The forest floor: fallen leaves, each its own shade of brown, curling
// dark at the edges over black earth, and a few pale twigs.
Indexed LeafLitter() {
  const Palette p = Ramp({{0, 0x040403}, {70, 0x231b10}, {150, 0x5e4420}, {200, 0x92692f}, {230, 0x4a572e}, {255, 0x9c9a80}});
  return IndexedTexture(p, [](int u, int v) {
    // Leaves about 90 units across (48 to the tile), dark brown with their
    // edges only a little darker: larger and brighter, they read as
    // orange paving stones from the height of the eye.
    constexpr int kLeaves = 48;
    const double wu = u * kLeaves / 256.0 + 0.5 * TileNoise(u, v, 8, 14, 2);
    const double wv = v * kLeaves / 256.0 + 0.5 * TileNoise(u, v, 8, 15, 2);
    double second;
    uint32_t leaf;
    const double cell = Cells2(wu, wv, 28, kLeaves, &second, &leaf);
    const double edge = Clamp((second - cell) * 3, 0, 1);
    const double shade = (leaf % 1000) / 1000.0;
    double i = 62 + 100 * edge * (0.45 + 0.55 * shade) + 18 * TileNoise(u, v, 32, 12, 2);
    if (leaf % 9 == 0) i = 212 + 14 * edge;  // a green, mossy leaf
    if (std::fabs(Noise2(u / 20.0, v / 3.0, 13, 0)) < 0.015) i = 240;  // twigs
    return Clamp(i, 0, 255);
  });
}

// Concrete: grey, pitted, stained dark where rain ran down it, lichen in
// its darker shades. Darker than new concrete: by night and unlit it would
// be the brightest thing in the forest; the moonlight painted into it
// brings its lit faces up.
Indexed Concrete() {
  const Palette p = Ramp({{0, 0x0b0c0a}, {90, 0x30352c}, {170, 0x6c6d64}, {255, 0xaaa79d}});
  return IndexedTexture(p, [](int u, int v) {
    double i = 165 + 40 * TileNoise(u, v, 16, 21, 5);
    if (HashUnit(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 22) > 0.985) i -= 90;  // pits
    i -= 55 * Clamp(TileNoise(u, v, 4, 23, 3) + 0.2 * Noise2(u / 2.0, v / 30.0, 24, 0), 0, 1);  // streaks
    return Clamp(i, 0, 255);
  });
}

// Field stones: rounded cells, grey with lichen.
Indexed Stones() {
  const Palette p = Ramp({{0, 0x080808}, {60, 0x2e2e2b}, {170, 0x77766e}, {200, 0x9b9a90}, {201, 0x3b4a2a}, {255, 0x8d9a5c}});
  return IndexedTexture(p, [](int u, int v) {
    double second;
    const double d = Cells2(u / 32.0, v / 32.0, 31, 8, &second);
    const double crack = Clamp((second - d) * 6, 0, 1);
    const double lichen = TileNoise(u, v, 16, 32, 3);
    if (lichen > 0.5 && crack > 0.3) return 201 + Clamp((lichen - 0.5) * 100, 0, 54);
    return Clamp(40 + 130 * crack + 30 * TileNoise(u, v, 32, 33, 3), 0, 200);
  });
}

namespace {

// Grey, weathered boards with dark grain and knots.
Indexed WeatheredWood(uint32_t seed, uint32_t dark, uint32_t mid, uint32_t light, int boards) {
  const Palette p = Ramp({{0, 0x030303}, {70, dark}, {170, mid}, {255, light}});
  return IndexedTexture(p, [=](int u, int v) {
    const int board = v * boards / kTex;
    const double edge = std::min(std::fabs(double(v * boards % kTex)), double(kTex - v * boards % kTex)) / boards;
    const double shift = HashUnit(board, seed) * 256;
    const double grain = Noise2((u + shift) / 40.0, v * 3.0, seed + 1, 0) * 0.6 + Noise2((u + shift) / 9.0, v / 1.5, seed + 2, 0) * 0.4;
    double i = 150 + 70 * grain + 25 * TileNoise(u, v, 8, seed + 3, 3) + 20 * (HashUnit(board, seed, 9) - 0.5);
    if (edge < 1.5) i = 25;  // the gap between boards
    const double kx = std::fmod(u + shift, 256.0) - 128, ky = v - (board + 0.5) * kTex / boards;
    if (HashUnit(board, seed, 4) > 0.5 && kx * kx / 60 + ky * ky < 12) i = 50 + kx * kx / 40;  // a knot
    return Clamp(i, 0, 255);
  });
}

// Rock: broken faces lit unevenly, with cracks. `cells` facets across the
// texture, `octaves` of detail.
Indexed Rock(uint32_t seed, std::initializer_list<Stop> palette, double crackWidth, int cells = 6, int octaves = 5) {
  const Palette p = Ramp(palette);
  const double size = double(kTex) / cells;
  return IndexedTexture(p, [=](int u, int v) {
    // Warped cells: broken, uneven facets rather than paving.
    const double wu = u / size + 0.45 * TileNoise(u, v, 4, seed + 7, 3), wv = v / size + 0.45 * TileNoise(u, v, 4, seed + 8, 3);
    double second;
    const double d = Cells2(wu, wv, seed, cells, &second);
    const double slope = Clamp((second - d) * 2, 0, 1);  // facets lit toward their middles
    double i = 100 + 80 * TileNoise(u, v, 16, seed + 1, octaves) + 45 * slope;
    if (second - d < crackWidth * (0.5 + TileNoise(u, v, 16, seed + 9, 2))) i *= 0.4;
    return Clamp(i, 0, 255);
  });
}

// The nearest of a tiling set of points, one per cell, with the offset to
// it: enough to light each broken face of rock as a tilted plane.
struct Facet {
  double distance, second;  // to the nearest and the next point, in cells
  double dx, dy;            // from the point to the sample, in cells
  uint32_t id;
};
Facet NearestFacet(double x, double y, uint32_t seed, int period) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  Facet f{9, 9, 0, 0, 0};
  for (int gy = cy - 1; gy <= cy + 1; ++gy)
    for (int gx = cx - 1; gx <= cx + 1; ++gx) {
      const auto hx = static_cast<uint32_t>(((gx % period) + period) % period);
      const auto hy = static_cast<uint32_t>(((gy % period) + period) % period);
      const double px = gx + 0.15 + 0.7 * HashUnit(hx, hy, seed, 1), py = gy + 0.15 + 0.7 * HashUnit(hx, hy, seed, 2);
      const double d = std::hypot(x - px, y - py);
      if (d < f.distance) {
        f.second = f.distance;
        f = {d, f.second, x - px, y - py, Hash(hx, hy, seed, 3)};
      } else if (d < f.second) {
        f.second = d;
      }
    }
  return f;
}

// The tunnel's rock: big broken faces, each a plane tilted its own way and
// lit from above, so that neighbouring faces stand apart from bright ochre
// to deep brown, split by black cracks. The plasma shade that drifts over it
// then reads as light moving across rock rather than a tint on a smear.
Indexed TunnelRock() {
  const Palette p = Ramp({{0, 0x060302}, {40, 0x2a1a0e}, {110, 0x7a4c2a}, {180, 0xc08650}, {230, 0xecb676}, {255, 0xfff0c4}});
  constexpr int kFacets = 4;  // 64 texels a face
  return IndexedTexture(p, [](int u, int v) {
    const double wu = u * kFacets / double(kTex) + 0.35 * TileNoise(u, v, 4, 91, 3);
    const double wv = v * kFacets / double(kTex) + 0.35 * TileNoise(u, v, 4, 92, 3);
    const Facet f = NearestFacet(wu, wv, 93, kFacets);
    // The face's tilt: a random slope toward a random side, and how much it
    // faces the light overall.
    const double turn = (f.id % 1024) / 1024.0 * 2 * M_PI, tilt = 0.6 + 0.9 * ((f.id >> 10) % 256) / 256.0;
    const double facing = 0.15 + 0.85 * ((f.id >> 18) % 256) / 256.0;
    const double slope = tilt * (f.dx * std::cos(turn) + f.dy * std::sin(turn));
    double light = 55 + 180 * facing + 70 * slope;
    const double rim = f.second - f.distance;  // small near the face's edges
    if (rim < 0.12) light += 40 * (1 - rim / 0.12) * (facing > 0.5 ? 1 : -1);  // edges catch light or fall dark
    // Each face broken again into smaller chips, tilted a little apart.
    const Facet chip = NearestFacet(wu * 2, wv * 2, 97, 2 * kFacets);
    const double chipTurn = (chip.id % 1024) / 1024.0 * 2 * M_PI;
    light += 45 * (chip.dx * std::cos(chipTurn) + chip.dy * std::sin(chipTurn)) + 20 * (((chip.id >> 12) % 256) / 256.0 - 0.5);
    if (chip.second - chip.distance < 0.05) light *= 0.55 + 9 * (chip.second - chip.distance);  // fine fractures
    light += 14 * TileNoise(u, v, 32, 94, 3) + 8 * TileNoise(u, v, 128, 95, 1);  // grit
    if (rim < 0.035 + 0.03 * TileNoise(u, v, 16, 96, 2)) light = 6 + 20 * rim / 0.065;  // the cracks between
    // Held well down from the brightest ochre: a wall that glares everywhere
    // hides the dark the depth brings, the far end and the ribs' rims with
    // it, and leaves the captions no dark to stand on.
    return Clamp(12 + 0.6 * light, 0, 255);
  });
}

// Granite for the stalactites: speckled, the cold grey of the hall's rock.
Indexed Granite() {
  const Palette p = Ramp({{0, 0x06080b}, {90, 0x262d36}, {180, 0x56616e}, {230, 0x7f8a96}, {255, 0xb0bac4}});
  return IndexedTexture(p, [](int u, int v) {
    const double speck = HashUnit(static_cast<uint32_t>(u), static_cast<uint32_t>(v), 51);
    double i = 120 + 50 * TileNoise(u, v, 16, 52, 4);
    if (speck > 0.9) i += 70;
    if (speck < 0.08) i -= 70;
    return Clamp(i, 0, 255);
  });
}

// Floor planks: long boards along u, dark and scuffed.
Indexed Planks(uint32_t seed, uint32_t dark, uint32_t mid, uint32_t light) { return WeatheredWood(seed, dark, mid, light, 8); }

// The dungeon's pillars (and the laboratory's cave mouth): grey-blue rock
// like the hall's. Both take rows from height (60/1024 texels a unit, offset
// 484); rows 117..150 are the pillars' feet, which only the pillars reach:
// they fall dark where the pillars meet the floor.
Indexed PillarRock() {
  Indexed t = Rock(73, {{0, 0x040506}, {90, 0x1c222a}, {180, 0x47515c}, {255, 0x8793a0}}, 0.05);
  for (int v = 117; v < 150; ++v)
    for (int u = 0; u < kTex; ++u) {
      uint8_t& i = t.pixels[v * kTex + u];
      i = static_cast<uint8_t>(i * (0.4 + 0.6 * (v - 117) / 33.0));
    }
  return t;
}

}  // namespace

void MakeNatureTextures(Content& c) {
  c.PutTexture(Entry::Farrock2Bmp, Bark());
  c.PutTexture(Entry::Caveb3bBmp, TunnelRock());
  // The hall's rock is kept darker than what stands in it, so the pillars,
  // the stalactites and the lights read against it rather than melting into
  // one grey-blue wall.
  c.PutTexture(Entry::Caveb3Bmp, Rock(72, {{0, 0x010203}, {95, 0x10161f}, {185, 0x2b3749}, {255, 0x5e7190}}, 0.06));
  c.PutTexture(Entry::BarrockBmp, PillarRock());
  c.PutTexture(Entry::GranitrdBmp, Granite());
  c.PutTexture(Entry::OldwoodBmp, Planks(82, 0x090705, 0x1c150e, 0x342719));  // the laboratory's ceiling, over the lamp's light
  c.PutTexture(Entry::AshsenBmp, WeatheredWood(83, 0x1a1a19, 0x44433f, 0x75736c, 6));  // the shelf and the case, away from the lamp
}

}  // namespace packgen
