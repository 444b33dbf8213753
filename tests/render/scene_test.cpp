/*
 * Drives scene lists through DrawScene, DrawSceneNear and DrawSceneMid and checks what they leave
 * behind. Each list holds a count word, then object, kind and picture words. The objects are small
 * polygon walls and point clouds built by the mesh builder. Results are read from pixels, depth
 * cells, the texture pointers and the vertex and projection arrays. SetUp rebuilds the tables,
 * clears the frame and resets the camera globals, which persist between tests. Textures are
 * uniform 256x256 three-byte images, so a pixel's bytes show which texture reached it and how it
 * was scaled.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/camera.h"
#include "geometry/mesh.h"
#include "geometry/scene_list_format.h"
#include "geometry/sprites.h"
#include "geometry/transform.h"
#include "render/scene.h"
#include "shell/buffers.h"
#include "shell/tables.h"
#include "support/mesh_builder.h"

namespace {

using namespace geometry;
using namespace render;
using shell::DepthBuffer;
using shell::FrameBuffer;

// Rows are 960 bytes: 320 pixels of 3 bytes each.
const uint8_t* PixelAt(int x, int y) { return FrameBuffer + y * 960 + x * 3; }
uint16_t DepthAt(int x, int y) { return shell::ReadDepth(DepthBuffer + y * 960 + x * 3); }

// Index 2 of each pixel is the byte named r, which the tests read as red.
std::vector<uint8_t> Uniform(uint8_t b, uint8_t g, uint8_t r) {
  std::vector<uint8_t> t(256 * 256 * 3);
  for (size_t i = 0; i < t.size(); i += 3) t[i] = b, t[i + 1] = g, t[i + 2] = r;
  return t;
}

// A triangle facing the viewer across the screen centre at depth z, with
// every normal set to n.
std::vector<uint8_t> Wall(int16_t z, test::Normal n = {0, 0, 100}) {
  // All three corners share depth z and surround the origin. The tests expect this to cover the
  // screen centre (160, 100).
  return test::MakePolygonObject({{-500, -300, z}, {500, -300, z}, {0, 400, z}}, {{0, 1, 2}}, {n, n, n});
}

// ClearFrame leaves depth 0, so this counts the cells some face wrote.
int CountDrawn() {
  int n = 0;
  for (int i = 0; i < 64000; ++i) n += shell::ReadDepth(DepthBuffer + 3 * i) != 0;
  return n;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::BuildStartUpTables();
    shell::ClearFrame();
    CamX = CamY = CamZ = 0;
    CamAngleX = CamAngleY = CamAngleZ = 0;
  }
  // All-zero mapping bytes.
  std::vector<uint8_t> mapping_ = std::vector<uint8_t>(4 * 64);
  std::vector<uint8_t> red_ = Uniform(0, 0, 200), blue_ = Uniform(200, 0, 0), grey_ = Uniform(90, 90, 90);
};

TEST_F(SceneTest, HiddenEntriesStillConsumeTheirParameters) {
  // At z -1000 this wall is hidden. The list must still step past its pictures for the front entry
  // to be read correctly.
  std::vector<uint8_t> behind = Wall(-1000);
  std::vector<uint8_t> front = Wall(1000);
  const std::vector<SceneWord> list = {CountWord(3),
                                       ObjectWord(behind.data()), kEnvLitTextured, PictureWord(grey_.data()),
                                       PictureWord(blue_.data()), PictureWord(mapping_.data()),
                                       ObjectWord(behind.data()), kEnvMapped, PictureWord(grey_.data()),
                                       ObjectWord(front.data()), kTextured, PictureWord(red_.data()),
                                       PictureWord(mapping_.data())};
  DrawScene(list.data());
  // Red 200 and blue 0 at the centre mean the front kTextured entry found its own red texture
  // after two hidden entries with three pictures and then one.
  EXPECT_EQ(PixelAt(160, 100)[2], 200);
  EXPECT_EQ(PixelAt(160, 100)[0], 0);
  EXPECT_EQ(TexturePtr, red_.data());
  EXPECT_EQ(EnvTexturePtr, grey_.data());  // set before the box test said hidden
}

TEST_F(SceneTest, FarEnvironmentKindDropsTurnedAwayFacesWhereTheMiddleDriverDrawsThem) {
  std::vector<uint8_t> wall = Wall(1000, {0, 0, -100});
  // Preset so the last check can tell whether the environment kind touches the surface pointer.
  TexturePtr = red_.data();
  const std::vector<SceneWord> list = {CountWord(1), ObjectWord(wall.data()), kEnvMapped, PictureWord(blue_.data())};
  DrawScene(list.data());
  EXPECT_EQ(CountDrawn(), 0);
  // The same list that the far driver drew as nothing covers over 1000 pixels here.
  DrawSceneMid(list.data());
  EXPECT_GT(CountDrawn(), 1000);
  // Depth cued: depth 0x4000 - 1000 uses row 240 of the plain table.
  EXPECT_EQ(PixelAt(160, 100)[0], (240 * 200) >> 8);
  EXPECT_EQ(TexturePtr, red_.data());  // kind 2 leaves the surface texture alone

  // Normals with a rotated z of 1 count again in the far driver.
  shell::ClearFrame();
  std::vector<uint8_t> facing = Wall(1000, {0, 0, 1});
  const std::vector<SceneWord> again = {CountWord(1), ObjectWord(facing.data()), kEnvMapped, PictureWord(blue_.data())};
  DrawScene(again.data());
  // Here the far driver writes the blue texel's 200 unscaled, where the middle driver applied row
  // 240.
  EXPECT_EQ(PixelAt(160, 100)[0], 200);
}

TEST_F(SceneTest, NearDriverTestsTheBoxInTheFarRangeThenClampsToTheNearOne) {
  std::vector<uint8_t> far = Wall(10000);
  const std::vector<SceneWord> list = {CountWord(1), ObjectWord(far.data()), kTextured, PictureWord(red_.data()),
                                       PictureWord(mapping_.data())};
  // This wall passes the far-range box test, so the near transform runs and clamps its vertices,
  // yet nothing is drawn.
  DrawSceneNear(list.data());
  EXPECT_EQ(VertexFlags[8], 0);  // beyond 0x1FFF: clamped and flagged by the near transform
  EXPECT_EQ(VertexDepth[8], 1);
  EXPECT_EQ(CountDrawn(), 0);

  // Beyond the far range the box test rejects it before any full transform.
  CamZ = -2000;
  std::vector<uint8_t> beyond = Wall(31000);
  const std::vector<SceneWord> hidden = {CountWord(1), ObjectWord(beyond.data()), kTextured,
                                         PictureWord(red_.data()), PictureWord(mapping_.data())};
  // A marker value. Its survival shows that no transform wrote the vertex arrays.
  VertexDepth[8] = 4242;
  DrawSceneNear(hidden.data());
  EXPECT_EQ(VertexDepth[8], 4242);

  // Inside the near range: drawn with the near depth cue.
  CamZ = 0;
  std::vector<uint8_t> near = Wall(1000);
  const std::vector<SceneWord> shown = {CountWord(1), ObjectWord(near.data()), kTextured, PictureWord(red_.data()),
                                        PictureWord(mapping_.data())};
  DrawSceneNear(shown.data());
  // Depth is 0x2000 - 1000 = 7192. The colour row is 7192 >> 5 = 224, so red is (224 × 200) >> 8 =
  // 175.
  EXPECT_EQ(DepthAt(160, 100), 0x2000 - 1000);
  EXPECT_EQ(PixelAt(160, 100)[2], (((0x2000 - 1000) >> 5) * 200) >> 8);
}

TEST_F(SceneTest, SpritesAfterMeshesAreDepthTestedAgainstThem) {
  std::vector<uint8_t> wall = Wall(1000);
  // One dot behind the wall, one in front of it, one level with it.
  std::vector<uint8_t> dots = test::MakePointObject({{-100, 0, 2000}, {100, 0, 500}, {0, 0, 1000}});
  const std::vector<SceneWord> wallOnly = {CountWord(1), ObjectWord(wall.data()), kTextured,
                                           PictureWord(grey_.data()), PictureWord(mapping_.data())};
  DrawSceneMid(wallOnly.data());
  // Reference picture of the wall alone, taken before clearing and drawing the wall again with the
  // dots.
  const std::vector<uint8_t> before(FrameBuffer, FrameBuffer + shell::kFrameBytes);
  shell::ClearFrame();
  const std::vector<SceneWord> list = {CountWord(2), ObjectWord(wall.data()), kTextured, PictureWord(grey_.data()),
                                       PictureWord(mapping_.data()), ObjectWord(dots.data()), kDots3,
                                       PictureWord(DotPictureA.data())};
  DrawSceneMid(list.data());
  auto centreOf = [&](int i) {
    // The projected x carries 16 fraction bits, so >> 16 gives the column. The + 2 picks the red
    // byte.
    return (ProjectedVertices[i].y * 320 + (ProjectedVertices[i].x >> 16)) * 3 + 2;  // red byte
  };
  EXPECT_EQ(FrameBuffer[centreOf(0)], before[static_cast<size_t>(centreOf(0))]);
  EXPECT_EQ(FrameBuffer[centreOf(1)], before[static_cast<size_t>(centreOf(1))] + 80);
  // The dot level with the wall also adds 80. Dots pass at equal depth, unlike the fillers' strict
  // rule.
  EXPECT_EQ(FrameBuffer[centreOf(2)], before[static_cast<size_t>(centreOf(2))] + 80);
  // Guards against the behind and front dots landing on one pixel, which would make the two checks
  // contradict.
  EXPECT_NE(centreOf(0), centreOf(1));
}

TEST_F(SceneTest, KindsOutsideTheDriverAreReadPastAndUnknownKindsEndTheList) {
  std::vector<uint8_t> wall = Wall(1000);
  const std::vector<SceneWord> list = {CountWord(2), ObjectWord(wall.data()), kEnvMapped, PictureWord(blue_.data()),
                                       ObjectWord(wall.data()), kTextured, PictureWord(red_.data()),
                                       PictureWord(mapping_.data())};
  DrawSceneNear(list.data());
  // The near driver reads past the kEnvMapped entry and its one picture, then draws the textured
  // wall: red is present and blue stays 0.
  EXPECT_GT(PixelAt(160, 100)[2], 0);
  EXPECT_EQ(PixelAt(160, 100)[0], 0);

  shell::ClearFrame();
  const std::vector<SceneWord> broken = {CountWord(2), ObjectWord(wall.data()), 5, PictureWord(blue_.data()),
                                         ObjectWord(wall.data()), kTextured, PictureWord(red_.data()),
                                         PictureWord(mapping_.data())};
  // Kind 5 ends the list at the first entry, so the valid textured entry after it is never drawn
  // either.
  DrawScene(broken.data());
  EXPECT_EQ(CountDrawn(), 0);
}

}  // namespace
