/*
 * Checks the three whole-picture fades on the shared frame buffer: toward black, toward white, and
 * a blend toward the saved frame. SetUp builds the multiply tables before every test, since the
 * fades read their rows. Each case fills the buffer with one byte and checks the first and last
 * bytes; the ramp tests check every byte. The cases fit in × level >> 8 for black, 255 − ((255 −
 * in) × level >> 8) for white, and f + floor((s − f) × weight / 256) for the blend.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "effects/fade.h"
#include "shell/buffers.h"
#include "shell/tables.h"

namespace {

using namespace effects;
using shell::FrameBuffer;
using shell::SavedFrame;

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::BuildMulTables(); }
  // Every byte value 0..255 in turn across the picture.
  static void FillRamp() {
    for (int i = 0; i < shell::kFrameBytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i);
  }
};

TEST_F(FadeTest, FadeToBlackCases) {
  struct Case {
    uint32_t level;
    uint8_t in, out;
  };
  // Level 255 is not the identity: 255 × 255 >> 8 = 254 and 100 × 255 >> 8 = 99, while level 1
  // takes 255 down to 0.
  const Case cases[] = {{0, 255, 0}, {0, 1, 0}, {255, 255, 254}, {255, 100, 99}, {128, 200, 100}, {1, 255, 0}};
  for (const Case& c : cases) {
    std::memset(FrameBuffer, c.in, shell::kFrameBytes);
    FadeLevel = c.level;
    FadeFrameBlack();
    ASSERT_EQ(FrameBuffer[0], c.out) << c.level << " " << int{c.in};
    ASSERT_EQ(FrameBuffer[shell::kFrameBytes - 1], c.out);
  }
}

TEST_F(FadeTest, FadeToWhiteCases) {
  struct Case {
    uint32_t level;
    uint8_t in, out;
  };
  // Full level leaves white one step short: 255 − (255 × 255 >> 8) = 1; and {128, 55, 155} is 255
  // − (200 × 128 >> 8) = 155.
  const Case cases[] = {{0, 0, 255}, {0, 254, 255}, {255, 0, 1}, {255, 255, 255}, {128, 55, 155}};
  for (const Case& c : cases) {
    std::memset(FrameBuffer, c.in, shell::kFrameBytes);
    FadeLevel = c.level;
    FadeFrameWhite();
    ASSERT_EQ(FrameBuffer[0], c.out) << c.level << " " << int{c.in};
    ASSERT_EQ(FrameBuffer[shell::kFrameBytes - 1], c.out);
  }
}

TEST_F(FadeTest, EveryByteGoesThroughTheTableRow) {
  FillRamp();
  FadeLevel = 77;
  FadeFrameBlack();
  // i & 255 is the byte FillRamp stored, so every position must have gone through the same table
  // row as the fill cases.
  for (int i = 0; i < shell::kFrameBytes; ++i) ASSERT_EQ(FrameBuffer[i], ((i & 255) * 77) >> 8) << i;
  FillRamp();
  FadeFrameWhite();
  for (int i = 0; i < shell::kFrameBytes; ++i) ASSERT_EQ(FrameBuffer[i], 255 - (((255 - (i & 255)) * 77) >> 8)) << i;
}

TEST_F(FadeTest, LevelAbove255ReadsTheLastRow) {
  std::memset(FrameBuffer, 100, shell::kFrameBytes);
  // 100000 acts as 255 here: 100 × 255 >> 8 = 99.
  FadeLevel = 100000;
  FadeFrameBlack();
  EXPECT_EQ(FrameBuffer[12345], 99);
}

TEST_F(FadeTest, BlendCases) {
  struct Case {
    int32_t weight;
    uint8_t f, s, out;
  };
  // The shift floors toward minus infinity: {128, 255, 0} is 255 + floor(−127.5) = 127 and {1, 10,
  // 0} is 10 − 1 = 9; weight 256 lands exactly on the saved byte.
  const Case cases[] = {
      {0, 17, 200, 17}, {0, 255, 0, 255},  {255, 0, 255, 254}, {255, 255, 0, 0},
      {128, 0, 255, 127}, {128, 255, 0, 127}, {1, 10, 0, 9}, {256, 30, 99, 99},
  };
  for (const Case& c : cases) {
    std::memset(FrameBuffer, c.f, shell::kFrameBytes);
    std::memset(SavedFrame, c.s, shell::kFrameBytes);
    BlendWeight = c.weight;
    BlendSavedFrame();
    ASSERT_EQ(FrameBuffer[0], c.out) << c.weight << ": " << int{c.f} << " toward " << int{c.s};
    ASSERT_EQ(FrameBuffer[shell::kFrameBytes - 1], c.out);
  }
}

TEST_F(FadeTest, BlendWithWeightZeroKeepsAWholePicture) {
  FillRamp();
  // The saved frame is the complement of the ramp, so any leak from it at weight 0 would change a
  // byte.
  for (int i = 0; i < shell::kFrameBytes; ++i) SavedFrame[i] = static_cast<uint8_t>(~i);
  BlendWeight = 0;
  BlendSavedFrame();
  for (int i = 0; i < shell::kFrameBytes; ++i) ASSERT_EQ(FrameBuffer[i], static_cast<uint8_t>(i)) << i;
}

}  // namespace
