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
    {1, 200, 0x04b693cb00592953}, {1, 600, 0xe01937b3c555f5dc}, {1, 1100, 0x9fb2970de4a85788},
    {2, 400, 0xc2b74cda39919f1b}, {2, 2300, 0x5e3185a7d8433ca5}, {2, 4200, 0xa9cffaf288a20085},
    {3, 300, 0x6d2984748f89eabf}, {3, 1900, 0xf77cd14f3d73ff05}, {3, 3500, 0x9ffbb04fc96aa32d},
    {4, 600, 0x5261501505fb0b66}, {4, 3400, 0xec5a59468f8e8110}, {4, 6400, 0xd9e7fd102ae314e5},
    {5, 900, 0x0cba25333f64d625}, {5, 5700, 0x3b7eee015748e251}, {5, 10500, 0xf335637e347d525d},
    {6, 800, 0xfe4dcbc8afe1fec5}, {6, 4500, 0xcb6a246022327cd6}, {6, 8300, 0x1e7ec1a0efd0f10e},
    {7, 100, 0x424e5722d1dd2858}, {7, 250, 0x87888ab028931e37}, {7, 450, 0xd7d9f3d5010b3934},
    {8, 400, 0xfa9dfd719b3b97f4}, {8, 2300, 0xd173dda8e5e2bb1a}, {8, 4200, 0xdd9df77985128fcd},
    {9, 400, 0xfffc740158fe0dce}, {9, 2400, 0xfd9421aea97e45cf}, {9, 4400, 0x23cfc9bb0fadab42},
    {10, 400, 0xbe4ab98386449111}, {10, 2500, 0x8bab77bd5f546768}, {10, 4700, 0xf3df2a40eca7b3c6},
    {11, 600, 0x22c1846a9cad90c1}, {11, 3500, 0x2aea3bdc196c94bf}, {11, 6400, 0x7286a52fc08380ee},
    {12, 700, 0x40e58d8af9ec11a9}, {12, 4000, 0x5d9b179bdb7ccfa2}, {12, 7300, 0x88605be51c31e1e5},
    {13, 300, 0x8672f4b55bbf4fbd}, {13, 900, 0x9433897b418f8578}, {13, 1700, 0x3f1a1cc6e0f9d41a},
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
  uint64_t hash[kCount] = {};
  bool found[kCount] = {};
};

void OnFrame(const app::ShownFrame& frame, void* user) {
  Seen& seen = *static_cast<Seen*>(user);
  for (size_t i = 0; i < kCount; ++i) {
    if (seen.found[i] || kGolden[i].scene != frame.scene || frame.sceneTicks < kGolden[i].sceneTicks) continue;
    seen.found[i] = true;
    seen.hash[i] = Fnv1a(frame.picture, 320 * 200 * 3);
  }
}

TEST(GoldenFrames, TheShowDrawsWhatItDrewBefore) {
  Seen seen;
  app::VirtualRun run;
  run.dataDir = std::filesystem::path(HOLLOWMOOR_BUILT_PACK).parent_path().string();
  run.stepNumerator = 80;
  run.stepDenominator = 1;
  run.wantAudio = false;  // the song still moves on, as in a real run
  run.frame = OnFrame;
  run.user = &seen;
  ASSERT_EQ(app::RunVirtual(run).status, 0);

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

}  // namespace

#endif
