// The three rasterizer families over the shared scan-conversion core. Each
// filler below differs from the others only in its corner attributes, its
// slope methods, how its span reads coordinates and how a pixel is coloured.
#include "raster/raster.h"

#include "geometry/mesh.h"
#include "geometry/transform.h"
#include "raster/scan_core.h"
#include "shell/tables.h"

namespace raster {
namespace {

using geometry::EnvCoords;
using geometry::MapCoords;
using geometry::ProjectedVertices;
using geometry::VertexDepth;

// A vertex's 16-bit value in the upper half of a 16.16 attribute.
inline int32_t Whole16(uint16_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v) << 16); }

// Texel (hi(u) & 255, hi(v) & 255) of a 256x256 texture of 3-byte texels.
inline const uint8_t* Texel(const uint8_t* texture, int32_t u, int32_t v) {
  const uint32_t column = fx::HiU(u) & 255;
  const uint32_t row = fx::HiU(v) & 255;
  return texture + 3 * (column + (row << 8));
}

template <int N>
inline void GatherPosition(TriangleCorner<N>& c, uint32_t i) {
  c.x = ProjectedVertices[i].x;
  c.y = ProjectedVertices[i].y;
  c.a[0] = Whole16(VertexDepth[i]);
}

struct TexelShader {
  const uint8_t* texture;
  void operator()(uint8_t* pixel, uint32_t, const int32_t* a) const {
    const uint8_t* t = Texel(texture, a[1], a[2]);
    pixel[0] = t[0];
    pixel[1] = t[1];
    pixel[2] = t[2];
  }
};

// One DepthCueTable row, chosen by the pixel's depth, serves all three bytes.
template <unsigned kShift>
struct CueShader {
  const uint8_t* texture;
  void operator()(uint8_t* pixel, uint32_t d, const int32_t* a) const {
    const uint8_t* t = Texel(texture, a[1], a[2]);
    const uint8_t* row = shell::DepthCueTable + (((d >> kShift) & 255) << 8);
    pixel[0] = row[t[0]];
    pixel[1] = row[t[1]];
    pixel[2] = row[t[2]];
  }
};

// The environment byte picks the table row, the surface byte the column.
struct LightShader {
  const uint8_t* surface;
  const uint8_t* environment;
  const uint8_t* table;
  void operator()(uint8_t* pixel, uint32_t, const int32_t* a) const {
    const uint8_t* e = Texel(environment, a[1], a[2]);
    const uint8_t* s = Texel(surface, a[3], a[4]);
    pixel[0] = table[(e[0] << 8) | s[0]];
    pixel[1] = table[(e[1] << 8) | s[1]];
    pixel[2] = table[(e[2] << 8) | s[2]];
  }
};

// Surface texture by MapCoords. The plain filler's clipped form walks its
// long and upper edges by reciprocal; its unclipped form divides exactly.
template <class S, Slope kUnclipped>
struct SurfaceFamily {
  static constexpr int kAttrs = 3;
  static constexpr Slope kClippedSlope = Slope::kReciprocal;
  static constexpr Slope kUnclippedSlope = kUnclipped;
  static constexpr bool kHasUnclippedForm = true;
  static constexpr bool kSpanCoordsSigned = true;
  using Shader = S;
  static void Gather(TriangleCorner<kAttrs>& c, uint32_t i) {
    GatherPosition(c, i);
    c.a[1] = Whole16(MapCoords[i].u);
    c.a[2] = Whole16(MapCoords[i].v);
  }
};

using FillTexturedTriangle = SurfaceFamily<TexelShader, Slope::kExact>;
using FillTexturedTriangleCue8K = SurfaceFamily<CueShader<5>, Slope::kReciprocal>;
using FillTexturedTriangleCue16K = SurfaceFamily<CueShader<6>, Slope::kReciprocal>;

// Environment texture by EnvCoords: exact slopes everywhere, clipped form
// only, and the span reads the coordinates' integer parts unsigned.
template <class S>
struct EnvFamily {
  static constexpr int kAttrs = 3;
  static constexpr Slope kClippedSlope = Slope::kExact;
  static constexpr Slope kUnclippedSlope = Slope::kExact;
  static constexpr bool kHasUnclippedForm = false;
  static constexpr bool kSpanCoordsSigned = false;
  using Shader = S;
  static void Gather(TriangleCorner<kAttrs>& c, uint32_t i) {
    GatherPosition(c, i);
    c.a[1] = Whole16(EnvCoords[i].u);
    c.a[2] = Whole16(EnvCoords[i].v);
  }
};

using FillEnvMappedTriangle = EnvFamily<TexelShader>;
using FillEnvMappedTriangleCue16K = EnvFamily<CueShader<6>>;

// Both pairs, environment first: exact slopes, clipped form only, signed
// coordinates in the span. The lit and gloss fillers differ only in table.
struct FillEnvLightTriangle {
  static constexpr int kAttrs = 5;
  static constexpr Slope kClippedSlope = Slope::kExact;
  static constexpr Slope kUnclippedSlope = Slope::kExact;
  static constexpr bool kHasUnclippedForm = false;
  static constexpr bool kSpanCoordsSigned = true;
  using Shader = LightShader;
  static void Gather(TriangleCorner<kAttrs>& c, uint32_t i) {
    GatherPosition(c, i);
    c.a[1] = Whole16(EnvCoords[i].u);
    c.a[2] = Whole16(EnvCoords[i].v);
    c.a[3] = Whole16(MapCoords[i].u);
    c.a[4] = Whole16(MapCoords[i].v);
  }
};

template <class F>
void Draw(const typename F::Shader& shader) {
  DrawMesh<F>(shader, geometry::FacePtr, geometry::FaceCount, geometry::VertexFlags);
}

}  // namespace

void DrawTexturedMesh(const uint8_t* surface) { Draw<FillTexturedTriangle>({surface}); }
void DrawTexturedMeshCue8K(const uint8_t* surface) { Draw<FillTexturedTriangleCue8K>({surface}); }
void DrawTexturedMeshCue16K(const uint8_t* surface) { Draw<FillTexturedTriangleCue16K>({surface}); }

void DrawEnvMappedMesh(const uint8_t* environment) { Draw<FillEnvMappedTriangle>({environment}); }
void DrawEnvMappedMeshCue16K(const uint8_t* environment) { Draw<FillEnvMappedTriangleCue16K>({environment}); }

void DrawEnvLitTexturedMesh(const uint8_t* surface, const uint8_t* environment) {
  Draw<FillEnvLightTriangle>({surface, environment, shell::DepthCueTable});
}
void DrawEnvGlossTexturedMesh(const uint8_t* surface, const uint8_t* environment) {
  Draw<FillEnvLightTriangle>({surface, environment, shell::MulTable});
}

}  // namespace raster
