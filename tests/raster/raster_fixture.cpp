/*
 * Test support for the rasterizers. SetMesh loads hand-made vertices into the geometry per-vertex
 * arrays and packs face indices into faceBytes, which FacePtr then points at. Draw runs the real
 * entry for a family, and ReferenceDraw produces the expected picture from the same arrays. Both
 * read the Surface and Environment pointers that UseTestTextures sets, so it must be called before
 * either. ReferenceDraw turns each flagged face into three Corners, and ReferenceFace sorts them
 * by row and walks a long edge against an upper then a lower edge. SpanRow then interpolates
 * across each row and hands every column to Pixel.
 */
#include "raster/raster_fixture.h"

#include <cstring>

#include <gtest/gtest.h>

#include "geometry/mesh.h"
#include "geometry/transform.h"
#include "raster/raster.h"
#include "shell/tables.h"

namespace rastertest {
namespace {

// Backs FacePtr; SetMesh clears it and points FacePtr at its data again, so it must stay unchanged
// while drawing.
std::vector<uint8_t> faceBytes;
// The textures Draw hands the rasterizers and the walk reads.
const uint8_t* Surface = nullptr;
const uint8_t* Environment = nullptr;

// Texels are stored 3 bytes each, with u varying fastest and v selecting a block of 256 texels,
// matching Texel's addressing.
std::vector<uint8_t> MakeTexture(bool environment) {
  std::vector<uint8_t> t(256 * 256 * 3);
  for (int v = 0; v < 256; ++v)
    for (int u = 0; u < 256; ++u) {
      uint8_t* p = &t[static_cast<size_t>((u + 256 * v) * 3)];
      if (environment) {
        p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(u), p[2] = static_cast<uint8_t>(255 - u);
      } else {
        p[0] = static_cast<uint8_t>(u), p[1] = static_cast<uint8_t>(v), p[2] = static_cast<uint8_t>(u ^ v);
      }
    }
  return t;
}

// --- The literal walk -------------------------------------------------------

struct Corner {
  int32_t x, y;
  // x is 16.16 and y a whole row. Every entry of a has its integer value in the high 16 bits.
  uint32_t a[5];  // depth, then the family's coordinate pairs
};

// x and the attributes in a are the values on the current row; xs and s are what one row step adds
// to them.
struct Edge {
  uint32_t x, xs;
  uint32_t a[5], s[5];
};

// attrs is 3 (depth, u, v) or 5 (plus a second u, v pair). hasUnclipped says whether the family
// has an unclipped form. The recip flags choose the reciprocal slope for the long and upper edges
// of each form. spanSigned reads span coordinate differences as signed.
struct Traits {
  int attrs;
  bool hasUnclipped;
  bool recipClipped, recipUnclipped;  // long and upper edges
  bool spanSigned;
};

Traits TraitsOf(Family f) {
  switch (f) {
    case Family::kTextured: return {3, true, true, false, true};
    case Family::kTexturedCue8K:
    case Family::kTexturedCue16K: return {3, true, true, true, true};
    case Family::kEnvMapped:
    case Family::kEnvMappedCue16K: return {3, false, false, false, false};
    // kEnvLit and kEnvGloss land here and carry both coordinate pairs.
    default: return {5, false, false, false, true};
  }
}

// For 0xFFFF0000, HiS gives -1 while HiU gives 65535; depth always goes through HiU.
int32_t HiS(uint32_t v) { return static_cast<int16_t>(v >> 16); }
int32_t HiU(uint32_t v) { return static_cast<int32_t>(v >> 16); }

// With rows 0 the slopes stay zero and the edge stays at from. The reciprocal form drops
// fractional bits: for rows 3 and a difference of 30, 30 x (65536 / 3) = 30 x 21845 = 655350, just
// under 30 << 16 / 3 = 655360. The plain form divides the full 16.16 difference, truncating toward
// zero.
Edge SetUp(const Corner& from, const Corner& to, int n, bool recip) {
  Edge e{};
  e.x = static_cast<uint32_t>(from.x);
  for (int k = 0; k < n; ++k) e.a[k] = from.a[k];
  const int32_t rows = to.y - from.y;
  if (rows == 0) return e;
  e.xs = static_cast<uint32_t>(static_cast<int32_t>(static_cast<uint32_t>(to.x) - static_cast<uint32_t>(from.x)) / rows);
  for (int k = 0; k < n; ++k) {
    if (recip) {
      const int32_t diff = k == 0 ? HiU(to.a[k]) - HiU(from.a[k]) : HiS(to.a[k]) - HiS(from.a[k]);
      e.s[k] = static_cast<uint32_t>(diff) * static_cast<uint32_t>(65536 / rows);
    } else {
      e.s[k] = static_cast<uint32_t>(static_cast<int32_t>(to.a[k] - from.a[k]) / rows);
    }
  }
  return e;
}

void StepEdge(Edge& e, int n, int times = 1) {
  for (int t = 0; t < times; ++t) {
    e.x += e.xs;
    for (int k = 0; k < n; ++k) e.a[k] += e.s[k];
  }
}
// Undoes one step; ReferenceFace needs it because the upper loop steps the long edge one row past
// the middle corner.
void UnstepEdge(Edge& e, int n) {
  e.x -= e.xs;
  for (int k = 0; k < n; ++k) e.a[k] -= e.s[k];
}

// Only the integer parts are used, wrapped to 0..255, so coordinates tile the texture.
const uint8_t* Texel(const uint8_t* t, uint32_t u, uint32_t v) {
  return t + 3 * (((u >> 16) & 255) + 256 * ((v >> 16) & 255));
}

// Rows are 960 bytes (320 x 3), and depth is kept as 16 bits, low byte first, in the first two
// bytes of the pixel's slot. A pixel is written only when its depth is greater than the stored
// one, so equal depth keeps the earlier pixel. The cue families index a 256-entry band of
// DepthCueTable by depth shifted right 5 (8K) or 6 (16K).
void Pixel(Family f, uint8_t* picture, uint8_t* depth, int row, int col, const uint32_t* a) {
  const size_t at = static_cast<size_t>(row * 960 + col * 3);
  const uint32_t d = a[0] >> 16;
  const uint32_t old = depth[at] | (depth[at + 1] << 8);
  if (d <= old) return;
  depth[at] = static_cast<uint8_t>(d), depth[at + 1] = static_cast<uint8_t>(d >> 8);
  uint8_t* p = picture + at;
  for (int c = 0; c < 3; ++c) {
    switch (f) {
      case Family::kTextured: p[c] = Texel(Surface, a[1], a[2])[c]; break;
      case Family::kTexturedCue8K:
        p[c] = shell::DepthCueTable[((d >> 5) & 255) * 256 + Texel(Surface, a[1], a[2])[c]];
        break;
      case Family::kTexturedCue16K:
        p[c] = shell::DepthCueTable[((d >> 6) & 255) * 256 + Texel(Surface, a[1], a[2])[c]];
        break;
      case Family::kEnvMapped: p[c] = Texel(Environment, a[1], a[2])[c]; break;
      case Family::kEnvMappedCue16K:
        p[c] = shell::DepthCueTable[((d >> 6) & 255) * 256 + Texel(Environment, a[1], a[2])[c]];
        break;
      case Family::kEnvLit:
      case Family::kEnvGloss: {
        const uint8_t* table = f == Family::kEnvLit ? shell::DepthCueTable : shell::MulTable;
        p[c] = table[Texel(Environment, a[1], a[2])[c] * 256 + Texel(Surface, a[3], a[4])[c]];
        break;
      }
    }
  }
}

// Covers width + 1 columns from the near edge's column to the far one, stepping in either
// direction. The per-pixel slope is the integer difference times 65536 / width. The clipped form
// skips off-picture columns but still steps the attributes. The unclipped form reports a failure
// and stops the row instead of writing outside the picture.
void SpanRow(Family f, const Traits& t, bool clipped, const Edge& nearE, const Edge& farE, int row, uint8_t* picture,
             uint8_t* depth) {
  const int32_t xs = HiS(nearE.x), xe = HiS(farE.x);
  int32_t width = xe - xs, dir = 1;
  if (width < 0) width = -width, dir = -1;
  uint32_t a[5], s[5] = {};
  for (int k = 0; k < t.attrs; ++k) a[k] = nearE.a[k];
  if (width != 0) {
    const uint32_t r = static_cast<uint32_t>(65536 / width);
    for (int k = 0; k < t.attrs; ++k) {
      const bool sgn = k != 0 && t.spanSigned;
      const int32_t diff = sgn ? HiS(farE.a[k]) - HiS(a[k]) : HiU(farE.a[k]) - HiU(a[k]);
      s[k] = static_cast<uint32_t>(diff) * r;
    }
  }
  int32_t col = xs;
  for (int32_t n = 0; n <= width; ++n, col += dir) {
    if (clipped && (col < 0 || col > 319)) {
    } else {
      if (col < 0 || col > 319 || row < 0 || row > 199) {
        ADD_FAILURE() << "unclipped form would leave the picture at " << col << "," << row;
        return;
      }
      Pixel(f, picture, depth, row, col, a);
    }
    for (int k = 0; k < t.attrs; ++k) a[k] += s[k];
  }
}

// A face is dropped only when all three corners lie past the same screen edge, with x compared in
// 16.16 against 319 << 16. The three swaps sort the corners by row.
void ReferenceFace(Family f, Corner c[3], uint8_t* picture, uint8_t* depth, int form) {
  const Traits t = TraitsOf(f);
  bool outside = false, allRight = true, allBelow = true, allLeft = true, allAbove = true;
  for (int i = 0; i < 3; ++i) {
    const bool r = c[i].x > (319 << 16), b = c[i].y > 199, l = c[i].x < 0, a = c[i].y < 0;
    outside = outside || r || b || l || a;
    allRight &= r, allBelow &= b, allLeft &= l, allAbove &= a;
  }
  if (allRight || allBelow || allLeft || allAbove) return;
  if (c[0].y > c[1].y) std::swap(c[0], c[1]);
  if (c[0].y > c[2].y) std::swap(c[0], c[2]);
  if (c[1].y > c[2].y) std::swap(c[1], c[2]);
  // form overrides the choice; otherwise the clipped walk is used when a corner is outside or the
  // family has no unclipped form.
  bool clipped = outside || !t.hasUnclipped;
  if (form == 0) clipped = false;
  if (form == 1) clipped = true;
  const bool recip = clipped ? t.recipClipped : t.recipUnclipped;
  Edge longE = SetUp(c[0], c[2], t.attrs, recip);
  Edge upper = SetUp(c[0], c[1], t.attrs, recip);
  int row = c[0].y;
  // Rows c[0].y through c[1].y inclusive, so the middle row is drawn by both halves. For example,
  // with rows 0 and 2 the loop runs three times and steps the long edge three times.
  for (int n = 0; n < c[1].y - c[0].y + 1; ++n, ++row) {
    if (!clipped || (row >= 0 && row <= 199)) SpanRow(f, t, clipped, upper, longE, row, picture, depth);
    StepEdge(upper, t.attrs);
    StepEdge(longE, t.attrs);
  }
  // The lower edge always uses the plain slope, whatever the form.
  Edge lower = SetUp(c[1], c[2], t.attrs, false);
  row = c[1].y;
  // Brings the long edge back to row c[1].y, where the lower edge starts.
  UnstepEdge(longE, t.attrs);
  for (int n = 0; n < c[2].y - c[1].y + 1; ++n, ++row) {
    if (!clipped || (row >= 0 && row <= 199)) SpanRow(f, t, clipped, lower, longE, row, picture, depth);
    StepEdge(lower, t.attrs);
    StepEdge(longE, t.attrs);
  }
}

}  // namespace

// Indexed by enum value, so the names must stay in Family's order.
const char* Name(Family f) {
  static const char* const names[] = {"Textured", "TexturedCue8K", "TexturedCue16K", "EnvMapped",
                                      "EnvMappedCue16K", "EnvLit", "EnvGloss"};
  return names[static_cast<int>(f)];
}

void SetMesh(const std::vector<TestVertex>& vertices, const std::vector<std::array<uint16_t, 3>>& faces) {
  using namespace geometry;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const TestVertex& v = vertices[i];
    ProjectedVertices[i] = {v.x, v.y};
    VertexDepth[i] = v.depth;
    MapCoords[i] = {v.u, v.v};
    EnvCoords[i] = {v.eu, v.ev};
    VertexFlags[i] = v.flag;
  }
  faceBytes.clear();
  for (const auto& face : faces)
    for (uint16_t i : face) faceBytes.push_back(static_cast<uint8_t>(i)), faceBytes.push_back(static_cast<uint8_t>(i >> 8));
  VertexCount = static_cast<uint32_t>(vertices.size());
  FaceCount = static_cast<uint32_t>(faces.size());
  FacePtr = faceBytes.data();
}

// The two env-only families get only the environment texture; kEnvLit and kEnvGloss get both.
void Draw(Family f) {
  switch (f) {
    case Family::kTextured: raster::DrawTexturedMesh(Surface); break;
    case Family::kTexturedCue8K: raster::DrawTexturedMeshCue8K(Surface); break;
    case Family::kTexturedCue16K: raster::DrawTexturedMeshCue16K(Surface); break;
    case Family::kEnvMapped: raster::DrawEnvMappedMesh(Environment); break;
    case Family::kEnvMappedCue16K: raster::DrawEnvMappedMeshCue16K(Environment); break;
    case Family::kEnvLit: raster::DrawEnvLitTexturedMesh(Surface, Environment); break;
    case Family::kEnvGloss: raster::DrawEnvGlossTexturedMesh(Surface, Environment); break;
  }
}

// Built once on first call and kept for the rest of the run, so the pointer stays valid.
const uint8_t* SurfaceTexture() {
  static const std::vector<uint8_t> t = MakeTexture(false);
  return t.data();
}
const uint8_t* EnvironmentTexture() {
  static const std::vector<uint8_t> t = MakeTexture(true);
  return t.data();
}
void UseTestTextures() {
  Surface = SurfaceTexture();
  Environment = EnvironmentTexture();
}

void ReferenceDraw(Family f, uint8_t* picture, uint8_t* depth, int form) {
  using namespace geometry;
  const bool env = f == Family::kEnvMapped || f == Family::kEnvMappedCue16K;
  const bool both = f == Family::kEnvLit || f == Family::kEnvGloss;
  const uint8_t* face = FacePtr;
  for (uint32_t n = 0; n < FaceCount; ++n, face += 6) {
    Corner c[3];
    uint8_t flags = 0;
    for (int i = 0; i < 3; ++i) {
      const uint32_t idx = face[2 * i] | (face[2 * i + 1] << 8);
      flags |= VertexFlags[idx];
      c[i].x = ProjectedVertices[idx].x;
      c[i].y = ProjectedVertices[idx].y;
      c[i].a[0] = static_cast<uint32_t>(VertexDepth[idx]) << 16;
      // Env-only and env-lit or env-gloss families take the first pair from EnvCoords; the second
      // pair is always MapCoords.
      const TexCoord first = env || both ? EnvCoords[idx] : MapCoords[idx];
      c[i].a[1] = static_cast<uint32_t>(first.u) << 16;
      c[i].a[2] = static_cast<uint32_t>(first.v) << 16;
      c[i].a[3] = static_cast<uint32_t>(MapCoords[idx].u) << 16;
      c[i].a[4] = static_cast<uint32_t>(MapCoords[idx].v) << 16;
    }
    // A face whose three vertex flags are all zero is skipped. TestVertex defaults each flag to
    // 0x7F, so faces are drawn unless a test clears the flags.
    if (flags == 0) continue;
    ReferenceFace(f, c, picture, depth, form);
  }
}

}  // namespace rastertest
