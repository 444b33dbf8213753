/*
 * Turns the current mesh into screen data that the rasterizers and sprite drawers read.
 * TransformProject walks the 6-byte vertex records at VertexPtr, subtracts the camera position,
 * rotates the result by the camera angles, clamps its depth and looks up a perspective factor to
 * fill ProjectedVertices and VertexDepth. Projection only ever clears VertexFlags, so the flags
 * must be reset beforehand; NormalPass overwrites the flags of vertices from kBoxCorners on
 * whatever they held, so a flag cleared by projection survives only if projection runs after it.
 * BoxVisible reuses the far projection on just the eight box corners, and RotateObject writes a
 * rotated copy of the mesh in the same record layout.
 */
#include "geometry/transform.h"

#include <algorithm>
#include <cstring>

#include "geometry/camera.h"
#include "shell/bytes.h"

namespace geometry {

ScreenPoint ProjectedVertices[kMaxVertices];
uint16_t VertexDepth[kMaxVertices];
uint8_t VertexFlags[kMaxVertices];
TexCoord MapCoords[kMaxVertices];
TexCoord EnvCoords[kMaxVertices];

int32_t PivotX, PivotY, PivotZ;
int32_t ObjAngleX, ObjAngleY, ObjAngleZ;

namespace {

constexpr uint8_t kUsableFlag = 0x7F;
// 160 pixels in 16.16, matching ScreenPoint::x.
constexpr int32_t kCentreX = 160 << 16;
constexpr int32_t kCentreY = 100;

// The pack never holds more vertices than the arrays; the bound keeps a
// stray count from walking off them all the same.
inline uint32_t VerticesToDo() { return std::min<uint32_t>(VertexCount, kMaxVertices); }

// VertexDepth holds kDepthLimit minus the clamped z, so nearer is larger: with the far limit
// 0x8000, z = 1000 gives 31768 and z = 0x7FFF gives 1.
template <int32_t kDepthLimit>
void TransformProject() {
  const uint8_t* record = VertexPtr;
  const uint32_t count = VerticesToDo();
  // Each record is x, y, z as signed 16-bit values at offsets 0, 2 and 4.
  for (uint32_t i = 0; i < count; ++i, record += kVertexBytes) {
    const Vector3 r = RotateByCamera(fx::Sub(shell::LoadS16(record), CamX), fx::Sub(shell::LoadS16(record + 2), CamY),
                                     fx::Sub(shell::LoadS16(record + 4), CamZ));
    int32_t z = r.z;
    // Clamping also keeps z a valid PerspectiveTable index in 0..kDepthLimit-1; a clamped vertex
    // is still projected, only flagged unusable.
    if (z < 0) {
      VertexFlags[i] = 0;
      z = 0;
    } else if (z > kDepthLimit - 1) {
      VertexFlags[i] = 0;
      z = kDepthLimit - 1;
    }
    VertexDepth[i] = static_cast<uint16_t>(kDepthLimit - z);
    const int32_t p = shell::PerspectiveTable[z];
    // y is (r.y * p) >> 15 plus the centre row, cut to 16 bits; x keeps 16.16 precision by
    // shifting left instead.
    ProjectedVertices[i].y = static_cast<int16_t>(fx::Low16(fx::Add(fx::Sar(fx::Mul(r.y, p), 15), kCentreY)));
    // Far to the side near the camera plane this wraps; such a vertex lies
    // far off screen either way and the rasterizers clip per pixel.
    ProjectedVertices[i].x = fx::Add(fx::Shl(fx::Mul(r.x, p), 1), kCentreX);
  }
}

}  // namespace

// The rotation runs about z, then y, then x; each RotatePair takes the partner component left by
// the previous step.
Vector3 RotateByCamera(int32_t x, int32_t y, int32_t z) {
  const RotatedPair xy = RotatePair(x, y, CamAngleZ);
  const RotatedPair xz = RotatePair(xy.a, z, CamAngleY);
  const RotatedPair yz = RotatePair(xy.b, xz.b, CamAngleX);
  return {xz.a, yz.a, yz.b};
}

void TransformProjectFar() { TransformProject<kFarDepthLimit>(); }
void TransformProjectMid() { TransformProject<kMidDepthLimit>(); }
void TransformProjectNear() { TransformProject<kNearDepthLimit>(); }

void ResetVertexFlags() { std::memset(VertexFlags, kUsableFlag, sizeof VertexFlags); }
void ResetBoxFlags() { std::memset(VertexFlags, kUsableFlag, kBoxCorners); }

void NormalPass() {
  const uint32_t count = VerticesToDo();
  const int8_t* normal = NormalPtr;
  for (uint32_t i = kBoxCorners; i < count; ++i, normal += kNormalBytes) {
    // Normals are three signed bytes; their stream starts at the first vertex after the box
    // corners, so the box has no normals.
    const Vector3 r = RotateByCamera(normal[0], normal[1], normal[2]);
    // A normal no longer than 127 keeps z inside the table; a longer one
    // (bad data) is held at its end rather than read past it.
    const int32_t index = std::clamp(r.z + 128, 0, 255);
    // The scale taken from the table depends on how far the normal faces the viewer, and u, v are
    // centred on texel 128.
    const int32_t t = shell::EnvScaleTable[index];
    EnvCoords[i].u = static_cast<uint16_t>(fx::Add(fx::Sar(r.x * t, 7), 128));
    EnvCoords[i].v = static_cast<uint16_t>(fx::Add(fx::Sar(r.y * t, 7), 128));
    // A rotated normal of length up to 127 gives a flag of 1..127; a z of 0 or less hides the
    // vertex.
    VertexFlags[i] = r.z >= 0 ? static_cast<uint8_t>(r.z) : 0;
  }
}

bool BoxVisible() {
  // Only the eight corners are projected, and VertexCount is restored afterwards; their
  // ProjectedVertices and VertexDepth entries are overwritten.
  const uint32_t saved = VertexCount;
  VertexCount = kBoxCorners;
  TransformProjectFar();
  VertexCount = saved;

  // The box is culled only when every corner fails the same test; corners split across two edges
  // keep it visible.
  bool allHidden = true, allRight = true, allLeft = true, allBelow = true, allAbove = true;
  for (uint32_t i = 0; i < kBoxCorners; ++i) {
    const ScreenPoint p = ProjectedVertices[i];
    allHidden = allHidden && VertexFlags[i] == 0;
    // x is in 16.16, so 319 << 16 is the last column.
    allRight = allRight && p.x > (319 << 16);
    allLeft = allLeft && p.x < 0;
    allBelow = allBelow && p.y > 199;
    allAbove = allAbove && p.y < 0;
  }
  return !(allHidden || allRight || allLeft || allBelow || allAbove);
}

void LoadMapCoords(const uint8_t* mapping) {
  const uint32_t count = VerticesToDo();
  // Each mapping entry is 4 bytes: u then v as unsigned 16-bit values.
  for (uint32_t i = 0; i < count; ++i, mapping += 4) {
    MapCoords[i].u = shell::LoadU16(mapping);
    MapCoords[i].v = shell::LoadU16(mapping + 2);
  }
}

void RotateObject(uint8_t* out) {
  const uint8_t* record = VertexPtr;
  for (uint32_t i = 0; i < VertexCount; ++i, record += kVertexBytes, out += kVertexBytes) {
    const int32_t x = fx::Sub(shell::LoadS16(record), PivotX);
    const int32_t y = fx::Sub(shell::LoadS16(record + 2), PivotY);
    const int32_t z = fx::Sub(shell::LoadS16(record + 4), PivotZ);
    // Same z, y, x order as RotateByCamera, but about the pivot: the vertex is moved to it,
    // rotated and moved back, each coordinate cut to 16 bits.
    const RotatedPair xy = RotatePair(x, y, ObjAngleZ);
    const RotatedPair xz = RotatePair(xy.a, z, ObjAngleY);
    const RotatedPair yz = RotatePair(xy.b, xz.b, ObjAngleX);
    shell::StoreS16(out, static_cast<int16_t>(fx::Low16(fx::Add(xz.a, PivotX))));
    shell::StoreS16(out + 2, static_cast<int16_t>(fx::Low16(fx::Add(yz.a, PivotY))));
    shell::StoreS16(out + 4, static_cast<int16_t>(fx::Low16(fx::Add(yz.b, PivotZ))));
  }
}

}  // namespace geometry
