// The talking head and its furniture. The head, both eyes and the lips come
// in five shapes that share their vertex and face layouts: 0 neutral, a an
// open mouth with the eyes turned aside, b a wide "o", c heavy lids, e a
// scream. Coordinates: x right, y down, z away from the viewer; the face
// looks toward smaller z.
#include <cmath>

#include "content.h"
#include "geometry/world_layout.h"
#include "noise.h"

namespace packgen {
namespace {

using assets::Entry;

Vec3 P(layout::Point p) { return {double(p.x), double(p.y), double(p.z)}; }

// How far each shape opens the jaw, widens the mouth, closes the eyes.
struct Expression {
  double jaw;       // units the chin drops
  double mouthWide; // factor on the mouth's width
  double mouthOpen; // inner half-height of the lips' opening
  double lids;      // 0 open .. 1 closed
  double eyeTurn;   // radians the eyes turn (positive: toward +x)
  double eyeScale;  // eyeball size factor (wide-eyed > 1)
  double brow;      // units the brows rise
};
constexpr Expression kShapes[5] = {
    {0, 1.0, 0, 0, 0, 1.0, 0},          // neutral
    {38, 1.0, 30, 0, 0.35, 1.0, 4},     // open mouth, eyes aside
    {30, 0.75, 44, 0, -0.1, 1.08, 10},  // wide "o"
    {0, 1.0, 0, 0.5, 0, 1.0, -6},       // heavy lids, the eyes half shut
    {95, 1.25, 70, 0, 0, 1.15, 22},     // scream
};

constexpr int kSlices = 24, kRings = 16;
// Ring heights (y) from the crown down the neck, and the head's half-width
// and half-depth there as fractions of its radii.
// The top rings crowd toward the crown, so the skull rounds over instead of
// ending in a flat cap.
constexpr double kRingY[kRings] = {-347, -318, -272, -212, -142, -62, 10, 75, 130, 175, 215, 255, 300, 360, 430, 520};

Vec3 HeadPoint(int ring, int slice, const Expression& e) {
  const Vec3 c = P(layout::kHeadCentre), r = P(layout::kHeadRadius);
  double y = kRingY[ring];
  const double q = (y - c.y) / (r.y + 10);
  double round = std::sqrt(std::fmax(1 - q * q, 0.0));
  const bool neck = y > 320;
  if (neck) round = 0.47;
  const double jawT = y > 130 ? std::fmin((y - 130) / 170, 1.0) : 0;  // 0 at the cheeks, 1 at the chin
  double rx = r.x * round * (1 - 0.25 * jawT);
  double rzFront = r.z * (neck ? 0.45 : std::fmax(round, 0.5 * jawT + 0.3)), rzBack = r.z * round * 1.05;
  if (neck) rzBack = r.z * 0.5;
  // Slices crowd toward the face and thin out over the back of the skull:
  // spaced evenly, two of them straddled the nose and it never showed.
  const double t = (2.0 * slice + 1 - kSlices) / kSlices;  // -1 .. 1, the face at 0
  const double a = M_PI * (t < 0 ? -1 : 1) * std::pow(std::fabs(t), 1.4);  // 0 faces the viewer
  const double s = std::sin(a), co = std::cos(a);
  // Ears: a ridge on each side between the brow and the jaw.
  const double ear = neck ? 0 : std::exp(-(y - 40) * (y - 40) / 4000) * std::exp(-(std::fabs(a) - M_PI / 2) * (std::fabs(a) - M_PI / 2) / 0.05);
  rx += 34 * ear;
  Vec3 p{c.x + rx * s, y, c.z - (co > 0 ? rzFront : rzBack) * co};
  if (co > 0 && !neck) {
    const double dx = p.x - c.x;
    // Nose, brow ridge, eye sockets, mouth pit.
    if (y > -60 && y < 140) p.z -= 62 * std::exp(-dx * dx / 1600) * std::sin(M_PI * (y + 60) / 200) * co;
    p.z -= 18 * std::exp(-(y + 75) * (y + 75) / 900) * (std::fabs(dx) < 190 ? 1 : 0) * co;
    p.y -= e.brow * std::exp(-(y + 75) * (y + 75) / 900) * (std::fabs(dx) < 190 ? 1 : 0);
    for (double ex : {double(layout::kEye1.x), double(layout::kEye2.x)}) {
      const double d2 = (dx - ex) * (dx - ex) + (y - layout::kEye1.y) * (y - layout::kEye1.y);
      p.z += (30 - 75 * e.lids) * std::exp(-d2 / 3500) * co;  // the lids come forward over the eye
    }
    const double my = layout::kMouth.y;
    p.z += 28 * std::exp(-(dx * dx) / (4500 * e.mouthWide) - (y - my) * (y - my) / 700) * co;
  }
  // The jaw drops below the mouth; the neck stays on the stand.
  if (y > layout::kMouth.y - 10 && !neck) p.y += e.jaw * std::fmin((y - layout::kMouth.y + 10) / 60, 1.0);
  return p;
}

Mesh HeadMesh(const Expression& e) {
  Mesh m;
  const Vec3 c = P(layout::kHeadCentre);
  const uint16_t crown = m.Add({c.x, -358, c.z + 10});
  for (int k = 0; k < kRings; ++k)
    for (int s = 0; s < kSlices; ++s) m.Add(HeadPoint(k, s, e));
  const uint16_t base = m.Add({c.x, kRingY[kRings - 1] + 20, c.z + 20});
  auto v = [](int k, int s) { return 1 + k * kSlices + (s % kSlices); };
  for (int s = 0; s < kSlices; ++s) {
    m.Tri(crown, v(0, s), v(0, s + 1));
    m.Tri(base, v(kRings - 1, s + 1), v(kRings - 1, s));
    for (int k = 0; k + 1 < kRings; ++k) m.Quad(v(k, s), v(k + 1, s), v(k + 1, s + 1), v(k, s + 1));
  }
  // The light the head wears comes from its normals. The faces' own turn
  // sharply at the brow, the sockets and the nose ridge, and with rings this
  // far apart the light jumped there: a hard dark line across the face under
  // the brow and down one side of the nose. Leaning each normal of the skull
  // toward the one of a smooth egg through it keeps the features' shading
  // while the light rolls over them.
  m.normals = SmoothNormals(m);
  const Vec3 r = P(layout::kHeadRadius);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vec3 d = m.vertices[i] - c;
    if (m.vertices[i].y > 320) continue;  // the neck keeps its own
    const Vec3 egg = Normalised({d.x / (r.x * r.x), d.y / (r.y * r.y), d.z / (r.z * r.z)});
    m.normals[i] = Normalised(Normalised(m.normals[i]) * 0.35 + egg * 0.65);
  }
  return m;
}

// How far in front of the face each shape's head mesh lies at (x, y): the
// nearest of its faces over that point, seen along z.
double FaceZ(const Mesh& head, double x, double y) {
  double best = 1e9;
  for (const auto& f : head.faces) {
    const Vec3 a = head.vertices[f[0]], b = head.vertices[f[1]], c = head.vertices[f[2]];
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::fabs(det) < 1e-9) continue;
    const double s = ((x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y)) / det;
    const double t = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
    if (s < -1e-6 || t < -1e-6 || s + t > 1 + 1e-6) continue;
    best = std::fmin(best, a.z + s * (b.z - a.z) + t * (c.z - a.z));
  }
  return best;
}

// An eye: a low dome laid on the face of the head's shape, a pole and three
// rings. A whole eyeball in front of the face poked out past the cheek's
// outline whenever the camera swung to one side; lying on the face it stays
// inside the head's outline from every side. Turning the eye slides its
// middle (the iris) aside within the fixed rim; the lids narrow it and
// flatten the dome, but never hide it: a face that stays still with its
// eyes shut for seconds reads as a dead mask.
Mesh EyeMesh(layout::Point centre, const Expression& e, const Mesh& head) {
  Mesh m;
  const Vec3 c = P(centre);
  const double r = layout::kEyeRadius * e.eyeScale;
  const double squash = 1 - 0.85 * e.lids;
  auto at = [&](int k, double a) {
    const double lat = M_PI / 2 * k / 3;
    const double x = c.x + std::sin(lat) * std::cos(a) * r + std::sin(e.eyeTurn) * r * 0.7 * (1 - k / 3.0);
    const double y = c.y + std::sin(lat) * std::sin(a) * r * squash;
    const double dome = 3 + 9 * std::cos(lat);
    return Vec3{x, y, FaceZ(head, x, y) - dome * (1 - 0.6 * e.lids)};
  };
  const uint16_t pole = m.Add(at(0, 0));
  for (int k = 1; k <= 3; ++k)
    for (int s = 0; s < 8; ++s) m.Add(at(k, 2 * M_PI * s / 8));
  auto v = [](int k, int s) { return 1 + (k - 1) * 8 + (s % 8); };
  for (int s = 0; s < 8; ++s) {
    m.Tri(pole, v(1, s), v(1, s + 1));
    for (int k = 1; k < 3; ++k) m.Quad(v(k, s), v(k + 1, s), v(k + 1, s + 1), v(k, s + 1));
  }
  return m;
}

// The lips: a torus round the mouth, its opening set by the expression,
// each section of it brought out until its front stands clear of the face:
// opened wide, the upper lip rises under the nose, where the face stands
// further forward than at the mouth, and sank behind it.
Mesh LipsMesh(const Expression& e, const Mesh& head) {
  Mesh m;
  const Vec3 c = P(layout::kMouth) + Vec3{0, e.jaw * 0.45, 0};
  const double rx = 78 * e.mouthWide, thick = 15;
  const double ry = thick + e.mouthOpen;
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * M_PI * i / 12;
    const double sx = std::cos(a), sy = std::sin(a);
    const double fuller = sy > 0 ? 1.25 : 1.0;  // the lower lip is fuller
    Vec3 section[4];
    double front = 1e9;
    for (int j = 0; j < 4; ++j) {
      const double b = 2 * M_PI * j / 4 + M_PI / 4;
      const double out = std::cos(b) * thick * fuller;
      // The lips curve back round the face toward their corners.
      // Shallow front to back and wrapped well round toward the corners:
      // seen from the side, a deep round section stood off the face as a
      // ring.
      section[j] = c + Vec3{sx * (rx + out * std::fabs(sx)), sy * (ry + out), -std::sin(b) * thick * 0.6 * fuller + 58 * sx * sx};
      front = std::fmin(front, section[j].z);
    }
    const double face = FaceZ(head, c.x + sx * rx, c.y + sy * ry);
    const double lift = face < 1e8 ? std::fmax(0.0, front - (face - 8)) : 0.0;
    for (const Vec3& v : section) m.Add(v - Vec3{0, 0, lift});
  }
  StitchClosedGrid(m, 0, 12, 4);
  return m;
}

Mesh Stand() {
  Mesh m;
  const double floor = layout::kFloorY;
  const Vec3 c = P(layout::kHeadCentre);
  const Vec3 top{c.x, kRingY[kRings - 1] - 40, c.z + 10};
  AddLathe(m, top, {0, 1, 0}, {1, 0, 0}, {0, 40, 70}, {170, 170, 40}, 8);       // the cup the neck sits in
  AddTube(m, {top + Vec3{0, 70, 0}, Vec3{c.x, floor - 60, c.z + 10}}, {38, 44}, 6, {1, 0, 0});  // pole
  AddLathe(m, {c.x, floor - 60, c.z + 10}, {0, 1, 0}, {1, 0, 0}, {0, 0, 60, 60}, {0, 380, 420, 0}, 8);  // base
  for (int k = 0; k < 2; ++k) {  // braces from the pole to the base
    const double a = M_PI * k + 0.5;
    AddTube(m, {Vec3{c.x, floor - 600, c.z + 10}, Vec3{c.x + std::cos(a) * 330, floor - 70, c.z + 10 + std::sin(a) * 330}},
            {18, 18}, 4, {0, 1, 0});
  }
  return m;
}

// An iron collar round the neck: a tall band with a rounded edge.
Mesh Collar() {
  Mesh m;
  const Vec3 c = P(layout::kHeadCentre) + Vec3{0, 410, 8};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) {
      const double a = 2 * M_PI * (i + 0.5) / 8, b = 2 * M_PI * j / 4;
      const double rr = 170 + 26 * std::cos(b);
      m.Add(c + Vec3{std::cos(a) * rr, 55 * std::sin(b), std::sin(a) * rr * 1.05});
    }
  StitchClosedGrid(m, 0, 8, 4);
  return m;
}

Mesh Table() {
  Mesh m;
  const Vec3 t = P(layout::kTable);
  AddBlock(m, t + Vec3{-420, 0, -300}, t + Vec3{420, 50, 300});
  AddBlock(m, t + Vec3{-360, 50, -40}, t + Vec3{-320, layout::kFloorY - t.y, 40});
  AddBlock(m, t + Vec3{320, 50, -40}, t + Vec3{360, layout::kFloorY - t.y, 40});
  return m;
}

// A meter box on the table, turned so its dial face looks at the viewer
// and the head at once.
Mesh Instrument() {
  Mesh m;
  const Vec3 t = P(layout::kInstrument);
  AddBox(m, t + Vec3{-150, -260, -110}, t + Vec3{150, 0, 110});
  RotatePart(m, 0, t, {0, 1, 0}, 0.8);
  return m;
}

}  // namespace

void MakeHead(Content& c) {
  const Entry heads[5] = {Entry::Head, Entry::HeadA, Entry::HeadB, Entry::HeadC, Entry::HeadE};
  const Entry eyes1[5] = {Entry::Eye1, Entry::Eye1A, Entry::Eye1B, Entry::Eye1C, Entry::Eye1E};
  const Entry eyes2[5] = {Entry::Eye2, Entry::Eye2A, Entry::Eye2B, Entry::Eye2C, Entry::Eye2E};
  const Entry lips[5] = {Entry::Lips, Entry::LipsA, Entry::LipsB, Entry::LipsC, Entry::LipsE};
  for (int k = 0; k < 5; ++k) {
    const Mesh head = HeadMesh(kShapes[k]);
    c.PutMesh(heads[k], head);
    c.PutMesh(eyes1[k], EyeMesh(layout::kEye1, kShapes[k], head));
    c.PutMesh(eyes2[k], EyeMesh(layout::kEye2, kShapes[k], head));
    c.PutMesh(lips[k], WithInwardNormals(LipsMesh(kShapes[k], head)));
  }
  c.PutMesh(Entry::Vastudo, Stand());
  // The collar shows its near side only with inward normals (see
  // WithInwardNormals): with outward ones the ring's far inner wall showed.
  c.PutMesh(Entry::Galler, WithInwardNormals(Collar()));
  c.PutMesh(Entry::Vasztal, Table());
  c.PutMesh(Entry::Muszerb, Instrument());
}

}  // namespace packgen
