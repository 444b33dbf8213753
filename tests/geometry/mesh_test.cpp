/*
 * Checks ParseMesh, which points the shared mesh globals at an object in place, and the mappings
 * that read the parsed vertices. A polygon object sets the vertex pointer and count, the faces and
 * the normals; a point object sets only its vertices and leaves the faces and normals of the last
 * polygon object in place. MapPlanar and MapDiagonal write a 16-bit u and v, here for a single
 * vertex.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/mesh.h"
#include "geometry/particles.h"
#include "shell/bytes.h"
#include "support/mesh_builder.h"

namespace {

using namespace geometry;

TEST(ParseMeshTest, PointObjectKeepsThePolygonFacesAndNormals) {
  std::vector<uint8_t> polygon = test::MakePolygonObject({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 1, 2}});
  std::vector<uint8_t> points = test::MakePointObject({{10, 20, 30}, {40, 50, 60}});
  ParseMesh(polygon.data());
  EXPECT_EQ(VertexCount, 11u);  // eight box corners, then three vertices
  EXPECT_EQ(FaceCount, 1u);
  // Faces start two bytes past the count at 6 + 6 × 11; the one face's six bytes end where the
  // normals begin.
  EXPECT_EQ(FacePtr, polygon.data() + 8 + 6 * 11);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(NormalPtr), polygon.data() + 8 + 6 * 11 + 6);
  EXPECT_EQ(polygon.size(), PolygonObjectBytes(11, 1));
  uint8_t* faces = FacePtr;
  ParseMesh(points.data());
  EXPECT_EQ(VertexCount, 2u);
  EXPECT_EQ(VertexPtr, points.data() + 6);
  // The second point's x, six bytes in.
  EXPECT_EQ(shell::LoadS16(VertexPtr + 6), 40);
  // Parsing the point object left the polygon's faces in place.
  EXPECT_EQ(FacePtr, faces);
  EXPECT_EQ(FaceCount, 1u);
  ParseMesh(polygon.data());
  EXPECT_EQ(VertexPtr, polygon.data() + 6);
}

TEST(ParseMeshTest, BuiltInParticleMeshes) {
  // As a fresh program has them; a show played earlier in this process has
  // moved their points.
  ResetParticles();
  ParseMesh(ParticleMeshA);
  EXPECT_EQ(VertexCount, 400u);
  ParseMesh(ParticleMeshB);
  EXPECT_EQ(VertexCount, 250u);
  EXPECT_EQ(ParticleMeshB[1], 'w');
  EXPECT_EQ(ParticleMeshB[3], 'b');
  // Every vertex byte after the six-byte header starts as zero.
  for (size_t i = 6; i < sizeof ParticleMeshB; ++i) ASSERT_EQ(ParticleMeshB[i], 0);
}

struct MapCase {
  const char* what;
  int16_t x, y, z;
  int32_t scale[3], offset[3];
  int kind;  // 0 = diagonal
  uint16_t u, v;
};

TEST(MappingTest, Cases) {
  // Kind 1 maps x and y, kind 2 y and z, kind 3 x and z, each as value × scale >> 10 plus offset,
  // flooring and keeping the low 16 bits: 1000 × 2555 >> 10 = 2495, − 90 = 2405. At unit scale the
  // diagonal gives (x + y) >> 1 and (x + z) >> 1, the sum wrapping at 16 bits: 0x7FFF + 2 becomes
  // −32767, halved to −16384 = 0xC000.
  const MapCase cases[] = {
      {"origin maps to the offsets", 0, 0, 0, {60, 60, 0}, {0, 80, 0}, 1, 0, 80},
      {"negative products floor", -1, 0, 0, {60, 60, 0}, {5, 0, 0}, 1, 4, 0},
      {"low 16 bits kept", -3, 0, 0, {1024, 1024, 1024}, {0, 0, 0}, 1, 65533, 0},
      {"kind 2 along x", 1, 2, 3, {1024, 1024, 1024}, {0, 0, 0}, 2, 2, 3},
      {"kind 3 along y", 1, 2, 3, {1024, 1024, 1024}, {0, 0, 0}, 3, 1, 3},
      {"diagonal halves sums", 200, 100, 0, {1024, 1024, 1024}, {0, 0, 0}, 0, 150, 100},
      {"diagonal sum wraps", 0x7FFF, 2, 0, {1024, 1024, 1024}, {0, 0, 0}, 0, 0xC000, 0x3FFF},
      {"scale of 1/1024", 1000, 0, 0, {2555, 0, 0}, {-90, 0, 0}, 1, 2405, 0},
  };
  for (const MapCase& c : cases) {
    std::vector<uint8_t> mesh = test::MakePointObject({{c.x, c.y, c.z}});
    MapScaleX = c.scale[0];
    MapScaleY = c.scale[1];
    MapScaleZ = c.scale[2];
    MapOffsetX = c.offset[0];
    MapOffsetY = c.offset[1];
    MapOffsetZ = c.offset[2];
    ParseMesh(mesh.data());
    uint8_t out[4] = {};
    // out holds u then v as two 16-bit values for the one vertex.
    if (c.kind) MapPlanar(c.kind, out); else MapDiagonal(out);
    EXPECT_EQ(shell::LoadU16(out), c.u) << c.what;
    EXPECT_EQ(shell::LoadU16(out + 2), c.v) << c.what;
  }
}

}  // namespace
