// Writes the test suite's sound asset pack (every entry at its exact size,
// small valid meshes, BMP textures, patterned raw entries) as
// FOLDER/hollowmr.dat, for smoke tests that need a pack the loader accepts
// before the generated content exists.
#include <cstdio>
#include <exception>

#include "assets/pack.h"
#include "support/pack_builder.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write-test-pack FOLDER\n");
    return 2;
  }
  try {
    test::WriteFile(argv[1], assets::kPackFileName, test::BuildPack());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "write-test-pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
