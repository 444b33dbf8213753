/*
 * Pins the three easing tables, each indexed by a fraction from 0 to 4095 and holding values on
 * the same 4096 scale. In-out follows the rounded half cosine 2048 − 2048 cos(πt/4096) bar five
 * entries one lower; out stays at or below the floored parabola 2t − t²/4096 and rests at 4074; in
 * stays within 3 of t²/4096 and arrives with slope two. The tests read the tables directly, with
 * no setup.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "geometry/easing.h"

namespace {

using namespace geometry;

struct Sample {
  const std::array<int16_t, kEaseEntries>* table;
  const char* name;
  int values[5];  // at entries 0, 1024, 2048, 3072, 4095
};

TEST(EasingTest, SampleEntries) {
  const Sample samples[] = {
      {&EaseInOutTable, "in-out", {0, 600, 2048, 3496, 4096}},
      {&EaseOutTable, "out", {0, 1791, 3069, 3830, 4074}},
      {&EaseInTable, "in", {0, 256, 1027, 2307, 4094}},
  };
  const int at[5] = {0, 1024, 2048, 3072, 4095};
  for (const Sample& s : samples)
    for (int i = 0; i < 5; ++i) EXPECT_EQ((*s.table)[at[i]], s.values[i]) << s.name << " entry " << at[i];
}

TEST(EasingTest, InOutIsTheRoundedCosineBarFiveEntries) {
  // These five entries are one below the rounded cosine.
  const std::set<int> lowered{2815, 2835, 2997, 3382, 3588};
  for (int t = 0; t < 4096; ++t) {
    const double exact = 2048.0 - 2048.0 * std::cos(M_PI * t / 4096.0);
    // No entry sits near a rounding tie, so any faithful cosine gives the same table.
    ASSERT_GT(std::abs(exact - std::floor(exact) - 0.5), 1e-4) << t;
    const int expected = static_cast<int>(std::lround(exact)) - (lowered.count(t) ? 1 : 0);
    ASSERT_EQ(EaseInOutTable[t], expected) << t;
  }
  // Rises to 4096 at its last entries and never beyond.
  EXPECT_EQ(EaseInOutTable[4095], 4096);
  for (int t = 1; t < 4096; ++t) ASSERT_GE(EaseInOutTable[t], EaseInOutTable[t - 1]) << t;
}

TEST(EasingTest, OutLeavesAtSlopeTwoAndLagsTheParabolaByAtMost22) {
  for (int t = 2; t <= 40; ++t) ASSERT_EQ(EaseOutTable[t] - EaseOutTable[t - 1], 2) << t;
  int largestLag = 0;
  for (int t = 0; t < 4096; ++t) {
    const int parabola = 2 * t - (t * t + 4095) / 4096;  // floor(2t - t^2/4096)
    // Against the floored parabola the lag is an exact integer that must never go negative.
    const int lag = parabola - EaseOutTable[t];
    ASSERT_GE(lag, 0) << t;
    ASSERT_LE(lag, 22) << t;
    if (t <= 512) {
      ASSERT_LE(lag, 1) << t;  // close to the parabola early on
    }
    largestLag = std::max(largestLag, lag);
  }
  // The bound of 22 is nearly reached, so the table is not simply the parabola.
  EXPECT_GE(largestLag, 21);
}

TEST(EasingTest, OutRestsAt4074FromEntry4074WithSixSingleDownSteps) {
  for (int t = 0; t < 4074; ++t) ASSERT_LT(EaseOutTable[t], 4074) << t;
  // The table reaches 4074 at entry 4074 and stays flat to the end, below the parabola's 4096.
  for (int t = 4074; t < 4096; ++t) ASSERT_EQ(EaseOutTable[t], 4074) << t;
  int down = 0;
  for (int t = 1; t < 4096; ++t) {
    const int step = EaseOutTable[t] - EaseOutTable[t - 1];
    ASSERT_GE(step, -1) << t;
    ASSERT_LE(step, 2) << t;
    down += step < 0;
  }
  // Steps stay between −1 and 2, with exactly six single steps down.
  EXPECT_EQ(down, 6);
}

TEST(EasingTest, InHugsTheParabolaAndArrivesAtSlopeTwo) {
  for (int t = 0; t <= 63; ++t) ASSERT_EQ(EaseInTable[t], 0) << t;
  // 64 × 64 / 4096 = 1, the first nonzero entry.
  EXPECT_EQ(EaseInTable[64], 1);
  for (int t = 0; t < 4096; ++t) {
    ASSERT_LE(std::abs(EaseInTable[t] - t * t / 4096.0), 3.0) << t;
    if (t > 0) {
      ASSERT_GE(EaseInTable[t], EaseInTable[t - 1]) << t;
      ASSERT_LE(EaseInTable[t] - EaseInTable[t - 1], 2) << t;
    }
  }
  int twos = 0;
  for (int t = 3996; t < 4096; ++t) twos += EaseInTable[t] - EaseInTable[t - 1] == 2;
  // At least 90 of the last 100 steps are 2, the parabola's slope 2t/4096 near t = 4096.
  EXPECT_GE(twos, 90);
}

}  // namespace
