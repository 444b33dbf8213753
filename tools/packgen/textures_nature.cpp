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

}  // namespace

// Bark as the trees' mapping lays it: u runs round the trunk (some 50
// texels across a trunk's face, its two sides folded onto the same
// columns) and v up it (a tile is about 1,500 units of height). Plates of
// bark between dark vertical furrows, broken across here and there; moss
// only as soft olive patches sunk in the furrows, broad enough in u that
// the fold never mirrors it into chevrons. The moonlight is painted over it
// by the forest generator.
Indexed Bark() {
  const Palette p = Ramp({{0, 0x060708}, {50, 0x1e1f1e}, {100, 0x4a4943}, {140, 0x7f7c70}, {159, 0xaaa697},
                          {160, 0x0a0f08}, {210, 0x2b3a20}, {255, 0x5c6e3e}});
  constexpr int kFurrows = 22;  // round the tile: five or six across a trunk
  return IndexedTexture(p, [](int u, int v) {
    const double wander = 0.45 * TileNoise(u, v, 4, 7, 3) + 0.12 * TileNoise(u, v, 16, 8, 2);
    const double phase = u * double(kFurrows) / kTex + wander;
    const double ridge = std::pow(0.5 - 0.5 * std::cos(2 * M_PI * phase), 0.7);  // 0 deep in a furrow
    // Each plate is cracked across at heights of its own.
    const int plate = ((int(std::floor(phase)) % kFurrows) + kFurrows) % kFurrows;
    const double across = v * 9.0 / kTex + HashUnit(static_cast<uint32_t>(plate), 3) + 0.2 * TileNoise(u, v, 8, 9, 2);
    const double crack = std::fabs(across - std::round(across));
    double bark = 58 + 62 * ridge * (0.8 + 0.3 * TileNoise(u, v, 16, 10, 3)) + 22 * TileNoise(u, v, 32, 11, 3);
    // A crack runs only part of the way across its plate and fades out
    // toward the furrows: whole rings of them read as seams in the trunk.
    if (crack < 0.04 && ridge > 0.45) bark *= 0.72 + 0.28 * std::max(crack / 0.04, (0.75 - ridge) / 0.3);
    const double patch = TileNoise(u, v, 4, 12, 3);
    const double moss = Clamp((patch - 0.05) * 3, 0, 1) * (1 - 0.8 * ridge);
    if (moss > 0.3) return 160 + Clamp(25 + 90 * moss + 12 * TileNoise(u, v, 32, 13, 2), 0, 95);
    return Clamp(bark, 0, 159);
  });
}

// The forest floor: fallen leaves, each its own shade of brown, curling
// dark at the edges over black earth, and a few pale twigs.
// Two ramps, as the painted light scales each within its own: brown leaves
// and earth below 200, mossy leaves and twigs from 200 up. In one ramp a
// mossy leaf in shade fell back onto the browns' pale top and came out tan,
// a scatter of bright patches that read as camouflage in the fog.
Indexed LeafLitter() {
  const Palette p = Ramp({{0, 0x040403}, {70, 0x211a11}, {150, 0x4f3d25}, {199, 0x6a553a},
                          {200, 0x0c0e08}, {235, 0x3a3e26}, {255, 0x8c8a72}});
  return IndexedTexture(p, [](int u, int v) {
    // Leaves about 90 units across (48 to the tile), dull brown: larger,
    // brighter or more orange, they read as paving stones from the height
    // of the eye.
    constexpr int kLeaves = 48;
    const double wu = u * kLeaves / 256.0 + 0.5 * TileNoise(u, v, 8, 14, 2);
    const double wv = v * kLeaves / 256.0 + 0.5 * TileNoise(u, v, 8, 15, 2);
    double second;
    uint32_t leaf;
    const double cell = Cells2(wu, wv, 28, kLeaves, &second, &leaf);
    const double edge = Clamp((second - cell) * 3, 0, 1);
    const double shade = (leaf % 1000) / 1000.0;
    // Each leaf its own shade, dark only in the gaps between them: lit
    // from the middle out, they read as paving.
    double i = 58 + 85 * shade + 22 * TileNoise(u, v, 32, 12, 2) - 40 * (1 - edge) * (1 - edge) * (1 - edge);
    if (leaf % 13 == 0) i = 225 + 12 * edge;  // a dull green, mossy leaf
    if (std::fabs(Noise2(u / 20.0, v / 3.0, 13, 0)) < 0.015) i = 250;  // twigs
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

// The tunnel's rock, as its mapping lays it on the walls: some 7 world
// units a texel, a texture tile some 1,750 units of passage by 1,500 of
// height. As the ring turns, the mapping swings the texture round on the
// walls, so the rock has no grain that would read as streaks when it runs
// across the passage: broken blocks of their own tone, split by dark
// cracks, with faint beds through them.
//
// In the cracks sit clumps of amber crystal that glow and throw their
// light on the rock close round them: the lights that stream out of the
// dark, the ones the caption asks the viewer to follow. The rock is kept
// dim, so the passage reads as lit by them, the glows shrinking into the
// distance where its depth is; lit brighter, with wide pools, the walls
// ran together into one smeared orange. The crystals come in clumps of
// uneven sizes: a few alike, evenly spread, the tiling showed them as a
// grid of dots, like wallpaper.
Indexed TunnelRock() {
  const Rgb deep = Hex(0x060403), mid = Hex(0x35251a), lit = Hex(0x8a6a48);
  const Rgb glow = Hex(0xff8420), core = Hex(0xfff4c8);
  struct Cluster { double u, v, size; };
  std::vector<Cluster> clusters;
  static constexpr double kClumps[][2] = {{52, 60}, {186, 30}, {118, 176}, {226, 206}, {14, 150}};
  for (int c = 0; c < 5; ++c)
    for (int k = 0; k < 2 + c % 3; ++k) {
      const double a = 2 * M_PI * HashUnit(c, k, 922), reach = k == 0 ? 0 : 7 + 9 * HashUnit(c, k, 923);
      clusters.push_back({kClumps[c][0] + reach * std::cos(a), kClumps[c][1] + reach * std::sin(a),
                          k == 0 ? 7 + 5 * HashUnit(c, 924) : 2.5 + 3.5 * HashUnit(c, k, 925)});
    }
  Picture p = ColourTexture([&](int u, int v) {
    const double wu = u * 5.0 / kTex + 0.4 * TileNoise(u, v, 4, 913, 3), wv = v * 5.0 / kTex + 0.4 * TileNoise(u, v, 4, 914, 3);
    double second;
    uint32_t id;
    const double d = Cells2(wu, wv, 915, 5, &second, &id);
    const double rim = second - d;  // small near a block's edge
    double l = 0.28 + 0.3 * HashUnit(id, 916);
    l *= 0.8 + 0.25 * Smooth(rim / 0.4);                    // broken faces, a little lighter inward
    l += 0.06 * std::sin(v * 2 * M_PI / 32 + 2 * TileNoise(u, v, 4, 917, 2));  // faint beds
    l += 0.16 * TileNoise(u, v, 16, 918, 4) + 0.05 * TileNoise(u, v, 64, 919, 2);  // grain and grit
    if (rim < 0.025 + 0.02 * TileNoise(u, v, 16, 920, 2)) l *= 0.45;  // the cracks
    l = Clamp(l, 0, 1);
    Rgb c = l < 0.5 ? Mix(deep, mid, l * 2) : Mix(mid, lit, (l - 0.5) * 2);
    for (const Cluster& k : clusters) {
      const double du = std::fmod(u - k.u + 384, 256.0) - 128, dv = std::fmod(v - k.v + 384, 256.0) - 128;
      const double r = std::hypot(du, dv);
      // The light thrown on the rock, warm and wide.
      const double pool = std::exp(-r * r / (30 * k.size));
      c = Rgb{std::min(255.0, c.r * (1 + 1.2 * pool) + 120 * pool), std::min(255.0, c.g * (1 + 0.8 * pool) + 55 * pool),
              c.b * (1 + 0.2 * pool)};
      // The crystal pocket: an uneven heart of glowing stone.
      const double edge = k.size * (0.8 + 0.35 * TileNoise(u, v, 32, 921, 2));
      if (r < edge) c = Mix(glow, core, Smooth(1.2 - r / edge));
    }
    return c;
  });
  return Quantise(p, PaletteOf(p));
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
  c.PutTexture(Entry::Caveb3bBmp, TunnelRock());
  // The hall's rock is kept darker than what stands in it, so the pillars,
  // the stalactites and the lights read against it rather than melting into
  // one grey-blue wall.
  c.PutTexture(Entry::Caveb3Bmp, Rock(72, {{0, 0x020304}, {95, 0x161e2a}, {185, 0x3a4a60}, {255, 0x7890b0}}, 0.06));
  c.PutTexture(Entry::BarrockBmp, PillarRock());
  c.PutTexture(Entry::GranitrdBmp, Granite());
  c.PutTexture(Entry::OldwoodBmp, Planks(82, 0x090705, 0x1c150e, 0x342719));  // the laboratory's ceiling, over the lamp's light
  c.PutTexture(Entry::AshsenBmp, WeatheredWood(83, 0x1a1a19, 0x44433f, 0x75736c, 6));  // the shelf and the case, away from the lamp
}

}  // namespace packgen
