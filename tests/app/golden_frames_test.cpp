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
    {1, 200, 0xe18604ed35f9213b}, {1, 600, 0x0476ad789b369130}, {1, 1100, 0xd7c1cd9709fbd4e8},
    {2, 400, 0xf4b5ba0a12b8e885}, {2, 2300, 0xe0e8cca222e496e5}, {2, 4200, 0x219aad9ea35ff920},
    {3, 300, 0xdcd094af681507b9}, {3, 1900, 0x62f38b8952f7f06c}, {3, 3500, 0x7536934a4b4ddd92},
    {4, 600, 0x9ec6c408bd0be7a0}, {4, 3400, 0x70b0903974ffd7de}, {4, 6400, 0xa7f30bef1a342c8e},
    {5, 900, 0x338bcc382c7ba70b}, {5, 5700, 0xb7762c71c868ea6b}, {5, 10500, 0x7e8de5195a1bdd52},
    {6, 800, 0x0d92404d0180f666}, {6, 4500, 0x5ebab6791c0d320d}, {6, 8300, 0xad23250b12d7853a},
    {7, 100, 0x3bd1e5466cc61b4a}, {7, 250, 0x41e7d40855509bf2}, {7, 450, 0xf4b50a5bc7975e29},
    {8, 400, 0x7a4e01af8f45582a}, {8, 2300, 0x8adbdb03f7f602d7}, {8, 4200, 0x811b0c60668fd439},
    {9, 400, 0xa6bf15edd0ce47c0}, {9, 2400, 0x8fb7098d014ad178}, {9, 4400, 0xf39689bace50606d},
    {10, 400, 0x3a9bb04af218eafd}, {10, 2500, 0x71103570fb2379bd}, {10, 4700, 0x8c1a1a309eeccc5c},
    {11, 600, 0x343a1022d4d68ff3}, {11, 3500, 0x242e5031bec0853d}, {11, 6400, 0xc1fb997422e098d5},
    {12, 700, 0xf8071b54008b8a0b}, {12, 4000, 0x1087899f4898647b}, {12, 7300, 0x4adeda8ef5e967be},
    {13, 300, 0x3a354fd5feabf3ad}, {13, 900, 0x7b4154879549c35c}, {13, 1700, 0xa9a5e82205110ddb},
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
