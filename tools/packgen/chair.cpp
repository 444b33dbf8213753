// The chair on its rock: a chrome frame with a head ring and a cap, rubber
// straps, a cracked leather seat and back, on a broken slab of stone.
#include <cmath>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"
#include "texture_kit.h"

namespace packgen {
namespace {

using assets::Entry;

const Vec3 kAt{double(layout::kChair.x), double(layout::kChair.y), double(layout::kChair.z)};
const double kSeat = layout::kSeatHeight;
// The back: a thick pad leaning back about its foot. Thick enough that, as
// the seat's planar mapping (along z) reads it, its front and rear faces
// fall on separate rows of the leather texture and can be lit apart.
const double kBackFront = 215, kBackRear = 315, kBackLean = -0.1;
const Vec3 kBackPivot{0, kBackFront, kSeat + 30};

// The rock, and below its shoulder a wide skirt of ground that falls away
// into the dark: a rock standing alone in black read as a chair floating
// in a void.
Mesh Rock() {
  Mesh m;
  const double r = layout::kRockRadius;
  AddLathe(m, kAt + Vec3{0, 0, 10}, {0, 0, -1}, {1, 0, 0}, {0, 30, 220, 480, 500}, {0, r * 0.85, r, r * 2.1, 0}, 9);
  for (Vec3& v : m.vertices) {
    const Vec3 d = v - kAt;
    const double n = Fractal3(d.x / 500, d.y / 500, d.z / 500, 101, 3);
    v = v + Vec3{d.x * 0.18 * n, d.y * 0.18 * n, d.z < -50 ? 90 * n : 15 * n};
  }
  m.normals.clear();
  return m;
}

void Bar(Mesh& m, Vec3 a, Vec3 b, double r) { AddTube(m, {kAt + a, kAt + b}, {r, r}, 6, {0, 0, 1}); }

Mesh Frame() {
  Mesh m;
  const double w = 250, d = 250, top = kSeat;
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2) Bar(m, {sx * w, sy * d, 0}, {sx * w, sy * d, top}, 24);  // legs
  Bar(m, {-w, -d, top}, {w, -d, top}, 20);  // seat frame
  Bar(m, {-w, d, top}, {w, d, top}, 20);
  Bar(m, {-w, -d, top}, {-w, d, top}, 20);
  Bar(m, {w, -d, top}, {w, d, top}, 20);
  // The cross bars lie low, on the foot plate: higher, the rear one showed a
  // hair of black between itself and the far edge of the rock.
  Bar(m, {-w, -d, 80}, {w, -d, 80}, 16);  // cross bars
  Bar(m, {-w, d, 80}, {w, d, 80}, 16);
  for (double s = -1; s <= 1; s += 2) {
    Bar(m, {s * w, d, top}, {s * w * 0.9, d + 60, 1300}, 22);   // back posts
    AddTube(m, {kAt + Vec3{s * w, d, 700}, kAt + Vec3{s * (w + 40), -20, 700}, kAt + Vec3{s * (w + 40), -d - 40, 690}},
            {18, 18, 18}, 6, {0, 0, 1});                          // arm rests
    // The arm supports rise out of the seat frame's corner rather than
    // beside the leg, where a slit of black stood between the two.
    Bar(m, {s * (w + 10), -d - 5, top}, {s * (w + 40), -d - 30, 690}, 16);  // arm supports
    // The head ring arms end on the ring's own centre line: arms that
    // stopped short of the ring left pockets of black between the two.
    Bar(m, {s * w * 0.9, d + 60, 1300}, {s * 95, 60 + 190 * 0.866, 1420}, 14);  // head ring arms
  }
  Bar(m, {-w * 0.9, d + 60, 1300}, {w * 0.9, d + 60, 1300}, 20);  // top bar
  // The head ring, and the cap above it with its cable.
  const size_t ring = m.vertices.size();
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 4; ++j) {
      const double a = 2 * M_PI * i / 12, b = 2 * M_PI * j / 4;
      m.Add(kAt + Vec3{std::cos(a) * (190 + 20 * std::cos(b)), 60 + std::sin(a) * (190 + 20 * std::cos(b)), 1420 + 20 * std::sin(b)});
    }
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 4; ++j) {
      const uint32_t a = ring + i * 4 + j, b = ring + i * 4 + (j + 1) % 4;
      const uint32_t c = ring + (i + 1) % 12 * 4 + (j + 1) % 4, e = ring + (i + 1) % 12 * 4 + j;
      m.Quad(a, b, c, e);
    }
  SmoothPartNormals(m, ring);
  // The cap is closed underneath: through the ring one looks up into it.
  // Its rim sits inside the ring's tube, so no black shows between the two.
  AddLathe(m, kAt + Vec3{0, 60, 1430}, {0, 0, 1}, {1, 0, 0}, {0, 0, 60, 130, 160}, {0, 175, 160, 90, 0}, 8);
  AddTube(m, {kAt + Vec3{0, 60, 1540}, kAt + Vec3{0, 200, 1730}, kAt + Vec3{0, 450, 1700}, kAt + Vec3{0, 650, 1100}},
          {20, 20, 20, 20}, 6, {1, 0, 0});
  AddBox(m, kAt + Vec3{-200, -d - 60, 40}, kAt + Vec3{200, -d + 40, 70});  // foot plate
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      AddBlock(m, kAt + Vec3{sx * w - 45, sy * d - 45, 0}, kAt + Vec3{sx * w + 45, sy * d + 45, 30});  // bolted feet
  return m;
}

// Rubber straps: blocks round the arm rests, the front legs, the chest and the
// forehead, a little larger than what they hold.
Mesh Straps() {
  Mesh m;
  const double w = 250, d = 250;
  for (double s = -1; s <= 1; s += 2) {
    AddBlock(m, kAt + Vec3{s * (w + 40) - 32, -120, 665}, kAt + Vec3{s * (w + 40) + 32, -40, 728});   // wrists
    // The ankles are strapped to the front legs themselves: posts of their
    // own beside the legs left slits of black between post and leg.
    AddBlock(m, kAt + Vec3{s * w - 34, -d - 34, 170}, kAt + Vec3{s * w + 34, -d + 34, 250});      // ankles
  }
  // The chest and waist straps lean with the back and wrap it all round:
  // upright ones stood a hair proud of its rear face, a thin black line
  // that came and went as the camera passed behind.
  const size_t leaning = m.vertices.size();
  AddBlock(m, kAt + Vec3{-w - 10, kBackFront - 18, 880}, kAt + Vec3{w + 10, kBackRear + 18, 960});  // chest
  AddBlock(m, kAt + Vec3{-w - 4, kBackFront - 14, 580}, kAt + Vec3{w + 4, kBackRear + 14, 640});    // waist
  RotatePart(m, leaning, kAt + kBackPivot, {1, 0, 0}, kBackLean);
  AddBlock(m, kAt + Vec3{-190, 40, 1390}, kAt + Vec3{190, 110, 1450});                     // forehead
  AddBlock(m, kAt + Vec3{-w + 20, -d - 30, kSeat + 20}, kAt + Vec3{w - 20, -d + 40, kSeat + 60});  // thighs
  return m;
}

// A box whose six sides each reach kLap past its edges in their own planes:
// where the rasterizer leaves a pixel between two sides that only touch,
// the lip of the other side fills it, in the seat's own colour, instead of
// the black behind the chair. The lip is far under a pixel wide.
void LappedBox(Mesh& m, Vec3 lo, Vec3 hi, bool underside = true) {
  constexpr double kLap = 4;
  const size_t first = m.vertices.size();
  AddBox(m, lo, hi, underside);
  const Vec3 mid = (lo + hi) * 0.5;
  for (size_t i = first; i < m.vertices.size(); ++i) {
    const Vec3 n = m.normals[i];
    Vec3& v = m.vertices[i];
    // Move the corner outward along the two axes its side does not face.
    if (n.x == 0) v.x += v.x < mid.x ? -kLap : kLap;
    if (n.y == 0) v.y += v.y < mid.y ? -kLap : kLap;
    if (n.z == 0) v.z += v.z < mid.z ? -kLap : kLap;
  }
}

Mesh Seat() {
  Mesh m;
  LappedBox(m, kAt + Vec3{-235, -240, kSeat}, kAt + Vec3{235, 235, kSeat + 70});
  const size_t back = m.vertices.size();
  // The back stands in the seat's rear edge and reaches into the posts at
  // its sides and the top bar over it: a back resting between them would
  // leave slits of black along its edges as it leans.
  // Its underside lies inside the seat where nothing sees it; its bytes go
  // to the flaps' inner faces below.
  LappedBox(m, kAt + Vec3{-232, kBackFront, kSeat + 30}, kAt + Vec3{232, kBackRear, 1295}, false);
  RotatePart(m, back, kAt + kBackPivot, {1, 0, 0}, kBackLean);  // leaning back a little
  // Leather flaps hang from the seat's sides down to the cross bars, just
  // inside the legs: seen from aside, a front leg and the rear leg behind it
  // nearly meet, and the hair of black between them is leather instead.
  for (double s = -1; s <= 1; s += 2) {
    const double x = s * 240, y0 = s > 0 ? -245 : 245, y1 = -y0;
    const uint32_t a = m.Add(kAt + Vec3{x, y0, 80});
    m.Add(kAt + Vec3{x, y1, 80});
    m.Add(kAt + Vec3{x, y1, kSeat + 10});
    m.Add(kAt + Vec3{x, y0, kSeat + 10});
    m.Quad(a, a + 1, a + 2, a + 3);
    for (int k = 0; k < 4; ++k) m.normals.push_back({s, 0, 0});
    // Its inner face too: seen from the front, the far flap shows its
    // inside between the legs, and with one side only the near flap hung
    // there alone, a panel by one leg.
    m.Quad(a + 3, a + 2, a + 1, a);
  }
  return m;
}


// ---- Textures. Light is painted: a key light from the chair's right (+x),
// a little in front and above, so tops are lit, the -x sides and the
// undersides dark, and the chair throws a shadow on its rock.

// Broad forms only: the camera mostly sees the chair from a few metres, where
// a texel of these mappings is about a pixel, and detail of a texel or two
// shimmers as it moves. Nothing here changes faster than about six texels.

// The leather as the seat's planar mapping (along z) lays it out:
// u = x * 200/1024 + 148 and v = y * 230/1024 + 148 in chair coordinates.
// The seat's top covers u 101..194 and v 93..201; its front face reads row
// 94; the sides of seat and back read columns 102 (-x) and 193 (+x), the
// leather flaps under the seat columns 101 and 194. The back's front face
// runs from v 196 at its foot to v 214 at its top, its rear face from 218
// to 237.
int TexV(double y) { return static_cast<int>(std::floor(y * 230 / 1024)) + 148; }

Picture Leather() {
  const Rgb lit = Hex(0x8a3a24), mid = Hex(0x5a2216), dark = Hex(0x1c0a07);
  auto tone = [&](double l) { return l < 0.5 ? Mix(dark, mid, l * 2) : Mix(mid, lit, (l - 0.5) * 2); };
  return ColourTexture([&](int u, int v) {
    const double x = (u - 148 + 0.5) * 1024 / 200;  // chair coordinates of the texel
    const double grain = 0.05 * TileNoise(u, v, 16, 261, 2);
    double l;
    if (v >= 216) {
      // The back's rear face: away from the light, darkest at its foot.
      const double up = Clamp((v - 218) / 19.0, 0, 1);
      l = 0.16 + 0.14 * up + 0.06 * Smooth((x + 230) / 460);
    } else if (v >= 195) {
      // The back's front face: three padded channels, each rounded toward
      // the light, in shadow at the foot where it meets the seat.
      const double up = Clamp((v - 195.5) / 19.0, 0, 1);
      const double ch = std::fmod(x + 232 + 464 * 3, 464.0 / 3) / (464.0 / 3);  // 0..1 across a channel
      const double pad = std::sin(M_PI * ch) * 0.5 + 0.5 * std::sin(M_PI * ch - 0.9) * 0.6;
      l = 0.35 + 0.28 * Smooth(up * 1.6) + 0.12 * pad + 0.08 * Smooth((x + 232) / 464);
      l *= 0.75 + 0.25 * Smooth(std::min(ch, 1 - ch) * 12);  // the seams between channels
    } else {
      // The seat's top: one cushion, lit toward +x and the front, sinking
      // into shadow under the back.
      const double y = (v - 148 + 0.5) * 1024 / 230;
      const double rim = std::min(std::min(x + 235, 235 - x), std::min(y + 240, 215 - y));
      l = 0.5 + 0.2 * Smooth((x + 235) / 470) + 0.1 * Smooth((-y + 100) / 300);
      l *= 0.7 + 0.3 * Smooth(rim / 60);
      l *= 0.55 + 0.45 * Smooth((215 - y) / 90);  // the back's shadow
    }
    // Sides and flaps: read as one column each, so the whole face gets it.
    if (u <= 101) l = 0.08;
    else if (u == 102) l = 0.18;
    else if (u == 193) l = 0.5;
    else if (u >= 194) l = 0.1;  // the flaps hang in the seat's shadow
    if (v == TexV(-240) && u > 102 && u < 193) l = 0.4;  // the seat's front face
    Rgb c = tone(Clamp(l + grain, 0, 1));
    // Years of use: the leather rubbed pale where the body presses, and
    // old dark stains soaked into it, broad enough to hold still as the
    // camera moves round.
    if (u > 102 && u < 193 && v < 216) {
      const double y = (v - 148 + 0.5) * 1024 / 230;
      const double blot = TileNoise(u, v, 8, 262, 3);
      const double seatStain = v < 195 ? Smooth(1 - std::hypot(x + 20, y + 10) / (150 + 70 * blot)) : 0;
      const double headStain = v >= 195 ? Smooth(1 - std::hypot(x * 0.8, (v - 212) * 14.0) / (120 + 60 * blot)) : 0;
      const double worn = v < 195 ? Smooth(1 - std::fabs(y + 180) / 60) * Smooth(1 - std::fabs(x) / 200) : 0;
      c = Mix(c, Scale(c, 1.35), 0.5 * worn);
      c = Mix(c, Hex(0x1a0604), 0.7 * std::max(seatStain, headStain) * (0.7 + 0.3 * blot));
    }
    return c;
  });
}

// The rock under the chair, as its planar mapping (along z) lays it out:
// u = x * 60/1024 + 128, v = y * 60/1024 + 128. The top reaches about 45
// texels from the centre; its falling sides lie round it out to 53, and the
// skirt of ground round those out to 110.
Indexed ChairRock() {
  Picture p = ColourTexture([](int u, int v) {
    const double k = 1024.0 / 60;
    const double x = (u - 128 + 0.5) * k, y = (v - 128 + 0.5) * k, r = std::hypot(x, y);
    // Broken slabs: broad facets, each tilted its own way toward the light.
    double second;
    uint32_t id;
    const double wu = u / 36.0 + 0.35 * TileNoise(u, v, 4, 745, 3), wv = v / 36.0 + 0.35 * TileNoise(u, v, 4, 746, 3);
    const double d = Cells2(wu, wv, 741, 7, &second, &id);
    const double tilt = 0.14 * (HashUnit(id, 742) - 0.5) + 0.08 * Clamp((second - d) * 2, 0, 1);
    double l = 0.5 + tilt + 0.1 * TileNoise(u, v, 8, 743, 3) + 0.14 * Smooth((x + 500) / 1400);
    if (second - d < 0.035 * (1 + TileNoise(u, v, 16, 744, 2))) l *= 0.6;  // cracks between the slabs
    // The falling sides, away from the sky; the side toward +x catches light.
    // Past the shoulder the skirt of ground lies flatter and takes a
    // little of the light back.
    const double side = Smooth((r - 700) / 120) * (1 - 0.5 * Smooth((r - 1000) / 300));
    l *= 1 - side * (0.55 - 0.25 * Smooth((x / std::max(r, 1.0) + 1) / 2));
    // A pool of light round the chair, the rock falling dark toward its
    // edges, so the chair stands out as the subject.
    l *= 0.55 + 0.55 * Smooth(1 - (r - 300) / 550);
    // The chair's shadow, thrown a little toward -x, and the dark contact
    // round each foot.
    const double sx = std::max(std::fabs(x + 110) - 250, 0.0), sy = std::max(std::fabs(y - 40) - 250, 0.0);
    l *= 1 - 0.5 * Smooth(1 - std::hypot(sx, sy) / 140);
    for (int fx = -1; fx <= 1; fx += 2)
      for (int fy = -1; fy <= 1; fy += 2) {
        const double df = std::hypot(x - fx * 250, y - fy * 250);
        l *= 1 - 0.55 * Smooth(1 - (df - 50) / 110);
      }
    return Mix(Hex(0x040404), Hex(0x7c7872), Clamp(l, 0, 1));
  });
  return Quantise(p, PaletteOf(p));
}

}  // namespace

void MakeChair(Content& c) {
  c.PutMesh(Entry::Szikla, Rock());
  // The chrome keeps its outward normals: it is all closed tubes, whose far
  // halves show much as their near ones would, and the lab's light sphere it
  // reflects is lit for outward normals.
  c.PutMesh(Entry::Metal, Frame());
  // The straps show their near sides only with inward normals: with outward
  // ones only their far sides were drawn, thin dark outlines across the back.
  c.PutMesh(Entry::Gumi, WithInwardNormals(Straps()));
  c.PutMesh(Entry::Szek, Seat());
  c.PutTexture(Entry::Rock2Bmp, ChairRock());
  c.Put(Entry::Szekb2Raw, RawBgr(Leather()));
}

}  // namespace packgen
