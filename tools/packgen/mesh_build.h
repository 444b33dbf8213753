// Meshes modelled in world units and written as .wob objects.
//
// A Mesh holds its vertices (without the eight box corners, which Write adds)
// and faces indexing them from 0. Normals are the area-weighted average of
// the faces round a vertex unless a shape sets them itself; Write scales them
// to the mesh's normal length (127 unless the shape asks for less). Parts
// that must look faceted (chrome boxes) keep their own vertices per side so
// the averaging stays within one side.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace packgen {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Cross(Vec3 a, Vec3 b);
double Dot(Vec3 a, Vec3 b);
double Length(Vec3 a);
Vec3 Normalised(Vec3 a);

struct Mesh {
  std::vector<Vec3> vertices;
  std::vector<std::array<uint16_t, 3>> faces;
  std::vector<Vec3> normals;  // empty, or one per vertex (then used as given)
  // The length the normals are written at. An environment-mapped object
  // reads its texture at the rotated normal's x and y from the middle, so
  // short normals keep it near the middle however it turns: a glowing
  // object rather than a shaded one.
  double normalLength = 127;

  uint16_t Add(Vec3 v);
  void Tri(uint32_t a, uint32_t b, uint32_t c);
  void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);  // a-b-c-d round the edge
};

// A box between two corners with its own four vertices per side (faceted);
// without its underside where that stands inside something and is never seen.
void AddBox(Mesh& m, Vec3 lo, Vec3 hi, bool underside = true);
// A box with shared corners (eight vertices, twelve faces).
void AddBlock(Mesh& m, Vec3 lo, Vec3 hi);
// Rings round an axis: ring k has centre base + axis * h[k] and radius r[k],
// `sides` vertices each, the first along `across`; quads join the rings.
// Ring radius 0 collapses to one vertex (a pole).
void AddLathe(Mesh& m, Vec3 base, Vec3 axis, Vec3 across, const std::vector<double>& h, const std::vector<double>& r,
              int sides);
// A tube along a path of points with one radius per point.
void AddTube(Mesh& m, const std::vector<Vec3>& path, const std::vector<double>& radius, int sides, Vec3 up);
// A grid over u in [0, nu] and v in [0, nv]: vertex (i, j) = at(i, j).
void SmoothPartNormals(Mesh& m, size_t first);
template <typename F>
void AddGrid(Mesh& m, int nu, int nv, F at) {
  const size_t start = m.vertices.size();
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int j = 0; j <= nv; ++j)
    for (int i = 0; i <= nu; ++i) m.Add(at(i, j));
  const uint32_t row = static_cast<uint32_t>(nu + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(nv); ++j)
    for (uint32_t i = 0; i < static_cast<uint32_t>(nu); ++i) {
      const uint32_t a = first + j * row + i;
      m.Quad(a, a + 1, a + 1 + row, a + row);
    }
  SmoothPartNormals(m, start);
}

// Faces for a grid of around x tube vertices from index first on (vertex
// (i, j) at first + i * tube + j) that closes on itself both ways, as a
// torus does. facingIn turns every face round, for a torus seen from inside.
void StitchClosedGrid(Mesh& m, uint32_t first, int around, int tube, bool facingIn = false);

// Smooth normals from the faces (area weighted), for every vertex.
std::vector<Vec3> SmoothNormals(const Mesh& m);

// Turns vertices (and explicit normals) from index first on about an axis
// through centre by angle (radians, right-handed).
void RotatePart(Mesh& m, size_t first, Vec3 centre, Vec3 axis, double angle);

// The .wob PolygonObject: box corners, vertices, faces, normals; zero padded
// to `size` bytes. Fails loudly (abort with a message) when it does not fit.
std::vector<uint8_t> WritePolygonObject(const Mesh& m, uint32_t size, const char* what);

// The mesh with its normals (smooth ones if it has none of its own) turned
// inward. The environment-mapped kind that culls by normals skips a face
// whose corners' rotated normals all face the eye, so an object drawn so
// needs inward normals to show its near side; they read the environment
// texture from the opposite side, which its light sphere must allow for.
Mesh WithInwardNormals(Mesh m);
// A PointObject of the given points, zero padded to size. With corners, the
// eight corners of the points' box come first.
std::vector<uint8_t> WritePointObject(const std::vector<Vec3>& points, bool corners, uint32_t size, const char* what);

}  // namespace packgen
