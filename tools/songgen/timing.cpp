#include "timing.h"

#include <set>
#include <utility>

namespace songgen {

uint32_t FramesPerTick(uint32_t rate, uint32_t tempo) { return rate * 125 / (tempo * 50); }

SongTiming MeasureSong(const s3m::Module& m, uint32_t rate) {
  SongTiming t;
  t.orderStart.assign(m.orders.size(), -1.0);
  uint32_t speed = m.speed == 0 || m.speed == 255 ? 6 : m.speed;
  uint32_t framesPerTick = FramesPerTick(rate, m.tempo > 32 ? m.tempo : 125);

  // The next playable order entry at or after `from`; -1 at the end.
  const auto next = [&](size_t from) -> int {
    for (size_t i = from; i < m.orders.size(); ++i) {
      if (m.orders[i] == s3m::kOrderEnd) return -1;
      if (m.orders[i] != s3m::kOrderSkip && m.orders[i] < m.patterns.size()) return static_cast<int>(i);
    }
    return -1;
  };

  int order = next(0);
  int row = 0;
  // A song that never comes back to its start is cut after this many rows.
  const uint32_t kRowLimit = 1u << 20;
  std::set<std::pair<int, int>> seenEntries;
  while (order >= 0 && t.rows < kRowLimit) {
    if (t.orderStart[static_cast<size_t>(order)] < 0) t.orderStart[static_cast<size_t>(order)] = t.seconds;
    const s3m::Pattern& pattern = m.patterns[m.orders[static_cast<size_t>(order)]];
    int loopStart = 0, loopCount = 0;
    int jump = -1, breakRow = -1;
    bool leave = false;
    while (!leave) {
      if (row >= 64) break;
      int delay = 0, pending = -1;
      for (const s3m::Event& e : pattern.rows[static_cast<size_t>(row)]) {
        const uint8_t hi = e.info >> 4, lo = e.info & 0x0F;
        switch (e.command) {
          case s3m::Command('A'):
            if (e.info) speed = e.info;
            break;
          case s3m::Command('T'):
            if (e.info > 32) framesPerTick = FramesPerTick(rate, e.info);
            break;
          case s3m::Command('B'):
            jump = e.info;
            leave = true;
            break;
          case s3m::Command('C'):
            if (hi <= 9 && lo <= 9) {
              breakRow = 10 * hi + lo;
              leave = true;
            }
            break;
          case s3m::Command('S'):
            if (hi == 0xB) {
              if (lo == 0) {
                loopStart = row;
              } else {
                const int n = loopCount == 0 ? lo + 1 : loopCount;
                if (n > 1) {
                  pending = loopStart;
                  loopCount = n - 1;
                } else {
                  loopCount = 0;
                  loopStart = row + 1;
                }
              }
            } else if (hi == 0xE && delay == 0) {
              delay = lo;
            }
            break;
          default: break;
        }
      }
      const uint32_t plays = 1 + static_cast<uint32_t>(delay);
      t.rows += plays;
      t.ticks += static_cast<uint64_t>(plays) * speed;
      t.frames += static_cast<uint64_t>(plays) * speed * framesPerTick;
      t.seconds = static_cast<double>(t.frames) / rate;
      // A break waits until a running pattern loop has finished.
      if (loopCount > 0) leave = false;
      row = pending >= 0 ? pending : row + 1;
    }
    const int from = jump >= 0 ? jump : order + 1;
    row = breakRow >= 0 ? breakRow : 0;
    int following = next(static_cast<size_t>(from));
    if (following < 0) following = next(0);
    if (following == next(0) && row == 0) {
      t.loops = true;
      break;
    }
    if (!seenEntries.insert({following, row}).second) break;  // a cycle that skips the start
    order = following;
  }
  return t;
}

}  // namespace songgen
