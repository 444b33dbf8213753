/*
 * Compares the globally loaded music::Module with the size of the file it came from. It returns a
 * description of the first problem found, in this order: the order list, then each pattern, then
 * each used instrument's sample and loop. An empty string means every check passed.
 */
#include "support/module_bounds.h"

#include <algorithm>

#include "music/module.h"

namespace music_support {

std::string ModuleOutsideFile(uint64_t fileBytes) {
  const music::MusicModule& m = music::Module;
  // A loaded module has at least its header; the guard keeps the
  // subtraction below from wrapping when asked of less.
  const uint64_t afterHeader = fileBytes > music::kHeaderBytes ? fileBytes - music::kHeaderBytes : 0;
  // The order count may exceed neither kMaxOrders nor the bytes left after the header.
  if (m.orderCount > std::min<uint64_t>(music::kMaxOrders, afterHeader))
    return "order list of " + std::to_string(m.orderCount) + " entries";
  for (uint32_t i = 0; i < music::kMaxPatterns; ++i) {
    if (m.patternLength[i] > fileBytes) return "pattern " + std::to_string(i) + " longer than the file";
    // A pattern must have data and a non-zero length together, or neither.
    if ((m.PatternData[i] == nullptr) != (m.patternLength[i] == 0))
      return "pattern " + std::to_string(i) + ": data and length disagree";
  }
  for (uint32_t i = 0; i < music::kMaxInstruments; ++i) {
    const music::InstrumentSlot& s = m.Instruments[i];
    // Empty instrument slots are skipped.
    if (!s.data) continue;
    // Instruments are numbered from 1 in the message.
    const std::string which = "instrument " + std::to_string(i + 1);
    // A 16-bit sample takes two bytes per sample, so its length counts double against the file.
    const uint64_t width = (s.flags & music::kSample16Bit) ? 2 : 1;
    if (s.length * width > fileBytes) return which + ": sample longer than the file";
    // Only looping samples are checked: they need loopBegin < loopEnd <= length.
    if ((s.flags & music::kSampleLoops) && (s.loopBegin >= s.loopEnd || s.loopEnd > s.length))
      return which + ": loop outside the sample";
  }
  return "";
}

}  // namespace music_support
