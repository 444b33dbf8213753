#include "shell/clock.h"

namespace shell {

DemoClockState DemoClock;

void AdvanceDemoClock(uint32_t nowMs) {
  const uint32_t delta = nowMs - DemoClock.LastTickCount;
  DemoClock.LastTickCount = nowMs;
  DemoClock.TickRemainder += delta;
  DemoClock.EffectMs += delta;
  DemoClock.SceneMs += delta;
  // Equivalent to subtracting 5 while the signed remainder exceeds 5, without
  // looping for a long time after a very long frame.
  const int32_t remainder = static_cast<int32_t>(DemoClock.TickRemainder);
  if (remainder > static_cast<int32_t>(kTickMs)) {
    const uint32_t ticks = (static_cast<uint32_t>(remainder) - 1u) / kTickMs;
    DemoClock.ShowTicks += ticks;
    DemoClock.SceneTicks += ticks;
    DemoClock.StepTicks += ticks;
    DemoClock.TickRemainder -= ticks * kTickMs;
  }
}

}  // namespace shell
