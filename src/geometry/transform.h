// Vertex transformation, perspective projection and visibility.
//
// Every operation works on the current mesh (VertexCount, VertexPtr,
// NormalPtr) and fills the per-vertex arrays that the rasterizers and the
// sprite drawers read. x grows to the right, y downward, z away from the
// viewer; angles are 4096 per turn and only their low 12 bits count.
#pragma once

#include <cstdint>

#include "geometry/mesh.h"
#include "shell/fixed.h"
#include "shell/tables.h"

namespace geometry {

// Screen position: x in 16.16 pixels (160.0 is the centre column), y in
// whole rows (100 is the centre row).
struct ScreenPoint {
  int32_t x;
  int16_t y;
};

// A texture coordinate pair in texels; the rasterizers wrap it at 256.
struct TexCoord {
  uint16_t u, v;
};

extern ScreenPoint ProjectedVertices[kMaxVertices];
extern uint16_t VertexDepth[kMaxVertices];  // DepthLimit - clamped z: 1..DepthLimit, larger is nearer
extern uint8_t VertexFlags[kMaxVertices];   // 0 = hidden, anything else usable
extern TexCoord MapCoords[kMaxVertices];    // copied from a mapping array
extern TexCoord EnvCoords[kMaxVertices];    // from the rotated normals

// Rotation of objects about a pivot; only RotateObject reads these.
extern int32_t PivotX, PivotY, PivotZ;
extern int32_t ObjAngleX, ObjAngleY, ObjAngleZ;

// Depth ranges of the three transform variants.
constexpr int32_t kFarDepthLimit = 0x8000;
constexpr int32_t kMidDepthLimit = 0x4000;
constexpr int32_t kNearDepthLimit = 0x2000;

struct RotatedPair {
  int32_t a, b;
};

// a' = (cos a + sin b) >> 11, b' = (cos b - sin a) >> 11, with the tables'
// 2048-scaled entries; every sum and product wraps in 32 bits.
inline RotatedPair RotatePair(int32_t a, int32_t b, int32_t angle) {
  const int32_t sn = shell::SineTable[static_cast<uint32_t>(angle) & shell::kAngleMask];
  const int32_t cs = shell::CosineTable[static_cast<uint32_t>(angle) & shell::kAngleMask];
  return {fx::Sar(fx::Add(fx::Mul(cs, a), fx::Mul(sn, b)), 11), fx::Sar(fx::Sub(fx::Mul(cs, b), fx::Mul(sn, a)), 11)};
}

struct Vector3 {
  int32_t x, y, z;
};

// The camera rotation: about z first, then y, then x.
Vector3 RotateByCamera(int32_t x, int32_t y, int32_t z);

// Project every vertex of the current mesh into ProjectedVertices and
// VertexDepth; a vertex whose depth has to be clamped into 0..DepthLimit-1
// gets flag 0 (flags are never set non-zero here).
void TransformProjectFar();
void TransformProjectMid();
void TransformProjectNear();

void ResetVertexFlags();  // all 2048 flags to 0x7F
void ResetBoxFlags();     // the eight box-corner flags to 0x7F

// EnvCoords and VertexFlags of vertices 8.. from the rotated normals: a
// vertex whose normal turns away from the viewer (z <= 0) gets flag 0.
void NormalPass();

// False when the object's bounding box (vertices 0..7, far range) lies wholly
// beyond one screen edge or wholly out of depth range. The caller has reset
// the eight box flags first.
bool BoxVisible();

// Copies VertexCount (u, v) entries of a mapping array into MapCoords.
void LoadMapCoords(const uint8_t* mapping);

// Writes the current mesh's vertices rotated about the pivot by the object
// angles, 6 bytes per vertex, to out.
void RotateObject(uint8_t* out);

}  // namespace geometry
