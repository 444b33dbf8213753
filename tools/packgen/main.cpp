// packgen: writes the show's asset pack, every entry made here.
// Usage: packgen OUTPUT_FILE
#include <cstdio>

#include "content.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: packgen OUTPUT_FILE\n");
    return 2;
  }
  const packgen::Bytes pack = packgen::BuildPack();
  std::FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(pack.data(), 1, pack.size(), f) != pack.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "packgen: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
