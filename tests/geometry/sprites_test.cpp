/*
 * Tests the additive sprite drawers: DrawSprites32 and DrawSprites64 for glow pictures, and
 * DrawDots3 for 3x3 dots. Each centres its picture on the projected points and adds it into a
 * FrameBuffer that is 320 pixels wide with 3 bytes per pixel. OnePoint sets the shared vertex
 * arrays so that a single point is usable, and CountLit and PixelAt read the frame back. The
 * checks cover screen-edge clipping, the first point each drawer uses, saturation at 255, the
 * depth test and the built-in dot and glow pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "geometry/mesh.h"
#include "geometry/sprites.h"
#include "geometry/transform.h"
#include "shell/buffers.h"

namespace {

using namespace geometry;
using shell::DepthBuffer;
using shell::FrameBuffer;

// A row is 960 bytes: 320 pixels of three bytes each.
const uint8_t* PixelAt(int x, int y) { return FrameBuffer + y * 960 + x * 3; }

// A 64x64 picture whose pixel (column j, row r) is (j + 1, r + 1, 7).
std::vector<uint8_t> CoordinatePicture(int s) {
  // Every pixel is nonzero and encodes its own column and row, so a lit screen pixel shows which
  // part of the picture landed there.
  std::vector<uint8_t> p(static_cast<size_t>(s * s * 3));
  for (int r = 0; r < s; ++r)
    for (int j = 0; j < s; ++j) {
      uint8_t* px = &p[static_cast<size_t>((r * s + j) * 3)];
      px[0] = static_cast<uint8_t>(j + 1), px[1] = static_cast<uint8_t>(r + 1), px[2] = 7;
    }
  return p;
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::ClearFrame(); }
  // Points 0..count-1 all hidden except the one at index, centred at (x, y).
  static void OnePoint(uint32_t index, int x, int y, uint16_t depth, uint8_t flag = 0x7F) {
    // Earlier points get flag 0, which the drawers skip, so only the chosen index can draw.
    VertexCount = index + 1;
    for (uint32_t i = 0; i <= index; ++i) VertexFlags[i] = 0;
    // x is 16.16 fixed point with half a pixel added, so it names the middle of a column; y is a
    // whole row.
    ProjectedVertices[index] = {x * 65536 + 0x8000, static_cast<int16_t>(y)};
    VertexDepth[index] = depth;
    VertexFlags[index] = flag;
  }
  static int CountLit() {
    int n = 0;
    // A pixel counts once however many of its three bytes are lit.
    for (int i = 0; i < shell::kFrameBytes; i += 3) n += FrameBuffer[i] | FrameBuffer[i + 1] | FrameBuffer[i + 2] ? 1 : 0;
    return n;
  }
};

TEST_F(SpriteTest, EdgeColumnsAt335And336) {
  const std::vector<uint8_t> picture = CoordinatePicture(32);
  // A 32-pixel picture centred at 335 starts at x 319, leaving one column on screen over rows
  // 84..115. Centred at 336 it starts at 320 and nothing shows.
  OnePoint(8, 335, 100, 500);
  DrawSprites32(picture.data());
  EXPECT_EQ(CountLit(), 32);
  for (int r = 0; r < 32; ++r) {
    EXPECT_EQ(PixelAt(319, 84 + r)[0], 1);  // the picture's first column
    EXPECT_EQ(PixelAt(319, 84 + r)[1], r + 1);
  }
  shell::ClearFrame();
  OnePoint(8, 336, 100, 500);
  DrawSprites32(picture.data());
  EXPECT_EQ(CountLit(), 0);
  // The same edges on the left: -15 draws the last column at 0, -16 nothing.
  OnePoint(8, -15, 100, 500);
  DrawSprites32(picture.data());
  EXPECT_EQ(CountLit(), 32);
  // With its left edge at -31, picture column 31, which holds 32, is drawn at x 0.
  EXPECT_EQ(PixelAt(0, 100)[0], 32);
  shell::ClearFrame();
  OnePoint(8, -16, 100, 500);
  DrawSprites32(picture.data());
  EXPECT_EQ(CountLit(), 0);
}

TEST_F(SpriteTest, HalfOffTheTopKeepsPictureRowsAligned) {
  const std::vector<uint8_t> picture = CoordinatePicture(64);
  OnePoint(8, 100, 5, 500);  // top-left at (68, -27)
  DrawSprites64(picture.data());
  // Picture rows 27..63 are on screen: 37 rows of 64 columns.
  EXPECT_EQ(CountLit(), 64 * 37);
  EXPECT_EQ(PixelAt(68, 0)[0], 1);
  EXPECT_EQ(PixelAt(68, 0)[1], 28);  // picture row 27
  // The bottom-right screen pixel shows picture column 63 and row 63.
  EXPECT_EQ(PixelAt(131, 36)[0], 64);
  EXPECT_EQ(PixelAt(131, 36)[1], 64);
}

TEST_F(SpriteTest, FirstPointAndAcceptedRanges) {
  const std::vector<uint8_t> picture = CoordinatePicture(32);
  // The glow drawers start at point 8: a usable point 7 is not drawn.
  OnePoint(7, 100, 100, 500);
  DrawSprites32(picture.data());
  DrawSprites64(picture.data());
  EXPECT_EQ(CountLit(), 0);
  // The dot drawer starts at 0 and accepts centres 0..320 by 0..200.
  OnePoint(0, 320, 200, 500);
  DrawDots3(DotPictureA.data());
  EXPECT_EQ(CountLit(), 1);
  // Centre (320, 200) puts the dot's top-left corner at (319, 199), its only on-screen pixel, and
  // that corner's byte 2 is 5.
  EXPECT_EQ(PixelAt(319, 199)[2], 5);  // the top-left corner of the dot
  // The frame is not cleared here, so a count still at 1 means the refused dot drew nothing.
  OnePoint(0, -1, 50, 500);
  DrawDots3(DotPictureA.data());
  EXPECT_EQ(CountLit(), 1);  // a centre at -1 is refused though a column would show
}

TEST_F(SpriteTest, AdditionClampsAt255) {
  const uint8_t* dot = DotPictureA.data();  // centre (40, 80, 80)
  uint8_t* p = FrameBuffer + 50 * 960 + 60 * 3;
  p[0] = 200, p[1] = 200, p[2] = 100;
  OnePoint(1, 60, 50, 500);
  // Point 1 comes from OnePoint, and point 0 is then made usable at the same spot, so the dot is
  // added twice and every byte doubles.
  VertexFlags[0] = 0x7F;
  ProjectedVertices[0] = ProjectedVertices[1];
  VertexDepth[0] = 500;
  DrawDots3(dot);
  EXPECT_EQ(p[0], 255);  // 200 + 40 + 40
  EXPECT_EQ(p[1], 255);  // 200 + 80 + 80
  EXPECT_EQ(p[2], 255);  // 100 + 80 + 80
  EXPECT_EQ(PixelAt(61, 50)[0], 40);  // edge middle (20, 40, 40) twice
  EXPECT_EQ(PixelAt(61, 50)[1], 80);
  EXPECT_EQ(PixelAt(61, 49)[1], 10);  // corner (0, 5, 5) twice
}

TEST_F(SpriteTest, DepthHidesAndFlagZeroSkips) {
  // A point draws only where the stored depth is not above its own: 500 passes against 500 and
  // against an empty 0, but fails against 501.
  shell::WriteDepth(DepthBuffer + 50 * 960 + 60 * 3, 501);  // nearer than the point
  shell::WriteDepth(DepthBuffer + 50 * 960 + 61 * 3, 500);  // level with it
  OnePoint(0, 60, 50, 500);
  DrawDots3(DotPictureB.data());
  // The hidden centre keeps its cleared 0, while the neighbours get DotPictureB's edge-middle byte
  // 40.
  EXPECT_EQ(PixelAt(60, 50)[2], 0);
  EXPECT_EQ(PixelAt(61, 50)[2], 40);
  EXPECT_EQ(PixelAt(59, 50)[2], 40);  // empty depth lets it through
  EXPECT_EQ(shell::ReadDepth(DepthBuffer + 50 * 960 + 59 * 3), 0);  // sprites never write depth
  shell::ClearFrame();
  // Flag 0 stops a point from drawing even with a valid position and depth.
  OnePoint(0, 60, 50, 500, 0);
  DrawDots3(DotPictureB.data());
  EXPECT_EQ(CountLit(), 0);
}

TEST(SpritePictureTest, DotsAreExact) {
  // Each dot is 3x3 pixels of three bytes: dim corners, brighter edge middles and the brightest
  // centre.
  const uint8_t a[27] = {0, 5, 5, 20, 40, 40, 0, 5, 5, 20, 40, 40, 40, 80, 80, 20, 40, 40, 0, 5, 5, 20, 40, 40, 0, 5, 5};
  const uint8_t b[27] = {0, 0, 5, 20, 20, 40, 0, 0, 5, 20, 20, 40, 50, 50, 80, 20, 20, 40, 0, 0, 5, 20, 20, 40, 0, 0, 5};
  EXPECT_TRUE(std::equal(a, a + 27, DotPictureA.begin()));
  EXPECT_TRUE(std::equal(b, b + 27, DotPictureB.begin()));
}

template <int S>
void ExpectGlow(const SpritePicture<S>& p, uint8_t blue, uint8_t green, uint8_t red) {
  // The centre pixel is at column S/2, row S/2.
  const uint8_t* centre = &p[static_cast<size_t>(((S / 2) * S + S / 2) * 3)];
  EXPECT_EQ(centre[0], blue);
  EXPECT_EQ(centre[1], green);
  EXPECT_EQ(centre[2], red);
  EXPECT_EQ(*std::max_element(p.begin(), p.end()), 255);
  int brightNearCentre = 0;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x)
      for (int c = 0; c < 3; ++c) {
        const uint8_t v = p[static_cast<size_t>((y * S + x) * 3 + c)];
        if (x == 0 || y == 0 || x == S - 1 || y == S - 1) {
          // Border bytes must stay at 8 or less, so the glow fades out before its edge.
          EXPECT_LE(v, 8) << x << "," << y;
        }
        const int dx = x - S / 2, dy = y - S / 2;
        // Counts channel bytes of at least 150 within radius S/8 of the centre (dx² + dy² ≤
        // S²/64), which is radius 4 for S = 32.
        if (dx * dx + dy * dy <= S * S / 64) brightNearCentre += v >= 150;
      }
  // More than 1.5 S bright bytes are needed: over 48 for the 32-pixel glow and over 96 for the
  // 64-pixel ones.
  EXPECT_GT(brightNearCentre, 3 * S / 2);
}

TEST(SpritePictureTest, GlowsHaveTheirCentresBrightCoresAndDarkBorders) {
  ExpectGlow<32>(GlowPicture32, 210, 208, 221);
  ExpectGlow<64>(GlowPicture64A, 240, 240, 253);
  ExpectGlow<64>(GlowPicture64B, 223, 214, 185);
  ExpectGlow<64>(GlowPicture64C, 219, 229, 223);
}

}  // namespace
