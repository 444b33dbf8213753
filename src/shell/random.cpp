#include "shell/random.h"

namespace shell {

namespace {
constexpr Random16State kInitialRandom = {33797, 0, 0};
}  // namespace

Random16State Random16 = kInitialRandom;

void ResetRandom() { Random16 = kInitialRandom; }

void NextRandom() {
  const uint32_t product = static_cast<uint32_t>(Random16.low) * Random16.multiplier;
  const uint16_t oldLow = Random16.low;
  const uint16_t oldHigh = Random16.high;
  // The +1 goes to the low word only; its carry is dropped.
  Random16.low = static_cast<uint16_t>((product & 0xFFFFu) + 1u);
  Random16.high = static_cast<uint16_t>((product >> 16) + 2056u * oldLow + 33797u * oldHigh);
}

}  // namespace shell
