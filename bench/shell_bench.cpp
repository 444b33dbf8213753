/*
 * Times clearing the frame and copying it into a 32-bit surface.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/picture.h"
#include "shell/buffers.h"
#include "shell/tables.h"

namespace {

void BM_ClearFrame(benchmark::State& state) {
  for (auto _ : state) {
    shell::ClearFrame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearFrame);

void BM_CopyFrameTo32(benchmark::State& state) {
  // A surface of 200 rows, 1,280 bytes apart, matching the pitch passed to the copy.
  std::vector<uint8_t> surface(1280 * 200);
  for (auto _ : state) {
    platform::CopyFrameTo32(shell::FrameBuffer, surface.data(), 1280);
    benchmark::DoNotOptimize(surface.data());
  }
}
BENCHMARK(BM_CopyFrameTo32);

}  // namespace
