// Whole modules through the loader, player and mixer: the seed modules that
// use every command, damaged copies of them, and every input the fuzzer ever
// found. Each must load or be rejected cleanly and then play without
// reading or writing outside its buffers (the sanitizer build checks that).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "music_fixture.h"
#include "support/s3m_songs.h"

namespace {

using musictest::MusicTest;

class ModuleCorpusTest : public MusicTest {
 protected:
  // Plays two seconds; returns whether the module loaded.
  bool Play(const std::vector<uint8_t>& bytes, uint8_t interpolate) {
    bytes_ = bytes;
    const bool loaded =
        music::MusicInitOffline(bytes_.data(), static_cast<uint32_t>(bytes_.size()), interpolate, 44100);
    std::vector<int16_t> out(2 * 4096);
    for (int i = 0; i < 22; ++i) music::MusicRender(out.data(), 4096);
    music::MusicStop();
    return loaded;
  }
};

TEST_F(ModuleCorpusTest, SeedModulesLoadAndPlay) {
  const std::vector<std::vector<uint8_t>> seeds = s3m::SeedModules();
  ASSERT_GE(seeds.size(), 26u);
  for (size_t i = 0; i < seeds.size(); ++i) {
    EXPECT_TRUE(Play(seeds[i], 1)) << "seed " << i;
    EXPECT_TRUE(Play(seeds[i], 0)) << "seed " << i;
  }
  EXPECT_TRUE(Play(s3m::Write(s3m::DemoSong()), 1));
}

TEST_F(ModuleCorpusTest, DamagedModulesLoadOrFailCleanly) {
  const std::vector<std::vector<uint8_t>> seeds = s3m::SeedModules();
  std::mt19937 random(2024);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> bytes = seeds[random() % seeds.size()];
    switch (trial % 3) {
      case 0:  // scattered bytes
        for (int k = 0; k < 8; ++k) bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
        break;
      case 1:  // cut short
        bytes.resize(random() % bytes.size());
        break;
      default:  // header and table bytes only (counts, pointers, flags)
        for (int k = 0; k < 4; ++k) bytes[random() % std::min<size_t>(bytes.size(), 0x100)] = static_cast<uint8_t>(random());
        break;
    }
    Play(bytes, static_cast<uint8_t>(trial & 1));
  }
}

TEST_F(ModuleCorpusTest, InputsFoundByFuzzing) {
  const std::filesystem::path folder = HOLLOWMOOR_FUZZ_INPUTS;
  if (!std::filesystem::exists(folder)) GTEST_SKIP() << "no kept inputs";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    Play(bytes, 1);
    Play(bytes, 0);
  }
}

}  // namespace
