// Random triangles, from degenerate specks to corners tens of thousands of
// pixels off screen, thrown at every rasterizer. Run under the sanitizers
// this shows that no corner, depth or coordinate value makes a filler read or
// write outside the picture, the depth buffer, the textures or the
// per-vertex arrays; the checks below show that only on-screen pixels change
// and that they change by the depth rule.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "geometry/camera.h"
#include "geometry/mesh.h"
#include "geometry/scene_list_format.h"
#include "geometry/transform.h"
#include "raster/raster_fixture.h"
#include "render/scene.h"
#include "shell/buffers.h"
#include "shell/tables.h"
#include "support/mesh_builder.h"

namespace {

using namespace rastertest;
using shell::DepthBuffer;
using shell::FrameBuffer;

// Written into the third byte of every depth cell before drawing. A filler that writes that byte
// changes it, and ExpectOnlyDepthRuleChanges then reports the pixel.
constexpr uint8_t kUnusedSentinel = 0xA5;

// Wraps a seeded Mersenne Twister, so a given seed always replays the same triangles and a failure
// can be reproduced.
class Random {
 public:
  explicit Random(uint32_t seed) : engine_(seed) {}
  // Both bounds are inclusive, so Between(0, 2) yields 0, 1 or 2.
  int32_t Between(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(engine_); }
  uint32_t Bits() { return engine_(); }
  // True with chance 1 in n. n must be at least 1 so that the range 0..n-1 is not empty.
  bool OneIn(int n) { return Between(0, n - 1) == 0; }

 private:
  std::mt19937 engine_;
};

// Corners of three sizes: anywhere in the 32-bit and 16-bit ranges, within
// a few thousand pixels of the screen, or a speck around one point.
TestVertex RandomVertex(Random& r, int scale, int32_t cx, int32_t cy) {
  TestVertex v;
  // x is fixed point with 16 fraction bits. Scale 0 therefore spans about ±32768 whole pixels in x
  // and the full int16 range in y.
  switch (scale) {
    case 0:
      v.x = static_cast<int32_t>(r.Bits());
      v.y = static_cast<int16_t>(r.Bits());
      break;
    case 1:
      // ±3000 whole pixels in x and ±3000 rows in y.
      v.x = r.Between(-3000 * 65536, 3000 * 65536);
      v.y = static_cast<int16_t>(r.Between(-3000, 3000));
      break;
    default:
      // A speck within 3 pixels of cx horizontally and 2 rows of cy. cx already carries its
      // fraction, and cy is in whole rows.
      v.x = cx + r.Between(-3 * 65536, 3 * 65536);
      v.y = static_cast<int16_t>(cy + r.Between(-2, 2));
      break;
  }
  // One vertex in four takes any 16-bit depth, including 0 and 65535. The rest stay in 1..8192.
  v.depth = static_cast<uint16_t>(r.OneIn(4) ? r.Bits() : r.Between(1, 8192));
  // Texture coordinates are unrestricted, so every wrap of u, v, eu and ev is reached.
  v.u = static_cast<uint16_t>(r.Bits());
  v.v = static_cast<uint16_t>(r.Bits());
  v.eu = static_cast<uint16_t>(r.Bits());
  v.ev = static_cast<uint16_t>(r.Bits());
  // One vertex in five gets flag 0, so a face can have zero, one, two or three corners with a
  // nonzero flag.
  v.flag = r.OneIn(5) ? 0 : static_cast<uint8_t>(r.Between(1, 255));
  return v;
}

// Covers all 64000 three-byte cells. ClearFrame zeroes these bytes, so it must run before this and
// never after.
void MarkUnusedDepthBytes() {
  for (int i = 0; i < 64000; ++i) DepthBuffer[3 * i + 2] = kUnusedSentinel;
}

// Every changed pixel got a nearer depth, and no byte outside the depth
// cells' two used bytes moved.
void ExpectOnlyDepthRuleChanges(const std::vector<uint8_t>& before, const char* what) {
  // The snapshot is read as the depth buffer followed by the picture, each kFrameBytes long.
  const uint8_t* oldDepth = before.data();
  const uint8_t* oldPicture = before.data() + shell::kFrameBytes;
  int bad = 0;
  // Reporting stops after five bad pixels so one broken filler does not flood the output.
  for (int i = 0; i < 64000 && bad < 5; ++i) {
    const int at = 3 * i;
    if (DepthBuffer[at + 2] != kUnusedSentinel) {
      ADD_FAILURE() << what << ": unused depth byte of pixel " << i << " written";
      ++bad;
    }
    // A larger depth counts as nearer. Depth may never fall, and a colour may change only if the
    // depth rose strictly: 500 to 500 with a new colour fails, while 500 to 501 passes.
    const uint16_t was = shell::ReadDepth(oldDepth + at), now = shell::ReadDepth(DepthBuffer + at);
    const bool colourChanged = std::memcmp(oldPicture + at, FrameBuffer + at, 3) != 0;
    if (now < was || (colourChanged && now == was)) {
      ADD_FAILURE() << what << ": pixel " << i << " changed against the depth rule";
      ++bad;
    }
  }
}

TEST(RasterStressTest, WildTrianglesStayInsideEveryBuffer) {
  // Tables and test textures must exist before any Draw.
  shell::BuildStartUpTables();
  UseTestTextures();
  Random r(20261216);
  for (Family f : kAllFamilies) {
    // The buffers are cleared and marked once per family. Depth then accumulates over all 40
    // batches, so later faces are tested against earlier ones.
    shell::ClearFrame();
    MarkUnusedDepthBytes();
    for (int batch = 0; batch < 40; ++batch) {
      std::vector<TestVertex> vertices;
      std::vector<std::array<uint16_t, 3>> faces;
      for (int t = 0; t < 50; ++t) {
        const int scale = r.Between(0, 2);
        // Centres reach 20 columns and 10 rows past the 0..319 by 0..199 area, so specks land on,
        // beside and across every edge.
        const int32_t cx = r.Between(-20, 340) * 65536 + r.Between(0, 65535);
        const int32_t cy = r.Between(-10, 210);
        for (int k = 0; k < 3; ++k) vertices.push_back(RandomVertex(r, scale, cx, cy));
        if (r.OneIn(8)) vertices.back() = vertices[vertices.size() - 2];  // two corners in one place
        if (r.OneIn(8)) vertices.back().y = vertices[vertices.size() - 3].y;  // a flat edge
        // Face t uses only its own vertices 3t..3t+2. At 50 faces the top index is 149.
        const auto base = static_cast<uint16_t>(3 * t);
        faces.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
      }
      SetMesh(vertices, faces);
      // Taken after SetMesh and immediately before Draw, so only this batch's changes are judged.
      const std::vector<uint8_t> before(shell::ScreenBlock, shell::ScreenBlock + shell::kScreenBlockBytes);
      Draw(f);
      ExpectOnlyDepthRuleChanges(before, Name(f));
      // Stops the whole test at the first failing batch, because later batches would start from a
      // damaged buffer.
      if (::testing::Test::HasFailure()) return;
    }
    int drawn = 0;
    // ClearFrame leaves depth 0, so a nonzero cell was written by some face.
    for (int i = 0; i < 64000; ++i) drawn += shell::ReadDepth(DepthBuffer + 3 * i) != 0;
    EXPECT_GT(drawn, 32000) << Name(f);  // the throw did reach the screen
  }
}

TEST(RasterStressTest, RandomTrianglesNearTheScreenMatchTheLiteralWalk) {
  shell::BuildStartUpTables();
  UseTestTextures();
  // A fixed seed, distinct from the first test's.
  Random r(7);
  for (Family f : kAllFamilies) {
    for (int batch = 0; batch < 12; ++batch) {
      // Start from a depth buffer that already holds something.
      shell::ClearFrame();
      // About a third of the cells get an existing depth in 0..9000. The strict test then decides
      // against varied values, including 0.
      for (int i = 0; i < 64000; ++i)
        if (r.OneIn(3)) shell::WriteDepth(DepthBuffer + 3 * i, static_cast<uint16_t>(r.Between(0, 9000)));
      std::vector<TestVertex> vertices;
      std::vector<std::array<uint16_t, 3>> faces;
      for (int t = 0; t < 20; ++t) {
        for (int k = 0; k < 3; ++k) {
          // Only the attributes are kept from this vertex. x is replaced with -300..620 whole
          // pixels and y with -200..400 rows, so most faces cross an edge.
          TestVertex v = RandomVertex(r, 2, 0, 0);
          v.x = r.Between(-300 * 65536, 620 * 65536);
          v.y = static_cast<int16_t>(r.Between(-200, 400));
          if (r.OneIn(3)) {  // wholly on screen: the unclipped form where there is one
            v.x = r.Between(0, 319 * 65536);
            v.y = static_cast<int16_t>(r.Between(0, 199));
          }
          vertices.push_back(v);
        }
        const auto base = static_cast<uint16_t>(3 * t);
        faces.push_back({base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2)});
      }
      SetMesh(vertices, faces);
      // Copied after the depth seeding, so the reference and the real draw start from identical
      // buffers.
      std::vector<uint8_t> picture(FrameBuffer, FrameBuffer + shell::kFrameBytes);
      std::vector<uint8_t> depth(DepthBuffer, DepthBuffer + shell::kFrameBytes);
      ReferenceDraw(f, picture.data(), depth.data());
      Draw(f);
      // ASSERT ends the test at the first mismatching batch.
      ASSERT_EQ(0, std::memcmp(picture.data(), FrameBuffer, shell::kFrameBytes)) << Name(f) << " batch " << batch;
      ASSERT_EQ(0, std::memcmp(depth.data(), DepthBuffer, shell::kFrameBytes)) << Name(f) << " batch " << batch;
    }
  }
}

// Whole objects through the drivers from random cameras, also right beside
// and inside the objects, where projected x wraps.
TEST(RasterStressTest, RandomObjectsFromRandomCamerasThroughEveryDriver) {
  using namespace geometry;
  using namespace render;
  shell::BuildStartUpTables();
  UseTestTextures();
  Random r(99);
  std::vector<test::Vertex> vertices;
  // Sixty vertices spread over the full int16 range in x and z but only ±2000 in y.
  for (int i = 0; i < 60; ++i)
    vertices.push_back({static_cast<int16_t>(r.Between(-32768, 32767)), static_cast<int16_t>(r.Between(-2000, 2000)),
                        static_cast<int16_t>(r.Between(-32768, 32767))});
  std::vector<test::Face> faces;
  std::vector<test::Normal> normals;
  // Indices are drawn independently, so a face may repeat a vertex and be degenerate.
  for (int i = 0; i < 120; ++i)
    faces.push_back({static_cast<uint16_t>(r.Between(0, 59)), static_cast<uint16_t>(r.Between(0, 59)),
                     static_cast<uint16_t>(r.Between(0, 59))});
  for (int i = 0; i < 60; ++i)
    normals.push_back({static_cast<int8_t>(r.Between(-73, 73)), static_cast<int8_t>(r.Between(-73, 73)),
                       static_cast<int8_t>(r.Between(-73, 73))});
  std::vector<uint8_t> object = test::MakePolygonObject(vertices, faces, normals);
  std::vector<uint8_t> mapping(4 * 68);
  for (uint8_t& b : mapping) b = static_cast<uint8_t>(r.Bits());
  // The same points again, as a point object for the sprite and dot kinds.
  std::vector<uint8_t> points = test::MakePointObject(std::vector<test::Vertex>(vertices.begin(), vertices.end()));
  const SceneWord tex = PictureWord(SurfaceTexture()), env = PictureWord(EnvironmentTexture());
  const SceneWord map = PictureWord(mapping.data()), obj = ObjectWord(object.data());
  const SceneWord pts = ObjectWord(points.data());
  // A count word, then per entry an object word, a kind and that kind's pictures: texture and
  // mapping for kTextured, environment alone for kEnvMapped, and environment, texture and mapping
  // for the lit and gloss kinds.
  const std::vector<SceneWord> far = {CountWord(4), obj, kTextured, tex, map, obj, kEnvMapped, env,
                                      obj, kEnvLitTextured, env, tex, map, obj, kEnvGlossTextured, env, tex, map};
  const std::vector<SceneWord> nearList = {CountWord(1), obj, kTextured, tex, map};
  const std::vector<SceneWord> mid = {CountWord(5), obj, kTextured, tex, map, obj, kEnvMapped, env,
                                      pts, kSprites32, PictureWord(SurfaceTexture()),
                                      pts, kSprites64, PictureWord(SurfaceTexture()),
                                      pts, kDots3, PictureWord(SurfaceTexture())};
  // Cleared once, so all 150 views pile into the same buffers.
  shell::ClearFrame();
  MarkUnusedDepthBytes();
  for (int i = 0; i < 150; ++i) {
    const test::Vertex& near = vertices[static_cast<size_t>(r.Between(0, 59))];
    // Half the cameras sit within 50 units of a vertex, inside the cloud. The rest lie anywhere in
    // ±70000, beyond the int16 vertex range. All three angles take any 32-bit value.
    const bool inside = r.OneIn(2);
    CamX = inside ? near[0] + r.Between(-50, 50) : r.Between(-70000, 70000);
    CamY = inside ? near[1] + r.Between(-50, 50) : r.Between(-70000, 70000);
    CamZ = inside ? near[2] + r.Between(-50, 50) : r.Between(-70000, 70000);
    CamAngleX = static_cast<int32_t>(r.Bits());
    CamAngleY = static_cast<int32_t>(r.Bits());
    CamAngleZ = static_cast<int32_t>(r.Bits());
    const std::vector<uint8_t> before(shell::ScreenBlock, shell::ScreenBlock + shell::kScreenBlockBytes);
    DrawScene(far.data());
    DrawSceneNear(nearList.data());
    // Only the mesh drivers are held to the depth rule. DrawSceneMid runs after the check, and the
    // next snapshot already contains its output, so its writes are exercised but never compared.
    ExpectOnlyDepthRuleChanges(before, "meshes");
    DrawSceneMid(mid.data());
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
