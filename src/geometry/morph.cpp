#include "geometry/morph.h"

#include <algorithm>

#include "geometry/camera_path.h"
#include "geometry/easing.h"
#include "geometry/mesh.h"
#include "shell/bytes.h"
#include "shell/clock.h"
#include "shell/fixed.h"

namespace geometry {

const MorphKey HeadMorphKeys[kHeadMorphKeyCount] = {
    {0, 0},    {2000, 0}, {2500, 1}, {3000, 0}, {3800, 2}, {4200, 3}, {4400, 0},
    {4600, 2}, {5000, 2}, {5300, 0}, {5600, 3}, {6400, 3}, {6700, 4}, {40000, 0},
};

MorphState Morph;
uint32_t MorphWeight;
uint32_t MorphShapeA;
uint32_t MorphShapeB;

namespace {

void EnterSegment(uint32_t index) {
  Morph.keyIndex = index;
  Morph.current = Morph.keys[index];
  Morph.next = index + 1 < Morph.count ? Morph.keys[index + 1] : Morph.current;
  Morph.segmentEnd = Morph.next.time;
}

// One coordinate: a + ((b - a) w >> 12), signed, arithmetic shift.
inline int32_t Blend(int32_t a, int32_t b, int32_t w) { return fx::Add(a, fx::Sar(fx::Mul(b - a, w), 12)); }

}  // namespace

void MorphStart(std::span<const MorphKey> keys) {
  Morph.keys = keys.data();
  Morph.count = static_cast<uint32_t>(keys.size());
  if (Morph.count == 0) {
    Morph.keys = nullptr;
    return;
  }
  EnterSegment(0);
}

void MorphUpdate() {
  if (Morph.keys == nullptr) return;
  const uint32_t now = shell::DemoClock.SceneTicks;
  // The key after the next one must exist to move on: the list has no count
  // of its own in the show, its far last key bounds it.
  if (now > Morph.segmentEnd && Morph.keyIndex + 2 < Morph.count) EnterSegment(Morph.keyIndex + 1);
  const uint32_t t = SegmentFraction(now, Morph.current.time, Morph.next.time);
  MorphWeight = static_cast<uint32_t>(EaseInOutTable[std::min(t, kLastEaseEntry)]);
  // A shape index beyond the table would name no shape; the last one stands in.
  MorphShapeA = std::min(Morph.current.shape, kMorphShapes - 1);
  MorphShapeB = std::min(Morph.next.shape, kMorphShapes - 1);
}

void MorphMesh(std::span<const uint8_t> shapeA, std::span<const uint8_t> shapeB) {
  const uint32_t nv = VertexCount;
  const uint32_t nf = FaceCount;
  const size_t need = nv > kBoxCorners ? PolygonObjectBytes(nv, nf) : 8 + kVertexBytes * nv + kFaceBytes * nf;
  if (shapeA.size() < need || shapeB.size() < need) return;
  const int32_t w = static_cast<int32_t>(MorphWeight);

  const uint8_t* a = shapeA.data() + 6;
  const uint8_t* b = shapeB.data() + 6;
  uint8_t* out = VertexPtr;
  for (uint32_t i = 0; i < 3 * nv; ++i) {
    const int32_t v = Blend(shell::LoadS16(a + 2 * i), shell::LoadS16(b + 2 * i), w);
    shell::StoreS16(out + 2 * i, static_cast<int16_t>(v));
  }

  if (nv <= kBoxCorners) return;
  const size_t normals = 6 + kVertexBytes * nv + 2 + kFaceBytes * nf;
  const int8_t* na = reinterpret_cast<const int8_t*>(shapeA.data() + normals);
  const int8_t* nb = reinterpret_cast<const int8_t*>(shapeB.data() + normals);
  for (uint32_t i = 0; i < kNormalBytes * (nv - kBoxCorners); ++i)
    NormalPtr[i] = static_cast<int8_t>(Blend(na[i], nb[i], w));
}

}  // namespace geometry
