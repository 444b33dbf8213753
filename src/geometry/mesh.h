// The .wob mesh object and the current-mesh variables.
//
// Layout (little-endian): byte 0 kind ('1' = PointObject, anything else a
// PolygonObject), bytes 1..3 unread, u16 vertex count NV at 4, NV records of
// s16 x, y, z from 6. A PolygonObject follows with u16 face count NF, NF
// records of three u16 vertex indices, and one s8 nx, ny, nz per vertex from
// index 8 on (the first eight vertices are the corners of a bounding box).
#pragma once

#include <cstdint>

namespace geometry {

constexpr uint32_t kMaxVertices = 2048;  // capacity of the per-vertex arrays
constexpr uint32_t kBoxCorners = 8;
constexpr uint32_t kVertexBytes = 6;
constexpr uint32_t kFaceBytes = 6;
constexpr uint32_t kNormalBytes = 3;
constexpr uint8_t kPointObjectTag = '1';

constexpr uint32_t PolygonObjectBytes(uint32_t nv, uint32_t nf) { return 8 + 9 * nv + 6 * nf - 24; }
constexpr uint32_t PointObjectBytes(uint32_t nv) { return 6 + 6 * nv; }

// The current mesh, set by ParseMesh.
extern uint32_t VertexCount;
extern uint8_t* VertexPtr;  // first vertex record
extern uint32_t FaceCount;
extern uint8_t* FacePtr;    // first face record
extern int8_t* NormalPtr;   // normal of vertex 8

// Mapping parameters: scales in 1/1024, offsets in texels. Kept between calls.
extern int32_t MapScaleX, MapScaleY, MapScaleZ;
extern int32_t MapOffsetX, MapOffsetY, MapOffsetZ;

// Makes object the current mesh. A PointObject sets only the vertex pair and
// leaves the face and normal pointers of the last PolygonObject in place.
void ParseMesh(uint8_t* object);

// Mapping arrays: per vertex a u16 u and a u16 v, 4 bytes, in texels.
// kind 1 projects along z (u = X, v = Y), 2 along x (Y, Z), 3 along y (X, Z).
void MapPlanar(int kind, uint8_t* out);
// u = (X + Y) / 2, v = (X + Z) / 2 in 16-bit arithmetic.
void MapDiagonal(uint8_t* out);

// What CheckMeshObject found wrong with an object, if anything. Each of these
// would let the transforms or rasterizers read or write outside their arrays.
enum class MeshFault : uint8_t {
  None,
  HeaderPastEnd,     // fewer than 6 bytes: no vertex count
  TooManyVertices,   // NV above kMaxVertices
  TooFewVertices,    // a PolygonObject without its eight box corners
  VerticesPastEnd,   // vertex records run past the end of the block
  FacesPastEnd,      // face count or face records run past the end
  NormalsPastEnd,    // the normal block runs past the end
  FaceIndex,         // a face corner at or above NV
  NormalTooLong,     // a normal longer than 127, which could rotate out of -128..127
};

struct MeshCheck {
  MeshFault fault;
  bool point;         // a PointObject (tag '1')
  uint32_t vertices;  // NV (as read, even when faulty)
  uint32_t faces;     // NF of a PolygonObject whose face count lies inside the block
  uint32_t bytes;     // the object's own size when it is whole (the block may be longer)
  uint32_t index;     // FaceIndex: the face; NormalTooLong: the vertex
  uint32_t value;     // FaceIndex: the corner's vertex index; NormalTooLong: squared length
};

// Checks one object stored in a block of blockBytes bytes, reading nothing
// outside the block. Stops at the first fault.
MeshCheck CheckMeshObject(const uint8_t* object, uint32_t blockBytes);
const char* MeshFaultText(MeshFault fault);

// The two particle meshes built into the program: PointObjects "1wob" of 400
// and 250 vertices, all zero at start, no box corners.
constexpr uint32_t kParticlesA = 400;
constexpr uint32_t kParticlesB = 250;
extern uint8_t ParticleMeshA[PointObjectBytes(kParticlesA)];
extern uint8_t ParticleMeshB[PointObjectBytes(kParticlesB)];

}  // namespace geometry
