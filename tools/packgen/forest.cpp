// The night forest: the ground, the thirteen trees (one vertex layout for
// all, so that every tree can be drawn with the mapping array of the first)
// and the graves of the clearing south of the walk.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"
#include "texture_light.h"
#include "text.h"
#include "texture_kit.h"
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
// noise so that the bark never looks turned on a lathe. A trunk `broken` at
// a fraction of its full taper ends there in a jagged rim, one splinter
// standing higher than the rest: a snag, dead and open at the top, where a
// point would stand against the night sky as a spike.
std::vector<Vec3> Trunk(Mesh& m, Vec3 foot, double radius, double height, Vec3 lean, int sides, int rings,
                        uint32_t seed, double broken = 1, double taper = 0.82) {
  std::vector<Vec3> path;
  std::vector<double> r;
  for (int k = 0; k < rings; ++k) {
    const double t = broken * k / (rings - 1);
    const double bend = t * t;
    Vec3 p = foot + Vec3{lean.x * bend, lean.y * bend, -120 + (height + 120) * t};
    p.x += Noise2(t * 3, 0.5, seed) * radius * 0.5;
    p.y += Noise2(t * 3, 7.5, seed) * radius * 0.5;
    path.push_back(p);
    const double flare = 1 + 0.9 * std::exp(-t * 14);  // roots spread at the foot
    const bool tip = k == rings - 1 && broken >= 1;
    r.push_back(tip ? 0 : radius * flare * (1 - taper * t) * (1 + 0.12 * Noise2(t * 5, 3.5, seed + 1)));
  }
  const size_t first = m.vertices.size();
  AddTube(m, path, r, sides, {1, 0, 0});
  if (broken < 1) {
    // The rim: the last ring's corners, torn to their own heights.
    const double top = r.back();
    const double towards = HashUnit(seed, 41) * 2 * M_PI;
    for (int s = 0; s < sides; ++s) {
      Vec3& v = m.vertices[first + static_cast<size_t>((rings - 1) * sides + s)];
      const double a = 2 * M_PI * s / sides;
      v.z += top * (3.5 * std::pow(std::max(0.0, std::cos(a - towards)), 3) - 0.6 * std::cos(a - towards) + 0.3 * HashUnit(seed, s, 42));
    }
  }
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

// A limb: three-sided, which at the size it is seen reads as round. It
// leaves the trunk more level than it ends, turning up halfway: the crotch
// above it opens wide, where a steep limb would close a sliver of the sky
// against the bark.
void Branch(Mesh& m, Vec3 from, Vec3 to, double radius) {
  const Vec3 d = to - from;
  const Vec3 mid = from + Vec3{d.x * 0.6, d.y * 0.6, d.z * 0.35};
  AddTube(m, {from, mid, to}, {radius, radius * 0.55, 0}, 3, {0, 0, 1});
}

// The main trunk's faces come first in every tree: seven sides by five
// rings' gaps.
constexpr size_t kMainTrunkFaces = 7 * 5 * 2;

// A dead tree: the main trunk broken off below its full height, three bare
// limbs reaching out and up into the dark (the highest forking from the
// trunk just under the break, carrying the crown on past it), and two
// younger trunks beside it, broken too. More limbs close more slivers of
// sky in their crotches than the picture's seam check allows.
Mesh TreeMesh(const layout::Tree& t) {
  Mesh m;
  const Vec3 foot{double(t.trunk.x), double(t.trunk.y), 0};
  const Vec3 lean{double(t.leanX), double(t.leanY), 0};
  constexpr double kBreak = 0.8;
  const std::vector<Vec3> trunk = Trunk(m, foot, t.radius, t.height, lean, 7, 6, t.seed, kBreak);
  if (m.faces.size() != kMainTrunkFaces) {
    std::fprintf(stderr, "packgen: the main trunk has %zu faces, not %zu\n", m.faces.size(), kMainTrunkFaces);
    std::exit(1);
  }
  // Each limb starts on the trunk's own centre line, thinner than the trunk
  // there, so that its root lies inside the bark: a limb set beside the
  // trunk leaves a sliver of the sky between the two along their meeting.
  struct Limb {
    double at, turn, reach, rise;  // height and reach as fractions of the tree's
  };
  constexpr Limb kLimbs[3] = {{0.5, 0, 0.3, 0.55}, {0.6, 2.5, 0.26, 0.75}, {0.72, 4.3, 0.23, 0.95}};
  const double a = HashUnit(t.seed, 5) * 2 * M_PI;
  for (const Limb& l : kLimbs) {
    const double dir = a + l.turn;
    const double h = t.height * l.at;
    const Vec3 from = CentreAt(trunk, h);
    const double reach = t.height * l.reach;
    const Vec3 to = from + Vec3{std::cos(dir) * reach, std::sin(dir) * reach, reach * l.rise};
    const double along = (h + 120) / (t.height + 120);  // where the trunk's taper stands at h
    Branch(m, from, to, std::fmin(t.radius * 0.42, t.radius * (1 - 0.82 * along) * 0.75));
  }
  const Vec3 second{double(t.second.x), double(t.second.y), 0};
  Trunk(m, second, t.radius * 0.55, t.height * 0.62, lean * -0.6, 4, 5, t.seed + 50, 0.7, 0.6);
  const Vec3 third{double(t.third.x), double(t.third.y), 0};
  Trunk(m, third, t.radius * 0.4, t.height * 0.45, lean * 0.4, 4, 4, t.seed + 90, 0.75, 0.6);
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

// A wooden marker: an upright board with a cross board nailed across it,
// settled back on its foot and turned toward the way the walk comes. The
// marker's texture is laid down from above (its mapping takes x and y), so
// a board standing plumb would show one row of texels stretched up its
// height: leaning back, each board shows its own grain, nails and letters.
constexpr double kMarkerFacing = 0.35;  // radians from facing north, toward the west
constexpr double kMarkerLean = 0.33;    // radians back from plumb
struct MarkerFrame {
  Vec3 foot, across, back, up;  // up runs along the leaning board
};
MarkerFrame MarkerAxes() {
  const Vec3 across{std::cos(kMarkerFacing), std::sin(kMarkerFacing), 0};
  const Vec3 facing{-std::sin(kMarkerFacing), std::cos(kMarkerFacing), 0};
  const Vec3 up = facing * -std::sin(kMarkerLean) + Vec3{0, 0, std::cos(kMarkerLean)};
  return {OnGround(layout::kTomb2, -60), across, facing * -1, up};
}
constexpr double kUprightHalf = 85, kUprightLength = 700;
constexpr double kArmHalf = 240, kArmLow = 430, kArmHigh = 540;
// Board-local coordinates of a point: across the board and up along it.
double AcrossOf(const MarkerFrame& f, Vec3 p) { return Dot(p - f.foot, f.across); }
double AlongOf(const MarkerFrame& f, Vec3 p) { return Dot(p - f.foot, f.up); }

Mesh MarkerPart(bool arm) {
  Mesh m;
  const MarkerFrame f = MarkerAxes();
  // The cross board lies a finger's breadth in front of the upright: close
  // enough that the few texels the two share sit where it covers them.
  const Vec3 front = f.back * (arm ? -6.0 : 0.0);
  const double x0 = arm ? -kArmHalf : -kUprightHalf, x1 = -x0;
  const double y0 = arm ? kArmLow : 0, y1 = arm ? kArmHigh : kUprightLength;
  const uint16_t a = m.Add(f.foot + front + f.across * x0 + f.up * y0);
  m.Add(f.foot + front + f.across * x1 + f.up * y0);
  m.Add(f.foot + front + f.across * x1 + f.up * y1);
  m.Add(f.foot + front + f.across * x0 + f.up * y1);
  m.Quad(a, a + 1, a + 2, a + 3);
  return m;
}

Mesh Marker() {
  Mesh m = MarkerPart(false);
  const Mesh arm = MarkerPart(true);
  const uint16_t base = static_cast<uint16_t>(m.vertices.size());
  for (Vec3 v : arm.vertices) m.Add(v);
  for (auto f : arm.faces) m.Tri(f[0] + base, f[1] + base, f[2] + base);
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
  constexpr int kStones = 5;
  for (int k = 0; k < kStones; ++k) {
    // The ring turned so that the headstone, at the grave's south end,
    // stands between two stones: one in front of it hid the year.
    const double a = k * 2 * M_PI / kStones + 0.97;
    const Vec3 c = OnGround({layout::kStonesCentre.x + int32_t(std::cos(a) * 330),
                             layout::kStonesCentre.y + int32_t(std::sin(a) * 560)});
    const double s = 80 + 45 * HashUnit(k, 31);
    // Low, broad and rounded, sunk in the ground: a worn top of four
    // corners, leaning a little, over four feet set between them. As bare
    // pyramids, tall or flat, they read as tents, teeth or folded paper.
    const double lean = 0.25 * (HashUnit(k, 32) - 0.5);
    const uint16_t first = static_cast<uint16_t>(m.vertices.size());
    for (int j = 0; j < 4; ++j) {
      const double b = j * M_PI / 2 + 0.6 * HashUnit(k, j, 33);
      const double x = std::cos(b) * s * 0.85, y = std::sin(b) * s * 0.7;
      m.Add(c + Vec3{x, y, s * (0.55 + lean * x / s)});
    }
    for (int j = 0; j < 4; ++j) {
      const double b = (j + 0.5) * M_PI / 2 + 0.6 * HashUnit(k, j, 34);
      m.Add(c + Vec3{std::cos(b) * s * 1.6, std::sin(b) * s * 1.35, -s * 0.1});
    }
    m.Tri(first, first + 1, first + 2);
    m.Tri(first, first + 2, first + 3);
    for (int j = 0; j < 4; ++j) {
      const uint32_t p = first + j, q = first + (j + 1) % 4, f = first + 4 + j;
      m.Tri(p, f, q);
      m.Tri(f, first + 4 + (j + 1) % 4, q);
    }
  }
  return m;
}

// The moon stands over the trees to the north-west, high enough that the
// tops of things catch it and their south-east faces stand in shadow.
const Vec3 kMoon{-0.45, 0.55, 0.7};

double Moonlit(Vec3 p, Vec3 n) { return Moonlight(p, n, kMoon, GroundHeight(p.x, p.y)); }

// The moon on the bark: the trunks' north-west flanks catch it, the sides
// turned from it fall dark, so a trunk reads round rather than as a flat
// board; the foot darkens into the litter.
double BarkLight(Vec3 p, Vec3 inward) {
  const Vec3 n = inward * -1.0;  // a tube's faces wind round its inside
  const double key = std::max(0.0, Dot(n, Normalised(kMoon)));
  const double contact = 1 - 0.45 * std::exp(-std::max(0.0, p.z - GroundHeight(p.x, p.y)) / 160);
  return (0.55 + 0.6 * key) * contact;
}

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

// ---- Marks that stay sharp: carved letters, grain and nails.

// A face's lettering, drawn upright at two world units a pixel across and
// `rise` units a pixel up: white where the stone is cut away. The stones'
// mapping gives a texel about ten units across and eight up, so letters cut
// tall and broad-stemmed keep their shapes where short ones blur to specks.
struct Plate {
  Grey picture;
  double width, height;  // in world units
  double rise;
  Plate(double w, double h, double up = 2) : picture(int(w / 2), int(h / up)), width(w), height(h), rise(up) {}
  void Cross(double cx, double top, double length, double span, double armAt, double stroke) {
    Fill(cx - stroke / 2, top, cx + stroke / 2, top + length);
    Fill(cx - span / 2, top + armAt, cx + span / 2, top + armAt + stroke);
  }
  void Fill(double x0, double y0, double x1, double y1) {
    for (int y = std::max(0, int(y0 / rise)); y < std::min(picture.height, int(y1 / rise)); ++y)
      for (int x = std::max(0, int(x0 / 2)); x < std::min(picture.width, int(x1 / 2)); ++x) picture.At(x, y) = 1;
  }
  // One line centred across the plate, `bolder` pixels added to each stem's
  // right so the strokes stay wider than a texel.
  void Line(const Font& font, const char* text, double baseline, int bolder = 0) {
    const int w = font.Measure(text, 1);
    Grey line(picture.width, picture.height);
    font.Draw(line, (picture.width - w - bolder) / 2, int(baseline / rise), text, 1, 1);
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        for (int k = 0; k <= bolder && k <= x; ++k) picture.At(x, y) = std::max(picture.Get(x, y), line.Get(x - k, y));
  }
  // How much of a box round (x, y), x across and y down from the plate's
  // top left in world units, is cut: the box is about one texel, so the
  // letters come out of the texture anti-aliased rather than ragged.
  double Cut(double x, double y, double rx, double ry) const {
    double sum = 0;
    int n = 0;
    for (int j = -2; j <= 2; ++j)
      for (int i = -2; i <= 2; ++i, ++n) {
        const int px = int(std::floor((x + rx * i / 2) / 2)), py = int(std::floor((y + ry * j / 2) / rise));
        if (px >= 0 && py >= 0 && px < picture.width && py < picture.height) sum += picture.Get(px, py);
      }
    return sum / n;
  }
  // The cut with a pale lip round it, where the stone was dressed back
  // around the letters: dark grooves on a lighter ground read from further.
  double Letters(double x, double y) const {
    const double cut = Cut(x, y, 5, 4), around = Cut(x, y, 26, 20);
    return cut - 0.22 * std::max(0.0, around - cut);
  }
};

// A cut in stone: the groove in shadow, worn shallower here and there.
double Carved(double cut, Vec3 p) {
  return 1 - (cut > 0 ? 0.82 * cut * (0.85 + 0.15 * Noise2(p.x / 40, p.z / 40, 91)) : cut);
}

// The moon as the stones wear it: higher than the floor's, so that tops
// catch it and every side falls clearly darker, and a pale rim where a side
// meets a lit top.
const Vec3 kStoneMoon{-0.45, 0.3, 0.85};
double StoneLight(Vec3 p, Vec3 n, double groundZ, double topZ) {
  const double key = std::max(0.0, Dot(n, Normalised(kStoneMoon)));
  const double fill = 0.5 + 0.5 * n.z;
  const double contact = 1 - 0.5 * std::exp(-std::max(0.0, p.z - groundZ) / 80);
  const double rim = n.z < 0.5 ? 0.18 * std::exp(-std::max(0.0, topZ - p.z) / 22) : 0;
  return (0.2 + 0.85 * key + 0.1 * fill + rim) * contact;
}

// The faces that look up, north or west, away from the concrete mapping's
// line of sight, share no texels with each other; the ones opposite (east,
// south, down) each share theirs with one of them. These win, and the
// flights keep to the north-west, where only these are seen.
double FacesNorthWest(Vec3, Vec3 n, double texelsPerArea) {
  return texelsPerArea * (0.5 + std::max(0.0, n.z)) + (Dot(n, Vec3{1, -1, -0.8}) < 0 ? 1 : 0);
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
  LightMap concrete, fieldStones, floor, wood;
  const Vec3 slabAt = OnGround(layout::kTomb1, -30), stoneAt = OnGround(layout::kHeadstone, -40);
  const double slabTop = slabAt.z + 180;
  const auto slabLight = [&](Vec3 p, Vec3 n) {
    const bool head = p.y < slabAt.y - 440 + 0.5;
    double l = StoneLight(p, n, GroundHeight(p.x, p.y), head ? slabAt.z + 760 : slabTop);
    // The headstone's face stands in the ledger's shadow where the two meet.
    if (head && n.y > 0.5) l *= 1 - 0.4 * std::exp(-std::max(0.0, p.z - slabTop) / 70);
    return l;
  };
  PaintLight(concrete, slab, Entry::Tomb1, slabLight, FacesNorthWest, 1);
  PaintLight(
      concrete, headstone, Entry::Sirko,
      [&](Vec3 p, Vec3 n) { return StoneLight(p, n, GroundHeight(p.x, p.y), stoneAt.z + 430); }, FacesNorthWest, 2);
  PaintLight(concrete, cross, Entry::Kereszt, Moonlit);
  PaintLight(fieldStones, stones, Entry::Kovek, Moonlit);
  PaintLight(floor, ground, Entry::Talaj3, [](Vec3 p, Vec3) { return FloorLight(p); }, NearTheGraves);
  // Every tree wears the first one's mapping, so its light is the bark's.
  // The walks and the graves' flights see the trunks from the north and
  // north-west: those faces keep the texels they share with the far side.
  // The main trunk, which the walks pass closest, keeps its texels before
  // the limbs and the younger trunks get theirs.
  LightMap barkLight;
  const Mesh tree = TreeMesh(layout::kTrees[0]);
  Mesh mainTrunk = tree;
  mainTrunk.faces.resize(kMainTrunkFaces);
  for (int pass = 0; pass < 2; ++pass)
    PaintLight(barkLight, pass == 0 ? mainTrunk : tree, Entry::Fa1, BarkLight,
               [pass](Vec3, Vec3 n, double texelsPerArea) {  // n points inward, as in BarkLight
                 return (pass == 0 ? 1e6 : 0) +
                        texelsPerArea * (0.2 + std::max(0.0, -Dot(n, Normalised(Vec3{-0.35, 1, 0}))));
               });
  Indexed bark = Bark();
  ApplyLight(bark, barkLight, 1, 160);  // grey bark, then moss
  c.PutTexture(Entry::Farrock2Bmp, bark);
  Indexed beton = Concrete(), grave = packgen::Stones(), litter = LeafLitter();
  ApplyLight(beton, concrete, 2);
  ApplyLight(grave, fieldStones, 2, 201);  // grey stone, then lichen
  ApplyLight(litter, floor, 1, 200);  // brown leaves, then moss and twigs

  // The names cut into the two headstones' north faces, the ones the
  // flights come upon.
  // Condensed bold letters stretched tall, some fourteen texels high and
  // two texels in the stem: smaller, they wear away into specks.
  const Font digits("DejaVuSansCondensed-Bold.ttf", 36, true), name("DejaVuSansCondensed-Bold.ttf", 42, true);
  Plate slabName(240, 580, 4.4);  // the ledger's headstone above the ledger
  slabName.Cross(120, 36, 170, 120, 42, 34);
  slabName.Line(digits, "1931", 350, 2);
  Plate stoneName(380, 540, 3.9);  // the fog's headstone, ridge to foot
  stoneName.Cross(190, 28, 132, 100, 34, 30);
  stoneName.Line(name, "VARGA", 318, 2);
  Plate stoneYear(380, 540, 3.1);
  stoneYear.Line(digits, "1947", 430, 2);
  ApplyMarks(beton, concrete, [&](Vec3 p, Vec3 n, int part) {
    if (n.y < 0.9) return 1.0;
    if (part == 1 && p.y < slabAt.y - 440 + 0.5 && p.z > slabTop)
      return Carved(slabName.Letters(slabAt.x + 120 - p.x, slabTop + 580 - p.z), p);
    if (part == 2) {
      const double x = stoneAt.x + 190 - p.x, y = stoneAt.z + 540 - p.z;
      const double a = stoneName.Letters(x, y), b = stoneYear.Letters(x, y);
      return Carved(a > 0 || b > 0 ? std::max(a, b) : std::min(a, b), p);
    }
    return 1.0;
  });

  // The marker's wood, grain, nails and burnt letters from where each texel
  // lies on its board.
  const Mesh upright = MarkerPart(false), arm = MarkerPart(true);
  PaintLight(wood, upright, Entry::Tomb2, Moonlit, [](Vec3, Vec3, double) { return 1.0; }, 1);
  PaintLight(wood, arm, Entry::Tomb2, Moonlit, [](Vec3, Vec3, double) { return 2.0; }, 2);
  const MarkerFrame frame = MarkerAxes();
  // Nomen nescio: whoever lies here came without a name.
  const Font narrow("DejaVuSansCondensed-Bold.ttf", 42, true);
  Plate burnt(170, 200);  // the upright below the cross board
  burnt.Line(narrow, "N.N.", 130);
  Indexed timber = IndexedTexture(Ramp({{0, 0x050403}, {70, 0x2a261f}, {170, 0x5e564a}, {255, 0x9c9383}}),
                                  [](int, int) { return 255; });
  ApplyMarks(timber, wood, [&](Vec3 p, Vec3, int part) {
    const double a = AcrossOf(frame, p), l = AlongOf(frame, p);
    const bool isArm = part == 2;
    // Grain along each board: fine across it, long along it.
    const double along = isArm ? a : l, across = isArm ? l - (kArmLow + kArmHigh) / 2 : a;
    const double halfWidth = isArm ? (kArmHigh - kArmLow) / 2 : kUprightHalf;
    const double grain = 0.65 * Noise2(across / 14, along / 220, isArm ? 62 : 61) + 0.35 * Noise2(across / 6, along / 90, 63);
    double level = 195 + 50 * grain + 15 * Noise2(across / 40, along / 40, 64);
    if (std::fabs(Noise2(across / 8, along / 400, isArm ? 66 : 65)) < 0.025) level *= 0.6;  // splits
    // Edges worn dark and the end grain darker still.
    level *= 0.72 + 0.28 * Clamp((halfWidth - std::fabs(across)) / 14, 0, 1);
    const double end = isArm ? kArmHalf - std::fabs(a) : kUprightLength - l;
    level *= 0.7 + 0.3 * Clamp(end / 18, 0, 1);
    // Damp has crept up the foot.
    level *= 0.55 + 0.45 * Clamp((l - 40) / 180, 0, 1);
    // Two nails where the cross board crosses, rusted round their heads.
    if (isArm)
      for (double nx : {-42.0, 42.0}) {
        const double d = std::hypot(a - nx, l - (kArmLow + kArmHigh) / 2);
        if (d < 9) level = 40;
        else if (d < 16) level *= 0.6 + 0.4 * (d - 9) / 7;
      }
    if (!isArm && l < kArmLow) {
      const double cut = burnt.Cut(a + 85, kArmLow - 20 - l, 5, 14);
      level *= 1 - 0.8 * cut;
    }
    return level / 255;
  });
  ApplyLight(timber, wood, 1);
  c.PutTexture(Entry::TombwodBmp, timber);
  c.PutTexture(Entry::BetonBmp, beton);
  c.PutTexture(Entry::Grave4Bmp, grave);
  c.PutTexture(Entry::Talaj1Bmp, litter);
}

}  // namespace packgen
