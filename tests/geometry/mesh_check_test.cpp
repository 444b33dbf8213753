/*
 * Checks CheckMeshObject, which validates a mesh object inside a block of a given size and returns
 * a MeshCheck naming the first fault with its index and value, or the counts and byte size of a
 * sound object. A polygon object has a vertex count at byte 4, six bytes per vertex from byte 6
 * with eight box corners first, a face count, six bytes per face of two-byte vertex indices, and
 * three normal bytes for each vertex after the corners; a point object ends after its vertices.
 * Each object is copied into a heap block of exactly the size checked, so a read past it shows
 * under the address sanitizer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "geometry/mesh.h"
#include "shell/bytes.h"
#include "support/mesh_builder.h"

namespace {

using namespace geometry;

// A polygon object of 8 corners + 4 vertices and 2 faces, 104 bytes.
std::vector<uint8_t> Quad() {
  // 6 + 12 × 6 + 2 + 2 × 6 + 4 × 3 = 104.
  return test::MakePolygonObject({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {{0, 1, 2}, {0, 2, 3}});
}

// Checks the object in a heap block of exactly blockBytes, so that a read
// past the block is caught by the address sanitizer.
MeshCheck CheckExact(const std::vector<uint8_t>& object, size_t blockBytes) {
  std::unique_ptr<uint8_t[]> block(new uint8_t[blockBytes]);
  // Bytes past the object are zero, which the check accepts as padding.
  for (size_t i = 0; i < blockBytes; ++i) block[i] = i < object.size() ? object[i] : 0;
  return CheckMeshObject(block.get(), static_cast<uint32_t>(blockBytes));
}

TEST(MeshCheckTest, SoundObjectsReportTheirCountsAndSize) {
  const std::vector<uint8_t> quad = Quad();
  MeshCheck c = CheckExact(quad, quad.size());
  EXPECT_EQ(c.fault, MeshFault::None);
  EXPECT_FALSE(c.point);
  EXPECT_EQ(c.vertices, 12u);
  EXPECT_EQ(c.faces, 2u);
  EXPECT_EQ(c.bytes, PolygonObjectBytes(12, 2));
  // Zero padding after the object is allowed.
  EXPECT_EQ(CheckExact(quad, quad.size() + 50).fault, MeshFault::None);

  const std::vector<uint8_t> points = test::MakePointObject({{1, 2, 3}, {4, 5, 6}});
  c = CheckExact(points, points.size());
  EXPECT_EQ(c.fault, MeshFault::None);
  EXPECT_TRUE(c.point);
  EXPECT_EQ(c.vertices, 2u);
  EXPECT_EQ(c.bytes, PointObjectBytes(2));
  // The largest object the per-vertex arrays take, and an empty point object.
  std::vector<test::Vertex> many(kMaxVertices, test::Vertex{1, 1, 1});
  const std::vector<uint8_t> full = test::MakePointObject(many);
  EXPECT_EQ(CheckExact(full, full.size()).fault, MeshFault::None);
  // An empty point object is just its six header bytes.
  EXPECT_EQ(CheckExact(test::MakePointObject({}), 6).fault, MeshFault::None);
}

TEST(MeshCheckTest, DamagedObjectsAreFoundWithoutReadingPastTheBlock) {
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // The face count follows the header and twelve vertices, the faces start two bytes later, and
  // the normals follow two six-byte faces.
  const uint32_t faceCountAt = 6 + 6 * 12, faceAt = faceCountAt + 2, normalAt = faceAt + 12;
  struct Case {
    const char* what;
    Edit edit;
    int blockDelta;  // block size relative to the edited object
    MeshFault fault;
  };
  const Case cases[] = {
      {"no vertex count", [](auto& o) { o.resize(5); }, 0, MeshFault::HeaderPastEnd},
      {"2049 vertices", [](auto& o) { shell::StoreU16(&o[4], 2049); }, 0, MeshFault::TooManyVertices},
      {"65535 vertices", [](auto& o) { shell::StoreU16(&o[4], 65535); }, 0, MeshFault::TooManyVertices},
      {"7 vertices", [](auto& o) { shell::StoreU16(&o[4], 7); }, 0, MeshFault::TooFewVertices},
      {"vertices past the end", [](auto& o) { shell::StoreU16(&o[4], 200); }, 0, MeshFault::VerticesPastEnd},
      {"face count cut off", [&](auto& o) { o.resize(faceCountAt + 1); }, 0, MeshFault::FacesPastEnd},
      {"faces past the end", [&](auto& o) { shell::StoreU16(&o[faceCountAt], 60000); }, 0, MeshFault::FacesPastEnd},
      {"normals cut off", [](auto&) {}, -1, MeshFault::NormalsPastEnd},
      {"face index = NV", [&](auto& o) { shell::StoreU16(&o[faceAt + 2], 12); }, 0, MeshFault::FaceIndex},
      {"face index 65535", [&](auto& o) { shell::StoreU16(&o[faceAt + 10], 65535); }, 0, MeshFault::FaceIndex},
      {"normal of length 128", [&](auto& o) { o[normalAt + 3] = static_cast<uint8_t>(-128); }, 0,
       MeshFault::NormalTooLong},
      {"normal (127, 127, 0)", [&](auto& o) { o[normalAt] = 127, o[normalAt + 1] = 127; }, 0,
       MeshFault::NormalTooLong},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> object = Quad();
    c.edit(object);
    const MeshCheck r = CheckExact(object, object.size() + c.blockDelta);
    EXPECT_EQ(r.fault, c.fault) << c.what;
    // Each fault has text different from the None text.
    EXPECT_STRNE(MeshFaultText(r.fault), MeshFaultText(MeshFault::None)) << c.what;
  }
  // Point objects: too many points, and points past the block.
  std::vector<uint8_t> points = test::MakePointObject({{1, 2, 3}});
  // One byte short cuts off the only point.
  EXPECT_EQ(CheckExact(points, points.size() - 1).fault, MeshFault::VerticesPastEnd);
  // The count limit is reported before the size check, though 3000 points would also overrun the
  // block.
  shell::StoreU16(&points[4], 3000);
  EXPECT_EQ(CheckExact(points, points.size()).fault, MeshFault::TooManyVertices);
}

TEST(MeshCheckTest, TheFirstBadFaceAndNormalAreNamed) {
  std::vector<uint8_t> object = Quad();
  const uint32_t faceAt = 6 + 6 * 12 + 2;
  // faceAt + 6 is face 1, and + 4 its third index, corner 2.
  shell::StoreU16(&object[faceAt + 6 + 4], 40);  // face 1, corner 2
  MeshCheck c = CheckExact(object, object.size());
  EXPECT_EQ(c.fault, MeshFault::FaceIndex);
  EXPECT_EQ(c.index, 1u);
  EXPECT_EQ(c.value, 40u);

  object = Quad();
  // The third normal belongs to vertex 10, after the eight corners; the value is the squared
  // length 100² + 127².
  object[faceAt + 12 + 3 * 2] = 100;  // vertex 10: (100, 0, 127)
  c = CheckExact(object, object.size());
  EXPECT_EQ(c.fault, MeshFault::NormalTooLong);
  EXPECT_EQ(c.index, 10u);
  EXPECT_EQ(c.value, 100u * 100 + 127 * 127);
}

}  // namespace
