/*
 * Assembles a full asset pack in entry order. Entries sit end to end, so an entry's offset is the
 * sum of the sizes before it. Mesh slots get DefaultMesh through PutEntry, which zero-pads the
 * mesh to the entry size. BMP texture entries get MakeBmpTexture seeded by the entry id. All other
 * entries get RawByte, so every slot's content depends on its id. WriteFile stores any of these
 * byte images on disk.
 */
#include "support/pack_builder.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "assets/pack_check.h"
#include "support/mesh_builder.h"

namespace test {

using assets::Entry;
using assets::kEntries;

// Mixes the entry id and the position, and the k >> 8 term shifts the pattern by one every 256
// bytes: entry 1 gives 31 at k = 0 and 32 at k = 256.
uint8_t RawByte(Entry e, uint32_t k) { return static_cast<uint8_t>(static_cast<uint32_t>(e) * 31 + k * 7 + (k >> 8)); }

std::vector<uint8_t> MakeBmpTexture(uint8_t seed) {
  // The whole file is first filled with 0xCD; only the palette and the pixels are overwritten, so
  // the headers stay 0xCD.
  std::vector<uint8_t> bmp(assets::kBmpFileBytes, 0xCD);
  for (uint32_t p = 0; p < 256; ++p) {
    uint8_t* entry = &bmp[assets::kBmpPaletteOffset + 4 * p];
    entry[0] = static_cast<uint8_t>(p + seed);
    entry[1] = static_cast<uint8_t>(255 - p);
    entry[2] = static_cast<uint8_t>(p ^ seed);
    entry[3] = 0xAB;
  }
  for (uint32_t i = 0; i < 65536; ++i) bmp[assets::kBmpPixelOffset + i] = static_cast<uint8_t>(i * 7 + seed);
  return bmp;
}

std::vector<uint8_t> DefaultMesh(Entry e) {
  const auto& info = assets::Info(e);
  const auto id = static_cast<int16_t>(e);
  const auto neg = static_cast<int16_t>(-id);
  if (info.slot == assets::Slot::PointMesh) {
    // The sprite point lists get 11 points, Muszert3 gets 16.
    const size_t count = e == Entry::Muszert3 ? 16 : 11;
    std::vector<Vertex> points;
    for (size_t i = 0; i < count; ++i)
      points.push_back({static_cast<int16_t>(id + i), neg, static_cast<int16_t>(i * 3)});
    return MakePointObject(points);
  }
  return MakePolygonObject({{id, 0, 0}, {0, id, 10}, {neg, 5, 20}, {3, neg, 30}}, {{0, 1, 2}, {1, 2, 3}},
                           {{0, 0, 127}, {127, 0, 0}, {0, -127, 0}, {73, 73, 73}});
}

size_t EntryOffset(Entry e) {
  size_t offset = 0;
  // Sums the sizes of the kEntries items before index e.
  for (uint32_t i = 0; i < static_cast<uint32_t>(e); ++i) offset += kEntries[i].size;
  return offset;
}

void PutEntry(std::vector<uint8_t>& pack, Entry e, const std::vector<uint8_t>& object) {
  const uint32_t size = assets::Info(e).size;
  // Checked before anything is written, so a failed call leaves the pack unchanged.
  if (object.size() > size) throw std::logic_error("object larger than its entry");
  const size_t at = EntryOffset(e);
  // The whole entry is zeroed first, so the bytes past the object become zero padding even when
  // the entry held data before.
  std::fill(pack.begin() + static_cast<ptrdiff_t>(at), pack.begin() + static_cast<ptrdiff_t>(at + size), 0);
  std::copy(object.begin(), object.end(), pack.begin() + static_cast<ptrdiff_t>(at));
}

std::vector<uint8_t> BuildPack() {
  std::vector<uint8_t> pack(assets::kPackBytes, 0);
  size_t at = 0;
  for (const assets::EntryInfo& info : kEntries) {
    // Mesh entries are written at EntryOffset; the other branches use the running offset at.
    if (info.slot == assets::Slot::PolygonMesh || info.slot == assets::Slot::PointMesh) {
      PutEntry(pack, info.id, DefaultMesh(info.id));
    } else if (info.kind == assets::kBmpTexture) {
      const std::vector<uint8_t> bmp = MakeBmpTexture(static_cast<uint8_t>(info.id));
      std::copy(bmp.begin(), bmp.end(), pack.begin() + static_cast<ptrdiff_t>(at));
    } else {
      for (uint32_t k = 0; k < info.size; ++k) pack[at + k] = RawByte(info.id, k);
    }
    at += info.size;
  }
  return pack;
}

void WriteFile(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
  const std::string path = (std::filesystem::path(folder) / name).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  // An empty vector still creates an empty file.
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace test
