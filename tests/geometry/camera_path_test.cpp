/*
 * Checks the keyed camera path. A path block is a count word holding keys − 1, then eight words
 * per key: tick, position x y z, angles x y z and an easing kind. CameraPathStart takes the block
 * and returns ShowTicks plus the last held key's tick; CameraPathUpdate then reads
 * DemoClock.SceneTicks, advances at most one key per call once the time is past the next key, and
 * sets the six Cam values as a + ((b − a) × t >> 12), t being the segment fraction, eased through
 * a table chosen by the kind's low byte. The index never enters the last key's segment, so time
 * beyond it extrapolates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "geometry/camera.h"
#include "geometry/camera_path.h"
#include "geometry/easing.h"
#include "shell/clock.h"

namespace {

using namespace geometry;

struct Key {
  int32_t time, x, y, z, ax, ay, az, easing;
};

std::vector<int32_t> MakePath(const std::vector<Key>& keys) {
  // First word is the key count less one.
  std::vector<int32_t> words{static_cast<int32_t>(keys.size()) - 1};
  for (const Key& k : keys) words.insert(words.end(), {k.time, k.x, k.y, k.z, k.ax, k.ay, k.az, k.easing});
  return words;
}

std::array<int32_t, 6> Camera() { return {CamX, CamY, CamZ, CamAngleX, CamAngleY, CamAngleZ}; }

// One linear step of the interpolation, with t in 1/4096 units.
int32_t Lerp(int32_t a, int32_t b, int32_t t) { return a + (((b - a) * t) >> 12); }

class CameraPathTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::DemoClock = {}; }
  // Sets the scene time and then runs one update.
  void At(uint32_t sceneTicks) {
    shell::DemoClock.SceneTicks = sceneTicks;
    CameraPathUpdate();
  }
};

TEST_F(CameraPathTest, StartReturnsTheEndInShowTicks) {
  const auto path = MakePath({{0, 1, 2, 3, 4, 5, 6, 0}, {300, 0, 0, 0, 0, 0, 0, 0}, {700, 0, 0, 0, 0, 0, 0, 0}});
  shell::DemoClock.ShowTicks = 1234;
  // 1234 plus the last key's tick, 700.
  EXPECT_EQ(CameraPathStart(path), 1934u);
}

TEST_F(CameraPathTest, SegmentEndsJustShortOfTheNextKey) {
  const auto path =
      MakePath({{0, 1000, -2000, 30000, 10, 20, 30, 0}, {300, 2000, 2000, -30000, 50, 60, 70, 0}, {900, 0, 0, 0, 0, 0, 0, 0}});
  CameraPathStart(path);
  At(0);
  EXPECT_EQ(Camera(), (std::array<int32_t, 6>{1000, -2000, 30000, 10, 20, 30}));
  At(300);  // still the first segment: the advance needs SceneTicks > t1
  // 300 × 4096 / 301 = 4082, so even at the key's own tick the camera stops short.
  EXPECT_EQ(CameraPath.fraction, 4082u);
  EXPECT_EQ(Camera(), (std::array<int32_t, 6>{Lerp(1000, 2000, 4082), Lerp(-2000, 2000, 4082), Lerp(30000, -30000, 4082),
                                              Lerp(10, 50, 4082), Lerp(20, 60, 4082), Lerp(30, 70, 4082)}));
  // 1000 + (1000 × 4082 >> 12) = 1996.
  EXPECT_EQ(CamX, 1996);  // short of 2000 by under 0.4 %
  At(301);
  EXPECT_EQ(CameraPath.keyIndex, 1u);
  // Segment 1 now runs from 2000 toward 0.
  EXPECT_EQ(CamX, 2000 + ((-2000 * static_cast<int32_t>(CameraPath.fraction)) >> 12));
}

TEST_F(CameraPathTest, EaseInOutMidpointLandsHalfway) {
  // A 4096-tick span makes the fraction equal the ticks elapsed.
  const auto path = MakePath({{0, -500, 0, 0, 0, 0, 0, kEaseInOut}, {4095, 1500, 0, 0, 0, 0, 0, 0}, {5000, 0, 0, 0, 0, 0, 0, 0}});
  CameraPathStart(path);
  At(2048);
  EXPECT_EQ(CameraPath.fraction, 2048u);
  // EaseInOutTable[2048] = 2048, so −500 + (2000 × 2048 >> 12) = 500; at 1024 the table gives 600.
  EXPECT_EQ(CamX, 500);
  At(1024);
  EXPECT_EQ(CamX, Lerp(-500, 1500, 600));
}

TEST_F(CameraPathTest, EachEasingKindReadsItsTableByTheLowByte) {
  struct Case {
    int32_t easing;
    int32_t t;
  };
  // Kinds 1, 2 and 3 pick in-out, out and in, while 0 and 7 stay linear; only the low byte counts,
  // so 0x100 is linear and 0x203 is in. With b − a = 4096 the camera x equals the eased fraction.
  const Case cases[] = {{0, 1000}, {1, EaseInOutTable[1000]}, {2, EaseOutTable[1000]}, {3, EaseInTable[1000]},
                        {0x100, 1000}, {0x203, EaseInTable[1000]}, {7, 1000}};
  for (const Case& c : cases) {
    const auto path = MakePath({{0, 0, 0, 0, 0, 0, 0, c.easing}, {4095, 4096, 0, 0, 0, 0, 0, 0}, {5000, 0, 0, 0, 0, 0, 0, 0}});
    CameraPathStart(path);
    At(1000);
    EXPECT_EQ(CamX, c.t) << "easing " << c.easing;
  }
}

TEST_F(CameraPathTest, AnglesAreInterpolatedAsPlainNumbers) {
  const auto path = MakePath({{0, 0, 0, 0, 4000, 0, 0, 0}, {4095, 0, 0, 0, 100, 0, 0, 0}, {5000, 0, 0, 0, 0, 0, 0, 0}});
  CameraPathStart(path);
  At(2048);
  // 4000 + (−3900 × 2048 >> 12) = 2050.
  EXPECT_EQ(CamAngleX, 2050);  // back through 3900 units, not forward through 196
}

TEST_F(CameraPathTest, CatchesUpOneKeyPerFrame) {
  const auto path = MakePath({{0, 0, 0, 0, 0, 0, 0, 0},
                              {100, 1000, 1000, 0, 0, 0, 0, 0},
                              {200, 2000, 0, 0, 0, 0, 0, kEaseInOut},
                              {300, 3000, 500, 0, 0, 0, 0, 0},
                              {400, 4000, 0, 0, 0, 0, 0, 0}});
  CameraPathStart(path);
  At(50);
  At(350);  // three key times have passed: only one is taken
  EXPECT_EQ(CameraPath.keyIndex, 1u);
  // After one advance the segment is 100..200 at time 350: 250 × 4096 / 101 is far past 4095.
  EXPECT_GT(CameraPath.fraction, 4095u);
  EXPECT_GT(CamX, 2000);  // the linear kind extrapolates past the next key
  EXPECT_LT(CamY, 0);
  At(350);  // an eased segment while still behind: the lookup stops at entry 4095
  EXPECT_EQ(CameraPath.keyIndex, 2u);
  EXPECT_GT(CameraPath.fraction, 4095u);
  EXPECT_EQ(CamX, 3000);
  EXPECT_EQ(CamY, 500);
  At(350);  // caught up
  EXPECT_EQ(CameraPath.keyIndex, 3u);
  EXPECT_LE(CameraPath.fraction, 4095u);
}

TEST_F(CameraPathTest, NeverEntersTheLastKeysSegment) {
  const auto path = MakePath({{0, 0, 0, 0, 0, 0, 0, 0}, {100, 100, 0, 0, 0, 0, 0, 0}, {200, 200, 0, 0, 0, 0, 0, 0}});
  CameraPathStart(path);
  for (int i = 0; i < 10; ++i) At(1000);
  EXPECT_EQ(CameraPath.keyIndex, 1u);
  // With three keys the index stops at 1 and x runs on past 200.
  EXPECT_EQ(CamX, 100 + ((100 * static_cast<int32_t>(CameraPath.fraction)) >> 12));
}

TEST_F(CameraPathTest, ShortBlockPlaysOnlyTheKeysItHolds) {
  auto path = MakePath({{0, 0, 0, 0, 0, 0, 0, 0}, {100, 400, 0, 0, 0, 0, 0, 0}});
  // Only the two keys the block holds are played.
  path[0] = 9;  // claims ten keys
  shell::DemoClock.ShowTicks = 5;
  EXPECT_EQ(CameraPathStart(path), 105u);
  for (int i = 0; i < 4; ++i) At(150);
  // keyIndex stays 0 because key 1 is the last held key.
  EXPECT_EQ(CameraPath.keyIndex, 0u);
  // One key only: the camera holds still on it.
  const auto still = MakePath({{0, 7, 8, 9, 1, 2, 3, 0}});
  // ShowTicks plus the single key's tick 0.
  EXPECT_EQ(CameraPathStart(still), 5u);
  At(77);
  EXPECT_EQ(Camera(), (std::array<int32_t, 6>{7, 8, 9, 1, 2, 3}));
}

TEST(SegmentFractionTest, Cases) {
  struct Case {
    uint32_t now, t0, t1, t;
  };
  // The cases fit (now − t0) × 4096 / (t1 − t0 + 1): 150 × 4096 / 301 = 2041, and a 4096-tick span
  // gives the ticks themselves.
  const Case cases[] = {
      {0, 0, 300, 0},         {300, 0, 300, 4082},     {1000, 1000, 1300, 0}, {1150, 1000, 1300, 2041},
      {4095, 0, 4095, 4095},  {8190, 0, 4095, 8190},   // past the end: runs on
      {5, 0, 0xFFFFFFFF, 0},  // a span that wraps to zero stays at its start
  };
  for (const Case& c : cases) EXPECT_EQ(SegmentFraction(c.now, c.t0, c.t1), c.t) << c.now << " in " << c.t0 << ".." << c.t1;
}

}  // namespace
