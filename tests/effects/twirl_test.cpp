/*
 * Checks TwirlWindow, which rewrites a square window of kTwirlSize pixels at (TwirlX, TwirlY) by
 * fetching each pixel from a displaced source. The map holds a signed byte dx for every window
 * pixel, then a same-sized plane of dy; each is scaled as d × TwirlAmount >> 8 with flooring.
 * Sources are taken as one linear pixel index, so a step past a row end lands on the neighbouring
 * row, and the index is held between the first and last pixel. At amount 0 shell::SavedFrame also
 * ends up equal to the picture. Every pixel carries its own number so its source can be read back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/twirl.h"
#include "shell/buffers.h"

namespace {

using namespace effects;
using shell::FrameBuffer;

// Each pixel names itself: blue and green the low and high byte of its index,
// red a constant.
void FillNumbered() {
  for (int i = 0; i < shell::kWidth * shell::kHeight; ++i) {
    FrameBuffer[3 * i] = static_cast<uint8_t>(i);
    FrameBuffer[3 * i + 1] = static_cast<uint8_t>(i >> 8);
    FrameBuffer[3 * i + 2] = 0xA5;
  }
}

int PixelNumber(int x, int y) {
  const uint8_t* p = FrameBuffer + (y * shell::kWidth + x) * 3;
  // A red byte other than 0xA5 shows a fetch that landed off a pixel boundary.
  EXPECT_EQ(p[2], 0xA5);
  return p[0] | (p[1] << 8);
}

// Masked to 16 bits to match the two bytes FillNumbered stores.
int Number(int x, int y) { return (y * shell::kWidth + x) & 0xFFFF; }

class TwirlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FillNumbered();
    map.assign(kTwirlMapBytes, 0);
  }
  // Dx is row r, column j of the first plane; Dy the same place in the second plane, kTwirlSize ×
  // kTwirlSize bytes in.
  int8_t& Dx(int r, int j) { return reinterpret_cast<int8_t&>(map[r * kTwirlSize + j]); }
  int8_t& Dy(int r, int j) { return reinterpret_cast<int8_t&>(map[kTwirlSize * kTwirlSize + r * kTwirlSize + j]); }
  std::vector<uint8_t> map;
};

TEST_F(TwirlTest, AmountZeroCopiesTheWindowOntoItself) {
  // Any map pattern works here: amount 0 scales every displacement to 0.
  for (int i = 0; i < kTwirlMapBytes; ++i) map[i] = static_cast<uint8_t>(i * 37);
  std::vector<uint8_t> before(FrameBuffer, FrameBuffer + shell::kFrameBytes);
  TwirlX = 100;
  TwirlY = 40;
  TwirlAmount = 0;
  TwirlWindow(map);
  EXPECT_TRUE(std::memcmp(FrameBuffer, before.data(), shell::kFrameBytes) == 0);
  EXPECT_TRUE(std::memcmp(shell::SavedFrame, before.data(), shell::kFrameBytes) == 0);
}

TEST_F(TwirlTest, DisplacementScaledByTheAmount) {
  TwirlX = 50;
  TwirlY = 30;
  Dx(5, 6) = 100;
  Dy(5, 6) = -20;
  Dx(7, 8) = -1;  // -1 x 128 >> 8 = -1 (floors)
  TwirlAmount = 128;
  TwirlWindow(map);
  // 100 × 128 >> 8 = 50 and −20 × 128 >> 8 = −10.
  EXPECT_EQ(PixelNumber(56, 35), Number(56 + 50, 35 - 10));
  EXPECT_EQ(PixelNumber(58, 37), Number(57, 37));
  EXPECT_EQ(PixelNumber(57, 35), Number(57, 35));
  TwirlAmount = -200;
  FillNumbered();
  TwirlWindow(map);
  // The y part is −20 × −200 >> 8 = 15.
  EXPECT_EQ(PixelNumber(56, 35), Number(56 - 79, 35 + 15));  // -20000 >> 8 = -79
}

TEST_F(TwirlTest, PastARowEndContinuesOnTheNeighbouringRow) {
  TwirlX = 192;  // window columns 192..319
  TwirlY = 10;
  TwirlAmount = 256;
  Dx(0, 127) = 1;    // right edge, one to the right: first pixel of the next row
  Dx(1, 127) = 3;
  Dx(2, 0) = -1;
  TwirlWindow(map);
  EXPECT_EQ(PixelNumber(319, 10), Number(0, 11));
  // (319 + 3, 11) is linear index (2, 12).
  EXPECT_EQ(PixelNumber(319, 11), Number(2, 12));
  TwirlX = 0;
  FillNumbered();
  TwirlWindow(map);
  EXPECT_EQ(PixelNumber(0, 12), Number(319, 11));  // left edge, one to the left
}

TEST_F(TwirlTest, SourcesOutsideThePictureAreHeldToIt) {
  TwirlX = 192;
  TwirlY = 72;  // window rows 72..199
  TwirlAmount = 256;
  Dy(127, 127) = 127;  // far below the last row
  Dx(127, 126) = 127;  // past the last pixel
  Dy(0, 0) = -128;     // above the first row
  Dx(0, 0) = -128;
  // (319, 199 + 127) and (318 + 127, 199) run past the last pixel and both read it; (192 − 128, 72
  // − 128) falls before the first and reads pixel 0.
  TwirlWindow(map);
  EXPECT_EQ(PixelNumber(319, 199), Number(319, 199));
  EXPECT_EQ(PixelNumber(318, 199), Number(319, 199));
  EXPECT_EQ(PixelNumber(192, 72), 0);
}

TEST_F(TwirlTest, WindowPixelsOutsideThePictureAreSkipped) {
  TwirlX = 250;
  TwirlY = 150;
  TwirlAmount = 256;
  for (int r = 0; r < kTwirlSize; ++r)
    for (int j = 0; j < kTwirlSize; ++j) Dx(r, j) = 1;
  TwirlWindow(map);
  // Window columns past 319 are dropped rather than written onto the next row by linear index.
  EXPECT_EQ(PixelNumber(250, 150), Number(251, 150));
  EXPECT_EQ(PixelNumber(0, 151), Number(0, 151));  // nothing spilled onto the next row
  EXPECT_EQ(PixelNumber(249, 150), Number(249, 150));
}

TEST_F(TwirlTest, ShortMapDoesNothing) {
  // One byte short of kTwirlMapBytes; the zeroed SavedFrame shows that not even the copy is made.
  map.pop_back();
  std::memset(shell::SavedFrame, 0, shell::kFrameBytes);
  TwirlX = TwirlY = 0;
  TwirlAmount = 256;
  TwirlWindow(map);
  EXPECT_EQ(shell::SavedFrame[3 * 1000], 0);
}

}  // namespace
