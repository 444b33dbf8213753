// Writes the pack fuzzer's seed corpus into a folder: every mesh entry of a
// built pack and one entry of every other kind of slot, each intact, as
// pack_fuzz reads them (the entry's number, then its bytes). With a second
// argument, the mesh entries of that pack file (the show's own) as well.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "assets/pack.h"
#include "support/pack_builder.h"

namespace {

bool WriteSeed(const std::string& path, uint32_t entry, const uint8_t* bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint8_t index = static_cast<uint8_t>(entry);
  bool ok = std::fwrite(&index, 1, 1, f) == 1;
  ok = std::fwrite(bytes, 1, assets::kEntries[entry].size, f) == assets::kEntries[entry].size && ok;
  return std::fclose(f) == 0 && ok;
}

bool IsMesh(const assets::EntryInfo& e) {
  return e.slot == assets::Slot::PolygonMesh || e.slot == assets::Slot::PointMesh;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: pack_seeds FOLDER [PACK.dat]\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::vector<uint8_t> built = test::BuildPack();
  std::vector<uint8_t> shown;
  if (argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    shown.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (shown.size() < assets::kPackBytes) {
      std::fprintf(stderr, "pack_seeds: %s is not a whole pack\n", argv[2]);
      return 1;
    }
  }
  std::set<assets::Slot> kinds;
  int written = 0;
  for (uint32_t i = 0; i < assets::kEntryCount; ++i) {
    const assets::EntryInfo& e = assets::kEntries[i];
    const size_t at = test::EntryOffset(e.id);
    if (IsMesh(e) || kinds.insert(e.slot).second) {
      char name[32];
      std::snprintf(name, sizeof name, "/built-%03u", i + 1);
      if (!WriteSeed(folder + name, i, built.data() + at)) {
        std::fprintf(stderr, "pack_seeds: cannot write %s%s\n", folder.c_str(), name);
        return 1;
      }
      ++written;
    }
    if (!shown.empty() && IsMesh(e)) {
      char name[32];
      std::snprintf(name, sizeof name, "/shown-%03u", i + 1);
      if (!WriteSeed(folder + name, i, shown.data() + at)) return 1;
      ++written;
    }
  }
  std::printf("%d seeds in %s\n", written, folder.c_str());
  return 0;
}
