#include "geometry/mesh.h"

#include "shell/bytes.h"
#include "shell/fixed.h"

namespace geometry {

using shell::LoadS16;
using shell::LoadU16;

uint32_t VertexCount;
uint8_t* VertexPtr;
uint32_t FaceCount;
uint8_t* FacePtr;
int8_t* NormalPtr;

int32_t MapScaleX, MapScaleY, MapScaleZ;
int32_t MapOffsetX, MapOffsetY, MapOffsetZ;

namespace {

// One projected term: the signed product floored by the shift, the offset
// added in 32 bits, the result kept to 16 bits.
inline int32_t Term(int16_t coord, int32_t scale, int32_t offset) {
  return fx::Low16(fx::Add(fx::Sar(fx::Mul(coord, scale), 10), offset));
}

struct Terms {
  int32_t x, y, z;
};

inline Terms Project(const uint8_t* vertex) {
  return {Term(LoadS16(vertex), MapScaleX, MapOffsetX), Term(LoadS16(vertex + 2), MapScaleY, MapOffsetY),
          Term(LoadS16(vertex + 4), MapScaleZ, MapOffsetZ)};
}

inline void Put(uint8_t*& out, int32_t u, int32_t v) {
  shell::StoreU16(out, static_cast<uint16_t>(u));
  shell::StoreU16(out + 2, static_cast<uint16_t>(v));
  out += 4;
}

}  // namespace

// The built-in particle meshes carry their tag and count from the start.
uint8_t ParticleMeshA[PointObjectBytes(kParticlesA)] = {'1', 'w', 'o', 'b', kParticlesA & 0xFF, kParticlesA >> 8};
uint8_t ParticleMeshB[PointObjectBytes(kParticlesB)] = {'1', 'w', 'o', 'b', kParticlesB & 0xFF, kParticlesB >> 8};

void ParseMesh(uint8_t* object) {
  VertexCount = LoadU16(object + 4);
  VertexPtr = object + 6;
  if (object[0] == kPointObjectTag) return;
  uint8_t* faceCount = object + 6 + kVertexBytes * VertexCount;
  FaceCount = LoadU16(faceCount);
  FacePtr = faceCount + 2;
  NormalPtr = reinterpret_cast<int8_t*>(FacePtr + kFaceBytes * FaceCount);
}

void MapPlanar(int kind, uint8_t* out) {
  const uint8_t* v = VertexPtr;
  for (uint32_t i = 0; i < VertexCount; ++i, v += kVertexBytes) {
    const Terms t = Project(v);
    switch (kind) {
      case 1: Put(out, t.x, t.y); break;
      case 2: Put(out, t.y, t.z); break;
      default: Put(out, t.x, t.z); break;
    }
  }
}

void MapDiagonal(uint8_t* out) {
  const uint8_t* v = VertexPtr;
  for (uint32_t i = 0; i < VertexCount; ++i, v += kVertexBytes) {
    const Terms t = Project(v);
    // Sums wrap in 16 bits and are halved as signed 16-bit values.
    const int32_t u = fx::Low16(t.x + t.y) >> 1;
    const int32_t w = fx::Low16(t.x + t.z) >> 1;
    Put(out, u, w);
  }
}

}  // namespace geometry
