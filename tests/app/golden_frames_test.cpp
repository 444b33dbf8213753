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
    {1, 200, 0x70f65446f26d9703}, {1, 600, 0xee6b912918c0da6c}, {1, 1100, 0xde0fe346e51c7378},
    {2, 400, 0x34b5b83ad61d0c59}, {2, 2300, 0x94d737db8c559318}, {2, 4200, 0xbb07c83c3fbddbe4},
    {3, 300, 0x905f524edb7aebf4}, {3, 1900, 0x1e2bd4ed51a23444}, {3, 3500, 0x2c32aa7cfddf574e},
    {4, 600, 0xe298bca8d63aa5a6}, {4, 3400, 0xd0f71c1934474f3c}, {4, 6400, 0x393dba36129c515e},
    {5, 900, 0xde72c5d538238b2a}, {5, 5700, 0x873f2e50355cb8e7}, {5, 10500, 0x1083ec6930881492},
    {6, 800, 0xeadcb8c293a5ed00}, {6, 4500, 0x5c16fb7bfe8252a9}, {6, 8300, 0x3aa75dcd5d40d499},
    {7, 100, 0x300b2abdf6d29d83}, {7, 250, 0xa885b9f3d5b87da9}, {7, 450, 0x6f1386171d3d559c},
    {8, 400, 0xfa9dfd719b3b97f4}, {8, 2300, 0xd173dda8e5e2bb1a}, {8, 4200, 0xdd9df77985128fcd},
    {9, 400, 0x75f430219b31645b}, {9, 2400, 0x59d1a59bfbe3f27b}, {9, 4400, 0x9cb7e32741b49c99},
    {10, 400, 0xe84756e1a5a8fd72}, {10, 2500, 0x981d1ed5ff18fc6a}, {10, 4700, 0x178af84832eb8507},
    {11, 600, 0x2553c3aa893ecd20}, {11, 3500, 0x2b2159909c764aa5}, {11, 6400, 0xb07e54b40d427b3f},
    {12, 700, 0xe5b276b7d545b856}, {12, 4000, 0x770e195062762999}, {12, 7300, 0xf1d016e4f641b14c},
    {13, 300, 0x13a996352f1338a5}, {13, 900, 0x29b7b7fbc9dfc494}, {13, 1700, 0x1cdb4fd716706285},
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
