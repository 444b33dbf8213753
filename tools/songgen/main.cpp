// songgen: composes and synthesises the show's soundtrack and writes it as
// an S3M module. Usage: songgen OUT.s3m
#include <cstdio>

#include "composition.h"
#include "timing.h"

// Composes the song, writes its module bytes to the single path argument, then prints a summary
// and each section's measured start beside the show's target; usage, open or write failure returns
// 1.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: songgen OUT.s3m\n");
    return 1;
  }
  const songgen::Song song = songgen::Compose();
  const std::vector<uint8_t> bytes = s3m::Write(song.module);
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs even after a short write, so the file is always closed before the error is
  // reported.
  if (std::fclose(f) != 0 || !written) {
    std::perror(argv[1]);
    return 1;
  }
  // Timing comes from the module itself, and orderStart is indexed by each section's firstOrder.
  const songgen::SongTiming timing = songgen::MeasureSong(song.module);
  std::printf("songgen: %s, %zu bytes, %zu patterns, %u rows, %.1f s\n", argv[1], bytes.size(),
              song.module.patterns.size(), timing.rows, timing.seconds);
  for (const songgen::SectionMark& s : song.sections)
    std::printf("  %-14s order %2zu  at %6.1f s (show wants %6.1f s)\n", s.name.c_str(), s.firstOrder,
                timing.orderStart[s.firstOrder], s.targetSeconds);
  return 0;
}
