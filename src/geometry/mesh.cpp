/*
 * Parses a .wob object into the shared current-mesh globals and turns its vertices into per-vertex
 * texture coordinates using the Map scale and offset globals. ParseMesh must run before MapPlanar
 * or MapDiagonal, which walk VertexPtr for VertexCount records. Each vertex passes through
 * Project, which scales, shifts and offsets x, y and z, and Put writes the chosen pair as two u16
 * values. CheckMeshObject walks the same layout against a block size without touching the globals,
 * and MeshFaultText gives each fault a sentence.
 */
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
  // Example: coord 512 with scale 2048 gives 1048576, shifted right by 10 to 1024, plus offset 64
  // gives 1088.
  return fx::Low16(fx::Add(fx::Sar(fx::Mul(coord, scale), 10), offset));
}

struct Terms {
  int32_t x, y, z;
};

// Reads the record's x, y and z from byte offsets 0, 2 and 4 and projects each against its own
// axis's scale and offset.
inline Terms Project(const uint8_t* vertex) {
  return {Term(LoadS16(vertex), MapScaleX, MapOffsetX), Term(LoadS16(vertex + 2), MapScaleY, MapOffsetY),
          Term(LoadS16(vertex + 4), MapScaleZ, MapOffsetZ)};
}

// Advances out by one 4-byte pair, so VertexCount calls fill exactly 4 x VertexCount bytes; the
// casts keep only the low 16 bits.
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
  // The face count follows the vertex records: with NV 10 it sits at 6 + 60 = 66 and the faces at
  // 68, and with NF 4 the normals begin at 68 + 24 = 92.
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

MeshCheck CheckMeshObject(const uint8_t* object, uint32_t blockBytes) {
  MeshCheck c{};
  auto fail = [&c](MeshFault f) {
    c.fault = f;
    return c;
  };
  if (blockBytes < 6) return fail(MeshFault::HeaderPastEnd);
  c.point = object[0] == kPointObjectTag;
  c.vertices = LoadU16(object + 4);
  if (c.vertices > kMaxVertices) return fail(MeshFault::TooManyVertices);
  // Every size below is at most 8 + 6 x 65535 x 2 + 3 x 2048: no 32-bit overflow.
  const uint32_t vertexEnd = 6 + kVertexBytes * c.vertices;
  if (vertexEnd > blockBytes) return fail(MeshFault::VerticesPastEnd);
  if (c.point) {
    c.bytes = vertexEnd;
    return c;
  }
  // Checked before the normal size is worked out, because its NV - 8 would wrap around for fewer
  // than eight vertices.
  if (c.vertices < kBoxCorners) return fail(MeshFault::TooFewVertices);
  if (vertexEnd + 2 > blockBytes) return fail(MeshFault::FacesPastEnd);
  c.faces = LoadU16(object + vertexEnd);
  const uint32_t faceStart = vertexEnd + 2;
  const uint32_t normalStart = faceStart + kFaceBytes * c.faces;
  if (normalStart > blockBytes) return fail(MeshFault::FacesPastEnd);
  // Matches PolygonObjectBytes: for NV 10 and NF 4, 6 + 60 + 2 + 24 + 3 x 2 = 98, the same as 8 +
  // 90 + 24 - 24.
  const uint32_t end = normalStart + kNormalBytes * (c.vertices - kBoxCorners);
  if (end > blockBytes) return fail(MeshFault::NormalsPastEnd);
  c.bytes = end;
  for (uint32_t f = 0; f < c.faces; ++f) {
    for (uint32_t k = 0; k < 3; ++k) {
      const uint32_t v = LoadU16(object + faceStart + kFaceBytes * f + 2 * k);
      if (v >= c.vertices) {
        c.index = f;
        c.value = v;
        return fail(MeshFault::FaceIndex);
      }
    }
  }
  const int8_t* n = reinterpret_cast<const int8_t*>(object + normalStart);
  for (uint32_t v = kBoxCorners; v < c.vertices; ++v, n += kNormalBytes) {
    const uint32_t length2 = static_cast<uint32_t>(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A normal of (127, 0, 0) passes at 16129, while (100, 100, 0) fails at 20000.
    if (length2 > 127u * 127u) {
      c.index = v;
      c.value = length2;
      return fail(MeshFault::NormalTooLong);
    }
  }
  return c;
}

const char* MeshFaultText(MeshFault fault) {
  switch (fault) {
    case MeshFault::None: return "whole";
    case MeshFault::HeaderPastEnd: return "too short to hold a vertex count";
    case MeshFault::TooManyVertices: return "more than 2048 vertices";
    case MeshFault::TooFewVertices: return "a polygon object with fewer than the 8 box corners";
    case MeshFault::VerticesPastEnd: return "vertex records run past the end of the entry";
    case MeshFault::FacesPastEnd: return "face records run past the end of the entry";
    case MeshFault::NormalsPastEnd: return "normal block runs past the end of the entry";
    case MeshFault::FaceIndex: return "a face uses a vertex index at or above the vertex count";
    case MeshFault::NormalTooLong: return "a normal is longer than 127";
  }
  return "unknown fault";
}

}  // namespace geometry
