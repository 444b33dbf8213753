// Writes the fuzzer's seed corpus into a folder: the small modules that use
// every command, and larger ones cut down from whole songs (several
// patterns, samples of thousands of frames, 8- and 16-bit), so that the
// fuzzer starts from inputs of the size real modules have. With a second
// argument it also writes the whole 32-channel demo song there, the module
// to render and listen to (too big to be a good seed as it stands).
#include <cstdio>
#include <string>
#include <vector>

#include "support/s3m_songs.h"

#ifdef HOLLOWMOOR_SONGGEN
#include "composition.h"
#endif

namespace {

// A song cut down: its first `orders` orders (and only the patterns they
// play), every sample at most `frames` long with its loop kept inside.
std::vector<uint8_t> CutDown(s3m::Module m, size_t orders, size_t frames) {
  std::vector<uint8_t> kept;
  for (uint8_t o : m.orders) {
    if (kept.size() == orders || o == 255) break;
    kept.push_back(o);
  }
  kept.push_back(255);
  for (size_t p = 0; p < m.patterns.size(); ++p) {
    bool played = false;
    for (uint8_t o : kept) played |= o == p;
    if (!played) m.patterns[p] = s3m::Pattern{};
  }
  m.orders = kept;
  for (s3m::Instrument& i : m.instruments) {
    if (i.samples.size() > frames) i.samples.resize(frames);
    if (i.rawSamples.size() > frames * (i.sixteenBit ? 2 : 1)) i.rawSamples.resize(frames * (i.sixteenBit ? 2 : 1));
    if (i.loopEnd > frames) i.loopEnd = static_cast<uint32_t>(frames);
    if (i.loopBegin >= i.loopEnd) i.loop = false;
  }
  return s3m::Write(m);
}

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
  std::vector<std::vector<uint8_t>> seeds = s3m::SeedModules();
  const s3m::Module demo = s3m::DemoSong();
  for (size_t frames : {1000, 4000, 12000}) seeds.push_back(CutDown(demo, 4, frames));
#ifdef HOLLOWMOOR_SONGGEN
  const s3m::Module soundtrack = songgen::Compose().module;
  struct Cut {
    size_t orders, frames;
  };
  for (const Cut& c : {Cut{2, 2000}, Cut{4, 6000}, Cut{8, 3000}, Cut{3, 12000}})
    seeds.push_back(CutDown(soundtrack, c.orders, c.frames));
#endif
  for (size_t i = 0; i < seeds.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/seed%02zu.s3m", i);
    if (!WriteFile(folder + name, seeds[i])) {
      std::fprintf(stderr, "music_seeds: cannot write %s%s\n", folder.c_str(), name);
      return 1;
    }
  }
  size_t largest = 0;
  for (const auto& seed : seeds) largest = seed.size() > largest ? seed.size() : largest;
  std::printf("%zu seeds in %s, the largest %zu bytes\n", seeds.size(), folder.c_str(), largest);
  if (argc == 3 && !WriteFile(argv[2], s3m::Write(s3m::DemoSong()))) {
    std::fprintf(stderr, "music_seeds: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
