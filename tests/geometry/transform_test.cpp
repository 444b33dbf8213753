#include <gtest/gtest.h>

#include <vector>

#include "geometry/camera.h"
#include "geometry/mesh.h"
#include "geometry/transform.h"
#include "shell/bytes.h"
#include "shell/tables.h"
#include "support/mesh_builder.h"

namespace {

using namespace geometry;

class TransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::BuildStartUpTables();
    CamX = CamY = CamZ = 0;
    CamAngleX = CamAngleY = CamAngleZ = 0;
    ResetVertexFlags();
  }
  // Makes a PointObject of the given vertices the current mesh.
  void UsePoints(const std::vector<test::Vertex>& vertices) {
    points_ = test::MakePointObject(vertices);
    ParseMesh(points_.data());
  }
  std::vector<uint8_t> points_;
};

struct Variant {
  void (*transform)();
  int32_t limit;
};
const Variant kVariants[] = {{TransformProjectFar, 0x8000}, {TransformProjectMid, 0x4000}, {TransformProjectNear, 0x2000}};

TEST_F(TransformTest, DepthIsClampedAndFlaggedAtBothEnds) {
  CamZ = -1;  // lets a 16-bit vertex reach z2 = 0x8000
  for (const Variant& v : kVariants) {
    UsePoints({{50, 20, -2}, {100, 0, static_cast<int16_t>(v.limit - 1)}, {0, 0, static_cast<int16_t>(v.limit - 2)}});
    ResetVertexFlags();
    v.transform();
    // One unit behind the camera plane: flag 0, depth DepthLimit, projected as at z2 = 0.
    EXPECT_EQ(VertexFlags[0], 0) << v.limit;
    EXPECT_EQ(VertexDepth[0], v.limit) << v.limit;
    EXPECT_EQ(ProjectedVertices[0].x, (160 + 50) << 16) << v.limit;
    EXPECT_EQ(ProjectedVertices[0].y, 120) << v.limit;
    // At z2 = DepthLimit: flag 0, depth 1, projected as at DepthLimit - 1.
    const int32_t p = shell::PerspectiveTable[v.limit - 1];
    EXPECT_EQ(VertexFlags[1], 0) << v.limit;
    EXPECT_EQ(VertexDepth[1], 1) << v.limit;
    EXPECT_EQ(ProjectedVertices[1].x, ((100 * p) << 1) + 0xA00000) << v.limit;
    // At DepthLimit - 1 the flag stays as it was.
    EXPECT_EQ(VertexFlags[2], 0x7F) << v.limit;
    EXPECT_EQ(VertexDepth[2], 1) << v.limit;
  }
}

TEST_F(TransformTest, CentreProjection) {
  for (const Variant& v : kVariants) {
    UsePoints({{0, 0, 0}});
    ResetVertexFlags();
    v.transform();
    EXPECT_EQ(ProjectedVertices[0].x, 0xA00000);
    EXPECT_EQ(ProjectedVertices[0].y, 100);
    EXPECT_EQ(VertexDepth[0], v.limit);
    EXPECT_EQ(VertexFlags[0], 0x7F);
  }
  // At z2 = 280 the perspective halves the offsets: 160 + 319 x 280 / 560.
  UsePoints({{319, -41, 280}});
  TransformProjectFar();
  EXPECT_EQ(ProjectedVertices[0].x, (319 << 16) + 0x8000);
  EXPECT_EQ(ProjectedVertices[0].y, 100 - 21);  // -20.5 floors to -21
}

TEST_F(TransformTest, QuarterTurnAndAngleWrapping) {
  const RotatedPair q = RotatePair(100, 0, 1024);
  EXPECT_EQ(q.a, 0);
  EXPECT_EQ(q.b, -100);
  CamAngleZ = 1024;
  UsePoints({{100, 0, 0}});
  TransformProjectFar();
  EXPECT_EQ(ProjectedVertices[0].x, 160 << 16);
  EXPECT_EQ(ProjectedVertices[0].y, 0);

  for (int32_t a : {1, 700, 1500, 3000}) {
    for (int32_t turns : {-2, 1, 1000}) {
      const RotatedPair r0 = RotatePair(1234, -567, a);
      const RotatedPair r1 = RotatePair(1234, -567, a + turns * 4096);
      EXPECT_EQ(r0.a, r1.a);
      EXPECT_EQ(r0.b, r1.b);
    }
  }
  EXPECT_EQ(RotatePair(1234, -567, -1).a, RotatePair(1234, -567, 4095).a);
  EXPECT_EQ(RotatePair(1234, -567, 0).b, RotatePair(1234, -567, 4096).b);
}

TEST_F(TransformTest, CameraRotatesAboutZThenYThenX) {
  // A quarter turn about y takes x into z: (100, 0, 0) lands at z2 = -100
  // only if the z turn came first and moved nothing.
  CamAngleY = 1024;
  const Vector3 v = RotateByCamera(100, 0, 0);
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.z, -100);
  CamAngleY = 0;
  CamAngleZ = 1024;
  CamAngleX = 1024;
  // z turn: (100, 0) -> (0, -100); x turn: (y, z) = (-100, 0) -> (0, 100).
  const Vector3 w = RotateByCamera(100, 0, 0);
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, 0);
  EXPECT_EQ(w.z, 100);
}

TEST_F(TransformTest, BoxTestAtTheRightEdgeAndBehindTheCamera) {
  // At z = 280 a vertex at x = 318 projects to 319.0, at x = 319 to 319.5.
  auto box = [](int16_t firstX) {
    std::vector<test::Vertex> corners(8, test::Vertex{400, 10, 280});
    corners[3] = {firstX, 10, 280};
    return corners;
  };
  UsePoints(box(318));
  ResetBoxFlags();
  EXPECT_TRUE(BoxVisible());
  UsePoints(box(319));
  ResetBoxFlags();
  EXPECT_FALSE(BoxVisible());

  // Wholly behind the camera: every corner clamps onto the centre of the
  // screen, and the flags alone reject it.
  UsePoints(std::vector<test::Vertex>(8, test::Vertex{0, 0, -100}));
  ResetBoxFlags();
  EXPECT_FALSE(BoxVisible());
  EXPECT_EQ(ProjectedVertices[0].x, 0xA00000);

  struct Case {
    test::Vertex all, one;
    bool visible;
  };
  const Case cases[] = {
      {{-400, 0, 280}, {-322, 0, 280}, false},  // all left: one at x = -1.0
      {{-400, 0, 280}, {-320, 0, 280}, true},   // one at x = 0.0
      {{0, 300, 280}, {0, 200, 280}, false},    // all below: one at row 200
      {{0, 300, 280}, {0, 198, 280}, true},     // one at row 199
      {{0, -300, 280}, {0, -200, 280}, true},   // one at row 0
      {{0, -300, 280}, {0, -202, 280}, false},  // all above
  };
  for (const Case& c : cases) {
    std::vector<test::Vertex> corners(8, c.all);
    corners[5] = c.one;
    UsePoints(corners);
    ResetBoxFlags();
    EXPECT_EQ(BoxVisible(), c.visible) << c.one[0] << "," << c.one[1];
  }
}

TEST_F(TransformTest, BoxTestUsesTheFarRangeAndRestoresTheCount) {
  std::vector<test::Vertex> corners(8, test::Vertex{0, 0, 0x7000});
  corners.push_back({1, 1, 1});
  UsePoints(corners);
  ResetVertexFlags();
  EXPECT_TRUE(BoxVisible());
  EXPECT_EQ(VertexCount, 9u);
  EXPECT_EQ(VertexDepth[0], 0x8000 - 0x7000);
  EXPECT_EQ(VertexFlags[0], 0x7F);
}

TEST_F(TransformTest, NormalPassFlagsAndEnvironmentCoordinates) {
  std::vector<uint8_t> object = test::MakePolygonObject(
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{0, 1, 2}}, {{0, 0, 0}, {0, 0, 1}, {127, 0, -5}, {0, -127, 100}, {30, 40, -1}});
  ParseMesh(object.data());
  NormalPass();
  EXPECT_EQ(VertexFlags[8], 0);  // rotated z of 0
  EXPECT_EQ(VertexFlags[9], 1);  // rotated z of 1
  EXPECT_EQ(VertexFlags[10], 0);
  EXPECT_EQ(VertexFlags[11], 100);
  EXPECT_EQ(VertexFlags[12], 0);
  // t = EnvScaleTable[z + 128]: u = (x t >> 7) + 128.
  EXPECT_EQ(EnvCoords[8].u, 128);
  EXPECT_EQ(EnvCoords[10].u, ((127 * shell::EnvScaleTable[123]) >> 7) + 128);
  EXPECT_EQ(EnvCoords[10].v, 128);
  EXPECT_EQ(EnvCoords[11].v, ((-127 * shell::EnvScaleTable[228]) >> 7) + 128);
  EXPECT_EQ(VertexFlags[0], 0x7F);  // the box corners are left alone

  // A quarter turn of the camera about x turns y into z.
  CamAngleX = 1024;
  NormalPass();
  EXPECT_EQ(VertexFlags[11], 127);
}

TEST_F(TransformTest, OverlongNormalsStayInsideTheTable) {
  // Bad data: a normal far longer than 127 rotates to |z| > 128.
  std::vector<uint8_t> object = test::MakePolygonObject({{0, 0, 0}, {0, 0, 0}}, {{0, 1, 0}},
                                                        {{127, 127, 127}, {-128, -128, -128}});
  ParseMesh(object.data());
  // Find a camera turn that brings the long diagonal onto the z axis.
  for (CamAngleY = 0; CamAngleY < 4096; CamAngleY += 64) {
    for (CamAngleX = 0; CamAngleX < 4096; CamAngleX += 64)
      if (RotateByCamera(127, 127, 127).z > 200) break;
    if (CamAngleX < 4096) break;
  }
  NormalPass();
  // The scale is held at the table's last entry (101) and first entry (128).
  const Vector3 a = RotateByCamera(127, 127, 127);
  ASSERT_GT(a.z, 127);
  EXPECT_EQ(EnvCoords[8].u, static_cast<uint16_t>(((a.x * 101) >> 7) + 128));
  const Vector3 b = RotateByCamera(-128, -128, -128);
  ASSERT_LT(b.z, -128);
  EXPECT_EQ(EnvCoords[9].v, static_cast<uint16_t>(((b.y * 128) >> 7) + 128));
  EXPECT_EQ(VertexFlags[9], 0);
}

TEST_F(TransformTest, LoadMapCoordsCopiesOneEntryPerVertex) {
  UsePoints({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  const uint8_t mapping[16] = {1, 0, 2, 0, 3, 1, 4, 1, 0xFF, 0xFF, 7, 0, 9, 9, 9, 9};
  MapCoords[3] = {42, 43};
  LoadMapCoords(mapping);
  EXPECT_EQ(MapCoords[0].u, 1);
  EXPECT_EQ(MapCoords[1].u, 259);
  EXPECT_EQ(MapCoords[1].v, 260);
  EXPECT_EQ(MapCoords[2].u, 65535);
  EXPECT_EQ(MapCoords[3].u, 42);
}

TEST_F(TransformTest, RotateObjectTurnsAboutThePivotAndKeeps16Bits) {
  UsePoints({{20, 10, 5}, {32767, 0, 0}});
  PivotX = 10, PivotY = 10, PivotZ = 0;
  ObjAngleX = ObjAngleY = 0;
  ObjAngleZ = 1024;
  std::vector<uint8_t> out(12);
  RotateObject(out.data());
  EXPECT_EQ(shell::LoadS16(&out[0]), 10);  // (10, 0) turns to (0, -10) about the pivot
  EXPECT_EQ(shell::LoadS16(&out[2]), 0);
  EXPECT_EQ(shell::LoadS16(&out[4]), 5);
  // A half turn about a pivot far to the left: 32767 + 32768 turns to
  // -65535, and -65535 - 32768 keeps its low 16 bits.
  PivotX = -32768, PivotY = 0;
  ObjAngleZ = 2048;
  RotateObject(out.data());
  EXPECT_EQ(shell::LoadS16(&out[6]), static_cast<int16_t>(-65535 - 32768));
}

TEST_F(TransformTest, WrappedScreenXNearTheCameraPlane) {
  // Far to the side at z2 = 0: x2 x 32768 x 2 passes 2^31 and wraps.
  // A vertex far to the right comes out far to the left.
  CamX = -3000;
  UsePoints({{30000, 0, 0}});
  TransformProjectNear();
  EXPECT_EQ(ProjectedVertices[0].x, static_cast<int32_t>(33000u * 65536u + 0xA00000u));
  EXPECT_LT(ProjectedVertices[0].x, 0);
}

}  // namespace
