// The night forest: the ground, the thirteen trees (one vertex layout for
// all, so that every tree can be drawn with the mapping array of the first)
// and the graves of the clearing south of the walk.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"
#include "texture_light.h"
#include "textures_nature.h"

namespace packgen {
namespace {

using assets::Entry;

double GroundHeight(double x, double y) {
  // Gentle swells, flattened along the walk and in the clearing.
  double h = Fractal2(x / 2600.0, y / 2600.0, 71, 3) * 110;
  const double fromClearing = std::hypot(x - layout::kClearing.x, y - layout::kClearing.y);
  if (fromClearing < 1600) h *= fromClearing / 1600;
  return h - 20;
}

// A bent, tapering trunk from below the ground up to its top, bumpy with
// noise so that the bark never looks turned on a lathe.
std::vector<Vec3> Trunk(Mesh& m, Vec3 foot, double radius, double height, Vec3 lean, int sides, int rings,
                        uint32_t seed) {
  std::vector<Vec3> path;
  std::vector<double> r;
  for (int k = 0; k < rings; ++k) {
    const double t = double(k) / (rings - 1);
    const double bend = t * t;
    Vec3 p = foot + Vec3{lean.x * bend, lean.y * bend, -120 + (height + 120) * t};
    p.x += Noise2(t * 3, 0.5, seed) * radius * 0.5;
    p.y += Noise2(t * 3, 7.5, seed) * radius * 0.5;
    path.push_back(p);
    const double flare = 1 + 0.9 * std::exp(-t * 14);  // roots spread at the foot
    r.push_back(k == rings - 1 ? 0 : radius * flare * (1 - 0.82 * t) * (1 + 0.12 * Noise2(t * 5, 3.5, seed + 1)));
  }
  AddTube(m, path, r, sides, {1, 0, 0});
  return path;
}

// The trunk's centre line at height z: where a limb must start to grow out
// of the bark rather than beside it.
Vec3 CentreAt(const std::vector<Vec3>& path, double z) {
  for (size_t k = 1; k < path.size(); ++k)
    if (path[k].z >= z) {
      const double t = (z - path[k - 1].z) / (path[k].z - path[k - 1].z);
      return path[k - 1] + (path[k] - path[k - 1]) * t;
    }
  return path.back();
}

void Branch(Mesh& m, Vec3 from, Vec3 to, double radius) {
  const Vec3 mid = from + (to - from) * 0.5 + Vec3{0, 0, 90};
  AddTube(m, {from, mid, to}, {radius, radius * 0.55, 0}, 4, {0, 0, 1});
}

Mesh TreeMesh(const layout::Tree& t) {
  Mesh m;
  const Vec3 foot{double(t.trunk.x), double(t.trunk.y), 0};
  const Vec3 lean{double(t.leanX), double(t.leanY), 0};
  const std::vector<Vec3> trunk = Trunk(m, foot, t.radius, t.height, lean, 7, 7, t.seed);
  // Two limbs reaching out of the upper trunk, away from each other. Each
  // starts on the trunk's own centre line, thinner than the trunk there, so
  // that its root lies inside the bark: a limb set beside the trunk leaves a
  // sliver of the sky between the two along their meeting.
  const double a = HashUnit(t.seed, 5) * 2 * M_PI;
  for (int k = 0; k < 2; ++k) {
    const double dir = a + k * 2.6;
    const double h = t.height * (0.55 + 0.17 * k);
    const Vec3 from = CentreAt(trunk, h);
    const double reach = t.height * (0.28 - 0.06 * k);
    const Vec3 to = from + Vec3{std::cos(dir) * reach, std::sin(dir) * reach, reach * 0.75};
    const double along = (h + 120) / (t.height + 120);  // where the trunk's taper stands at h
    Branch(m, from, to, std::fmin(t.radius * 0.42, t.radius * (1 - 0.82 * along) * 0.75));
  }
  const Vec3 second{double(t.second.x), double(t.second.y), 0};
  Trunk(m, second, t.radius * 0.55, t.height * 0.62, lean * -0.6, 5, 5, t.seed + 50);
  const Vec3 third{double(t.third.x), double(t.third.y), 0};
  Trunk(m, third, t.radius * 0.4, t.height * 0.45, lean * 0.4, 4, 5, t.seed + 90);
  return m;
}

Mesh GroundMesh() {
  Mesh m;
  constexpr int nx = std::size(layout::kGroundXs) - 1, ny = std::size(layout::kGroundYs) - 1;
  AddGrid(m, nx, ny, [](int i, int j) {
    const double x = layout::kGroundXs[i], y = layout::kGroundYs[j];
    return Vec3{x, y, GroundHeight(x, y)};
  });
  return m;
}

Vec3 OnGround(layout::Spot s, double up = 0) { return {double(s.x), double(s.y), GroundHeight(s.x, s.y) + up}; }

// A concrete ledger over the grave, crisp-edged, and a narrow, tall
// headstone standing against its south end, behind it as the walk comes
// upon it. A head block as wide as the slab read as the back of a couch,
// sloping sides as a sheet over a bed, a headstone set apart as a stone
// lost beside it.
Mesh Slab() {
  Mesh m;
  const Vec3 c = OnGround(layout::kTomb1, -30);
  AddBox(m, c + Vec3{-220, -440, 0}, c + Vec3{220, 440, 180});
  AddBox(m, c + Vec3{-120, -535, 0}, c + Vec3{120, -440, 760});
  return m;
}

// A wooden marker: an upright board and a cross board, nailed on.
Mesh Marker() {
  Mesh m;
  const Vec3 c = OnGround(layout::kTomb2, -60);
  const double lean = 40;  // it has settled forward over the years
  const uint16_t a = m.Add(c + Vec3{-85, 0, 0});
  m.Add(c + Vec3{85, 0, 0});
  m.Add(c + Vec3{80 + 8, lean, 660});
  m.Add(c + Vec3{-80 + 8, lean, 660});
  m.Quad(a, a + 1, a + 2, a + 3);
  // The cross board has worked loose on its nail and hangs twisted across
  // the upright, so that from no side are both boards seen edge-on.
  const double twist = 0.9, cs = std::cos(twist) * 240, sn = std::sin(twist) * 240;
  const uint16_t b = m.Add(c + Vec3{-cs, lean * 0.7 - 8 - sn, 400});
  m.Add(c + Vec3{cs, lean * 0.7 - 8 + sn, 420});
  m.Add(c + Vec3{cs, lean * 0.8 - 8 + sn, 550});
  m.Add(c + Vec3{-cs, lean * 0.8 - 8 - sn, 530});
  m.Quad(b, b + 1, b + 2, b + 3);
  return m;
}

// A headstone with a ridged top, facing north toward the path.
Mesh Headstone() {
  Mesh m;
  const Vec3 c = OnGround(layout::kHeadstone, -40);
  const double w = 190, d = 70, h = 430, ridge = 540;
  const Vec3 pts[10] = {{-w, -d, 0}, {w, -d, 0}, {w, d, 0}, {-w, d, 0}, {-w, -d, h},
                        {w, -d, h},  {w, d, h},  {-w, d, h}, {0, -d, ridge}, {0, d, ridge}};
  for (Vec3 p : pts) m.Add(c + p);
  m.Quad(0, 3, 2, 1);
  m.Quad(0, 1, 5, 4);
  m.Quad(1, 2, 6, 5);
  m.Quad(2, 3, 7, 6);
  m.Quad(3, 0, 4, 7);
  m.Tri(4, 5, 8);
  m.Tri(6, 7, 9);
  m.Quad(5, 6, 9, 8);
  m.Quad(7, 4, 8, 9);
  return m;
}

Mesh StoneCross() {
  Mesh m;
  const Vec3 c = OnGround(layout::kCross, -40);
  AddBlock(m, c + Vec3{-55, -55, 0}, c + Vec3{55, 55, 950});
  // The arm sits high: lower, it closed a hair of fog between two trunks
  // behind it into a crack.
  AddBlock(m, c + Vec3{-270, -50, 650}, c + Vec3{270, 50, 760});
  return m;
}

// Field stones laid round a grave mound, each a squat irregular octahedron.
Mesh FieldStones() {
  Mesh m;
  for (int k = 0; k < 7; ++k) {
    const double a = k * 2 * M_PI / 7 + 0.3;
    // A stone that would stand in the headstone's foot keeps further out.
    double reach = 1;
    if (std::hypot(std::cos(a) * 330 + layout::kStonesCentre.x - layout::kHeadstone.x,
                   std::sin(a) * 560 + layout::kStonesCentre.y - layout::kHeadstone.y) < 400)
      reach = 1.5;
    const Vec3 c = OnGround({layout::kStonesCentre.x + int32_t(std::cos(a) * 330 * reach),
                             layout::kStonesCentre.y + int32_t(std::sin(a) * 560 * reach)});
    const double s = 70 + 45 * HashUnit(k, 31);
    // Low and broad, half sunk: tall, they read as tents or teeth.
    const uint16_t first = m.Add(c + Vec3{0, 0, s * (0.6 + 0.3 * HashUnit(k, 32))});
    for (int j = 0; j < 4; ++j) {
      const double b = j * M_PI / 2 + HashUnit(k, j, 33);
      m.Add(c + Vec3{std::cos(b) * s * 1.6, std::sin(b) * s * 1.3, s * 0.2});
    }
    m.Add(c + Vec3{0, 0, -s * 0.5});
    for (int j = 0; j < 4; ++j) {
      const uint32_t p = first + 1 + j, q = first + 1 + (j + 1) % 4;
      m.Tri(first, p, q);
      m.Tri(first + 5, q, p);
    }
  }
  return m;
}

// The moon stands over the trees to the north-west, high enough that the
// tops of things catch it and their south-east faces stand in shadow.
const Vec3 kMoon{-0.45, 0.55, 0.7};

double Moonlit(Vec3 p, Vec3 n) { return Moonlight(p, n, kMoon, GroundHeight(p.x, p.y)); }

// How far a point lies outside a footprint, in the ground's plane.
double OutsideBox(Vec3 p, double x0, double y0, double x1, double y1) {
  return std::hypot(std::max({x0 - p.x, 0.0, p.x - x1}), std::max({y0 - p.y, 0.0, p.y - y1}));
}

// The floor by moonlight: broad pools where it falls through the canopy,
// the dark at every trunk's foot, and the shadow round each grave.
double FloorLight(Vec3 p) {
  double light = 0.74 + 0.32 * Fractal2(p.x / 1500.0, p.y / 1500.0, 81, 2);
  for (const layout::Tree& t : layout::kTrees) {
    const layout::Spot feet[3] = {t.trunk, t.second, t.third};
    const double reach[3] = {2.6 * t.radius, 1.6 * t.radius, 1.2 * t.radius};
    for (int k = 0; k < 3; ++k) {
      const double d = std::hypot(p.x - feet[k].x, p.y - feet[k].y) / reach[k];
      light *= 1 - 0.5 * std::exp(-d * d);
    }
  }
  const auto shade = [&](layout::Spot s, double halfX, double halfY, double soft, double depth) {
    const double d = OutsideBox(p, s.x - halfX, s.y - halfY, s.x + halfX, s.y + halfY) / soft;
    light *= 1 - depth * std::exp(-d * d);
  };
  shade(layout::kTomb1, 210, 560, 130, 0.55);
  shade(layout::kHeadstone, 200, 80, 120, 0.5);
  shade(layout::kCross, 60, 60, 110, 0.45);
  shade(layout::kTomb2, 60, 30, 90, 0.35);
  shade(layout::kStonesCentre, 330, 560, 140, 0.25);
  return light;
}

// Texels of the ground's tile go to the faces nearest the graves, where
// the camera looks down longest.
double NearTheGraves(Vec3 centre, Vec3, double) {
  return -std::hypot(centre.x - layout::kClearing.x, centre.y - layout::kClearing.y);
}

}  // namespace

void MakeForest(Content& c) {
  const Entry trees[13] = {Entry::Fa1, Entry::Fa2, Entry::Fa3,  Entry::Fa4,  Entry::Fa5,  Entry::Fa6, Entry::Fa7,
                           Entry::Fa8, Entry::Fa9, Entry::Fa91, Entry::Fa10, Entry::Fa11, Entry::Fa12};
  for (int k = 0; k < 13; ++k) c.PutMesh(trees[k], TreeMesh(layout::kTrees[k]));
  const Mesh ground = GroundMesh(), slab = Slab(), headstone = Headstone(), stones = FieldStones(), cross = StoneCross();
  c.PutMesh(Entry::Talaj3, ground);
  c.PutMesh(Entry::Tomb1, slab);
  c.PutMesh(Entry::Tomb2, Marker());
  c.PutMesh(Entry::Sirko, headstone);
  c.PutMesh(Entry::Kovek, stones);
  c.PutMesh(Entry::Kereszt, cross);

  // The light each texture wears where its objects stand.
  LightMap concrete, fieldStones, floor;
  PaintLight(concrete, slab, Entry::Tomb1, Moonlit);
  PaintLight(concrete, headstone, Entry::Sirko, Moonlit);
  PaintLight(concrete, cross, Entry::Kereszt, Moonlit);
  PaintLight(fieldStones, stones, Entry::Kovek, Moonlit);
  PaintLight(floor, ground, Entry::Talaj3, [](Vec3 p, Vec3) { return FloorLight(p); }, NearTheGraves);
  Indexed beton = Concrete(), grave = packgen::Stones(), litter = LeafLitter();
  ApplyLight(beton, concrete, 5);
  ApplyLight(grave, fieldStones, 2, 201);  // grey stone, then lichen
  ApplyLight(litter, floor, 1);
  c.PutTexture(Entry::BetonBmp, beton);
  c.PutTexture(Entry::Grave4Bmp, grave);
  c.PutTexture(Entry::Talaj1Bmp, litter);
}

}  // namespace packgen
