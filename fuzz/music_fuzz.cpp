// Loads the input as a module and plays a couple of seconds of it: every
// header, table, pattern byte and effect parameter the input holds goes
// through the loader, the player, the effects and the mixer. Odd sizes mix
// with interpolation; some inputs play at the lowest rate, which runs four
// times as many ticks for the same number of frames. A module refused must
// say why, one taken may hold nothing the input does not, and what one cut
// short lacks adds up: an input that breaks any of these stops the run like
// a crash, to be kept in tests/music/fuzz_inputs (the corpus test holds it
// to the first two).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "music/module.h"
#include "music/output.h"
#include "support/module_bounds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const uint8_t interpolate = size & 1;
  const uint32_t rate = (size & 2) ? 11025 : 44100;
  if (music::MusicInitOffline(data, static_cast<uint32_t>(size), interpolate, rate)) {
    if (!music_support::ModuleOutsideFile(size).empty()) std::abort();
    // What a module cut short lacks is counted within what it names, and
    // only a module that ends early is said to.
    const music::ModuleShortfall lacks = music::LastModuleShortfall();
    if (lacks.fileBytes != size || lacks.patternsMissing + lacks.patternsCut > lacks.patternCount ||
        lacks.samplesMissing + lacks.samplesCut > lacks.sampleCount || lacks.instruments > lacks.instrumentCount ||
        (music::EndsEarly(lacks) == (lacks.neededBytes <= size)))
      std::abort();
    char line[256];
    music::DescribeModuleShortfall(lacks, line, sizeof line);
    static int16_t out[2 * 4096];
    for (int i = 0; i < 24; ++i) music::MusicRender(out, 4096);
  } else if (music::LastStartFault() == music::StartFault::Module &&
             music::LastModuleFault().fault == music::ModuleFault::None) {
    std::abort();
  }
  music::MusicStop();
  return 0;
}
