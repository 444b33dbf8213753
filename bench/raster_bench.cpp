// Frames per second of each rasterizer family on a full screen: a tunnel of
// 2,048 textured faces seen from inside, drawn through its scene driver
// (clear, box test, normal pass, transform, faces) once per iteration.
#include <benchmark/benchmark.h>

#include <vector>

#include "geometry/camera.h"
#include "geometry/scene_list_format.h"
#include "render/scene.h"
#include "shell/buffers.h"
#include "shell/tables.h"
#include "tunnel_scene.h"

namespace {

using namespace geometry;
using namespace render;

// Built on the first call and shared by every benchmark; the start-up tables are built before the
// tunnel is made.
const bench::TunnelScene& Tunnel() {
  static const bench::TunnelScene scene = [] {
    shell::BuildStartUpTables();
    return bench::MakeTunnel();
  }();
  return scene;
}

void RunTunnel(benchmark::State& state, void (*driver)(const SceneWord*), RenderKind kind) {
  const bench::TunnelScene& t = Tunnel();
  // The tunnel is const and shared, but the scene list takes a non-const pointer.
  uint8_t* object = const_cast<uint8_t*>(t.object.data());
  // Count, object and kind come first; the pictures follow in the order each kind takes them:
  // surface then mapping, environment alone, or environment, surface, mapping.
  std::vector<SceneWord> list = {CountWord(1), ObjectWord(object), kind};
  if (kind == kTextured) {
    list.push_back(PictureWord(t.surface.data()));
    list.push_back(PictureWord(t.mapping.data()));
  } else if (kind == kEnvMapped) {
    list.push_back(PictureWord(t.environment.data()));
  } else {
    list.push_back(PictureWord(t.environment.data()));
    list.push_back(PictureWord(t.surface.data()));
    list.push_back(PictureWord(t.mapping.data()));
  }
  // One fixed camera, so every rasterizer family draws the same view.
  CamX = 30, CamY = -20, CamZ = -100;
  CamAngleX = -30, CamAngleY = 60, CamAngleZ = 100;
  for (auto _ : state) {
    shell::ClearFrame();
    driver(list.data());
    benchmark::ClobberMemory();
  }
  int covered = 0;
  // Counts the pixels with a nonzero depth, 3 bytes per depth entry over 64,000 pixels, after the
  // last iteration.
  for (int i = 0; i < 64000; ++i) covered += shell::ReadDepth(shell::DepthBuffer + 3 * i) != 0;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["covered"] = covered;
}

void BM_TexturedFar(benchmark::State& s) { RunTunnel(s, DrawScene, kTextured); }
void BM_TexturedNearCue8K(benchmark::State& s) { RunTunnel(s, DrawSceneNear, kTextured); }
void BM_TexturedMidCue16K(benchmark::State& s) { RunTunnel(s, DrawSceneMid, kTextured); }
void BM_EnvMappedFar(benchmark::State& s) { RunTunnel(s, DrawScene, kEnvMapped); }
void BM_EnvMappedMidCue16K(benchmark::State& s) { RunTunnel(s, DrawSceneMid, kEnvMapped); }
void BM_EnvLitTexturedFar(benchmark::State& s) { RunTunnel(s, DrawScene, kEnvLitTextured); }
void BM_EnvGlossTexturedFar(benchmark::State& s) { RunTunnel(s, DrawScene, kEnvGlossTextured); }
BENCHMARK(BM_TexturedFar);
BENCHMARK(BM_TexturedNearCue8K);
BENCHMARK(BM_TexturedMidCue16K);
BENCHMARK(BM_EnvMappedFar);
BENCHMARK(BM_EnvMappedMidCue16K);
BENCHMARK(BM_EnvLitTexturedFar);
BENCHMARK(BM_EnvGlossTexturedFar);

}  // namespace
