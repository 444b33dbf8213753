/*
 * Checks two additive overlays on the frame buffer: a logo added at an integer position with its
 * bytes scaled by LogoLevel, and a glowing caption whose copies spread over a breathing radius and
 * leave fading trails. Pixel addresses three bytes per pixel, byte 0 blue and byte 2 red. Logo
 * additions clamp at 255 and are clipped to the picture without wrapping onto other rows. The glow
 * keeps state between calls in GlowRadius, GlowStep, CaptionGlowBuffer and the demo clock, and
 * resets it when the caption passed in changes, so each glow test first draws a different caption.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/overlay.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/tables.h"

namespace {

using namespace effects;
using shell::FrameBuffer;

uint8_t* Pixel(int x, int y) { return FrameBuffer + y * shell::kRowBytes + x * 3; }

class LogoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::BuildMulTables();
    logo.assign(kLogoBytes, 0);
  }
  std::vector<uint8_t> logo;
};

TEST_F(LogoTest, LevelZeroAddsNothing) {
  for (int i = 0; i < shell::kFrameBytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> before(FrameBuffer, FrameBuffer + shell::kFrameBytes);
  logo.assign(kLogoBytes, 255);
  LogoLevel = 0;
  // At level 0 even a logo of all 255 must leave every byte as it was.
  AddLogo(logo, 32, 70);
  EXPECT_TRUE(std::memcmp(FrameBuffer, before.data(), shell::kFrameBytes) == 0);
}

TEST_F(LogoTest, AdditionsAndClamp) {
  std::memset(FrameBuffer, 0, shell::kFrameBytes);
  logo[0] = 255;                  // (0, 0): adds 254 at level 255
  logo[5 * kLogoWidth + 10] = 21; // (10, 5): adds 20
  *Pixel(32 + 10, 70 + 5) = 250;  // blue 250 + 20 clamps
  Pixel(32 + 10, 70 + 5)[2] = 3;  // red 3 + 20
  LogoLevel = 255;
  // At level 255 a logo byte b adds b × 255 >> 8 to each byte of its pixel: 255 adds 254 and 21
  // adds 20.
  AddLogo(logo, 32, 70);
  EXPECT_EQ(Pixel(32, 70)[0], 254);
  EXPECT_EQ(Pixel(32, 70)[1], 254);
  EXPECT_EQ(Pixel(32, 70)[2], 254);
  EXPECT_EQ(Pixel(42, 75)[0], 255);
  EXPECT_EQ(Pixel(42, 75)[1], 20);
  EXPECT_EQ(Pixel(42, 75)[2], 23);
  EXPECT_EQ(Pixel(31, 70)[0], 0);
}

TEST_F(LogoTest, ClippedAtThePictureEdge) {
  std::memset(FrameBuffer, 0, shell::kFrameBytes);
  logo.assign(kLogoBytes, 255);
  LogoLevel = 255;
  AddLogo(logo, 300, 180);  // only a 20 x 20 corner is inside
  EXPECT_EQ(Pixel(319, 199)[2], 254);
  EXPECT_EQ(Pixel(300, 180)[0], 254);
  // One column left of the clipped area stays untouched.
  EXPECT_EQ(Pixel(299, 199)[0], 0);
  EXPECT_EQ(Pixel(0, 0)[0], 0);   // nothing wrapped onto the next row
  EXPECT_EQ(Pixel(0, 181)[0], 0);
  // With the origin at (-250, -50) only logo columns from 250 on and rows from 50 on reach the
  // picture.
  AddLogo(logo, -250, -50);       // a 6 x 4 corner at the top left
  EXPECT_EQ(Pixel(5, 3)[1], 254);
  EXPECT_EQ(Pixel(6, 3)[1], 0);
  EXPECT_EQ(Pixel(5, 4)[1], 0);
}

class CaptionGlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clock is cleared so no radius step happens unless a test sets EffectMs.
    shell::DemoClock = {};
    std::memset(FrameBuffer, 0, shell::kFrameBytes);
    captionA.assign(kCaptionBytes, 0);
    captionB.assign(kCaptionBytes, 0);
    // Start from a caption nothing else is showing.
    DrawCaptionGlow(other, 0, 100);
    // Clears what the priming draw added, leaving only the changed current caption behind.
    std::memset(FrameBuffer, 0, shell::kFrameBytes);
  }
  std::vector<uint8_t> captionA, captionB, other = std::vector<uint8_t>(kCaptionBytes, 0);
};

TEST_F(CaptionGlowTest, FirstFrameSpreadsSixteenCopies) {
  captionA[3 * kCaptionWidth] = 1;  // row 3, column 0
  shell::DemoClock.EffectMs = 500;  // reset to 0 by the caption change
  // The change sets GlowRadius to 24 and GlowStep to 1 and clears EffectMs, so the 500 ms set
  // above produces no step.
  DrawCaptionGlow(captionA, 191, 10);
  EXPECT_EQ(GlowRadius, 24);
  EXPECT_EQ(GlowStep, 1);
  std::vector<int> lit;
  for (int c = 0; c < kGlowWidth; ++c)
    if (Pixel(191 + c, 13)[0] != 0) {
      lit.push_back(c);
      EXPECT_EQ(Pixel(191 + c, 13)[0], 1);
      EXPECT_EQ(Pixel(191 + c, 13)[2], 1);
    }
  // Sixteen copies sit two columns apart on both sides of column 18, from 18 − 16 to 18 + 16, with
  // the centre column dark; each adds the caption value 1.
  EXPECT_EQ(lit, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 20, 22, 24, 26, 28, 30, 32, 34}));
  for (int c = 0; c < kGlowWidth; ++c) EXPECT_EQ(CaptionGlowBuffer[3 * kGlowWidth + c], 0);  // halved: 1 >> 1
}

TEST_F(CaptionGlowTest, SharpAtRadiusEightOrLess) {
  captionA[0] = 7;
  // This draw makes captionA current, so the draws in the loop count as the same caption and keep
  // the radius the loop sets.
  DrawCaptionGlow(captionA, 0, 175);
  for (const int radius : {8, 3, 0}) {
    std::memset(CaptionGlowBuffer, 0, sizeof CaptionGlowBuffer);
    std::memset(FrameBuffer, 0, shell::kFrameBytes);
    GlowRadius = radius;
    DrawCaptionGlow(captionA, 0, 175);
    // At radius 8 or below all sixteen copies fall on column 18: 16 × 7 = 112 on screen and 112 >>
    // 1 = 56 kept in the buffer.
    EXPECT_EQ(Pixel(18, 175)[1], 112) << radius;
    EXPECT_EQ(CaptionGlowBuffer[18], 56) << radius;
    for (int c = 0; c < kGlowWidth; ++c) EXPECT_EQ(Pixel(c, 175)[1], c == 18 ? 112 : 0) << radius << " column " << c;
  }
}

TEST_F(CaptionGlowTest, TrailsBuildOnTheSameCaptionAndClearOnChange) {
  captionA[0] = 7;
  captionB[0] = 7;
  DrawCaptionGlow(captionA, 0, 15);
  GlowRadius = 5;
  // Same caption again, so the buffer is not cleared and the first frame's trail keeps decaying.
  DrawCaptionGlow(captionA, 0, 15);
  // Copies from the first frame halved once, now halved again, plus 112 new.
  EXPECT_EQ(CaptionGlowBuffer[18], 56);
  EXPECT_EQ(CaptionGlowBuffer[18 + 16], 1);  // 7 >> 1 >> 1
  shell::DemoClock.EffectMs = 20;
  DrawCaptionGlow(captionB, 0, 15);  // a new caption starts over
  EXPECT_EQ(GlowRadius, 24);
  EXPECT_EQ(shell::DemoClock.EffectMs, 0u);
  EXPECT_EQ(CaptionGlowBuffer[18], 0);       // the old sharp copies are gone
  EXPECT_EQ(CaptionGlowBuffer[18 + 16], 3);  // 7 >> 1 from this frame only
}

TEST_F(CaptionGlowTest, RadiusBreathesBetweenZeroAndTwentyFive) {
  DrawCaptionGlow(captionA, 96, 90);
  std::vector<int> radii;
  for (int frame = 0; frame < 120; ++frame) {
    // 34 ms is just past the 33 ms that does not yet count, so each call takes one step.
    shell::DemoClock.EffectMs = 34;  // one step per frame
    DrawCaptionGlow(captionA, 96, 90);
    radii.push_back(GlowRadius);
  }
  // From 24 the first step widens to 25, then the radius narrows one per frame to 0 at frame 25
  // and widens again, repeating every 50 frames.
  EXPECT_EQ(radii[0], 25);  // widening first
  EXPECT_EQ(radii[1], 24);
  EXPECT_EQ(radii[24], 1);
  EXPECT_EQ(radii[25], 0);
  EXPECT_EQ(radii[26], 1);
  for (size_t i = 0; i + 50 < radii.size(); ++i) EXPECT_EQ(radii[i], radii[i + 50]) << i;
  for (int r : radii) {
    EXPECT_GE(r, 0);
    EXPECT_LE(r, 25);
  }
  shell::DemoClock.EffectMs = 33;  // exactly 33 is not yet a step
  const int before = GlowRadius;
  DrawCaptionGlow(captionA, 96, 90);
  EXPECT_EQ(GlowRadius, before);
}

TEST_F(CaptionGlowTest, ClampsEachByteAt255) {
  std::memset(captionA.data(), 7, kCaptionBytes);
  std::memset(FrameBuffer, 200, shell::kFrameBytes);
  // The first draw marks the caption change; radius 0 then piles all sixteen copies of 7 on column
  // 18, and 200 + 112 clamps to 255.
  DrawCaptionGlow(captionA, 191, 175);
  GlowRadius = 0;
  DrawCaptionGlow(captionA, 191, 175);
  // Row 180 is caption row 5 below y 175.
  EXPECT_EQ(Pixel(191 + 18, 180)[0], 255);
  EXPECT_EQ(Pixel(190, 180)[0], 200);  // left of the area
}

}  // namespace
