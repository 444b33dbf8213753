// DemoClock: the only clock of the show. Presenting a frame adds the real
// elapsed milliseconds and turns them into 5 ms ticks.
#pragma once

#include <cstdint>

namespace shell {

struct DemoClockState {
  uint32_t LastTickCount;  // ms, platform time at the previous update
  uint32_t TickRemainder;  // ms not yet turned into ticks (1..5 after an update)
  uint32_t ShowTicks;      // 5 ms ticks since the start of the forest walk
  uint32_t SceneTicks;     // 5 ms ticks since the current scene began
  uint32_t StepTicks;      // 5 ms ticks within one part of the column sequence
  uint32_t EffectMs;       // ms, consumed in 33 ms steps by animated effects
  uint32_t SceneMs;        // ms, consumed in 33 ms steps by the timeline
};

extern DemoClockState DemoClock;

constexpr uint32_t kTickMs = 5;

// Adds the time since the previous update (modulo 2^32) and advances the three
// tick counters by one per whole 5 ms; a remainder of exactly 5 waits.
void AdvanceDemoClock(uint32_t nowMs);

}  // namespace shell
