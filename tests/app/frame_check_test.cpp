#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/frame_check.h"
#include "shell/buffers.h"

namespace {

constexpr int kW = shell::kWidth, kH = shell::kHeight;

// A picture and its depth buffer, filled as a renderer would leave them.
struct Frame {
  std::vector<uint8_t> picture = std::vector<uint8_t>(shell::kFrameBytes, 0);
  std::vector<uint8_t> depth = std::vector<uint8_t>(shell::kFrameBytes, 0);
  void Paint(int x0, int x1, uint8_t grey, uint16_t d) {
    for (int y = 0; y < kH; ++y)
      for (int x = x0; x < x1; ++x) {
        const int i = 3 * (y * kW + x);
        picture[i] = picture[i + 1] = picture[i + 2] = grey;
        shell::WriteDepth(&depth[i], d);
      }
  }
};

// Two faces side by side with a short slit of empty pixels between them: the
// slit is a seam when both faces lie at one distance, it shows, and it is
// closed round, not a way through to the background beyond.
TEST(FrameCheckTest, SeamsAreClosedSlitsBetweenFacesAtOneDistanceThatShow) {
  struct Case {
    const char* name;
    int slit;             // empty columns between the faces, rows 100..119
    uint16_t leftDepth, rightDepth;
    uint8_t faceGrey;     // the slit stays black (the cleared picture)
    int skyRows;          // rows at the top where nothing was drawn
    uint32_t seams;
  };
  const Case cases[] = {
      {"one-pixel slit in a wall", 1, 0x2000 - 1000, 0x2000 - 1010, 120, 0, 20},
      {"two-pixel slit in a wall", 2, 0x2000 - 1000, 0x2000 - 1010, 120, 0, 40},
      {"three pixels apart is a gap, not a seam", 3, 0x2000 - 1000, 0x2000 - 1010, 120, 0, 0},
      {"a near trunk before a far one", 1, 0x2000 - 500, 0x2000 - 4000, 120, 0, 0},
      {"a slit the faces' own colour goes unseen", 1, 0x2000 - 1000, 0x2000 - 1000, 8, 0, 0},
      {"a slit open to the sky is the sky", 1, 0x2000 - 1000, 0x2000 - 1010, 120, 100, 0},
  };
  for (const Case& c : cases) {
    Frame f;
    f.Paint(0, kW / 2, c.faceGrey, c.leftDepth);
    f.Paint(kW / 2, kW, c.faceGrey, c.rightDepth);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool sky = y < c.skyRows;
        const bool slit = y >= 100 && y < 120 && x >= kW / 2 && x < kW / 2 + c.slit;
        if (!sky && !slit) continue;
        const int i = 3 * (y * kW + x);
        f.picture[i] = f.picture[i + 1] = f.picture[i + 2] = 0;
        shell::WriteDepth(&f.depth[i], 0);
      }
    const app::FrameMeasure m = app::MeasureFrame(f.picture.data(), f.depth.data(), nullptr);
    EXPECT_EQ(m.cracks, c.seams) << c.name;
  }
}

TEST(FrameCheckTest, NearCoverCountsSurfacesAtTheEyeInEveryDriversRange) {
  for (const int32_t limit : {0x2000, 0x4000, 0x8000}) {
    Frame f;
    f.Paint(0, kW / 4, 90, static_cast<uint16_t>(limit - 20));            // at the eye
    f.Paint(kW / 4, kW, 90, static_cast<uint16_t>(limit - 2000));          // across the room
    const app::FrameMeasure m = app::MeasureFrame(f.picture.data(), f.depth.data(), nullptr);
    EXPECT_NEAR(m.nearCover, 0.25, 1e-9) << limit;
  }
}

// A bare surface has no structure however bright; halves of different
// colour have it even at one luma; motion is the mean luma change.
TEST(FrameCheckTest, StructureAndMotionFollowWhatTheViewerSees) {
  Frame flat;
  flat.Paint(0, kW, 130, 1000);
  const app::FrameMeasure still = app::MeasureFrame(flat.picture.data(), nullptr, flat.picture.data());
  EXPECT_EQ(still.structure, 0);
  EXPECT_EQ(still.motion, 0);
  EXPECT_EQ(still.spread, 0);

  Frame halves = flat;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW / 2; ++x) {
      uint8_t* p = &halves.picture[3 * (y * kW + x)];
      p[0] = 255, p[1] = 96, p[2] = 130;  // bluish, near the grey's luma
    }
  const app::FrameMeasure moved = app::MeasureFrame(halves.picture.data(), nullptr, flat.picture.data());
  EXPECT_GT(moved.structure, 20);
  EXPECT_GT(moved.motion, 0);
  EXPECT_LT(moved.motion, 20);
}


// The bottom rows of a night ground seen from a level eye 500 units up. A true
// ground recedes up the rows as perspective says and its fine texels change
// every few pixels; a face that reaches behind the eye is drawn toward its
// corner clamped onto the eye's plane: its depth barely grows up the rows and
// its texels are stretched into blocks of one colour, or, close to that
// corner, the surface lies on the eye's plane itself.
TEST(FrameCheckTest, SmearIsTheBottomRowsDrawnTowardACornerBehindTheEye) {
  struct Case {
    const char* name;
    int texelW, texelH;  // pixels per texel on the bottom rows
    double rowGrowth;    // depth growth per row up, as a share of a true ground's
    int32_t eyePlaneAt;  // bottom rows from here down lie on the eye's plane (-1: none)
    bool flagged;
  };
  const Case cases[] = {
      {"a true ground with fine texels", 3, 1, 1.0, -1, false},
      {"a painted panel facing the eye, one colour", 320, 200, 0.0, -1, false},
      {"coarse texels on a true ground", 16, 4, 1.0, -1, false},
      {"texels stretched over a floor that hardly recedes", 16, 4, 0.1, -1, true},
      {"a floor on the eye's plane", 3, 1, 1.0, kH - 12, true},
  };
  for (const Case& c : cases) {
    Frame f;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int i = 3 * (y * kW + x);
        const bool odd = ((x / c.texelW) + (y / c.texelH)) % 2;
        f.picture[i] = static_cast<uint8_t>(odd ? 60 : 90);
        f.picture[i + 1] = static_cast<uint8_t>(odd ? 50 : 70);
        f.picture[i + 2] = 40;
        // A true ground seen at row y lies at (eye + z) = 280 x 500 / (y - 100).
        const double below = std::max(y, 101) - 100;
        const double trueZ = 280.0 * 500 / below - 280;
        const double bottomZ = 280.0 * 500 / 99 - 280;
        double z = bottomZ + (trueZ - bottomZ) * c.rowGrowth;
        if (c.eyePlaneAt >= 0 && y >= c.eyePlaneAt) z = 4;
        shell::WriteDepth(&f.depth[i], static_cast<uint16_t>(0x2000 - std::min(z, 8000.0)));
      }
    const app::FrameMeasure m = app::MeasureFrame(f.picture.data(), f.depth.data(), nullptr);
    EXPECT_EQ(m.smear > app::FrameRules{}.smearPixels, c.flagged) << c.name << ": " << m.smear;
  }
}

// A face through the eye is drawn with its hidden corners clamped onto the
// eye's plane, and along its edge the depth cue can wrap to black: a dark
// line one or two wide beside, or on, that plane is a crack across the
// picture. A crack painted in a texture lies at its wall's own depth.
TEST(FrameCheckTest, DarkLinesAtTheEyesPlaneAreCracksAndPaintedOnesAreNot) {
  constexpr uint16_t kWall = 0x2000 - 1000, kEye = 0x2000 - 2;
  struct Case {
    const char* name;
    int width;             // columns of the line, from x = 160
    uint8_t lineGrey;      // the wall is 120
    uint16_t lineDepth;
    bool rightAtEye;       // the wall right of the line lies on the eye's plane
    uint32_t pixels;
  };
  const Case cases[] = {
      {"a black line on the eye's plane", 1, 0, kEye, false, kH},
      {"two wide", 2, 10, kEye, false, 2 * kH},
      {"a black line beside a face on the eye's plane", 1, 0, kWall, true, kH},
      {"a crack painted in the wall", 1, 0, kWall, false, 0},
      {"a bright line on the eye's plane is no crack", 1, 250, kEye, false, 0},
      {"three wide is a band", 3, 0, kEye, false, 0},
  };
  for (const Case& c : cases) {
    Frame f;
    f.Paint(0, kW / 2, 120, kWall);
    f.Paint(kW / 2, kW, 120, c.rightAtEye ? kEye : kWall);
    f.Paint(kW / 2, kW / 2 + c.width, c.lineGrey, c.lineDepth);
    const app::FrameMeasure m = app::MeasureFrame(f.picture.data(), f.depth.data(), nullptr, 0x2000);
    EXPECT_EQ(m.slivers, c.pixels) << c.name;
  }
}

// A pixel's distance is read against the depth limit of the driver that drew
// it: the mid driver's far wall, 8,200 units off, has the depth the near
// driver gives a surface 8 units from the eye.
TEST(FrameCheckTest, DepthIsReadAgainstTheDriversLimit) {
  Frame f;
  f.Paint(0, kW, 90, static_cast<uint16_t>(0x4000 - 8200));
  EXPECT_EQ(app::MeasureFrame(f.picture.data(), f.depth.data(), nullptr, 0x4000).nearCover, 0);
  EXPECT_EQ(app::MeasureFrame(f.picture.data(), f.depth.data(), nullptr, 0x2000).nearCover, 1);
}

// The head scene's mouth must stay in the picture: its lips are the only
// strong red there, so red on the picture's outermost rows and columns is
// the frame cutting the mouth. Skin and wood, reddish but not strongly red,
// may touch the edge.
TEST(FrameCheckTest, RedOnThePicturesEdgeIsAFeatureTheFrameCuts) {
  struct Case {
    const char* name;
    int cx, cy;                 // the lip ring's centre (radius 40, 6 thick)
    uint8_t red, green, blue;
    bool cut;
  };
  const Case cases[] = {
      {"lips inside the picture", 160, 100, 200, 40, 50, false},
      {"lips through the bottom edge", 160, 185, 200, 40, 50, true},
      {"lips through the left edge", 20, 100, 150, 30, 30, true},
      {"pale skin through the edge", 160, 185, 200, 150, 140, false},
  };
  for (const Case& c : cases) {
    Frame f;
    f.Paint(0, kW, 30, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const double r = std::hypot(x - c.cx, y - c.cy);
        if (r < 37 || r > 43) continue;
        uint8_t* p = &f.picture[3 * (y * kW + x)];
        p[0] = c.blue, p[1] = c.green, p[2] = c.red;  // stored blue, green, red
      }
    const app::FrameMeasure m = app::MeasureFrame(f.picture.data(), nullptr, nullptr);
    EXPECT_EQ(m.redAtEdge > app::FrameRules{}.framedEdgePixels, c.cut) << c.name << ": " << m.redAtEdge;
  }
}

}  // namespace
