// The forgotten laboratory: a tiled room entered through a cave opening in
// its east wall, with a trolley under a stained cloth, an infusion stand,
// instrument cabinets, a shelf of jars, a bench with glassware, an x-ray
// screen, pipes, a floor grate, a surgical lamp and a bare bulb.
#include <cmath>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"

namespace packgen {
namespace {

using assets::Entry;
using layout::kLabRoom;

Vec3 P(layout::Point p) { return {double(p.x), double(p.y), double(p.z)}; }
const double kX0 = kLabRoom.lo.x, kX1 = kLabRoom.hi.x, kY0 = kLabRoom.lo.y, kY1 = kLabRoom.hi.y;
const double kTop = kLabRoom.hi.z;
// Floor, ceiling and walls are separate meshes whose edges meet without
// sharing vertices, and the rasterizer may leave a pixel between two faces
// that only touch. Each runs this far past the room's edges into the
// surfaces it meets, so that such a pixel shows the wall or floor behind
// it, never the black beyond the room.
const double kSeamLap = 40;
const double kLo = -kSeamLap, kHi = kTop + kSeamLap;
const double kXa = kX0 - kSeamLap, kXb = kX1 + kSeamLap, kYa = kY0 - kSeamLap, kYb = kY1 + kSeamLap;

Mesh Floor() {
  Mesh m;
  AddGrid(m, 6, 5, [](int i, int j) { return Vec3{kXa + (kXb - kXa) * i / 6, kYa + (kYb - kYa) * j / 5, 0}; });
  return m;
}

Mesh Ceiling() {
  Mesh m;
  AddGrid(m, 6, 4, [](int i, int j) { return Vec3{kXa + (kXb - kXa) * i / 6, kYa + (kYb - kYa) * j / 4, kTop}; });
  return m;
}

// A wall of constant y (along x) or constant x (along y), as a grid.
Mesh WallAlongX(double y, int nu, int nv) {
  Mesh m;
  AddGrid(m, nu, nv, [=](int i, int j) { return Vec3{kXa + (kXb - kXa) * i / nu, y, kLo + (kHi - kLo) * j / nv}; });
  return m;
}
Mesh WallAlongY(double x, int nu, int nv) {
  Mesh m;
  AddGrid(m, nu, nv, [=](int i, int j) { return Vec3{x, kYa + (kYb - kYa) * i / nu, kLo + (kHi - kLo) * j / nv}; });
  return m;
}

// The east wall with the cave opening cut out of its lower middle.
Mesh EastWall() {
  Mesh m;
  const double h = layout::kCaveOpeningHalfWidth, top = layout::kCaveOpeningHeight;
  const double ys[6] = {kYa, -1500, -h, h, 1500, kYb};
  const double zs[4] = {kLo, top / 2, top, kHi};
  for (double z : zs)
    for (double y : ys) m.Add({kX1, y, z});
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 5; ++i) {
      if (i == 2 && j < 2) continue;  // the opening
      const uint32_t a = j * 6 + i;
      m.Quad(a, a + 1, a + 7, a + 6);
    }
  return m;
}

// The cave behind the opening: a rough rock tube narrowing to its end.
Mesh CaveMouth() {
  Mesh m;
  std::vector<Vec3> path;
  std::vector<double> r;
  const double radii[7] = {1050, 980, 900, 820, 720, 520, 0};
  for (int k = 0; k < 7; ++k) {
    const double t = k / 6.0;
    path.push_back({kX1 - 150 + layout::kCaveDepth * t, 200 * std::sin(t * 3), 600 + 80 * t});
    r.push_back(radii[k]);
  }
  AddTube(m, path, r, 10, {0, 0, 1});
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    Vec3& v = m.vertices[i];
    const double bump = Fractal3(v.x / 600, v.y / 600, v.z / 600, 81, 3) * 140;
    v = v + Vec3{0, v.y > 0 ? bump : -bump, bump * 0.7};
    if (v.z < -20) v.z = -20 + 30 * Noise2(v.x / 300, v.y / 300, 82);  // a floor to walk on
  }
  m.normals.clear();
  return m;
}

// The trolley: a steel top, a lower shelf, four legs and two push bars.
Mesh Trolley() {
  Mesh m;
  const Vec3 c = P(layout::kCart);
  const double top = layout::kCartTop, lx = 500, ly = 230;
  AddBox(m, c + Vec3{-lx, -ly, top - 30}, c + Vec3{lx, ly, top});
  AddBox(m, c + Vec3{-lx + 40, -ly + 20, 140}, c + Vec3{lx - 40, ly - 20, 160});
  for (int sx = -1; sx <= 1; sx += 2)
    for (int sy = -1; sy <= 1; sy += 2)
      AddBox(m, c + Vec3{sx * (lx - 40) - 15, sy * (ly - 25) - 15, 0}, c + Vec3{sx * (lx - 40) + 15, sy * (ly - 25) + 15, top - 30});
  for (int sx = -1; sx <= 1; sx += 2)
    AddBox(m, c + Vec3{sx * (lx + 60) - 12, -ly, top + 60}, c + Vec3{sx * (lx + 60) + 12, ly, top + 84});
  return m;
}

// The cloth: a sheet over a body on the trolley, hanging down its sides.
Mesh Cloth() {
  Mesh m;
  const Vec3 c = P(layout::kCart);
  const double top = layout::kCartTop + 8;
  auto body = [](double dx, double dy) {
    auto bump = [&](double cx, double cy, double rx, double ry, double h) {
      const double q = 1 - ((dx - cx) / rx) * ((dx - cx) / rx) - ((dy - cy) / ry) * ((dy - cy) / ry);
      return q > 0 ? h * std::sqrt(q) : 0.0;
    };
    double h = bump(390, 0, 110, 95, 120);                            // head
    h = std::fmax(h, bump(90, 0, 270, 175, 130));                     // chest and belly
    h = std::fmax(h, bump(-230, -80, 260, 70, 80));                    // legs
    h = std::fmax(h, bump(-230, 80, 260, 70, 80));
    h = std::fmax(h, bump(-470, -70, 50, 60, 120));                    // feet
    return std::fmax(h, bump(-470, 70, 50, 60, 120));
  };
  AddGrid(m, 12, 9, [&](int i, int j) {
    const double dx = -620 + 1240.0 * i / 12, dy = -380 + 760.0 * j / 9;
    const double ox = std::fmax(std::fabs(dx) - 500, 0), oy = std::fmax(std::fabs(dy) - 230, 0);
    const double over = std::fmax(ox, oy);
    double z = top + body(dx, dy) + 12 * Noise2(dx / 120, dy / 120, 91);
    if (over > 0) z = top - over * 2.6 - 15 * Noise2(dx / 90, dy / 90, 92);
    const double pull = over > 0 ? 0.55 : 1.0;  // the hanging part falls close to the edge
    return c + Vec3{dx > 0 ? std::fmin(dx, 500 + ox * pull) : std::fmax(dx, -500 - ox * pull),
                    dy > 0 ? std::fmin(dy, 230 + oy * pull) : std::fmax(dy, -230 - oy * pull), z};
  });
  return m;
}

Mesh InfusionStand() {
  Mesh m;
  const Vec3 c = P(layout::kInfusionStand);
  AddLathe(m, c, {0, 0, 1}, {1, 0, 0}, {0, 0, 40, 40}, {0, 260, 260, 0}, 6);   // heavy foot
  AddTube(m, {c + Vec3{0, 0, 40}, c + Vec3{0, 0, 1300}}, {22, 16}, 6, {1, 0, 0});
  AddTube(m, {c + Vec3{-180, 0, 1290}, c + Vec3{180, 0, 1290}}, {12, 12}, 4, {0, 0, 1});
  return m;
}

Mesh Bottle() {
  Mesh m;
  const Vec3 c = P(layout::kInfusionStand) + Vec3{150, 0, 980};
  AddLathe(m, c, {0, 0, 1}, {1, 0, 0}, {0, 10, 200, 260, 280}, {0, 70, 75, 28, 0}, 5);
  return m;
}

Mesh Lamp() {
  Mesh m;
  const Vec3 c = P(layout::kLamp);
  AddTube(m, {c, c + Vec3{0, 0, -520}}, {14, 14}, 4, {1, 0, 0});
  AddLathe(m, c + Vec3{0, 0, -520}, {0, 0, -1}, {1, 0, 0}, {0, 90, 200}, {0, 170, 340}, 8);
  return m;
}

Mesh Bulb() {
  Mesh m;
  const Vec3 c = P(layout::kBulb);
  AddTube(m, {c, c + Vec3{0, 0, -560}, c + Vec3{0, 0, -640}}, {8, 8, 30}, 4, {1, 0, 0});
  AddLathe(m, c + Vec3{0, 0, -640}, {0, 0, -1}, {1, 0, 0}, {0, 15, 60, 130, 180, 210}, {0, 32, 45, 70, 55, 0}, 6);
  return m;
}

// A light box on the north wall; its picture lies in the texture where the
// mapping puts the box's face.
Mesh XrayScreen() {
  Mesh m;
  const layout::Box b = layout::kXrayScreen;
  AddBox(m, P(b.lo), P(b.hi));
  return m;
}

// Three instrument cabinets against the south wall, each with an upper and
// a lower front panel. Returns the mesh and, vertex for vertex, the texel
// each vertex should show.
struct Panels {
  Mesh mesh;
  std::vector<std::array<int, 2>> texels;  // without the eight corners
};
Panels InstrumentCabinets() {
  Panels p;
  const layout::Box b = layout::kPanels;
  const double width = (b.hi.x - b.lo.x) / 3.0;
  const double heights[3] = {1500, 1250, 1400};
  for (int k = 0; k < 3; ++k) {
    const double x0 = b.lo.x + k * width + 20, x1 = x0 + width - 40, h = heights[k];
    const double front = b.hi.y;
    AddBlock(p.mesh, {x0, double(b.lo.y), 0}, {x1, front, h});
    for (int i = 0; i < 8; ++i) p.texels.push_back({200 + (i & 1) * 30, 200 + (i >> 1 & 1) * 30});  // plain metal
    // Upper panel: dials (texture quarter by cabinet), lower: switches.
    const double split = h * 0.48;
    const int quarter = k == 1 ? 128 : 0;  // the middle cabinet shows the screen panel
    const double yf = front + 16;
    const double rows[2][2] = {{split + 40, h - 60}, {120, split - 40}};
    for (int part = 0; part < 2; ++part) {
      const uint32_t a = p.mesh.Add({x0 + 50, yf, rows[part][0]});
      p.mesh.Add({x1 - 50, yf, rows[part][0]});
      p.mesh.Add({x1 - 50, yf, rows[part][1]});
      p.mesh.Add({x0 + 50, yf, rows[part][1]});
      p.mesh.Quad(a, a + 1, a + 2, a + 3);
      const int u0 = part == 0 ? 0 : 128, v0 = part == 0 ? quarter : 0;
      // Texture rows grow with height here (v0 at the bottom of the panel).
      p.texels.push_back({u0 + 2, v0 + 2});
      p.texels.push_back({u0 + 125, v0 + 2});
      p.texels.push_back({u0 + 125, v0 + 125});
      p.texels.push_back({u0 + 2, v0 + 125});
    }
  }
  return p;
}

// The point whose planar mapping (along x, scales 181/1024, offsets 415 and
// 484) lands exactly on texel (u, v).
Vec3 MappingPoint(int u, int v) {
  auto solve = [](int target, int offset) {
    int c = static_cast<int>(std::floor((target - offset) * 1024.0 / 181));
    while (((c * 181) >> 10) + offset < target) ++c;
    while (((c * 181) >> 10) + offset > target) --c;
    return double(c);
  };
  return {0, solve(u, 415), solve(v, 484)};
}

Mesh Grate() {
  Mesh m;
  const Vec3 c = P(layout::kGrate);
  const double h = 400;
  AddBlock(m, c + Vec3{-h, -h, 0}, c + Vec3{h, -h + 50, 30});
  AddBlock(m, c + Vec3{-h, h - 50, 0}, c + Vec3{h, h, 30});
  AddBlock(m, c + Vec3{-h, -h, 0}, c + Vec3{-h + 50, h, 30});
  AddBlock(m, c + Vec3{h - 50, -h, 0}, c + Vec3{h, h, 30});
  for (int k = 1; k <= 7; ++k) {
    const double o = -h + 2 * h * k / 8;
    AddBlock(m, c + Vec3{o - 12, -h + 50, 4}, c + Vec3{o + 12, h - 50, 24});
  }
  for (int k = 1; k <= 7; ++k) {
    const double o = -h + 2 * h * k / 8;
    AddBlock(m, c + Vec3{-h + 50, o - 8, 8}, c + Vec3{h - 50, o + 8, 20});
  }
  return m;
}

// Shelf unit against the west wall: two sides and four boards.
Mesh Shelf() {
  Mesh m;
  const layout::Box b = layout::kShelf;
  for (double y : {double(b.lo.y), double(b.hi.y)}) {
    const uint32_t a = m.Add({double(b.lo.x), y, 0});
    m.Add({double(b.hi.x), y, 0});
    m.Add({double(b.hi.x), y, double(b.hi.z)});
    m.Add({double(b.lo.x), y, double(b.hi.z)});
    m.Quad(a, a + 1, a + 2, a + 3);
  }
  for (int k = 0; k < 4; ++k) {
    const double z = 250 + k * 470.0;
    const uint32_t a = m.Add({double(b.lo.x), double(b.lo.y), z});
    m.Add({double(b.hi.x), double(b.lo.y), z});
    m.Add({double(b.hi.x), double(b.hi.y), z});
    m.Add({double(b.lo.x), double(b.hi.y), z});
    m.Quad(a, a + 1, a + 2, a + 3);
  }
  return m;
}

// Nine specimen jars on the shelf's lower three boards.
Mesh Jars() {
  Mesh m;
  const layout::Box b = layout::kShelf;
  for (int k = 0; k < 9; ++k) {
    const int board = k / 3, slot = k % 3;
    const double size = 0.75 + 0.4 * HashUnit(k, 7);
    const double r = 110 * size, h = 300 * size;
    const Vec3 foot{(b.lo.x + b.hi.x) / 2.0 + 20 * slot - 20, b.lo.y + 280 + slot * 560 + 60 * HashUnit(k, 8),
                    250 + board * 470.0};
    AddLathe(m, foot, {0, 0, 1}, {1, 0, 0}, {0, 0, h, h + 30, h + 45}, {0, r, r, r * 0.85, 0}, 6);
  }
  return m;
}

Mesh Bench() {
  Mesh m;
  const layout::Box b = layout::kBench;
  AddBlock(m, {double(b.lo.x), double(b.lo.y), double(b.hi.z) - 50}, P(b.hi));
  AddBlock(m, {double(b.lo.x), double(b.lo.y) + 60, 0}, {double(b.hi.x) - 80, double(b.hi.y) - 60, double(b.hi.z) - 50});
  return m;
}

Vec3 OnBench(double along, double out) {
  const layout::Box b = layout::kBench;
  return {b.lo.x + out, b.lo.y + along, double(b.hi.z)};
}

Mesh Case() {
  Mesh m;
  const Vec3 c = OnBench(1050, 260);
  AddBox(m, c + Vec3{-170, -220, 0}, c + Vec3{170, 220, 260});
  AddBlock(m, c + Vec3{-30, -90, 260}, c + Vec3{30, 90, 300});
  return m;
}

Mesh Flask() {
  Mesh m;
  AddLathe(m, OnBench(500, 300), {0, 0, 1}, {1, 0, 0}, {0, 0, 170, 275}, {0, 130, 45, 36}, 6);
  return m;
}

Mesh RetortStand() {
  Mesh m;
  const Vec3 c = OnBench(330, 280);
  AddBlock(m, c + Vec3{-120, -90, 0}, c + Vec3{120, 90, 25});
  AddTube(m, {c + Vec3{-60, -40, 25}, c + Vec3{-60, -40, 560}}, {12, 12}, 4, {1, 0, 0});
  AddTube(m, {c + Vec3{-60, -40, 330}, c + Vec3{20, 170, 330}}, {10, 10}, 4, {0, 0, 1});
  return m;
}

// Pipes under the ceiling along the north wall, down the north-west corner
// and along the south wall into the cabinets.
Mesh Pipes() {
  Mesh m;
  const double t = kTop - 120;
  AddTube(m, {{kX1, kY1 - 150, t}, {0, kY1 - 150, t}, {kX0 + 150, kY1 - 150, t}, {kX0 + 150, kY1 - 150, 900},
              {kX0 + 150, kY1 - 150, 880}, {kX0 + 150, kY1 - 400, 880}},
          {45, 45, 45, 45, 45, 45}, 6, {0, 0, 1});
  AddTube(m, {{kX0, kY0 + 150, t - 90}, {-2000, kY0 + 150, t - 90}, {-1000, kY0 + 150, t - 90}, {0, kY0 + 150, t - 90},
              {600, kY0 + 150, t - 90}, {600, kY0 + 150, 1500}},
          {38, 38, 38, 38, 38, 38}, 6, {0, 0, 1});
  AddTube(m, {{kX1, kY0 + 300, t}, {1500, kY0 + 300, t}, {500, kY0 + 300, t}, {-500, kY0 + 300, t},
              {-1200, kY0 + 300, t}, {-1200, kY0 + 300, 1550}},
          {30, 30, 30, 30, 30, 30}, 6, {0, 0, 1});
  return m;
}

}  // namespace

void MakeLaboratory(Content& c) {
  c.PutMesh(Entry::Padlo, Floor());
  c.PutMesh(Entry::Plafon, Ceiling());
  c.PutMesh(Entry::Fal1, EastWall());
  c.PutMesh(Entry::Fal3, WallAlongY(kX0, 5, 3));
  c.PutMesh(Entry::Fal2, WallAlongX(kY1, 6, 3));
  c.PutMesh(Entry::Fal4, WallAlongX(kY0, 6, 3));
  c.PutMesh(Entry::Barlang, CaveMouth());
  c.PutMesh(Entry::Kocsi, Trolley());
  c.PutMesh(Entry::Terito, Cloth());
  c.PutMesh(Entry::Inf, InfusionStand());
  c.PutMesh(Entry::Infuv, Bottle());
  c.PutMesh(Entry::Lampa, Lamp());
  c.PutMesh(Entry::Izzo, Bulb());
  c.PutMesh(Entry::Rontgen, XrayScreen());
  const Panels panels = InstrumentCabinets();
  c.PutMesh(Entry::Muszer3, panels.mesh);
  std::vector<Vec3> texels(8, MappingPoint(220, 220));  // the box corners are never drawn
  for (auto t : panels.texels) texels.push_back(MappingPoint(t[0], t[1]));
  c.PutPoints(Entry::Muszert3, texels, false);
  c.PutMesh(Entry::Racs, Grate());
  c.PutMesh(Entry::Falpolc, Shelf());
  c.PutMesh(Entry::Uvegek, Jars());
  c.PutMesh(Entry::Mploc, Bench());
  c.PutMesh(Entry::Doboz, Case());
  c.PutMesh(Entry::Kem, Flask());
  c.PutMesh(Entry::Kemtart, RetortStand());
  c.PutMesh(Entry::Tercso, Pipes());
}

}  // namespace packgen
