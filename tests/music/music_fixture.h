// Shared set-up for the music tests: small modules built with the S3M
// writer, started without a device so that every tick and frame is driven
// from the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "music/mixer.h"
#include "music/module.h"
#include "music/output.h"
#include "music/player.h"
#include "s3m_writer.h"

namespace musictest {

// A ramp of `length` 8-bit samples: 0, 1, 2, ... wrapping at 128.
inline std::vector<int16_t> Ramp(uint32_t length) {
  std::vector<int16_t> v(length);
  for (uint32_t i = 0; i < length; ++i) v[i] = static_cast<int16_t>(static_cast<int8_t>(i & 0xFF));
  return v;
}

// One looping 8-bit instrument, one empty pattern, order list {0}.
inline s3m::Module BasicSong() {
  s3m::Module m;
  s3m::Instrument in;
  in.samples = Ramp(1000);
  in.loop = true;
  in.loopBegin = 0;
  in.loopEnd = 1000;
  in.volume = 48;
  m.instruments.push_back(in);
  m.patterns.emplace_back();
  m.orders = {0};
  return m;
}

inline void AddEvent(s3m::Module& m, int pattern, int row, const s3m::Event& e) {
  m.patterns[static_cast<size_t>(pattern)].rows[static_cast<size_t>(row)].push_back(e);
}

class MusicTest : public ::testing::Test {
 protected:
  void TearDown() override {
    music::MusicStop();
    music::FailAllocationAfter(-1);
  }

  bool Start(const s3m::Module& m, uint8_t interpolate = 1, uint32_t rate = 44100) {
    bytes_ = s3m::Write(m, &layout_);
    return music::MusicInitOffline(bytes_.data(), static_cast<uint32_t>(bytes_.size()), interpolate, rate);
  }
  bool StartBytes(const std::vector<uint8_t>& bytes) {
    bytes_ = bytes;
    return music::MusicInitOffline(bytes_.data(), static_cast<uint32_t>(bytes_.size()), 1, 44100);
  }

  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) music::PlayerTick();
  }
  // Plays whole rows: ticks until the tick counter is back at 0.
  static void Rows(int n) {
    for (int i = 0; i < n; ++i) {
      do music::PlayerTick();
      while (music::Song.tick != 0);
    }
  }

  std::vector<uint8_t> bytes_;
  s3m::Layout layout_;
};

}  // namespace musictest
