// Whole modules through the loader, player and mixer: the seed modules that
// use every command, damaged copies of them, and every input the fuzzer ever
// found. Each must load or be rejected cleanly and then play without
// reading or writing outside its buffers (the sanitizer build checks that).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "music_fixture.h"
#include "support/module_bounds.h"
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

  // Two seconds of sound, or none when the module is refused.
  std::vector<int16_t> Sound(const std::vector<uint8_t>& bytes, uint8_t interpolate, bool* loaded) {
    bytes_ = bytes;
    *loaded = music::MusicInitOffline(bytes_.data(), static_cast<uint32_t>(bytes_.size()), interpolate, 44100);
    std::vector<int16_t> sound;
    if (*loaded) {
      EXPECT_EQ(music_support::ModuleOutsideFile(bytes_.size()), "") << "the loader took more than the file holds";
      sound.resize(2 * 4096 * 22);
      for (int i = 0; i < 22; ++i) music::MusicRender(sound.data() + 2 * 4096 * i, 4096);
    }
    music::MusicStop();
    return sound;
  }

  // A module is either taken whole or refused with a reason and nothing
  // left behind; one that is taken sounds the same every time it is played
  // (nothing outside the module, such as memory never written or the
  // previous song, reaches the sound).
  void ExpectCleanOutcome(const std::vector<uint8_t>& bytes, uint8_t interpolate) {
    bool loaded = false;
    const std::vector<int16_t> first = Sound(bytes, interpolate, &loaded);
    const music::ModuleFault fault = music::LastModuleFault().fault;
    if (!loaded) {
      EXPECT_NE(music::LastStartFault(), music::StartFault::None);
      if (music::LastStartFault() == music::StartFault::Module) {
        EXPECT_NE(fault, music::ModuleFault::None);
      }
      EXPECT_FALSE(music::MusicOffline());
      std::vector<int16_t> out(2 * 64, 1);
      music::MusicRender(out.data(), 64);
      EXPECT_EQ(out, std::vector<int16_t>(2 * 64, 0)) << "a refused module still sounds";
    } else {
      EXPECT_EQ(fault, music::ModuleFault::None);
    }
    // Too short for the header: never a module.
    if (bytes.size() < music::kHeaderBytes) {
      EXPECT_FALSE(loaded);
    }
    bool again = false;
    EXPECT_EQ(Sound(bytes, interpolate, &again), first) << "the same bytes sounded differently";
    EXPECT_EQ(again, loaded);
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
    SCOPED_TRACE("trial " + std::to_string(trial));
    ExpectCleanOutcome(bytes, static_cast<uint8_t>(trial & 1));
    if (HasFailure()) return;
  }
}

// Inputs the fuzzer (fuzz/music_fuzz, which holds every input to the same
// outcome) made fail are kept in the folder and held to it here; with none
// kept the test says so as a skip rather than passing on nothing.
TEST_F(ModuleCorpusTest, InputsFoundByFuzzing) {
  const std::filesystem::path folder = HOLLOWMOOR_FUZZ_INPUTS;
  std::vector<std::filesystem::path> inputs;
  if (std::filesystem::exists(folder))
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') inputs.push_back(entry.path());
  if (inputs.empty()) GTEST_SKIP() << "no inputs kept in " << folder.string();
  for (const std::filesystem::path& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(path.filename().string());
    ExpectCleanOutcome(bytes, 1);
    ExpectCleanOutcome(bytes, 0);
  }
}

}  // namespace
