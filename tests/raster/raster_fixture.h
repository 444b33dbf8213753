// Helpers for driving the rasterizers from hand-set per-vertex arrays, and a
// literal, row-by-row and pixel-by-pixel walk of the scan conversion that
// the tests use as the expected picture.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace rastertest {

enum class Family { kTextured, kTexturedCue8K, kTexturedCue16K, kEnvMapped, kEnvMappedCue16K, kEnvLit, kEnvGloss };
constexpr Family kAllFamilies[] = {Family::kTextured,  Family::kTexturedCue8K,   Family::kTexturedCue16K,
                                   Family::kEnvMapped, Family::kEnvMappedCue16K, Family::kEnvLit,
                                   Family::kEnvGloss};
const char* Name(Family f);

struct TestVertex {
  int32_t x;  // 16.16
  int16_t y;
  uint16_t depth;
  uint16_t u = 0, v = 0;    // MapCoords
  uint16_t eu = 0, ev = 0;  // EnvCoords
  uint8_t flag = 0x7F;
};

// Writes the vertices into the per-vertex arrays (from index 0) and makes the
// faces the current mesh's faces.
void SetMesh(const std::vector<TestVertex>& vertices, const std::vector<std::array<uint16_t, 3>>& faces);

// Runs the family's entry on the current mesh.
void Draw(Family f);

// 256x256 textures whose texels say where they were read: surface texel
// (u, v) = (u, v, u ^ v), environment texel (u, v) = (v, u, 255 - u).
const uint8_t* SurfaceTexture();
const uint8_t* EnvironmentTexture();
// Makes the two test textures the ones Draw and ReferenceDraw use.
void UseTestTextures();

// The expected result of Draw(f) on the current mesh, drawn into the given
// 192000-byte picture and depth copies by the literal walk. form: -1 lets
// the face loop choose, 0 forces the unclipped form, 1 the clipped one.
void ReferenceDraw(Family f, uint8_t* picture, uint8_t* depth, int form = -1);

}  // namespace rastertest
