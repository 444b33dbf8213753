#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/message.h"
#include "assets/pack.h"
#include "assets/pack_check.h"
#include "shell/buffers.h"
#include "shell/bytes.h"

namespace {

void BM_ExpandBmpTexture(benchmark::State& state) {
  std::vector<uint8_t> bmp(assets::kBmpFileBytes);
  for (size_t i = 0; i < bmp.size(); ++i) bmp[i] = static_cast<uint8_t>(i * 13);
  std::vector<uint8_t> texture(assets::kTextureBytes);
  for (auto _ : state) {
    assets::ExpandBmpTexture(bmp.data(), texture.data());
    benchmark::DoNotOptimize(texture.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * assets::kBmpFileBytes);
}
BENCHMARK(BM_ExpandBmpTexture);

// The whole pass over a pack-sized file (from the page cache).
void BM_ReadPack(benchmark::State& state) {
  const std::string path = (std::filesystem::temp_directory_path() / "hollowmoor_bench_pack.dat").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::vector<uint8_t> zeros(assets::kPackBytes, 0);
  std::fwrite(zeros.data(), 1, zeros.size(), f);
  std::fclose(f);
  for (auto _ : state) {
    const assets::PackResult r = assets::ReadPack(assets::PackDirectory.data(), path.c_str());
    if (r.status != assets::PackStatus::Loaded) state.SkipWithError("pack not read");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * assets::kPackBytes);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadPack)->Unit(benchmark::kMillisecond);

// Every mesh slot filled with the largest sound polygon or point object its
// entry holds: the check after loading at its most expensive.
void BM_ValidatePack(benchmark::State& state) {
  for (const assets::EntryInfo& e : assets::kEntries) {
    uint8_t* o = assets::SlotOf(e.id);
    if (e.slot == assets::Slot::PointMesh) {
      o[0] = '1';
      shell::StoreU16(o + 4, static_cast<uint16_t>((e.size - 6) / 6));
    } else if (e.slot == assets::Slot::PolygonMesh) {
      // As many vertices as fit, then faces over vertices 8..10 in the rest.
      // 3muszer.wob is drawn with the mapping of an 83-point object.
      const uint32_t nv = e.id == assets::Entry::Muszer3 ? 83 : (e.size + 16) / 9 - 2;
      const uint32_t nf = (e.size + 16 - 9 * nv) / 6;
      o[0] = '0';
      shell::StoreU16(o + 4, static_cast<uint16_t>(nv));
      uint8_t* faces = o + 6 + 6 * nv;
      shell::StoreU16(faces, static_cast<uint16_t>(nf));
      for (uint32_t f = 0; f < nf; ++f)
        for (uint32_t k = 0; k < 3; ++k) shell::StoreU16(faces + 2 + 6 * f + 2 * k, static_cast<uint16_t>(8 + k));
    }
  }
  assets::PackProblem problems[4];
  if (assets::ValidatePack(problems, 4) != 0) state.SkipWithError("the filled slots should be sound");
  for (auto _ : state) {
    const uint32_t count = assets::ValidatePack(problems, 4);
    benchmark::DoNotOptimize(count);
  }
}
BENCHMARK(BM_ValidatePack)->Unit(benchmark::kMicrosecond);

void BM_DrawMessage(benchmark::State& state) {
  for (auto _ : state) {
    assets::DrawMessage(assets::kFileNotFound, assets::kFileNotFoundX, assets::kFileNotFoundY);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawMessage);

}  // namespace
