// The show's soundtrack as note data: twelve sections that follow the
// scenes, from the opening drone to the closing chord, then back to the
// start.
#pragma once

#include <string>
#include <vector>

#include "s3m_writer.h"

namespace songgen {

struct SectionMark {
  std::string name;
  size_t firstOrder = 0;   // order index where the section begins
  double targetSeconds = 0; // when the show wants it to begin
};

struct Song {
  s3m::Module module;
  std::vector<SectionMark> sections;
};

// Composes the song and synthesises its instruments.
Song Compose();

// The module's bytes, as written to hollowmr.s3m.
std::vector<uint8_t> SongBytes();

}  // namespace songgen
