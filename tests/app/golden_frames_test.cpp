// The pictures the show draws from the data the build made, held by hash at
// chosen moments of every scene. Any change to what the show draws (engine or
// content) shows here, naming the scene and the moment; when the content is
// changed on purpose, the failure prints the new table to paste in.
#if defined(HOLLOWMOOR_BUILT_PACK) && defined(HOLLOWMOOR_BUILT_SONG)

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/virtual_run.h"

namespace {

struct GoldenFrame {
  int scene;
  uint32_t sceneTicks;  // the first frame of the scene whose SceneTicks reaches this
  uint64_t hash;        // FNV-1a of the 320x200 picture, blue, green, red
};

// Three moments of each scene (early, middle, late) on the virtual clock at
// 12.5 frames per second.
constexpr GoldenFrame kGolden[] = {
    {1, 200, 0x80f635efb7c6e06e}, {1, 600, 0xe09df0c421a8599c}, {1, 1100, 0x4d2c940ada10627c},
    {2, 400, 0x0fdcf2f850d9b170}, {2, 2300, 0x986610635cdced7d}, {2, 4200, 0x1f56f6aacdf2c63b},
    {3, 300, 0xb8e79750be045024}, {3, 1900, 0xf3a2d4482da772ce}, {3, 3500, 0xec9be95cde3d808c},
    {4, 600, 0xe855b858d2ca2002}, {4, 3400, 0x654b0a1364b29de6}, {4, 6400, 0x42fa90c1f40a7176},
    {5, 900, 0x98ae0e1fc4349e00}, {5, 5700, 0x873f2e50355cb8e7}, {5, 10500, 0xcf1727fa7c76e820},
    {6, 800, 0x0d92404d0180f666}, {6, 4500, 0xd02367698dda3afa}, {6, 8300, 0x8aca7bb3db9ca40b},
    {7, 100, 0x1f840ae490696c75}, {7, 250, 0xa047f8b403248abf}, {7, 450, 0xa16d083555a39f05},
    {8, 400, 0x399d3b088c07fb3e}, {8, 2300, 0xe27503e7b883e6ea}, {8, 4200, 0xe3e49381e21e3a92},
    {9, 400, 0x6c1d36f92c6deb26}, {9, 2400, 0x79bb43a8f7f5cc93}, {9, 4400, 0xf1bb753868de01e9},
    {10, 400, 0xbcdf2589f80007c3}, {10, 2500, 0x2344fb1474372137}, {10, 4700, 0x88bb835f39f06b00},
    {11, 600, 0x343a1022d4d68ff3}, {11, 3500, 0x242e5031bec0853d}, {11, 6400, 0xc1fb997422e098d5},
    {12, 700, 0x87a583c9145e095d}, {12, 4000, 0xc0c88eb2b83288e0}, {12, 7300, 0xc7d2c68470b238e2},
    {13, 300, 0x5bdc16a1a7496a46}, {13, 900, 0xefabd541717e1d2b}, {13, 1700, 0xa9a5e82205110ddb},
};
constexpr size_t kCount = sizeof kGolden / sizeof kGolden[0];

uint64_t Fnv1a(const uint8_t* bytes, size_t size) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ull;
  }
  return h;
}

struct Seen {
  int lastScene = 0;  // the run ends after this scene; 0 plays it all
  uint64_t hash[kCount] = {};
  bool found[kCount] = {};
};

bool OnFrame(const app::ShownFrame& frame, void* user) {
  Seen& seen = *static_cast<Seen*>(user);
  if (seen.lastScene != 0 && frame.scene > seen.lastScene) return false;
  for (size_t i = 0; i < kCount; ++i) {
    if (seen.found[i] || kGolden[i].scene != frame.scene || frame.sceneTicks < kGolden[i].sceneTicks) continue;
    seen.found[i] = true;
    seen.hash[i] = Fnv1a(frame.picture, 320 * 200 * 3);
  }
  return true;
}

// Plays the show from the data the build made and hashes the chosen moments.
Seen PlayAndHash(int lastScene) {
  Seen seen;
  seen.lastScene = lastScene;
  app::VirtualRun run;
  run.dataDir = std::filesystem::path(HOLLOWMOOR_BUILT_PACK).parent_path().string();
  run.stepNumerator = 80;
  run.stepDenominator = 1;
  run.wantAudio = false;  // the song still moves on, as in a real run
  run.frame = OnFrame;
  run.user = &seen;
  EXPECT_EQ(app::RunVirtual(run).status, 0);
  return seen;
}

TEST(GoldenFrames, TheShowDrawsWhatItDrewBefore) {
  const Seen seen = PlayAndHash(0);
  std::string table;
  bool same = true;
  for (size_t i = 0; i < kCount; ++i) {
    EXPECT_TRUE(seen.found[i]) << "scene " << kGolden[i].scene << " never reached SceneTicks " << kGolden[i].sceneTicks;
    EXPECT_EQ(seen.hash[i], kGolden[i].hash) << "scene " << kGolden[i].scene << " at SceneTicks " << kGolden[i].sceneTicks;
    same = same && seen.hash[i] == kGolden[i].hash;
    char line[80];
    std::snprintf(line, sizeof line, "    {%d, %u, 0x%016" PRIx64 "},\n", kGolden[i].scene, kGolden[i].sceneTicks,
                  seen.hash[i]);
    table += line;
  }
  if (!same) std::printf("The table as the show draws now (paste it only for an intended change):\n%s", table.c_str());
}

// A show played again in the same process (the web page's "play again")
// starts from a fresh program's state: the dungeon's fountains, the random
// sequence and all. Two runs up to the crossfade, which still shows the
// dungeon.
TEST(GoldenFrames, AShowPlayedAgainDrawsTheSame) {
  constexpr int kLast = 7;
  const Seen first = PlayAndHash(kLast);
  const Seen again = PlayAndHash(kLast);
  for (size_t i = 0; i < kCount && kGolden[i].scene <= kLast; ++i) {
    EXPECT_TRUE(first.found[i] && again.found[i]);
    EXPECT_EQ(first.hash[i], again.hash[i]) << "scene " << kGolden[i].scene << " at SceneTicks " << kGolden[i].sceneTicks;
  }
}

}  // namespace

#endif
