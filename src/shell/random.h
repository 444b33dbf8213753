// The show's one pseudo-random generator. Never reseeded: its sequence runs on
// from the initial state for the whole show.
#pragma once

#include <cstdint>

namespace shell {

struct Random16State {
  uint16_t multiplier;  // 33797, never changed
  uint16_t low;         // initially 0
  uint16_t high;        // initially 0; what callers read after NextRandom
};

extern Random16State Random16;

// Advances Random16. Callers read Random16.high afterwards and mask it.
void NextRandom();

// Back to the initial state, for a show started again in the same process.
void ResetRandom();

}  // namespace shell
