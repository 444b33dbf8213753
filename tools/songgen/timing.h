// How long a module plays, read from its order list and pattern data alone:
// the speed and tempo commands, pattern breaks, order jumps, pattern loops
// and pattern delays are followed as the player follows them, from the
// first order to the point where the song starts over.
#pragma once

#include <cstdint>
#include <vector>

#include "s3m_writer.h"

namespace songgen {

struct SongTiming {
  uint32_t rows = 0;         // rows played, repeats and delays included
  uint64_t ticks = 0;        // player ticks
  uint64_t frames = 0;       // output frames at the given rate
  double seconds = 0;
  // Playing time at which each visited order entry starts (by order index;
  // -1 for entries never reached).
  std::vector<double> orderStart;
  bool loops = false;        // the song returns to its first order
};

SongTiming MeasureSong(const s3m::Module& module, uint32_t rate = 44100);

// Output frames of one tick at `tempo`, as the player computes them.
uint32_t FramesPerTick(uint32_t rate, uint32_t tempo);

}  // namespace songgen
