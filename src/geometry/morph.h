// Shape morphing: a face blends between five stored shapes of one mesh,
// following a list of MorphKeys, each segment eased in and out.
#pragma once

#include <cstdint>
#include <span>

namespace geometry {

struct MorphKey {
  uint32_t time;   // SceneTicks
  uint32_t shape;  // 0..4
};
static_assert(sizeof(MorphKey) == 8);

constexpr uint32_t kMorphShapes = 5;
constexpr uint32_t kHeadMorphKeyCount = 14;
// The talking head's list; its last key lies far beyond the scene's end and
// only bounds the list.
extern const MorphKey HeadMorphKeys[kHeadMorphKeyCount];

struct MorphState {
  const MorphKey* keys;  // key 0 of the playing list
  uint32_t count;        // keys in the list
  uint32_t keyIndex;     // current key
  uint32_t segmentEnd;   // time of the next key
  MorphKey current;
  MorphKey next;
};

extern MorphState Morph;
extern uint32_t MorphWeight;  // 0..4096, share of the next shape
extern uint32_t MorphShapeA;  // current key's shape, 0..4
extern uint32_t MorphShapeB;  // next key's shape, 0..4

// Makes keys the playing list (segment end = the second key's time).
void MorphStart(std::span<const MorphKey> keys);

// Sets MorphWeight, MorphShapeA and MorphShapeB from SceneTicks. Advances at
// most one key per call and never past the list's last key.
void MorphUpdate();

// With the morph output parsed as the current mesh, blends the vertex records
// and the normal block of shapeA and shapeB (whole PolygonObjects of the
// current mesh's vertex and face counts) into it by MorphWeight. Leaves the
// output untouched when a shape is too short to hold the current mesh.
void MorphMesh(std::span<const uint8_t> shapeA, std::span<const uint8_t> shapeB);

}  // namespace geometry
