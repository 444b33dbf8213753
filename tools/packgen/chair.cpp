// The chair on its rock: a chrome frame with a head ring and a cap, rubber
// straps, a cracked leather seat and back, on a broken slab of stone.
#include <cmath>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"

namespace packgen {
namespace {

using assets::Entry;

const Vec3 kAt{double(layout::kChair.x), double(layout::kChair.y), double(layout::kChair.z)};
const double kSeat = layout::kSeatHeight;

Mesh Rock() {
  Mesh m;
  const double r = layout::kRockRadius;
  AddLathe(m, kAt + Vec3{0, 0, 10}, {0, 0, -1}, {1, 0, 0}, {0, 30, 220, 520, 560}, {0, r * 0.85, r, r * 0.75, 0}, 9);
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
  AddBlock(m, kAt + Vec3{-w - 10, d - 20, 880}, kAt + Vec3{w + 10, d + 70, 960});            // chest
  AddBlock(m, kAt + Vec3{-w, d - 20, 560}, kAt + Vec3{w, d + 60, 620});                    // waist
  AddBlock(m, kAt + Vec3{-190, 40, 1390}, kAt + Vec3{190, 110, 1450});                     // forehead
  AddBlock(m, kAt + Vec3{-w + 20, -d - 30, kSeat + 20}, kAt + Vec3{w - 20, -d + 40, kSeat + 60});  // thighs
  return m;
}

// A box whose six sides each reach kLap past its edges in their own planes:
// where the rasterizer leaves a pixel between two sides that only touch,
// the lip of the other side fills it, in the seat's own colour, instead of
// the black behind the chair. The lip is far under a pixel wide.
void LappedBox(Mesh& m, Vec3 lo, Vec3 hi) {
  constexpr double kLap = 4;
  const size_t first = m.vertices.size();
  AddBox(m, lo, hi);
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
  LappedBox(m, kAt + Vec3{-232, 215, kSeat + 30}, kAt + Vec3{232, 270, 1295});
  RotatePart(m, back, kAt + Vec3{0, 215, kSeat + 30}, {1, 0, 0}, -0.1);  // leaning back a little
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
  }
  return m;
}

}  // namespace

void MakeChair(Content& c) {
  c.PutMesh(Entry::Szikla, Rock());
  c.PutMesh(Entry::Metal, Frame());
  c.PutMesh(Entry::Gumi, Straps());
  c.PutMesh(Entry::Szek, Seat());
}

}  // namespace packgen
