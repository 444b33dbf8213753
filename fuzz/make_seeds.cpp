// Writes the fuzzer's seed corpus into a folder: the small modules that use
// every command. With a second argument it also writes the 32-channel demo
// song there, the module to render and listen to (it is too big to be a
// good seed).
#include <cstdio>
#include <string>
#include <vector>

#include "support/s3m_songs.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: music_seeds FOLDER [DEMO.s3m]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<std::vector<uint8_t>> seeds = s3m::SeedModules();
  for (size_t i = 0; i < seeds.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/seed%02zu.s3m", i);
    if (!WriteFile(folder + name, seeds[i])) {
      std::fprintf(stderr, "music_seeds: cannot write %s%s\n", folder.c_str(), name);
      return 1;
    }
  }
  std::printf("%zu seeds in %s\n", seeds.size(), folder.c_str());
  if (argc == 3 && !WriteFile(argv[2], s3m::Write(s3m::DemoSong()))) {
    std::fprintf(stderr, "music_seeds: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
