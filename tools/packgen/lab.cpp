// The forgotten laboratory: a tiled room entered through a cave opening in
// its east wall, with a trolley under a stained cloth, an infusion stand,
// instrument cabinets, a shelf of jars, a bench with glassware, an x-ray
// screen, pipes, a floor grate, a surgical lamp and a bare bulb.
#include <cmath>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"
#include "texture_kit.h"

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

// The north wall, its grid drawn in close round the x-ray box. The
// rasterizer steps depth evenly across the screen, which puts the middle of
// a large face seen aslant deeper than it is; small faces behind the box
// keep that error well under the box's depth off the wall.
Mesh NorthWall() {
  Mesh m;
  const layout::Box b = layout::kXrayScreen;
  const double xs[7] = {kXa, b.lo.x - 350.0, b.lo.x + 350.0, b.hi.x - 350.0, b.hi.x + 350.0, 1500, kXb};
  const double zs[4] = {kLo, b.lo.z - 250.0, b.hi.z + 150.0, kHi};
  AddGrid(m, 6, 3, [&](int i, int j) { return Vec3{xs[i], kY1, zs[j]}; });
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

// The body under the cloth: its height over the trolley's top at (dx, dy)
// from the trolley's centre.
double Body(double dx, double dy) {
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
}
constexpr double kSheetX = 500, kSheetY = 230;  // half the trolley's top, where the sheet falls

// The cloth: a sheet over a body on the trolley, hanging down its sides.
Mesh Cloth() {
  Mesh m;
  const Vec3 c = P(layout::kCart);
  // Clear of the trolley's top by more than the depth steps can lose over
  // a face, so its steel never shows through the sheet.
  const double top = layout::kCartTop + 24;
  auto body = Body;
  AddGrid(m, 12, 9, [&](int i, int j) {
    const double dx = -620 + 1240.0 * i / 12, dy = -380 + 760.0 * j / 9;
    const double ox = std::fmax(std::fabs(dx) - kSheetX, 0), oy = std::fmax(std::fabs(dy) - kSheetY, 0);
    const double over = std::fmax(ox, oy);
    double z = top + body(dx, dy) + 6 * (1 + Noise2(dx / 120, dy / 120, 91));
    if (over > 0) z = top - over * 2.6 - 15 * Noise2(dx / 90, dy / 90, 92);
    const double pull = over > 0 ? 0.55 : 1.0;  // the hanging part falls close to the edge
    return c + Vec3{dx > 0 ? std::fmin(dx, kSheetX + ox * pull) : std::fmax(dx, -kSheetX - ox * pull),
                    dy > 0 ? std::fmin(dy, kSheetY + oy * pull) : std::fmax(dy, -kSheetY - oy * pull), z};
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
  // Lit from inside: the glass shows the bright middle of its light sphere
  // from every side instead of a shaded, matte shape.
  m.normals = SmoothNormals(m);
  m.normalLength = 14;
  return m;
}

// A light box standing out from the north wall; its picture lies in the
// texture where the mapping puts the box's face. The face is a grid of
// small faces and there is no back: see NorthWall.
Mesh XrayScreen() {
  Mesh m;
  const layout::Box b = layout::kXrayScreen;
  constexpr int nu = 4, nv = 3;
  AddGrid(m, nu, nv, [&](int i, int j) {
    return Vec3{b.lo.x + double(b.hi.x - b.lo.x) * i / nu, double(b.lo.y), b.lo.z + double(b.hi.z - b.lo.z) * j / nv};
  });
  // The frame's four sides, from the face's corners back to the wall.
  const uint32_t c[4] = {0, nu, (nu + 1) * (nv + 1) - 1, (nu + 1) * nv};
  uint32_t back[4];
  for (int k = 0; k < 4; ++k) back[k] = m.Add(m.vertices[c[k]] + Vec3{0, double(b.hi.y - b.lo.y), 0});
  for (int k = 0; k < 4; ++k) m.Quad(c[k], back[k], back[(k + 1) % 4], c[(k + 1) % 4]);
  m.normals.clear();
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
    // Plain metal, lit from above: the feet on the texture's dark rows,
    // the top on its light ones (AddBlock's corners: the bottom four, then
    // the top four, each round from the low x and y corner).
    for (int i = 0; i < 8; ++i) {
      const bool highX = (i & 3) == 1 || (i & 3) == 2;
      p.texels.push_back({highX ? 236 : 140, i >= 4 ? 250 : 134});
    }
    // Upper panel: dials (texture quarter by cabinet), lower: switches.
    const double split = h * 0.48;
    const int quarter = k == 1 ? 128 : 0;  // the middle cabinet shows the screen panel
    const double yf = front + 100;  // any nearer, and the cabinet's grey front wins the depth test at a slant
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
// and along the south wall into the cabinets. A face reaching behind the eye
// is drawn toward its corner clamped onto the eye's plane, so the runs are
// cut into short lengths, square in section to stay within the entry.
Mesh Pipes() {
  Mesh m;
  const double t = kTop - 120;
  auto run = [](double x0, double x1, int pieces, double y, double z) {
    std::vector<Vec3> p;
    for (int k = 0; k <= pieces; ++k) p.push_back({x0 + (x1 - x0) * k / pieces, y, z});
    return p;
  };
  std::vector<Vec3> north = run(kX1, kX0 + 150, 6, kY1 - 150, t);
  north.push_back({kX0 + 150, kY1 - 150, 900});
  north.push_back({kX0 + 150, kY1 - 400, 880});
  AddTube(m, north, std::vector<double>(north.size(), 45), 4, {0, 0, 1});
  std::vector<Vec3> south = run(kX0, 600, 5, kY0 + 150, t - 90);
  south.push_back({600, kY0 + 150, 1400});
  AddTube(m, south, std::vector<double>(south.size(), 38), 4, {0, 0, 1});
  std::vector<Vec3> cabinets = run(kX1, -1200, 5, kY0 + 300, t);
  cabinets.push_back({-1200, kY0 + 300, 1240});
  AddTube(m, cabinets, std::vector<double>(cabinets.size(), 30), 4, {0, 0, 1});
  return m;
}


// ---- Textures. The renderer adds no light of its own here, so the lamp
// over the trolley and the bulb are painted into what they fall on.

double Smooth(double e0, double e1, double x) {
  const double t = Clamp((x - e0) / (e1 - e0), 0, 1);
  return t * t * (3 - 2 * t);
}
// 1 inside a box of half sizes (hx, hy) round (cx, cy), 0 beyond a soft
// border of width soft.
double SoftBox(double x, double y, double cx, double cy, double hx, double hy, double soft) {
  return (1 - Smooth(hx, hx + soft, std::fabs(x - cx))) * (1 - Smooth(hy, hy + soft, std::fabs(y - cy)));
}

struct Light {
  Rgb colour;
  double shade;  // what shadows let through, 0..1
};

// The light on the floor at (x, y): a cold, dim room, a pool under the
// lamp with the trolley's shadow in it, a warm pool under the bulb, dark
// under the grate and at the feet of the cabinets and the north wall.
Light FloorLight(double x, double y) {
  const Vec3 lamp = P(layout::kLamp), bulb = P(layout::kBulb);
  const double toLamp = std::hypot(x - lamp.x, y - lamp.y), toBulb = std::hypot(x - bulb.x, y - bulb.y);
  const double pool = 1 / (1 + std::pow(toLamp / 1150, 4)), glow = 1 / (1 + std::pow(toBulb / 650, 2.5));
  const double ambient = 0.2 + 0.08 * std::exp(-(x * x + y * y) / 6e6);
  Rgb c = Scale(Hex(0x8fa8a0), ambient / 255);
  c = {c.r + 0.9 * pool + 1.0 * glow, c.g + 0.84 * pool + 0.62 * glow, c.b + 0.7 * pool + 0.3 * glow};
  const Vec3 cart = P(layout::kCart), stand = P(layout::kInfusionStand), grate = P(layout::kGrate);
  double shade = 1 - 0.72 * SoftBox(x, y, cart.x, cart.y, 560, 270, 220);  // under the trolley, right below the lamp
  shade *= 1 - 0.45 * (1 - Smooth(260, 420, std::hypot(x - stand.x, y - stand.y)));
  shade *= 1 - 0.6 * SoftBox(x, y, grate.x, grate.y, 360, 360, 80);  // the drain's pit
  const layout::Box panels = layout::kPanels;
  shade *= 1 - 0.55 * (1 - Smooth(panels.hi.y, panels.hi.y + 350, y)) *
                   SoftBox(x, 0, (panels.lo.x + panels.hi.x) / 2.0, 0, (panels.hi.x - panels.lo.x) / 2.0, 1, 200);
  shade *= 1 - 0.5 * Smooth(kY1 - 300, kY1, y);
  return {c, shade};
}

// Floor planks, darkened and lit as FloorLight says. The floor's mapping
// (60/1024 texels a unit, v offset 80) wraps every 4,369 units, so a texel
// can lie twice in the room: it takes the brighter of the lights and both
// shadows.
Picture FloorPlanks() {
  constexpr double kUnits = 1024.0 / 60, kWrap = 256 * kUnits;
  return ColourTexture([](int u, int v) {
    constexpr int kBoards = 16;
    const int board = v * kBoards / kTex;
    const double across = (v * kBoards % kTex) / double(kBoards);  // 0..16 texels across the board
    const double shift = HashUnit(board, 811) * 256;
    const double grain = Noise2((u + shift) / 30.0, v * 2.0, 812, 0) * 0.6 + Noise2((u + shift) / 7.0, v / 1.2, 813, 0) * 0.4;
    double wood = 0.8 + 0.12 * grain + 0.08 * TileNoise(u, v, 8, 814, 3) + 0.12 * (HashUnit(board, 815) - 0.5);
    if (across < 0.9 || std::fmod(u + shift, 128.0) < 0.9) wood = 0.5;  // the gaps between boards
    Rgb base = Mix(Hex(0x4a3020), Hex(0x6e5034), Clamp(HashUnit(board, 816), 0, 1));
    base = Scale(base, wood);
    Rgb best{0, 0, 0};
    double shade = 1;
    for (double x : {(u + 0.5) * kUnits, (u + 0.5) * kUnits - kWrap})
      for (double y : {(v - 80 + 0.5) * kUnits, (v - 80 + 0.5) * kUnits - kWrap, (v - 80 + 0.5) * kUnits + kWrap}) {
        if (x < kXa || x > kXb || y < kYa || y > kYb) continue;
        const Light l = FloorLight(x, y);
        if (l.colour.r + l.colour.g > best.r + best.g) best = l.colour;
        shade *= l.shade;
      }
    return Rgb{Clamp(base.r * best.r * shade * 1.9, 0, 255), Clamp(base.g * best.g * shade * 1.9, 0, 255),
               Clamp(base.b * best.b * shade * 1.9, 0, 255)};
  });
}

// Wall tiles, pale and sickly green. Rows 90..178 are floor to ceiling on
// the walls: grime gathers low, the light fails high. Columns are x on the
// north and south walls and y on the east and west ones, 0 in the middle
// of each: all four corners of the room lie near columns 117..139 from the
// middle, so darkening those columns leaves the corners dark, far from the
// lamp. The grout is only a little darker than the tiles and soft-edged,
// so that far walls do not break into a crawling grid.
Indexed Tiles() {
  const Palette p = Ramp({{0, 0x020302}, {60, 0x0f150e}, {140, 0x344032}, {200, 0x5a6854}, {255, 0x7e8a70}});
  return IndexedTexture(p, [](int u, int v) {
    // The grout line runs between the last texel of a tile and the first of
    // the next: both take part of it, the two edge texels about half, the
    // next ones a trace. A one-texel line at full contrast lands on a
    // fraction of a pixel on a wall seen aslant and crawls; a soft line two
    // texels wide holds still.
    auto edge = [](int t) {
      const double d = std::fmin(t % 8 + 0.5, 8 - (t % 8 + 0.5));  // texels from the line
      return std::exp(-(d * d) / 0.9);
    };
    const double grout = std::fmax(edge(u), edge(v));
    double i = 190 + 25 * TileNoise(u, v, 8, 201, 2) + 14 * (HashUnit(u / 8, v / 8, 202) - 0.5);
    if (HashUnit(u / 8, v / 8, 203) > 0.95) i -= 60;  // a cracked, darker tile
    i += (128 - i) * 0.85 * grout;
    const double low = Clamp((112 - v) / 22.0, 0, 1), high = Clamp((v - 135) / 40.0, 0, 1);
    i *= 1 - 0.55 * low * (0.6 + 0.4 * TileNoise(u, v, 16, 204, 3)) - 0.45 * high;
    const double fromMiddle = std::abs(u < 128 ? u : u - 256);
    i *= 1 - 0.5 * Smooth(40, 128, fromMiddle);
    i -= 40 * Clamp(Noise2(u / 5.0, v / 60.0, 205, 0) * 2 - 1.1, 0, 1);  // rust runs
    // The x-ray's light box lights the tiles round it on the north wall,
    // the grout and grime still showing through the halo.
    const layout::Box x = layout::kXrayScreen;
    const double su = u < 128 ? u : u - 256, texel = 1024.0 / 50;
    const double du = std::fmax(std::fmax(x.lo.x / texel - su, su - x.hi.x / texel), 0);
    const double dv = std::fmax(std::fmax(90 + x.lo.z / texel - v, v - 90 - x.hi.z / texel), 0);
    i *= 1 + 0.6 * std::exp(-(du * du + dv * dv) / 120.0);
    return Clamp(i, 0, 255);
  });
}

// Linen, stained, over the body on the trolley: the cloth's mapping puts
// texel (u, v) over the point (u - 68, v - 128) x 12.8 of the room. Lit by the
// lamp straight above: the tops of the body bright, its slopes less, the
// sheet's hanging sides in shade.
Picture BloodyCloth() {
  const Vec3 cart = P(layout::kCart);
  return ColourTexture([&](int u, int v) {
    const double dx = (u - 68 + 0.5) * 12.8 - cart.x, dy = (v - 128 + 0.5) * 12.8 - cart.y;
    // Slopes over a wide step, as broad as the sheet's faces: the sheet
    // drapes over the body's edges rather than following them.
    const double e = 90;
    const double gx = (Body(dx + e, dy) - Body(dx - e, dy)) / (2 * e), gy = (Body(dx, dy + e) - Body(dx, dy - e)) / (2 * e);
    const double up = 1 / std::sqrt(1 + gx * gx + gy * gy);
    double light = 0.5 + 0.5 * up * up;
    light *= 1 - 0.25 * Smooth(150, 600, std::hypot(dx * 0.6, dy));  // the pool fades toward the ends
    const double hang = std::fmax(Smooth(kSheetX - 30, kSheetX + 20, std::fabs(dx)), Smooth(kSheetY - 30, kSheetY + 20, std::fabs(dy)));
    light *= 1 - 0.55 * hang;
    const double weave = 0.05 * ((u + v) % 2) + 0.04 * TileNoise(u, v, 64, 231, 2);
    Rgb c = Scale(Hex(0xc8c0aa), (0.9 + weave + 0.08 * TileNoise(u, v, 8, 232, 3)) * light);
    const double ragged = 0.35 * TileNoise(u, v, 16, 233, 3);
    auto stain = [&](double cx, double cy, double r, double dark) {
      const double d = std::hypot(u - cx, v - cy) / r + ragged;
      if (d < 1) c = Mix(c, Scale(Hex(0x5a0806), dark * (0.5 + 0.6 * light)), Clamp((1 - d) * 3, 0, 1));
      else if (d < 1.15) c = Mix(c, Scale(Hex(0x6e3a2a), 0.5 + 0.6 * light), 0.5);  // the dried rim
    };
    stain(104, 112, 13, 1.0);  // over the chest
    stain(118, 110, 6, 0.8);   // by the head
    stain(80, 116, 5, 0.9);
    stain(40, 60, 20, 1.0);    // the rest of the sheet, where it shows
    stain(190, 200, 26, 0.9);
    for (int k = 0; k < 40; ++k) stain(HashUnit(k, 234) * 256, HashUnit(k, 235) * 256, 1 + 2 * HashUnit(k, 236), 1);
    return c;
  });
}

}  // namespace

void MakeLaboratory(Content& c) {
  c.PutMesh(Entry::Padlo, Floor());
  c.PutMesh(Entry::Plafon, Ceiling());
  c.PutMesh(Entry::Fal1, EastWall());
  c.PutMesh(Entry::Fal3, WallAlongY(kX0, 5, 3));
  c.PutMesh(Entry::Fal2, NorthWall());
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
  c.PutTexture(Entry::Driftwd4Bmp, Quantise(FloorPlanks(), PaletteOf(FloorPlanks())));
  c.PutTexture(Entry::CtugrempBmp, Tiles());
  c.Put(Entry::BloodyRaw, RawBgr(BloodyCloth()));
}

}  // namespace packgen
