#include "timing.h"

#include "music/output.h"
#include "music/player.h"

namespace songgen {
namespace {

// A song that comes back to no entry it has played within this long has no
// length (0 seconds, not looping).
constexpr uint64_t kLimitSeconds = 3600;

struct Walk {
  SongTiming* timing;
  uint32_t rate;
};

void OnTick(const music::SongTick& tick, void* user) {
  const Walk& w = *static_cast<Walk*>(user);
  SongTiming& t = *w.timing;
  ++t.ticks;
  if (tick.rowStarted) ++t.rows;
  const auto entry = static_cast<size_t>(tick.entry);
  if (tick.entered && entry < t.orderStart.size() && t.orderStart[entry] < 0)
    t.orderStart[entry] = static_cast<double>(tick.endFrame) / w.rate;
}

}  // namespace

SongTiming MeasureSong(const s3m::Module& m, uint32_t rate) {
  SongTiming t;
  t.orderStart.assign(m.orders.size(), -1.0);
  const std::vector<uint8_t> bytes = s3m::Write(m);
  const uint32_t enteredBefore = music::OrdersEntered;
  if (!music::MusicInitOffline(bytes.data(), static_cast<uint32_t>(bytes.size()), 1, rate)) return t;
  // A module with no playable entry never starts a pattern.
  if (music::OrdersEntered != enteredBefore) {
    const int first = music::PlayingEntry();
    if (static_cast<size_t>(first) < t.orderStart.size()) t.orderStart[static_cast<size_t>(first)] = 0;
    Walk walk{&t, rate};
    const bool ends = music::MusicFindEnd(kLimitSeconds * rate, &t.frames, OnTick, &walk);
    t.loops = ends && music::PlayingEntry() == first;
    t.seconds = static_cast<double>(t.frames) / rate;
  }
  music::MusicStop();
  return t;
}

}  // namespace songgen
