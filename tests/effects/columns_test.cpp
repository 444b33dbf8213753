/*
 * Tests for the column effect and its map crossfades. The fixture resets the shared effect globals
 * before each test: the frame is filled with a background byte, wave table A is zeroed, and wave
 * table B is built at amplitude 180. It also zeroes spin and twist and fills the colour map so
 * that every drawn pixel names its sample. Each test then draws and checks which pixels changed
 * and which samples they show.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/columns.h"
#include "effects/wave.h"
#include "shell/buffers.h"

namespace {

using namespace effects;
using shell::FrameBuffer;

// Drawn pixels always have 0x80 in their third byte, so no drawn pixel can match this background
// on all three bytes.
constexpr uint8_t kBackground = 0x33;

// Rows are kRowBytes apart and each pixel takes 3 bytes, with the sample's u in byte 0 and y in
// byte 1.
const uint8_t* Pixel(int x, int y) { return FrameBuffer + y * shell::kRowBytes + x * 3; }

class ColumnsTest : public ::testing::Test {
 protected:
  // The effect state is global, so each value a test depends on is reset here. The amplitude is
  // set before BuildWaveTable because that call reads it.
  void SetUp() override {
    std::memset(FrameBuffer, kBackground, shell::kFrameBytes);
    std::memset(WaveTableA, 0, sizeof WaveTableA);
    WaveAmplitude = 180;
    BuildWaveTable(WaveTableB);
    ColumnSpin = 0;
    ColumnTwist = 0;
    // Colour (y, u) = (u, y, 0x80): every drawn pixel tells which sample it is.
    for (int y = 0; y < kColumnMapHeight; ++y)
      for (int u = 0; u < kColumnMapWidth; ++u) {
        uint8_t* c = ColumnColourMap + (y * kColumnMapWidth + u) * 3;
        c[0] = static_cast<uint8_t>(u);
        c[1] = static_cast<uint8_t>(y);
        c[2] = 0x80;
      }
  }
  static bool IsBackground(int x, int y) {
    const uint8_t* p = Pixel(x, y);
    return p[0] == kBackground && p[1] == kBackground && p[2] == kBackground;
  }
};

// With every height zero, only column 160 is drawn, in rows 0 to 198. Its u equals the spin, 5,
// and its row equals y.
TEST_F(ColumnsTest, ZeroHeightsDrawOnlyTheCentreColumn) {
  std::memset(ColumnHeightMap, 0, sizeof ColumnHeightMap);
  ColumnSpin = 5;
  DrawColumns();
  for (int y = 0; y < shell::kHeight; ++y)
    for (int x = 0; x < shell::kWidth; ++x) {
      if (x == 160 && y < 199) {
        ASSERT_EQ(Pixel(x, y)[0], 5);
        ASSERT_EQ(Pixel(x, y)[1], y);
      } else {
        ASSERT_TRUE(IsBackground(x, y)) << x << "," << y;
      }
    }
}

// At full height the right side reaches 88 pixels, set by the largest wave-B sample. Each pixel
// there shows the first sample index whose reach exceeds its offset.
TEST_F(ColumnsTest, UniformHeightDrawsOnlyTheRisingHalfOfTheProfile) {
  std::memset(ColumnHeightMap, 255, sizeof ColumnHeightMap);
  DrawColumns();
  // Pixel m steps right of the centre shows the first sample that reaches it.
  int reach = 0;
  for (int j = 0; j < kColumnSamples; ++j) reach = std::max(reach, (static_cast<uint8_t>(WaveTableB[j]) * 255) >> 8);
  EXPECT_EQ(reach, 88);
  for (const int y : {0, 100, 198}) {
    for (int m = 0; m < reach; ++m) {
      int first = 0;
      while (((static_cast<uint8_t>(WaveTableB[first]) * 255) >> 8) <= m) ++first;
      ASSERT_LE(first, 64);
      ASSERT_EQ(Pixel(161 + m, y)[0], first) << m;
      ASSERT_EQ(Pixel(159 - m, y)[0], (128 - first) & 127) << m;  // the map runs the other way on the left
      ASSERT_EQ(Pixel(161 + m, y)[1], y);
    }
    EXPECT_TRUE(IsBackground(161 + reach, y));
    EXPECT_TRUE(IsBackground(159 - reach, y));
    EXPECT_EQ(Pixel(160, y)[0], 0);
  }
  // Row 199 is never drawn, whatever the heights are.
  for (int x = 0; x < shell::kWidth; ++x) EXPECT_TRUE(IsBackground(x, 199));
}

// Spins 37 and 165 give the same frame while 38 does not, so the spin acts modulo 128 on the
// picture. The heights come from (i*7919)>>3 cut to a byte and are simply varied.
TEST_F(ColumnsTest, SpinBy128LeavesThePictureUnchanged) {
  for (int i = 0; i < kColumnHeightBytes; ++i) ColumnHeightMap[i] = static_cast<uint8_t>((i * 7919) >> 3);
  WaveAmplitude = 60;
  BuildWaveTable(WaveTableA);
  ColumnSpin = 37;
  ColumnTwist = 11;
  DrawColumns();
  std::vector<uint8_t> first(FrameBuffer, FrameBuffer + shell::kFrameBytes);
  std::memset(FrameBuffer, kBackground, shell::kFrameBytes);
  ColumnSpin = 37 + 128;
  DrawColumns();
  EXPECT_TRUE(std::memcmp(FrameBuffer, first.data(), shell::kFrameBytes) == 0);
  std::memset(FrameBuffer, kBackground, shell::kFrameBytes);
  ColumnSpin = 38;
  DrawColumns();
  EXPECT_FALSE(std::memcmp(FrameBuffer, first.data(), shell::kFrameBytes) == 0);
}

TEST_F(ColumnsTest, TwistShowsOnlyWithANonZeroWave) {
  // Heights vary by column only, colours by column only: rows differ only
  // through the twist.
  for (int y = 0; y < kColumnMapHeight; ++y)
    for (int u = 0; u < kColumnMapWidth; ++u) {
      ColumnHeightMap[y * kColumnMapWidth + u] = static_cast<uint8_t>(u * 2);
      ColumnColourMap[(y * kColumnMapWidth + u) * 3 + 1] = 0;
    }
  ColumnTwist = 50;
  DrawColumns();
  // While wave A is all zero, a twist of 50 leaves rows 1 to 198 identical to row 0.
  for (int y = 1; y < 199; ++y) ASSERT_EQ(std::memcmp(Pixel(0, y), Pixel(0, 0), shell::kRowBytes), 0) << y;
  WaveAmplitude = 100;
  BuildWaveTable(WaveTableA);
  DrawColumns();
  int differing = 0;
  for (int y = 1; y < 199; ++y) differing += std::memcmp(Pixel(0, y), Pixel(0, 0), shell::kRowBytes) != 0;
  // Once wave A is built at amplitude 100, most of the 198 rows differ from row 0.
  EXPECT_GT(differing, 150);
}

TEST_F(ColumnsTest, LargeProfileStaysInsideThePicture) {
  std::memset(ColumnHeightMap, 255, sizeof ColumnHeightMap);
  std::memset(WaveTableB, -1, sizeof WaveTableB);  // 255 read unsigned: 254 pixels wanted
  DrawColumns();
  // Even with a wanted width of 254, the right side stops at column 319 and the left side stops at
  // column 1, so column 0 stays background.
  EXPECT_FALSE(IsBackground(319, 50));
  EXPECT_FALSE(IsBackground(1, 50));
  EXPECT_TRUE(IsBackground(0, 50));
  EXPECT_TRUE(IsBackground(0, 51));
}

// Each pixel array is preceded by kColourBmpPixels or kHeightBmpPixels bytes of 0xEE, so a read
// from the wrong offset would show up as 0xEE.
TEST(ColumnMapsTest, CrossfadesReadThePixelArraysOfTheFiles) {
  std::vector<uint8_t> fromColour(kColourBmpPixels + kColumnColourBytes, 0xEE);
  std::vector<uint8_t> toColour(kColourBmpPixels + kColumnColourBytes, 0xEE);
  std::vector<uint8_t> fromHeight(kHeightBmpPixels + kColumnHeightBytes, 0xEE);
  std::vector<uint8_t> toHeight(kHeightBmpPixels + kColumnHeightBytes, 0xEE);
  for (int i = 0; i < kColumnColourBytes; ++i) {
    fromColour[kColourBmpPixels + i] = static_cast<uint8_t>(i);
    toColour[kColourBmpPixels + i] = static_cast<uint8_t>(255 - i);
  }
  for (int i = 0; i < kColumnHeightBytes; ++i) {
    fromHeight[kHeightBmpPixels + i] = 10;
    toHeight[kHeightBmpPixels + i] = 0;
  }
  struct Case {
    int32_t blend;
    int colour0, colour255, height;
  };
  // from 0 to 255 and from 255 to 0 at the first and 256th byte; heights 10 -> 0.
  const Case cases[] = {{0, 0, 255, 10}, {256, 255, 0, 0}, {128, 127, 127, 5}, {1, 0, 254, 9}};
  for (const Case& c : cases) {
    MapBlend = c.blend;
    BlendColumnColours(fromColour, toColour);
    BlendColumnHeights(fromHeight, toHeight);
    EXPECT_EQ(ColumnColourMap[0], c.colour0) << c.blend;
    EXPECT_EQ(ColumnColourMap[255], c.colour255) << c.blend;
    EXPECT_EQ(ColumnHeightMap[kColumnHeightBytes - 1], c.height) << c.blend;
  }
  // A file too short for its pixel array changes nothing.
  MapBlend = 0;
  // Blend 0 first resets the heights to 10, so that a refused call below can be told apart from
  // the previous blend-1 result of 9.
  BlendColumnHeights(fromHeight, toHeight);
  toHeight.pop_back();
  MapBlend = 256;
  BlendColumnHeights(fromHeight, toHeight);
  EXPECT_EQ(ColumnHeightMap[0], 10);
  fromColour.resize(kColourBmpPixels + kColumnColourBytes - 1);
  BlendColumnColours(fromColour, toColour);
  EXPECT_EQ(ColumnColourMap[0], 0);  // still the blend-1 result; a full 256 blend would give 255
}

}  // namespace
