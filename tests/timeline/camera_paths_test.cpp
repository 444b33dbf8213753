/*
 * Checks that each camera flight table keeps the show's key times and easing codes, while leaving
 * its positions free. A flight is one int32 array: element 0 holds the key count minus one,
 * followed by eight values per key, where the first is the key's time and the eighth its easing
 * code. For the forest walk's ten keys, that is 1 + 8 × 10 = 81 values, with element 0 equal to 9.
 */
#include <gtest/gtest.h>

#include <vector>

#include "timeline/camera_paths.h"

namespace {

// One flight's expected timing. The times and easing lists need one entry per key, in key order,
// and the two lists must be the same length.
struct Timing {
  const char* name;
  std::span<const int32_t> path;
  std::vector<int32_t> times;
  std::vector<int32_t> easing;
};

// The flights are designed freely, but their timing is the show's.
TEST(CameraPathsTest, KeyTimesAndEasingAreTheShows) {
  using namespace timeline;
  const Timing timings[] = {
      {"forest walk", ForestWalkPath, {0, 500, 1300, 1700, 2100, 2600, 2900, 3800, 4300, 4608}, {0, 1, 1, 3, 1, 3, 0, 3, 2, 3}},
      {"forest graves", ForestGravesPath,
       {0, 300, 500, 700, 900, 1100, 1300, 1500, 1600, 1750, 1900, 2050, 2200, 2450, 2600, 2800, 3000, 3300, 3500, 3800},
       {3, 2, 3, 1, 1, 1, 3, 2, 2, 1, 3, 2, 1, 3, 1, 1, 1, 1, 3, 0}},
      {"tunnel", TunnelPath, {0, 1000, 1500, 2000, 3000, 3400, 4000, 5000, 5800, 6912}, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"laboratory", LabPath,
       {0, 600, 1200, 1600, 2400, 3100, 3300, 3600, 3800, 4000, 4200, 5200, 5500, 6100, 6600, 6800, 7100, 8000, 8400,
        9000, 9500, 10000, 10500, 11000, 11500},
       {1, 1, 2, 1, 1, 1, 1, 3, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 3, 0, 0, 0}},
      {"dungeon", DungeonPath,
       {0, 500, 1000, 1500, 2000, 2600, 3000, 3500, 4000, 5000, 5300, 6000, 7000, 7400, 7800, 8000, 8300, 8500, 8700, 9000},
       {1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1}},
      {"chair", ChairPath, {0, 500, 800, 1100, 1400, 1700, 2000, 2300, 2700, 3000, 3200, 3500, 3840, 4800},
       {0, 0, 0, 1, 2, 0, 0, 1, 0, 1, 1, 2, 0, 0}},
      {"head", HeadPath, {0, 500, 1000, 1400, 2000, 2400, 3500, 4000, 5000, 6500, 7000}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {"fog graveyard", FogGraveyardPath,
       {0, 500, 1200, 1950, 2350, 2750, 3100, 3600, 4400, 4900, 5300, 5900, 6200, 7500, 8000},
       {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Timing& t : timings) {
    // ASSERT rather than EXPECT, because a flight of the wrong length would send the indexed reads
    // below past the end of the span.
    ASSERT_EQ(t.path.size(), 1 + 8 * t.times.size()) << t.name;
    EXPECT_EQ(t.path[0], static_cast<int32_t>(t.times.size() - 1)) << t.name;
    for (size_t k = 0; k < t.times.size(); ++k) {
      // Key k's time sits at 1 + 8k, so key 2 of the forest walk is read at element 17 and must be
      // 1300.
      EXPECT_EQ(t.path[1 + 8 * k], t.times[k]) << t.name << " key " << k;
      EXPECT_EQ(t.path[1 + 8 * k + 7], t.easing[k]) << t.name << " key " << k;
    }
  }
  // The forest walk is the show's own, value for value.
  const int32_t last[8] = {4608, -1020, -2460, 585, 3100, -10, -3670, 3};
  // The last key of the forest walk starts at 1 + 8 × 9 = 73. Here all eight of its values are
  // pinned, positions included, which no other flight checks.
  for (int j = 0; j < 8; ++j) EXPECT_EQ(ForestWalkPath[1 + 8 * 9 + j], last[j]);
}

}  // namespace
