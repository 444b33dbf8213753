// Rock: the turning ring tunnel, and the dungeon hall with its stalactites,
// pillars, the shackled skeleton, its chain and the four wandering lights.
#include <cmath>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"

namespace packgen {
namespace {

using assets::Entry;

Vec3 P(layout::Point p) { return {double(p.x), double(p.y), double(p.z)}; }

// A ring-shaped passage: a torus about the vertical line through the pivot,
// wide and low like a cave's gallery rather than a round pipe, so that a
// look along the bend runs far enough for the depth to fall to black: the
// dark far end is what makes it read as a tunnel at all. Its walls are
// roughened into broken rock, and every other ring is narrowed into a rib:
// ribs receding one behind another tell the eye how deep the tunnel runs,
// and they stream past as the ring turns.
Mesh Tunnel() {
  Mesh m;
  constexpr int around = 28, tube = 9;  // around even, so ribs alternate all the way round
  const Vec3 pivot = P(layout::kTunnelPivot);
  for (int i = 0; i < around; ++i) {
    const double a = 2 * M_PI * i / around;
    const Vec3 out{-std::cos(a), -std::sin(a), 0};  // i = 0 lies toward smaller x
    const Vec3 centre = pivot + out * layout::kTunnelRingRadius;
    for (int j = 0; j < tube; ++j) {
      const double b = 2 * M_PI * (j + 0.5) / tube;
      const double rib = i % 2 == 0 ? 0.93 : 1.03;
      const double rough = rib * (1 + 0.07 * Fractal2(i * 0.5, j * 0.7, 41, 2, 0));
      m.Add(centre + out * (std::cos(b) * layout::kTunnelHalfWidth * rough) +
            Vec3{0, 0, std::sin(b) * layout::kTunnelHalfHeight * rough});
    }
  }
  StitchClosedGrid(m, 0, around, tube, true);
  return m;
}

double SignedPower(double v, double e) { return v < 0 ? -std::pow(-v, e) : std::pow(v, e); }

// Height of the hall's vault above a floor point: the superellipsoid below
// solved for z.
double VaultTop(double x, double y) {
  const Vec3 c = P(layout::kHallCentre), r = P(layout::kHallRadius);
  const double q = std::pow((x - c.x) / r.x, 4) + std::pow((y - c.y) / r.y, 4);
  return c.z + r.z * std::pow(std::fmax(1 - q, 0.02), 0.4);
}

// The hall: a superellipsoid with a square-ish footprint and steep walls,
// pushed in and out by noise, its lower part pressed flat into a floor.
Mesh Hall() {
  Mesh m;
  constexpr int slices = 20, rings = 12;
  const Vec3 c = P(layout::kHallCentre), r = P(layout::kHallRadius);
  auto at = [&](double lat, double lon) {
    const double h = std::sqrt(std::fabs(std::cos(lat)));
    const Vec3 d{SignedPower(std::cos(lon), 0.5) * h, SignedPower(std::sin(lon), 0.5) * h, SignedPower(std::sin(lat), 0.8)};
    const double bump = 1 + 0.09 * Fractal3(d.x * 2.5, d.y * 2.5, d.z * 2.5, 43, 3);
    Vec3 p{c.x + d.x * r.x * bump, c.y + d.y * r.y * bump, c.z + d.z * r.z * bump};
    if (p.z < layout::kHallFloor) p.z = layout::kHallFloor + 60 * Noise2(p.x / 900, p.y / 900, 44);
    return p;
  };
  const uint16_t bottom = m.Add(at(-M_PI / 2, 0));
  for (int k = 1; k <= rings; ++k)
    for (int s = 0; s < slices; ++s) m.Add(at(-M_PI / 2 + M_PI * k / (rings + 1), 2 * M_PI * s / slices));
  const uint16_t top = m.Add(at(M_PI / 2, 0));
  auto v = [&](int k, int s) { return 1 + (k - 1) * slices + (s % slices); };
  for (int s = 0; s < slices; ++s) {
    m.Tri(bottom, v(1, s + 1), v(1, s));
    m.Tri(top, v(rings, s), v(rings, s + 1));
    for (int k = 1; k < rings; ++k) m.Quad(v(k, s), v(k, s + 1), v(k + 1, s + 1), v(k + 1, s));
  }
  return m;
}

// Stalagmite meets stalactite: a column waisted in the middle.
void Pillar(Mesh& m, layout::Point at, uint32_t seed) {
  const double top = VaultTop(at.x, at.y) + 300, bottom = layout::kHallFloor - 100;
  const double span = top - bottom;
  std::vector<Vec3> path;
  std::vector<double> r;
  const double radii[4] = {620, 210, 260, 700};
  for (int k = 0; k < 4; ++k) {
    const double t = k / 3.0;
    path.push_back({at.x + Noise2(t * 2, 1.5, seed) * 180, at.y + Noise2(t * 2, 4.5, seed) * 180, bottom + span * t});
    r.push_back(radii[k] * (1 + 0.2 * HashUnit(seed, k)));
  }
  AddTube(m, path, r, 7, {1, 0, 0});
}

// A stalactite hanging from the vault: base ring, middle ring, tip.
void Stalactite(Mesh& m, double x, double y, double length, double radius, int sides, bool middle) {
  const double top = VaultTop(x, y) + 200;
  std::vector<Vec3> path = {{x, y, top}};
  std::vector<double> r = {radius};
  if (middle) {
    path.push_back({x + radius * 0.2, y, top - length * 0.55});
    r.push_back(radius * 0.45);
  }
  path.push_back({x + radius * 0.3, y - radius * 0.1, top - length});
  r.push_back(0);
  AddTube(m, path, r, sides, {1, 0, 0});
}

Mesh Drips(layout::Point at, int count, int sides, bool middle, double scale) {
  Mesh m;
  for (int k = 0; k < count; ++k) {
    const double a = k * 2.4;
    const double d = k == 0 ? 0 : 420;
    Stalactite(m, at.x + std::cos(a) * d, at.y + std::sin(a) * d, (1700 - 350 * k) * scale, (260 - 40 * k) * scale,
               sides, middle);
  }
  return m;
}

// A flat band along a path, `half` to either side of it: a rib or a jaw
// bone. The faces show from both sides, so one layer is enough.
void Band(Mesh& m, const std::vector<Vec3>& path, Vec3 half) {
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (Vec3 p : path) {
    m.Add(p + half);
    m.Add(p - half);
  }
  for (uint32_t k = 0; k + 1 < path.size(); ++k) m.Quad(first + 2 * k, first + 2 * k + 2, first + 2 * k + 3, first + 2 * k + 1);
}

// The dead prisoner, sitting against the north wall with his arms chained
// up to it, facing south (smaller y). What makes him a skeleton at a glance:
// a skull with a brow, dark eye sockets and nose; a rib
// cage of separate ribs curving from the spine round to the breast; thin
// bones with knobs at the joints.
Mesh Skeleton() {
  Mesh m;
  const Vec3 base = P(layout::kSkeleton);                    // between the hips, on the floor
  auto at = [&](double x, double y, double z) { return base + Vec3{x, y, z}; };
  // Skull, leaning forward and a little to one side: the face juts out
  // under the brow and the crown sits back.
  const Vec3 skullAt = at(40, -130, 1030), skullAxis = Normalised({0.15, -0.35, 1});
  const Vec3 ahead = Normalised(Vec3{0, -1, 0} - skullAxis * Dot({0, -1, 0}, skullAxis));
  const Vec3 aside = Cross(skullAxis, ahead);
  const uint32_t skull = static_cast<uint32_t>(m.vertices.size());
  AddLathe(m, skullAt, skullAxis, ahead, {-115, -60, 15, 95, 140}, {0, 70, 118, 104, 0}, 6);
  for (uint32_t v = skull + 1; v <= skull + 6; ++v) m.vertices[v] = m.vertices[v] + ahead * 35;
  for (uint32_t v = skull + 13; v <= skull + 19; ++v) m.vertices[v] = m.vertices[v] - ahead * 30;
  // The eye sockets and the nose: small diamonds just before the face.
  const uint32_t holes = static_cast<uint32_t>(m.vertices.size());
  const Vec3 hole[3] = {skullAt + skullAxis * 5 + ahead * 122 + aside * 42, skullAt + skullAxis * 5 + ahead * 122 - aside * 42,
                        skullAt - skullAxis * 50 + ahead * 128};
  const double size[3] = {30, 30, 16};
  for (int k = 0; k < 3; ++k) {
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    m.Add(hole[k] + skullAxis * size[k]);
    m.Add(hole[k] + aside * size[k]);
    m.Add(hole[k] - skullAxis * size[k]);
    m.Add(hole[k] - aside * size[k]);
    m.Quad(first, first + 1, first + 2, first + 3);
  }
  // The spine, bead on bead, leaning forward as it rises.
  AddTube(m, {at(0, 50, 150), at(0, 40, 330), at(0, 20, 520), at(0, -10, 700), at(0, -40, 860), at(10, -90, 960)},
          {50, 32, 42, 30, 40, 26}, 3, {0, -1, 0});
  // Ribs in pairs from the spine round to the breast, the cage widest low.
  constexpr double kRibZ[4] = {800, 710, 620, 530}, kRibWidth[4] = {0.7, 0.88, 1.0, 0.95};
  for (int k = 0; k < 4; ++k)
    for (double side = -1; side <= 1; side += 2) {
      const double z = kRibZ[k], w = kRibWidth[k] * side, back = -10 - (860 - z) * 0.1;
      Band(m, {at(w * 25, back + 20, z), at(w * 150, back - 10, z - 30), at(w * 185, back - 120, z - 70), at(w * 95, back - 215, z - 110)},
           {0, 0, 16});
    }
  AddBlock(m, at(-170, -40, 60), at(170, 90, 210));  // pelvis
  for (double s = -1; s <= 1; s += 2) {
    // Arms raised to the shackles on the wall: shoulder, elbow, wrist, hand.
    AddTube(m, {at(s * 170, 10, 850), at(s * 380, 100, 1050), at(s * 500, 160, 1440), at(s * 540, 175, 1560)}, {38, 34, 20, 30}, 3,
            {0, 1, 0});
    // Legs: hip, knee drawn up, ankle, foot on the floor.
    AddTube(m, {at(s * 120, 0, 130), at(s * 200, -520, 270), at(s * 225, -680, 60), at(s * 240, -800, 20)}, {42, 44, 28, 38}, 3,
            {0, 0, 1});
  }
  // The skeleton is environment mapped: a normal turned down and away from
  // the light falls on the dark rim of its light sphere, so the holes of
  // the skull stay dark from the front.
  m.normals = SmoothNormals(m);
  for (uint32_t v = holes; v < holes + 12; ++v) m.normals[v] = Normalised(skullAxis * -0.6 - ahead * 0.8);
  return m;
}

// A torus of given radii about an axis through centre.
void Ring(Mesh& m, Vec3 centre, Vec3 axis, double radius, double thickness, int around, int tube) {
  axis = Normalised(axis);
  Vec3 u = Normalised(Cross(axis, std::fabs(axis.z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0}));
  const Vec3 w = Cross(axis, u);
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int i = 0; i < around; ++i) {
    const double a = 2 * M_PI * i / around;
    const Vec3 out = u * std::cos(a) + w * std::sin(a);
    for (int j = 0; j < tube; ++j) {
      const double b = 2 * M_PI * j / tube;
      m.Add(centre + out * (radius + std::cos(b) * thickness) + axis * (std::sin(b) * thickness));
    }
  }
  StitchClosedGrid(m, first, around, tube);
  SmoothPartNormals(m, first);
}

Mesh Shackles() {
  Mesh m;
  const Vec3 base = P(layout::kSkeleton);
  for (int side = -1; side <= 1; side += 2) {
    const double s = side;
    Ring(m, base + Vec3{s * 520, 170, 1480}, {0, 0, 1}, 70, 22, 8, 4);           // at the wrist
    AddBlock(m, base + Vec3{s * 560 - 90, 330, 1540}, base + Vec3{s * 560 + 90, 380, 1720});  // wall plate
    Ring(m, base + Vec3{s * 225, -680, 90}, {0, 0.3, 1}, 65, 20, 8, 3);          // at the ankle
  }
  return m;
}

// Links hanging from a ring in the wall beside the prisoner.
Mesh Chain() {
  Mesh m;
  const Vec3 top = P(layout::kSkeleton) + Vec3{900, 300, 1700};
  for (int k = 0; k < 6; ++k) {
    const Vec3 axis = k % 2 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    const Vec3 c = top + Vec3{k * 25.0, -k * 12.0, -k * 150.0};
    // An elongated link: a ring stretched along z.
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    Ring(m, c, axis, 60, 18, 6, 3);
    for (uint32_t i = first; i < m.vertices.size(); ++i) m.vertices[i].z = c.z + (m.vertices[i].z - c.z) * 1.6;
  }
  return m;
}

std::vector<Vec3> LightPoints(layout::Point pivot, const std::vector<Vec3>& offsets) {
  std::vector<Vec3> p;
  for (Vec3 o : offsets) p.push_back(P(pivot) + o);
  return p;
}

}  // namespace

void MakeCaves(Content& c) {
  c.PutMesh(Entry::Tortun, Tunnel());
  c.PutMesh(Entry::Cave, Hall());
  Mesh pillars;
  for (int k = 0; k < 3; ++k) Pillar(pillars, layout::kPillars[k], 60 + k);
  c.PutMesh(Entry::Csouj, pillars);
  // Long enough to hang down into the flight's view, which stays low.
  c.PutMesh(Entry::Csepp, Drips(layout::kDrips[0], 2, 5, true, 1.8));
  c.PutMesh(Entry::Csepp2, Drips(layout::kDrips[1], 3, 5, true, 1.8));
  c.PutMesh(Entry::Csepp3, Drips(layout::kDrips[2], 2, 4, false, 2.2));
  c.PutMesh(Entry::Skeleton, Skeleton());
  c.PutMesh(Entry::Bilincs, Shackles());
  c.PutMesh(Entry::Lanc, Chain());
  // Lights: the tumbling ones sit off their pivots so that they swing wide.
  // feny3 tumbles close round its pivot before the prisoner's chest: a
  // wider swing would take its glows down into the floor, which cuts them
  // off along a hard line.
  c.PutPoints(Entry::Feny3, LightPoints(layout::kLightPivot3, {{290, 0, 60}, {-150, 240, -80}, {-130, -230, 110}}), true);
  c.PutPoints(Entry::Feny5, LightPoints(layout::kLightPivot5, {{700, 200, 0}, {-500, 500, 300}, {0, -650, -250}}), true);
  std::vector<Vec3> carousel;
  for (int k = 0; k < 8; ++k)
    carousel.push_back({std::cos(k * M_PI / 4) * 900, std::sin(k * M_PI / 4) * 900, (k % 2) * 160.0});
  c.PutPoints(Entry::Feny1b, LightPoints(layout::kLightPivot1b, carousel), true);
  c.PutPoints(Entry::Feny4, LightPoints(layout::kLightPivot4, {{0, 380, 0}, {0, -190, 330}, {0, -190, -330}}), true);
}

}  // namespace packgen
