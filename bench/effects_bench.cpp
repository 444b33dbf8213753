// Per-frame 2D passes, one call per iteration.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "effects/columns.h"
#include "effects/fade.h"
#include "effects/overlay.h"
#include "effects/twirl.h"
#include "effects/wave.h"
#include "geometry/camera_path.h"
#include "geometry/mesh.h"
#include "geometry/particles.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/tables.h"

namespace {

using namespace effects;

// Builds the multiplication tables the passes need, then fills the live and saved frames with two
// different patterns, so blends and fades never run over flat data; the (i >> 9) term shifts the
// live pattern every 512 bytes.
void FillPicture() {
  shell::BuildMulTables();
  for (int i = 0; i < shell::kFrameBytes; ++i) {
    shell::FrameBuffer[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    shell::SavedFrame[i] = static_cast<uint8_t>(i * 3);
  }
}

void BM_FadeFrameBlack(benchmark::State& state) {
  FillPicture();
  // The picture is filled once, before timing, and the level stays at 200 for every iteration.
  FadeLevel = 200;
  for (auto _ : state) {
    FadeFrameBlack();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FadeFrameBlack)->Unit(benchmark::kMicrosecond);

void BM_FadeFrameWhite(benchmark::State& state) {
  FillPicture();
  FadeLevel = 200;
  for (auto _ : state) {
    FadeFrameWhite();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FadeFrameWhite)->Unit(benchmark::kMicrosecond);

void BM_BlendSavedFrame(benchmark::State& state) {
  FillPicture();
  // A fixed weight of 180 for every timed blend of the saved frame into the live one.
  BlendWeight = 180;
  for (auto _ : state) {
    BlendSavedFrame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlendSavedFrame)->Unit(benchmark::kMicrosecond);

void BM_AddLogo(benchmark::State& state) {
  FillPicture();
  std::vector<uint8_t> logo(kLogoBytes);
  for (int i = 0; i < kLogoBytes; ++i) logo[i] = static_cast<uint8_t>(i);
  LogoLevel = 180;
  for (auto _ : state) {
    // The logo bytes run 0, 1, 2 and wrap at 256.
    AddLogo(logo, 32, 70);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AddLogo)->Unit(benchmark::kMicrosecond);

void BM_DrawCaptionGlow(benchmark::State& state) {
  FillPicture();
  std::vector<uint8_t> caption(kCaptionBytes);
  for (int i = 0; i < kCaptionBytes; ++i) caption[i] = static_cast<uint8_t>(i % 8);
  // One untimed call first, so every timed call follows an earlier one.
  DrawCaptionGlow(caption, 191, 175);
  for (auto _ : state) {
    shell::DemoClock.EffectMs = 34;  // one radius step per frame, as at 30 frames a second
    DrawCaptionGlow(caption, 191, 175);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCaptionGlow)->Unit(benchmark::kMicrosecond);

void BM_ShadeTunnelTexture(benchmark::State& state) {
  FillPicture();
  std::vector<uint8_t> texture(kTextureBytes);
  for (int i = 0; i < kTextureBytes; ++i) texture[i] = static_cast<uint8_t>(i * 13);
  // Two wave tables at different amplitudes, both built before timing.
  WaveAmplitude = 100;
  BuildWaveTable(WaveTableA);
  WaveAmplitude = 140;
  BuildWaveTable(WaveTableB);
  uint8_t phase = 0;
  for (auto _ : state) {
    // phase is a uint8_t, so it wraps from 255 to 0 and the loop cycles through all 256 phases.
    ShadeTunnelTexture(phase++, texture);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShadeTunnelTexture)->Unit(benchmark::kMicrosecond);

void BM_TwirlWindow(benchmark::State& state) {
  FillPicture();
  std::vector<uint8_t> map(kTwirlMapBytes);
  // Values run from -20 to 20 and wrap into uint8_t: i = 1 gives 37 - 20 = 17, i = 2 gives 74 % 41
  // - 20 = 13, and -20 is stored as 236.
  for (int i = 0; i < kTwirlMapBytes; ++i) map[i] = static_cast<uint8_t>((i * 37) % 41 - 20);
  TwirlX = 96;
  TwirlY = 36;
  TwirlAmount = 220;
  for (auto _ : state) {
    TwirlWindow(map);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_TwirlWindow)->Unit(benchmark::kMicrosecond);

void BM_DrawColumns(benchmark::State& state) {
  FillPicture();
  // Heights stay within 160..255, since (i * 7) % 96 is at most 95.
  for (int i = 0; i < kColumnHeightBytes; ++i) ColumnHeightMap[i] = static_cast<uint8_t>(160 + (i * 7) % 96);
  for (int i = 0; i < kColumnColourBytes; ++i) ColumnColourMap[i] = static_cast<uint8_t>(i);
  WaveAmplitude = 60;
  BuildWaveTable(WaveTableA);
  WaveAmplitude = 180;
  BuildWaveTable(WaveTableB);
  int32_t ticks = 0;
  for (auto _ : state) {
    // ticks grows by 7 per iteration and spin moves at half the rate of twist: at the fourth
    // iteration ticks is 21, spin 10 and twist 21.
    ColumnSpin = ticks / 2;
    ColumnTwist = ticks;
    ticks += 7;
    DrawColumns();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawColumns)->Unit(benchmark::kMicrosecond);

void BM_BlendColumnMaps(benchmark::State& state) {
  // Each buffer is a picture's pixels followed by a map's bytes; the maps blend from 10 to 250 at
  // a fixed MapBlend of 100.
  std::vector<uint8_t> from(kColourBmpPixels + kColumnColourBytes, 10), to(kColourBmpPixels + kColumnColourBytes, 250);
  std::vector<uint8_t> fromH(kHeightBmpPixels + kColumnHeightBytes, 10), toH(kHeightBmpPixels + kColumnHeightBytes, 250);
  MapBlend = 100;
  for (auto _ : state) {
    BlendColumnColours(from, to);
    BlendColumnHeights(fromH, toH);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BlendColumnMaps)->Unit(benchmark::kMicrosecond);

void BM_ParticleUpdate400(benchmark::State& state) {
  // The mesh is parsed once, outside the timed loop.
  geometry::ParseMesh(geometry::ParticleMeshA);
  for (auto _ : state) {
    // Set again before every update, so each step covers the same time.
    shell::DemoClock.EffectMs = 34;
    geometry::ParticleUpdate(geometry::ParticleStateA);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ParticleUpdate400)->Unit(benchmark::kMicrosecond);

}  // namespace
