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
//
// The eye stays put while the ring turns under it, so what the passage does
// along its length is what the flight shows: a high chamber opens out, the
// roof comes down into a low squeeze, the passage winds, and a tall cleft
// rises before the gallery comes round again.
struct TunnelShape { double width, height, shift; };

TunnelShape TunnelProfile(double turn) {
  // A smooth bump of height 1 centred on `at`, `span` of a turn wide.
  auto bump = [&](double at, double span) {
    const double d = std::remainder(turn - at, 1.0) / span;
    return std::fabs(d) >= 1 ? 0.0 : 0.5 + 0.5 * std::cos(M_PI * d);
  };
  const double chamber = bump(0.30, 0.13), squeeze = bump(0.55, 0.08), cleft = bump(0.86, 0.09);
  const double wind = bump(0.70, 0.09) - bump(0.76, 0.06);
  return {1 + 0.8 * chamber - 0.28 * squeeze - 0.25 * cleft, 1 + 1.3 * chamber - 0.45 * squeeze + 1.0 * cleft,
          380 * wind};
}

Mesh Tunnel() {
  Mesh m;
  constexpr int around = 28, tube = 9;  // around even, so ribs alternate all the way round
  const Vec3 pivot = P(layout::kTunnelPivot);
  for (int i = 0; i < around; ++i) {
    const double a = 2 * M_PI * i / around;
    const Vec3 out{-std::cos(a), -std::sin(a), 0};  // i = 0 lies toward smaller x
    const TunnelShape shape = TunnelProfile(double(i) / around);
    const Vec3 centre = pivot + out * (layout::kTunnelRingRadius + shape.shift);
    for (int j = 0; j < tube; ++j) {
      // Each ring turned a little against the last, and the rock pushed in
      // and out, so the rings' corners never line up into a regular tube.
      const double b = 2 * M_PI * (j + 0.5 + 0.35 * std::sin(i * 2.1)) / tube;
      const double rib = i % 2 == 0 ? 0.94 : 1.03;
      const double rough = rib * (1 + 0.12 * Fractal2(i * 0.5, j * 0.7, 41, 2, 0));
      m.Add(centre + out * (std::cos(b) * layout::kTunnelHalfWidth * shape.width * rough) +
            Vec3{0, 0, std::sin(b) * layout::kTunnelHalfHeight * shape.height * rough});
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

// A flat band along a path, its width at each point given by `half` (the
// band runs from point + half to point - half). The faces show from both
// sides, so one layer is enough: a rib or a jaw bone.
void Band(Mesh& m, const std::vector<Vec3>& path, const std::vector<Vec3>& half) {
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (size_t k = 0; k < path.size(); ++k) {
    m.Add(path[k] + half[k]);
    m.Add(path[k] - half[k]);
  }
  for (uint32_t k = 0; k + 1 < path.size(); ++k) m.Quad(first + 2 * k, first + 2 * k + 2, first + 2 * k + 3, first + 2 * k + 1);
}

// The dead prisoner, sitting against the north wall with his arms chained
// up to it, facing south (smaller y). The camera comes closest to his head
// and chest, so that is where the vertices go: a skull with a brow ridge,
// cheekbones, eye sockets and a jaw hanging open; a cage of a few curved
// ribs on a spine; a pelvis shaped as a bowl. The limbs are thin three-sided
// bones, thickest at the elbows and knees so the joints show as knobs.
Mesh Skeleton() {
  Mesh m;
  const Vec3 base = P(layout::kSkeleton);  // between the hips, on the floor
  auto at = [&](double x, double y, double z) { return base + Vec3{x, y, z}; };
  const Vec3 down{0, 0, -1};

  // Skull, bowed forward and a little to one side. Built ring by ring
  // round its own axis, eight vertices a ring starting at the face: each
  // ring gives a radius per direction, so the brow juts, the cheekbones
  // stand out to the sides and the cranium swells behind.
  const Vec3 skullAt = at(40, -170, 1085), up = Normalised({0.12, -0.18, 1});
  const Vec3 ahead = Normalised(Vec3{0, -1, 0} - up * Dot({0, -1, 0}, up));
  const Vec3 aside = Cross(up, ahead);
  auto skullPoint = [&](double h, double angle, double r, double fwd) {
    return skullAt + up * h + ahead * (std::cos(angle) * r + fwd) + aside * (std::sin(angle) * r);
  };
  struct Ring {
    double h, fwd;
    double r[5];  // face, 45, side, 135, back (mirrored to the other side)
  };
  const Ring rings[3] = {
      {80, -25, {98, 104, 106, 108, 104}},     // cranium
      {0, -10, {128, 118, 112, 116, 112}},     // brow: the ridge over the eyes juts
      {-80, 0, {104, 106, 116, 78, 56}},       // cheekbones wide, the base narrows to the neck
  };
  const uint32_t skull = m.Add(skullAt + up * 128 - ahead * 25);  // crown
  for (const Ring& ring : rings)
    for (int s = 0; s < 8; ++s) {
      const int k = s <= 4 ? s : 8 - s;
      m.Add(skullPoint(ring.h, M_PI / 4 * s, ring.r[k], ring.fwd));
    }
  const uint32_t chinward = m.Add(skullAt - up * 130 + ahead * 80);  // upper teeth
  auto rv = [&](int ring, int s) { return skull + 1 + 8 * ring + ((s + 8) % 8); };
  for (int s = 0; s < 8; ++s) {
    m.Tri(skull, rv(0, s + 1), rv(0, s));
    m.Tri(chinward, rv(2, s), rv(2, s + 1));
    for (int r = 0; r < 2; ++r) m.Quad(rv(r, s), rv(r, s + 1), rv(r + 1, s + 1), rv(r + 1, s));
  }
  // Eye sockets and nose: dark patches laid on the face just before its
  // surface. Their normals all point down, which the light sphere turns to
  // its darkest from any side the camera looks from, so they read as holes.
  const size_t skullFaces = m.faces.size();
  auto onFace = [&](Vec3 p) {  // where the line from the skull's centre through p leaves the skull
    const Vec3 d = Normalised(p - skullAt);
    double best = 0;
    for (size_t f = 0; f < skullFaces; ++f) {
      const Vec3 a = m.vertices[m.faces[f][0]], e1 = m.vertices[m.faces[f][1]] - a, e2 = m.vertices[m.faces[f][2]] - a;
      const Vec3 q = Cross(d, e2);
      const double det = Dot(e1, q);
      if (std::fabs(det) < 1e-9) continue;
      const Vec3 o = skullAt - a;
      const Vec3 r = Cross(o, e1);
      const double u = Dot(o, q) / det, w = Dot(d, r) / det;
      if (u < 0 || w < 0 || u + w > 1) continue;
      best = std::fmax(best, Dot(e2, r) / det);
    }
    return skullAt + d * (best + 4);
  };
  const uint32_t holes = static_cast<uint32_t>(m.vertices.size());
  auto hole = [&](const std::vector<Vec3>& rim) {
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    Vec3 mid;
    for (Vec3 p : rim) {
      m.Add(onFace(p));
      mid = mid + p * (1.0 / static_cast<double>(rim.size()));
    }
    const uint32_t centre = m.Add(onFace(mid));
    const auto n = static_cast<uint32_t>(rim.size());
    for (uint32_t k = 0; k < n; ++k) m.Tri(first + k, first + (k + 1) % n, centre);
  };
  for (double s = -1; s <= 1; s += 2) {
    const Vec3 c = skullPoint(-34, s * 0.6, 110, 0);
    hole({c + up * 30 + aside * (s * 40), c - up * 28 + aside * (s * 34), c - up * 30 - aside * (s * 26), c + up * 28 - aside * (s * 30)});
  }
  {
    const Vec3 c = skullPoint(-88, 0, 112, 5);
    hole({c + up * 30, c - up * 10 + aside * 18, c - up * 10 - aside * 18});
  }
  const uint32_t holesEnd = static_cast<uint32_t>(m.vertices.size());
  // The jaw hangs open from hinges under the cheekbones: the rami drop,
  // the body runs forward and down to the chin, leaving a dark gap under
  // the upper teeth.
  {
    const Vec3 chin = skullAt - up * 230 + ahead * 70;
    const Vec3 hingeL = skullPoint(-95, -1.75, 92, 0), hingeR = skullPoint(-95, 1.75, 92, 0);
    const Vec3 angleL = skullAt - up * 190 + aside * -72 - ahead * 5, angleR = skullAt - up * 190 + aside * 72 - ahead * 5;
    const Vec3 corner = Normalised(ahead + up) * 24;
    Band(m, {hingeL, angleL, chin, angleR, hingeR}, {ahead * 26, corner, up * 22 + ahead * 6, corner, ahead * 26});
  }

  // The spine, leaning forward as it rises to the skull.
  AddTube(m, {at(0, 60, 150), at(0, 40, 480), at(0, -20, 850), at(15, -130, 1000)}, {46, 38, 24, 22}, 3,
          {0, -1, 0});
  // The rib cage: three ribs a side, each one band from beside the spine
  // out, round and forward to the breastbone, sloping down toward the front
  // and the cage widening below; the breastbone and the collarbones out to
  // the shoulders close it at the top. The backs of the ribs run straight
  // in to the spine: the wall hides them.
  const double cageY = -120;
  constexpr double kRibZ[3] = {870, 760, 650}, kRibW[3] = {120, 160, 175}, kRibD[3] = {105, 125, 130};
  for (int k = 0; k < 3; ++k) {
    std::vector<Vec3> path, half;
    for (int j = 1; j < 8; ++j) {
      const double a = M_PI / 4 * j;  // 0 at the spine
      const double drop = 120 * (1 - std::cos(a)) / 2;
      const double x = j == 1 || j == 7 ? (j == 1 ? 30.0 : -30.0) : std::sin(a) * kRibW[k];
      const double y = j == 1 || j == 7 ? cageY + kRibD[k] : cageY + std::cos(a) * kRibD[k] + 10;
      path.push_back(at(x, y, kRibZ[k] - drop));
      half.push_back({0, 0, 17});
    }
    Band(m, path, half);
  }
  const Vec3 breastTop = at(0, cageY - kRibD[0] + 4, kRibZ[0] - 100), breastLow = at(0, cageY - kRibD[2] + 6, kRibZ[2] - 100);
  Band(m, {breastTop, breastLow}, {{24, 0, 0}, {14, 0, 0}});
  for (double s = -1; s <= 1; s += 2) Band(m, {breastTop + Vec3{s * 20, 0, 10}, at(s * 175, -40, 880)}, {{0, 0, 14}, {0, 0, 14}});
  // Pelvis: an open bowl, wide at the hip blades, its rim high at their
  // crests and at the back where the spine stands on it, dipping low in
  // front.
  {
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    constexpr double kRimX[6] = {90, 235, 85, -85, -235, -90}, kRimY[6] = {95, 30, -110, -110, 30, 95},
                     kRimZ[6] = {250, 290, 120, 120, 290, 250};
    for (int k = 0; k < 6; ++k) m.Add(at(kRimX[k], kRimY[k] + 10, kRimZ[k]));
    for (int k = 0; k < 6; ++k) m.Add(at(kRimX[k] * 0.45, kRimY[k] * 0.55 + 10, 60));
    for (uint32_t k = 0; k < 6; ++k) m.Quad(first + k, first + (k + 1) % 6, first + 6 + (k + 1) % 6, first + 6 + k);
  }
  for (double s = -1; s <= 1; s += 2) {
    // Arms raised to the shackles on the wall: shoulder, elbow, wrist, hand.
    AddTube(m, {at(s * 165, -20, 870), at(s * 390, 90, 1060), at(s * 505, 162, 1450), at(s * 545, 178, 1580)}, {34, 44, 18, 0},
            3, {0, 1, 0});
    // Legs: hip, knee drawn up, ankle, foot on the floor.
    AddTube(m, {at(s * 130, -20, 130), at(s * 205, -520, 290), at(s * 225, -680, 60), at(s * 235, -765, 25)}, {36, 52, 22, 0},
            3, {0, 0, 1});
  }
  m.normals = SmoothNormals(m);
  for (uint32_t v = holes; v < holesEnd; ++v) m.normals[v] = down;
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
  // The green wheel swings as wide as keeps its lowest glow off the floor.
  c.PutPoints(Entry::Feny4, LightPoints(layout::kLightPivot4, {{0, 470, 0}, {0, -235, 407}, {0, -235, -407}}), true);
}

}  // namespace packgen
