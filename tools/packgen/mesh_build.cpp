/*
 * Builds meshes out of boxes, blocks, lathed shapes and tubes, works out their normals, and packs
 * meshes and point sets into fixed-size byte entries. Mesh::Add, Tri and Quad append vertices and
 * triangles. The Add* helpers each append one part and leave m.normals either empty, so smooth
 * normals are made at write time, or holding one normal per vertex once a faceted box is in the
 * mesh. WritePolygonObject writes the "wob " header, eight bounding-box corners ahead of the
 * mesh's own vertices, the faces with their indices shifted past those corners, then one
 * signed-byte normal per vertex. WritePointObject writes "1wob" with points only, the corners
 * optional.
 */
#include "mesh_build.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "geometry/mesh.h"
#include "shell/bytes.h"

namespace packgen {

Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalised(Vec3 a) {
  const double l = Length(a);
  // A zero-length vector gives straight up rather than dividing by zero, so degenerate faces or
  // directions still yield a usable unit vector.
  return l > 0 ? a * (1 / l) : Vec3{0, 0, 1};
}

uint16_t Mesh::Add(Vec3 v) {
  vertices.push_back(v);
  // Faces keep 16-bit indices, so the new vertex's index is handed back in that width.
  return static_cast<uint16_t>(vertices.size() - 1);
}
void Mesh::Tri(uint32_t a, uint32_t b, uint32_t c) {
  if (a == b || b == c || a == c) return;  // a collapsed corner of a pole
  faces.push_back({static_cast<uint16_t>(a), static_cast<uint16_t>(b), static_cast<uint16_t>(c)});
}
void Mesh::Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  // The quad is split along its a-c diagonal, and both triangles keep the a, b, c, d winding, so
  // the quad faces the same way as its corner order.
  Tri(a, b, c);
  Tri(a, c, d);
}

// Vertices are laid out `around` rings of `tube` each, at first + i * tube + j; both directions
// wrap round, closing the grid on itself, and facingIn only reverses the winding.
void StitchClosedGrid(Mesh& m, uint32_t first, int around, int tube, bool facingIn) {
  const auto t = static_cast<uint32_t>(tube);
  for (uint32_t i = 0; i < static_cast<uint32_t>(around); ++i)
    for (uint32_t j = 0; j < t; ++j) {
      const uint32_t i1 = (i + 1) % static_cast<uint32_t>(around), j1 = (j + 1) % t;
      const uint32_t a = first + i * t + j, b = first + i * t + j1, c = first + i1 * t + j1, d = first + i1 * t + j;
      if (facingIn)
        m.Quad(a, d, c, b);
      else
        m.Quad(a, b, c, d);
    }
}

// After a smooth part was added from vertex `first` on: if the mesh keeps
// explicit normals (because a faceted part is in it), give the new vertices
// their smooth normals too. The new faces touch only the new vertices.
void SmoothPartNormals(Mesh& m, size_t first) {
  // Empty normals mean the whole mesh is smooth and gets its normals when written, so nothing is
  // stored here.
  if (m.normals.empty()) return;
  const std::vector<Vec3> all = SmoothNormals(m);
  // Normals are recomputed for the whole mesh, but the ones before `first` are kept, because a
  // box's flat side normals must not be averaged away.
  m.normals.resize(first);
  for (size_t i = first; i < all.size(); ++i) m.normals.push_back(all[i]);
}

void AddBox(Mesh& m, Vec3 lo, Vec3 hi, bool underside) {
  // Each side: an outward axis and its four corners in order round the edge.
  const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  // Sides in order: underside, top, -y, +y, +x, -x, matching `out` below; each corner list runs so
  // the side faces outward.
  const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
  const Vec3 out[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}};
  // Before the first box goes in, the smooth parts already there get their normals, so the normals
  // list stays one-to-one with the vertices.
  if (m.normals.size() != m.vertices.size()) m.normals = SmoothNormals(m);
  // Each side gets its own four vertices so that its normal stays flat: 24 vertices with the
  // underside, 20 without.
  for (int s = underside ? 0 : 1; s < 6; ++s) {  // side 0 is the underside
    const uint32_t a = m.Add(c[sides[s][0]]);
    m.Add(c[sides[s][1]]);
    m.Add(c[sides[s][2]]);
    m.Add(c[sides[s][3]]);
    m.Quad(a, a + 1, a + 2, a + 3);
    for (int k = 0; k < 4; ++k) m.normals.push_back(out[s]);
  }
}

// Unlike AddBox, the six sides share the eight corners, so each corner's normal is averaged over
// the faces that meet there and the block shades smooth.
void AddBlock(Mesh& m, Vec3 lo, Vec3 hi) {
  const size_t first = m.vertices.size();
  const uint32_t a = static_cast<uint32_t>(m.vertices.size());
  const Vec3 c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                     {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  for (Vec3 v : c) m.Add(v);
  const int sides[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
  for (auto& s : sides) m.Quad(a + s[0], a + s[1], a + s[2], a + s[3]);
  SmoothPartNormals(m, first);
}

void AddLathe(Mesh& m, Vec3 base, Vec3 axis, Vec3 across, const std::vector<double>& h, const std::vector<double>& r,
              int sides) {
  const size_t first = m.vertices.size();
  axis = Normalised(axis);
  // The part of `across` along the axis is removed, so every ring lies flat across the axis even
  // if the caller's vector leans.
  across = Normalised(across - axis * Dot(across, axis));
  const Vec3 third = Cross(axis, across);
  std::vector<std::vector<uint32_t>> rings;
  for (size_t k = 0; k < h.size(); ++k) {
    std::vector<uint32_t> ring;
    const Vec3 centre = base + axis * h[k];
    // A ring of zero radius is one vertex repeated `sides` times; Tri drops the collapsed
    // triangles, so the end closes as a fan (the bottle's 0 radius at its foot and top).
    if (r[k] <= 0) {
      ring.assign(static_cast<size_t>(sides), m.Add(centre));
    } else {
      for (int s = 0; s < sides; ++s) {
        const double a = 2 * M_PI * s / sides;
        ring.push_back(m.Add(centre + across * (std::cos(a) * r[k]) + third * (std::sin(a) * r[k])));
      }
    }
    rings.push_back(ring);
  }
  for (size_t k = 0; k + 1 < rings.size(); ++k)
    for (int s = 0; s < sides; ++s) {
      const int t = (s + 1) % sides;
      m.Quad(rings[k][s], rings[k][t], rings[k + 1][t], rings[k + 1][s]);
    }
  SmoothPartNormals(m, first);
}

void AddTube(Mesh& m, const std::vector<Vec3>& path, const std::vector<double>& radius, int sides, Vec3 up) {
  const size_t first = m.vertices.size();
  std::vector<uint32_t> prev;
  for (size_t k = 0; k < path.size(); ++k) {
    // At the first point the direction is the first segment; inside the path it is the sum of the
    // incoming and outgoing segments, bisecting the bend; at the last point it is the last
    // segment. The path needs at least two points.
    const Vec3 dir = Normalised(path[k == 0 ? 1 : k] - path[k == 0 ? 0 : k - 1] +
                                (k + 1 < path.size() && k > 0 ? path[k + 1] - path[k] : Vec3{}));
    Vec3 side = Cross(dir, up);
    // When the path runs along `up`, the cross product vanishes and the x axis stands in for `up`.
    if (Length(side) < 1e-6) side = Cross(dir, Vec3{1, 0, 0});
    side = Normalised(side);
    const Vec3 other = Cross(side, dir);
    std::vector<uint32_t> ring;
    if (radius[k] <= 0) {
      ring.assign(static_cast<size_t>(sides), m.Add(path[k]));
    } else {
      for (int s = 0; s < sides; ++s) {
        const double a = 2 * M_PI * s / sides;
        ring.push_back(m.Add(path[k] + side * (std::cos(a) * radius[k]) + other * (std::sin(a) * radius[k])));
      }
    }
    if (!prev.empty())
      for (int s = 0; s < sides; ++s) {
        const int t = (s + 1) % sides;
        m.Quad(prev[s], prev[t], ring[t], ring[s]);
      }
    prev = ring;
  }
  SmoothPartNormals(m, first);
}

std::vector<Vec3> SmoothNormals(const Mesh& m) {
  std::vector<Vec3> n(m.vertices.size());
  for (auto f : m.faces) {
    const Vec3 w = Cross(m.vertices[f[1]] - m.vertices[f[0]], m.vertices[f[2]] - m.vertices[f[0]]);
    // The cross product is left unnormalised, so larger faces weigh more in a vertex's averaged
    // normal.
    for (uint16_t i : f) n[i] = n[i] + w;
  }
  for (Vec3& v : n) v = Normalised(v);
  return n;
}

namespace {

[[noreturn]] void Fail(const char* what, const char* why, uint32_t need, uint32_t size) {
  std::fprintf(stderr, "packgen: %s: %s (%u bytes for an entry of %u)\n", what, why, need, size);
  std::exit(1);
}

int16_t Coord(double v, const char* what) {
  // Rounding is half up; anything outside int16 stops the program instead of wrapping.
  const double r = std::floor(v + 0.5);
  if (r < -32768 || r > 32767) Fail(what, "a coordinate outside 16 bits", 0, 0);
  return static_cast<int16_t>(r);
}

void PutVertex(uint8_t*& p, Vec3 v, const char* what) {
  shell::StoreU16(p, static_cast<uint16_t>(Coord(v.x, what)));
  shell::StoreU16(p + 2, static_cast<uint16_t>(Coord(v.y, what)));
  shell::StoreU16(p + 4, static_cast<uint16_t>(Coord(v.z, what)));
  p += 6;
}

// The eight corners of the box round the points, rounded outward.
std::vector<Vec3> BoxCorners(const std::vector<Vec3>& points) {
  Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  for (Vec3 v : points) {
    lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
    hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
  }
  // Bounds are rounded outward, so once written as integers the corners still enclose every point.
  lo = {std::floor(lo.x), std::floor(lo.y), std::floor(lo.z)};
  hi = {std::ceil(hi.x), std::ceil(hi.y), std::ceil(hi.z)};
  return {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
          {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
}

}  // namespace

std::vector<uint8_t> WritePolygonObject(const Mesh& m, uint32_t size, const char* what) {
  // The eight bounding-box corners count as vertices and are written before the mesh's own.
  const auto nv = static_cast<uint32_t>(m.vertices.size() + 8);
  const auto nf = static_cast<uint32_t>(m.faces.size());
  const uint32_t need = geometry::PolygonObjectBytes(nv, nf);
  if (nv > geometry::kMaxVertices) Fail(what, "too many vertices", need, size);
  if (need > size) Fail(what, "does not fit its entry", need, size);
  std::vector<uint8_t> out(size, 0);
  out[0] = 'w';
  out[1] = 'o';
  out[2] = 'b';
  out[3] = ' ';
  shell::StoreU16(out.data() + 4, static_cast<uint16_t>(nv));
  uint8_t* p = out.data() + 6;
  for (Vec3 c : BoxCorners(m.vertices)) PutVertex(p, c, what);
  for (Vec3 v : m.vertices) PutVertex(p, v, what);
  shell::StoreU16(p, static_cast<uint16_t>(nf));
  p += 2;
  for (auto f : m.faces)
    for (uint16_t i : f) {
      // Indices shift by eight to step past the corners written first.
      shell::StoreU16(p, static_cast<uint16_t>(i + 8));
      p += 2;
    }
  // Stored normals are used only when there is one per vertex; otherwise smooth ones are made
  // here.
  const std::vector<Vec3> normals = m.normals.size() == m.vertices.size() ? m.normals : SmoothNormals(m);
  for (Vec3 n : normals) {
    // Scaled to the mesh's normalLength, e.g. 14 for the bulb. Example of the loop below at length
    // 127: (0.6, 0.8, 0) rounds to (76, 102), whose squares sum to 16180 > 16129, so 102 drops to
    // 101 and the sum is 15977.
    n = Normalised(n) * m.normalLength;
    int c[3] = {static_cast<int>(std::lround(n.x)), static_cast<int>(std::lround(n.y)), static_cast<int>(std::lround(n.z))};
    // Rounding may carry the length past 127: shorten the largest part.
    while (c[0] * c[0] + c[1] * c[1] + c[2] * c[2] > 127 * 127) {
      int& big = std::abs(c[0]) >= std::abs(c[1]) && std::abs(c[0]) >= std::abs(c[2]) ? c[0]
                 : std::abs(c[1]) >= std::abs(c[2])                                  ? c[1]
                                                                                     : c[2];
      big += big > 0 ? -1 : 1;
    }
    // Each part is stored as a two's-complement byte.
    for (int k : c) *p++ = static_cast<uint8_t>(static_cast<int8_t>(k));
  }
  return out;
}

std::vector<uint8_t> WritePointObject(const std::vector<Vec3>& points, bool corners, uint32_t size, const char* what) {
  // Without corners the caller supplies its own leading points, as the laboratory does with its
  // eight fixed texel points.
  std::vector<Vec3> all = corners ? BoxCorners(points) : std::vector<Vec3>{};
  for (Vec3 v : points) all.push_back(v);
  const uint32_t need = geometry::PointObjectBytes(static_cast<uint32_t>(all.size()));
  if (need > size) Fail(what, "does not fit its entry", need, size);
  std::vector<uint8_t> out(size, 0);
  out[0] = '1';
  out[1] = 'w';
  out[2] = 'o';
  out[3] = 'b';
  shell::StoreU16(out.data() + 4, static_cast<uint16_t>(all.size()));
  uint8_t* p = out.data() + 6;
  for (Vec3 v : all) PutVertex(p, v, what);
  return out;
}

Mesh WithInwardNormals(Mesh m) {
  if (m.normals.size() != m.vertices.size()) m.normals = SmoothNormals(m);
  // Only the normals are flipped; the face winding stays as it is.
  for (Vec3& n : m.normals) n = n * -1;
  return m;
}

void RotatePart(Mesh& m, size_t first, Vec3 centre, Vec3 axis, double angle) {
  axis = Normalised(axis);
  const double c = std::cos(angle), s = std::sin(angle);
  // Rodrigues' rotation about a unit axis, applied to vertices from `first` on, measured from
  // `centre`.
  auto turn = [&](Vec3 v) { return v * c + Cross(axis, v) * s + axis * (Dot(axis, v) * (1 - c)); };
  for (size_t i = first; i < m.vertices.size(); ++i) m.vertices[i] = centre + turn(m.vertices[i] - centre);
  // Normals are directions, so they turn without the centre offset, and only when there is one per
  // vertex.
  if (m.normals.size() == m.vertices.size())
    for (size_t i = first; i < m.normals.size(); ++i) m.normals[i] = turn(m.normals[i]);
}

}  // namespace packgen
