/*
 * Checks the shell's lookup tables, random generator and screen buffers against exact values. The
 * fixture runs BuildStartUpTables before each of its tests. The multiply and depth-cue tests then
 * call BuildMulTables, LiftHighlightRows and BuildFogTable themselves, and their order matters,
 * because a later BuildMulTables replaces what the earlier calls wrote. The random and buffer
 * tests set their global state directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "shell/buffers.h"
#include "shell/random.h"
#include "shell/tables.h"

namespace {

using namespace shell;

class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildStartUpTables(); }
  // Both tables are rows of 256 entries, so Mul(255, 128) reads entry 255 * 256 + 128 = 65408.
  static int Mul(int row, int col) { return MulTable[row * 256 + col]; }
  static int Cue(int row, int col) { return DepthCueTable[row * 256 + col]; }
};

TEST_F(TablesTest, SineAndCosineFollowTheRuleExceptWhereListed) {
  // Each listed entry holds the listed value instead of lround(2048 sin) at that index; check
  // requires the two to differ by exactly one.
  const std::map<int, int> sineExceptions{{1604, 1290},  {2240, -594},  {2249, -621}, {2380, -998},
                                          {2715, -1748}, {2818, -1894}, {3314, -1909}, {3652, -1290},
                                          {3894, -625},  {3905, -592}};
  const std::map<int, int> cosineExceptions{{1691, -1748}, {1794, -1894}, {2290, -1909}, {2628, -1290},
                                            {2881, -592},  {3168, 300},   {3188, 362},   {3264, 594},
                                            {3273, 621},   {3404, 998},   {3739, 1748},  {3842, 1894}};
  // Index i is i/4096 of a full turn, and the rule is the rounded value scaled to 2048.
  auto check = [](const std::array<int16_t, 4096>& table, const std::map<int, int>& exceptions, bool cosine) {
    int differing = 0;
    for (int i = 0; i < 4096; ++i) {
      const double angle = 2.0 * M_PI * i / 4096.0;
      const long rule = std::lround(2048.0 * (cosine ? std::cos(angle) : std::sin(angle)));
      auto e = exceptions.find(i);
      if (e != exceptions.end()) {
        EXPECT_EQ(table[i], e->second) << i;
        EXPECT_EQ(std::labs(rule - e->second), 1) << i;
        ++differing;
      } else {
        EXPECT_EQ(table[i], rule) << i;
      }
    }
    // Fails if an exception index was never reached in the 4096 entries.
    EXPECT_EQ(differing, static_cast<int>(exceptions.size()));
  };
  check(SineTable, sineExceptions, false);
  check(CosineTable, cosineExceptions, true);
}

TEST_F(TablesTest, ByteSineHasNoExceptions) {
  // A quarter of a turn is 64 entries, so ByteSineTable[64] must be 127.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(ByteSineTable[i], std::lround(127.0 * std::sin(2.0 * M_PI * i / 256.0))) << i;
}

TEST_F(TablesTest, ListedEntriesOfTheComputedTables) {
  // Spot values only; no formula for these two tables is checked here.
  EXPECT_EQ(PerspectiveTable[0], 32768);
  EXPECT_EQ(PerspectiveTable[1], 32651);
  EXPECT_EQ(PerspectiveTable[100], 24144);
  EXPECT_EQ(PerspectiveTable[1000], 7168);
  EXPECT_EQ(PerspectiveTable[32767], 277);
  EXPECT_EQ(EnvScaleTable[0], 128);
  EXPECT_EQ(EnvScaleTable[1], 127);
  EXPECT_EQ(EnvScaleTable[128], 113);
  EXPECT_EQ(EnvScaleTable[255], 101);
}

TEST_F(TablesTest, HighlightRowsBrightenTheTopQuarterOnly) {
  BuildMulTables();
  // The plain product (row * col) >> 8: 255 * 128 = 32640, and 32640 >> 8 = 127.
  EXPECT_EQ(Mul(255, 128), 127);
  EXPECT_EQ(Mul(255, 0), 0);
  EXPECT_EQ(Mul(192, 255), 191);
  LiftHighlightRows();
  // After the lift, row 255 holds changed values, while row 192 keeps 192 * 255 >> 8 = 191.
  EXPECT_EQ(Mul(255, 128), 253);
  EXPECT_EQ(Mul(255, 0), 251);
  EXPECT_EQ(Mul(192, 255), 191);
  // Every row below 192 keeps the plain product; only every 17th column is sampled.
  for (int row = 0; row < 192; ++row)
    for (int col = 0; col < 256; col += 17) EXPECT_EQ(Mul(row, col), (row * col) >> 8);
  // The depth-cue table keeps the plain product.
  EXPECT_EQ(Cue(255, 0), 0);
  // LiftHighlightRows leaves this table alone: 255 * 255 = 65025, and 65025 >> 8 = 254.
  EXPECT_EQ(Cue(255, 255), 254);
}

TEST_F(TablesTest, FogTableBlendsTowardGrey) {
  BuildFogTable();
  // Row 0 is entirely the value 157, the same value ClearFrameFog writes into the frame.
  for (int col = 0; col < 256; ++col) EXPECT_EQ(Cue(0, col), 157) << col;
  EXPECT_EQ(Cue(128, 0), 78);
  EXPECT_EQ(Cue(128, 255), 142);
  EXPECT_EQ(Cue(255, 255), 253);
  for (int col = 0; col < 256; ++col) {
    const int plain = (255 * col) >> 8;
    // Row 255 is the plain product, less one above 157: at column 255 the plain value 254 becomes
    // 253.
    EXPECT_EQ(Cue(255, col), plain <= 157 ? plain : plain - 1) << col;
  }
  // A second BuildMulTables restores the plain product everywhere.
  BuildMulTables();
  EXPECT_EQ(Cue(0, 100), 0);
  EXPECT_EQ(Mul(255, 0), 0);
}

TEST(RandomTest, FirstEightResultsFromTheInitialState) {
  // The state is set by hand, so the sequence does not depend on any earlier test.
  Random16 = {33797, 0, 0};
  const uint16_t expected[] = {0, 2056, 56429, 13276, 17886, 44017, 20885, 10603};
  for (uint16_t e : expected) {
    NextRandom();
    EXPECT_EQ(Random16.high, e);
  }
  // NextRandom leaves the multiplier unchanged.
  EXPECT_EQ(Random16.multiplier, 33797);
}

TEST(RandomTest, TheDroppedCarryKeepsTheHighWord) {
  // Low word 0xFFFF wraps to 0 on the +1 without touching the high word's sum.
  Random16 = {33797, 0xFFFF, 0};
  // 65535 * 33797 = 33796 * 65536 + 31739, so low becomes 31740 and high becomes 33796 - 2056 =
  // 31740, modulo 65536.
  const uint32_t product = 0xFFFFu * 33797u;
  NextRandom();
  EXPECT_EQ(Random16.low, static_cast<uint16_t>((product & 0xFFFF) + 1));
  EXPECT_EQ(Random16.high, static_cast<uint16_t>((product >> 16) + 2056u * 0xFFFFu));
}

TEST(BuffersTest, ClearsFillBothHalvesOfTheBlock) {
  // Every byte is first set to 0x5A, so any byte a clear misses still shows.
  std::memset(ScreenBlock, 0x5A, sizeof ScreenBlock);
  ClearFrameFog();
  for (int i = 0; i < kFrameBytes; ++i) {
    ASSERT_EQ(DepthBuffer[i], 0) << i;
    ASSERT_EQ(FrameBuffer[i], 157) << i;
  }
  ClearFrame();
  for (int i = 0; i < kScreenBlockBytes; ++i) ASSERT_EQ(ScreenBlock[i], 0) << i;
}

TEST(BuffersTest, PictureCopiesAndDepthCells) {
  // static because a frame can be too large for the stack.
  static uint8_t picture[kFrameBytes];
  for (int i = 0; i < kFrameBytes; ++i) picture[i] = static_cast<uint8_t>(i * 7);
  std::memset(DepthBuffer, 0x33, kFrameBytes);
  // ShowPicture leaves the depth bytes as they were; ShowPictureClearDepth zeroes them.
  ShowPicture(picture);
  EXPECT_EQ(DepthBuffer[100], 0x33);
  ShowPictureClearDepth(picture);
  EXPECT_EQ(DepthBuffer[100], 0);
  EXPECT_EQ(std::memcmp(FrameBuffer, picture, kFrameBytes), 0);
  SaveFrame();
  EXPECT_EQ(std::memcmp(SavedFrame, picture, kFrameBytes), 0);
  // The depth of the pixel at colour byte k sits at depth bytes k, k + 1.
  WriteDepth(DepthBuffer + 3 * 7, 0xBEEF);
  EXPECT_EQ(DepthBuffer[21], 0xEF);
  EXPECT_EQ(DepthBuffer[22], 0xBE);
  // Holds only when DepthBuffer lies kFrameBytes bytes before FrameBuffer inside ScreenBlock.
  EXPECT_EQ(ReadDepth(FrameBuffer - kFrameBytes + 21), 0xBEEF);
}

}  // namespace
