#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/transform.h"
#include "raster/raster.h"
#include "raster/raster_fixture.h"
#include "raster/scan_core.h"
#include "shell/buffers.h"
#include "shell/tables.h"

namespace {

using namespace rastertest;
using shell::DepthBuffer;
using shell::FrameBuffer;

constexpr int32_t Px(int whole) { return whole * 65536; }

const uint8_t* PixelAt(int x, int y) { return FrameBuffer + y * 960 + x * 3; }
uint16_t DepthAt(int x, int y) { return shell::ReadDepth(DepthBuffer + y * 960 + x * 3); }

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::BuildStartUpTables();
    shell::ClearFrame();
    UseTestTextures();
  }

  // Draws with the family and checks the picture and depth against the
  // literal walk, starting from the same buffers.
  void ExpectMatchesReference(Family f, int form = -1) {
    std::vector<uint8_t> picture(FrameBuffer, FrameBuffer + shell::kFrameBytes);
    std::vector<uint8_t> depth(DepthBuffer, DepthBuffer + shell::kFrameBytes);
    ReferenceDraw(f, picture.data(), depth.data(), form);
    Draw(f);
    EXPECT_EQ(0, std::memcmp(picture.data(), FrameBuffer, shell::kFrameBytes)) << Name(f);
    EXPECT_EQ(0, std::memcmp(depth.data(), DepthBuffer, shell::kFrameBytes)) << Name(f);
  }

  static int CountDrawn() {
    int n = 0;
    for (int i = 0; i < 64000; ++i) n += shell::ReadDepth(DepthBuffer + 3 * i) != 0;
    return n;
  }
};

// A triangle on screen with distinct coordinates for every family.
std::vector<TestVertex> OnScreenTriangle(uint8_t f0 = 0x7F, uint8_t f1 = 0x7F, uint8_t f2 = 0x7F) {
  return {{Px(20), 10, 900, 0, 0, 10, 20, f0},
          {Px(150), 60, 1200, 200, 30, 90, 60, f1},
          {Px(60), 150, 600, 40, 250, 200, 140, f2}};
}

TEST_F(RasterTest, CornerSortFollowsItsThreeExchanges) {
  // Rows 5, 5, 3: the second exchange moves corner 2 up and pushes corner 0
  // down past corner 1, so the order becomes 2, 1, 0.
  raster::TriangleCorner<1> c[3] = {{0, 5, {0}}, {1, 5, {1}}, {2, 3, {2}}};
  raster::SortCornersByY(c[0], c[1], c[2]);
  EXPECT_EQ(c[0].x, 2);
  EXPECT_EQ(c[1].x, 1);
  EXPECT_EQ(c[2].x, 0);
  raster::TriangleCorner<1> d[3] = {{0, 7, {0}}, {1, 7, {1}}, {2, 7, {2}}};
  raster::SortCornersByY(d[0], d[1], d[2]);
  EXPECT_EQ(d[0].x, 0);
  EXPECT_EQ(d[1].x, 1);
  EXPECT_EQ(d[2].x, 2);
  raster::TriangleCorner<1> e[3] = {{0, 9, {0}}, {1, -4, {1}}, {2, 2, {2}}};
  raster::SortCornersByY(e[0], e[1], e[2]);
  EXPECT_EQ(e[0].y, -4);
  EXPECT_EQ(e[1].y, 2);
  EXPECT_EQ(e[2].y, 9);
  EXPECT_EQ(e[2].a[0], 0);  // every field travels with its corner
}

TEST_F(RasterTest, FacesWithoutACountingCornerAreSkippedAndOneCountingCornerDrawsAll) {
  for (Family f : kAllFamilies) {
    shell::ClearFrame();
    SetMesh(OnScreenTriangle(0, 0, 0), {{0, 1, 2}});
    Draw(f);
    EXPECT_EQ(CountDrawn(), 0) << Name(f);

    SetMesh(OnScreenTriangle(0x7F, 0x7F, 0x7F), {{0, 1, 2}});
    Draw(f);
    std::vector<uint8_t> whole(shell::ScreenBlock, shell::ScreenBlock + shell::kScreenBlockBytes);
    EXPECT_GT(CountDrawn(), 3000) << Name(f);

    shell::ClearFrame();
    SetMesh(OnScreenTriangle(0, 0, 1), {{0, 1, 2}});
    Draw(f);
    EXPECT_EQ(0, std::memcmp(whole.data(), shell::ScreenBlock, whole.size())) << Name(f);
  }
}

TEST_F(RasterTest, EveryFamilyMatchesTheLiteralWalkOnScreen) {
  for (Family f : kAllFamilies) {
    shell::ClearFrame();
    SetMesh(OnScreenTriangle(), {{0, 1, 2}, {2, 1, 0}});
    ExpectMatchesReference(f);
  }
}

TEST_F(RasterTest, CornersBeyond319AreRejectedAndCornersAt319AreDrawnUnclipped) {
  const int32_t half = Px(319) + 0x8000;
  for (Family f : kAllFamilies) {
    shell::ClearFrame();
    SetMesh({{half, 10, 500}, {half, 100, 500}, {half, 50, 500}}, {{0, 1, 2}});
    Draw(f);
    EXPECT_EQ(CountDrawn(), 0) << Name(f);
    // Rejected whatever the other conditions: all right beats nothing else.
    SetMesh({{half, -10, 500}, {Px(400), 300, 500}, {half, 50, 500}}, {{0, 1, 2}});
    Draw(f);
    EXPECT_EQ(CountDrawn(), 0) << Name(f);
  }
  // At 319.0 the corners count as inside: the plain filler then takes its
  // unclipped form, whose exact slopes give a different picture here than
  // the reciprocal slopes of the clipped form.
  const std::vector<TestVertex> inside = {
      {Px(319), 0, 100, 0, 0}, {Px(200), 7, 4000, 251, 77}, {Px(250), 199, 30000, 13, 255}};
  SetMesh(inside, {{0, 1, 2}});
  std::vector<uint8_t> clipped(shell::kFrameBytes), clippedDepth(shell::kFrameBytes);
  std::vector<uint8_t> unclipped(shell::kFrameBytes), unclippedDepth(shell::kFrameBytes);
  ReferenceDraw(Family::kTextured, clipped.data(), clippedDepth.data(), 1);
  ReferenceDraw(Family::kTextured, unclipped.data(), unclippedDepth.data(), 0);
  ASSERT_NE(0, std::memcmp(clipped.data(), unclipped.data(), clipped.size()));
  shell::ClearFrame();
  Draw(Family::kTextured);
  EXPECT_EQ(0, std::memcmp(unclipped.data(), FrameBuffer, shell::kFrameBytes));
  EXPECT_NE(DepthAt(319, 0), 0);
}

TEST_F(RasterTest, AllBelowLeftAndAboveAreRejected) {
  const std::vector<std::vector<TestVertex>> cases = {
      {{Px(10), 200, 500}, {Px(100), 250, 500}, {Px(50), 300, 500}},  // below
      {{-1, 10, 500}, {Px(-100), 150, 500}, {Px(-50), 300, 500}},     // left: -1/65536 counts
      {{Px(10), -1, 500}, {Px(100), -250, 500}, {Px(500), -3, 500}},  // above
  };
  for (Family f : kAllFamilies)
    for (const auto& c : cases) {
      shell::ClearFrame();
      SetMesh(c, {{0, 1, 2}});
      Draw(f);
      EXPECT_EQ(CountDrawn(), 0) << Name(f);
    }
}

TEST_F(RasterTest, EdgeCrossingFacesChangeOnlyOnScreenPixelsWithTheWholeWalksValues) {
  const std::vector<std::vector<TestVertex>> cases = {
      {{Px(-90), 20, 700, 5, 9, 100, 3}, {Px(100), -40, 2000, 90, 200, 0, 250}, {Px(30), 180, 50, 250, 20, 30, 30}},
      {{Px(300), 150, 700, 5, 9}, {Px(420), 230, 9000, 300, 100}, {Px(250), 260, 4000, 65000, 7}},
      {{Px(-300) + 77, -300, 100, 0, 0, 9, 9}, {Px(600) + 5, 90, 65535, 255, 255}, {Px(160), 500, 30000, 0, 255}},
      {{Px(160), 100, 800, 1, 2, 3, 4}, {Px(-500), 100, 800, 9, 8}, {Px(700), 101, 800, 7, 6}},
  };
  for (Family f : kAllFamilies)
    for (const auto& c : cases) {
      shell::ClearFrame();
      SetMesh(c, {{0, 1, 2}});
      ExpectMatchesReference(f);
    }
}

TEST_F(RasterTest, DrawingTwiceChangesNothing) {
  for (Family f : kAllFamilies) {
    shell::ClearFrame();
    SetMesh(OnScreenTriangle(), {{0, 1, 2}});
    Draw(f);
    std::vector<uint8_t> once(shell::ScreenBlock, shell::ScreenBlock + shell::kScreenBlockBytes);
    Draw(f);
    EXPECT_EQ(0, std::memcmp(once.data(), shell::ScreenBlock, once.size())) << Name(f);
  }
}

TEST_F(RasterTest, FlatRowTriangleDrawsCornerZeroThenTheSpanFromCornerOne) {
  // Corner 2 lies beyond corner 1: its column is not drawn.
  SetMesh({{Px(10), 50, 100, 0}, {Px(20), 50, 200, 100}, {Px(30), 50, 300, 200}}, {{0, 1, 2}});
  Draw(Family::kTextured);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(DepthAt(x, 50) != 0, x >= 10 && x <= 20) << x;
  // The single pixel at corner 0 comes first. The span from corner 1 back to
  // corner 0 steps by floor(65536 / 10) x the differences, so it ends a
  // hair above corner 0's values: depth 100.008, which the strict test
  // does not let past the 100 already there.
  EXPECT_EQ(PixelAt(20, 50)[0], 100);  // texel u of corner 1
  EXPECT_EQ(DepthAt(20, 50), 200);
  EXPECT_EQ(DepthAt(15, 50), 150);
  EXPECT_EQ(PixelAt(15, 50)[0], 50);
  EXPECT_EQ(DepthAt(10, 50), 100);
  EXPECT_EQ(PixelAt(10, 50)[0], 0);
}

TEST_F(RasterTest, TopFlatTriangleStartsWithOnePixelAtCornerZero) {
  // y0 = y1: the upper half is one row with a single pixel at corner 0, then
  // the lower half fills row 50 again between the lower edge and the long
  // edge, down to the single pixel of corner 2 at row 80.
  SetMesh({{Px(10), 50, 100, 7}, {Px(40), 50, 100, 9}, {Px(25), 80, 100, 11}}, {{0, 1, 2}});
  Draw(Family::kTextured);
  for (int x = 0; x < 320; ++x) EXPECT_EQ(DepthAt(x, 50) != 0, x >= 10 && x <= 40) << x;
  for (int x = 0; x < 320; ++x) EXPECT_EQ(DepthAt(x, 80) != 0, x == 25) << x;
  EXPECT_EQ(DepthAt(25, 81), 0);
  EXPECT_EQ(PixelAt(10, 50)[0], 7);
  EXPECT_EQ(PixelAt(40, 50)[0], 9);
  // Exact steps truncate: after 30 rows the lower edge's u is 10.99997.
  EXPECT_EQ(PixelAt(25, 80)[0], 10);
}

TEST_F(RasterTest, OneColumnSpanDrawsOnePixelWithTheNearValues) {
  SetMesh({{Px(70) + 0x1000, 30, 1234, 300, 2}, {Px(70) + 0x8000, 30, 555, 1, 1}, {Px(70) + 0xFFFF, 30, 50, 1, 1}},
          {{0, 1, 2}});
  Draw(Family::kTextured);
  EXPECT_EQ(CountDrawn(), 1);
  EXPECT_EQ(DepthAt(70, 30), 1234);
  EXPECT_EQ(PixelAt(70, 30)[0], 44);  // u = 300 wraps to column 44
  EXPECT_EQ(PixelAt(70, 30)[1], 2);
}

// A one-pixel face at (5, 5) with the given attributes.
void DrawDot(Family f, uint16_t depth, uint16_t u, uint16_t v, uint16_t eu, uint16_t ev) {
  SetMesh({{Px(5), 5, depth, u, v, eu, ev}, {Px(5), 5, depth, u, v, eu, ev}, {Px(5), 5, depth, u, v, eu, ev}},
          {{0, 1, 2}});
  Draw(f);
}

TEST_F(RasterTest, CoordinatesWrapAt256) {
  struct Case {
    Family f;
    uint16_t u, v, eu, ev;
    uint8_t expect[3];
  };
  const Case cases[] = {
      {Family::kTextured, 300, 513, 0, 0, {44, 1, 44 ^ 1}},
      {Family::kTextured, 65535, 256, 0, 0, {255, 0, 255}},
      {Family::kEnvMapped, 0, 0, 256, 259, {3, 0, 255}},
      {Family::kEnvMapped, 0, 0, 511, 1, {1, 255, 0}},
      // Both pairs wrap independently: env (257, 258) = texel (1, 2) gives
      // rows 2, 1, 254; surface (300, 600) = texel (44, 88) gives 44, 88, 116.
      {Family::kEnvLit, 300, 600, 257, 258, {(2 * 44) >> 8, (1 * 88) >> 8, (254 * (44 ^ 88)) >> 8}},
  };
  for (const Case& c : cases) {
    shell::ClearFrame();
    DrawDot(c.f, 500, c.u, c.v, c.eu, c.ev);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(PixelAt(5, 5)[b], c.expect[b]) << Name(c.f) << " byte " << b;
  }
}

TEST_F(RasterTest, CuedFillersTakeTheirRowFromTheDepth) {
  struct Case {
    Family f;
    uint16_t depth;
    int row;
  };
  const Case cases[] = {
      {Family::kTexturedCue8K, 4096, 128},  {Family::kTexturedCue8K, 8192, 0},
      {Family::kTexturedCue8K, 8191, 255},  {Family::kTexturedCue16K, 8192, 128},
      {Family::kTexturedCue16K, 16384, 0},  {Family::kEnvMappedCue16K, 8192, 128},
      {Family::kEnvMappedCue16K, 100, 1},
  };
  for (const Case& c : cases) {
    shell::ClearFrame();
    DrawDot(c.f, c.depth, 200, 100, 60, 230);
    const bool env = c.f == Family::kEnvMappedCue16K;
    const uint8_t texel[3] = {static_cast<uint8_t>(env ? 230 : 200), static_cast<uint8_t>(env ? 60 : 100),
                              static_cast<uint8_t>(env ? 255 - 60 : 200 ^ 100)};
    for (int b = 0; b < 3; ++b)
      EXPECT_EQ(PixelAt(5, 5)[b], (c.row * texel[b]) >> 8) << Name(c.f) << " depth " << c.depth;
  }
  // After the fog pass far pixels fade toward grey rather than black.
  shell::BuildFogTable();
  shell::ClearFrame();
  DrawDot(Family::kTexturedCue8K, 8192, 200, 100, 0, 0);
  EXPECT_EQ(PixelAt(5, 5)[0], shell::FogGrey);
}

TEST_F(RasterTest, LitAndGlossTablesGiveTheirProducts) {
  // Environment texel (u, v) = (v, u, 255 - u); surface texel (u, v) = (u, v, u ^ v).
  struct Case {
    Family f;
    uint16_t u, v, eu, ev;
    uint8_t expect[3];
  };
  const Case cases[] = {
      // Environment (255, 255, 255) over surface (255, 0, 255): the plain table gives 254.
      {Family::kEnvLit, 255, 0, 0, 255, {254, 0, 254}},
      // MulTable: environment 255 over surface 0 is lifted to 251; row 192 stays the plain product.
      {Family::kEnvGloss, 0, 0, 0, 255, {251, 0, 251}},
      {Family::kEnvGloss, 200, 100, 63, 192, {(192 * 200) >> 8, (63 * 100) >> 8, (192 * (200 ^ 100)) >> 8}},
  };
  for (const Case& c : cases) {
    shell::ClearFrame();
    DrawDot(c.f, 500, c.u, c.v, c.eu, c.ev);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(PixelAt(5, 5)[b], c.expect[b]) << Name(c.f) << " byte " << b;
  }
}

TEST_F(RasterTest, StrictDepthRule) {
  for (Family f : kAllFamilies) {
    shell::ClearFrame();
    uint8_t* cell = DepthBuffer + 5 * 960 + 15;
    shell::WriteDepth(cell, 500);
    FrameBuffer[5 * 960 + 15] = 77;
    DrawDot(f, 500, 1, 2, 3, 4);  // equal does not pass
    EXPECT_EQ(shell::ReadDepth(cell), 500) << Name(f);
    EXPECT_EQ(FrameBuffer[5 * 960 + 15], 77) << Name(f);
    DrawDot(f, 499, 1, 2, 3, 4);
    EXPECT_EQ(shell::ReadDepth(cell), 500) << Name(f);
    EXPECT_EQ(FrameBuffer[5 * 960 + 15], 77) << Name(f);
    DrawDot(f, 501, 1, 2, 3, 4);
    EXPECT_EQ(shell::ReadDepth(cell), 501) << Name(f);
    EXPECT_EQ(cell[2], 0) << Name(f);  // the third byte of a cell is never written
  }
}

TEST_F(RasterTest, MeshWithoutFacesDrawsNothing) {
  SetMesh(OnScreenTriangle(), {});
  for (Family f : kAllFamilies) Draw(f);
  EXPECT_EQ(CountDrawn(), 0);
}

}  // namespace
