// How long a module plays, asked of the show's own player: the module is
// written, started offline and played tick by tick without mixing, from the
// first order to the point where the song goes back to an entry it has
// played (--render-music finds the same end).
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

// The engine has one song: a song started before this is stopped by it.
SongTiming MeasureSong(const s3m::Module& module, uint32_t rate = 44100);

}  // namespace songgen
