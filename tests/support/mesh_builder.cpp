/*
 * Serialises test vertices, faces and normals into .wob byte images. Each image is a four-byte
 * tag, followed by 16-bit little-endian counts and coordinates. Polygon objects put the eight
 * corners of the vertices' bounding box first, so their vertex count and every face index are
 * shifted by 8. The normals come last, as signed bytes.
 */
#include "support/mesh_builder.h"

#include <algorithm>

namespace test {
namespace {

// Low byte first; only the low 16 bits of v are written.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutVertex(std::vector<uint8_t>& out, const Vertex& v) {
  // A negative coordinate is written as its two's-complement 16-bit pattern, so -1 becomes FF FF.
  for (int16_t c : v) PutU16(out, static_cast<uint16_t>(c));
}

}  // namespace

std::vector<uint8_t> MakePointObject(const std::vector<Vertex>& vertices) {
  std::vector<uint8_t> out{'1', 'w', 'o', 'b'};
  PutU16(out, static_cast<uint32_t>(vertices.size()));
  for (const Vertex& v : vertices) PutVertex(out, v);
  return out;
}

std::vector<uint8_t> MakePolygonObject(const std::vector<Vertex>& vertices, const std::vector<Face>& faces,
                                       const std::vector<Normal>& normals) {
  // The bounds start at the opposite extremes, so the first vertex replaces them.
  Vertex lo{32767, 32767, 32767}, hi{-32768, -32768, -32768};
  for (const Vertex& v : vertices)
    for (int a = 0; a < 3; ++a) {
      lo[a] = std::min(lo[a], v[a]);
      hi[a] = std::max(hi[a], v[a]);
    }
  // With no vertices, all eight corners sit at the origin.
  if (vertices.empty()) lo = hi = Vertex{0, 0, 0};
  std::vector<uint8_t> out{'0', 'w', 'o', 'b'};
  PutU16(out, static_cast<uint32_t>(vertices.size() + 8));
  for (int c = 0; c < 8; ++c)
    PutVertex(out, {(c & 1) ? hi[0] : lo[0], (c & 2) ? hi[1] : lo[1], (c & 4) ? hi[2] : lo[2]});
  for (const Vertex& v : vertices) PutVertex(out, v);
  PutU16(out, static_cast<uint32_t>(faces.size()));
  for (const Face& f : faces)
    for (uint16_t i : f) PutU16(out, i + 8u);
  for (size_t i = 0; i < vertices.size(); ++i) {
    // One normal per real vertex. Missing normals use the default, and extra normals are dropped.
    const Normal n = i < normals.size() ? normals[i] : Normal{0, 0, 127};
    for (int8_t c : n) out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

}  // namespace test
