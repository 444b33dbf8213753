// The checks a loaded pack must pass before anything draws from it.
//
// The pack's own format checks nothing, and a mesh with too many vertices, a
// face index past its vertex count or records past its entry would make the
// transforms and rasterizers read and write outside their arrays. So every
// mesh entry is checked once after loading, together with what the scenes
// need of several entries at once: the five shapes of a morphing part share
// their counts, and an object drawn with another object's mapping array has
// no more vertices than that array.
#pragma once

#include <cstdint>

#include "assets/pack.h"

namespace assets {

// Checks the loaded slots. Writes up to capacity problems, in entry order
// for the single-entry checks and then the shared ones, and returns how many
// were found in all (0: the pack is whole).
uint32_t ValidatePack(PackProblem* problems, uint32_t capacity);

// The mesh entries drawn with the mapping array of another entry:
// {object, source of its mapping array}.
struct MappingShare {
  Entry object;
  Entry source;
};
inline constexpr MappingShare kMappingShares[] = {
    {Entry::Muszer3, Entry::Muszert3}, {Entry::Fa2, Entry::Fa1},  {Entry::Fa3, Entry::Fa1},
    {Entry::Fa4, Entry::Fa1},          {Entry::Fa5, Entry::Fa1},  {Entry::Fa6, Entry::Fa1},
    {Entry::Fa7, Entry::Fa1},          {Entry::Fa8, Entry::Fa1},  {Entry::Fa9, Entry::Fa1},
    {Entry::Fa91, Entry::Fa1},         {Entry::Fa10, Entry::Fa1}, {Entry::Fa11, Entry::Fa1},
    {Entry::Fa12, Entry::Fa1},
};

// The five shapes of each morphing part, shape 0 first.
inline constexpr Entry kMorphShapes[4][5] = {
    {Entry::Head, Entry::HeadA, Entry::HeadB, Entry::HeadC, Entry::HeadE},
    {Entry::Eye1, Entry::Eye1A, Entry::Eye1B, Entry::Eye1C, Entry::Eye1E},
    {Entry::Eye2, Entry::Eye2A, Entry::Eye2B, Entry::Eye2C, Entry::Eye2E},
    {Entry::Lips, Entry::LipsA, Entry::LipsB, Entry::LipsC, Entry::LipsE},
};

// The PointObjects drawn as sprites from their ninth point on.
inline constexpr Entry kSpritePoints[] = {Entry::Feny1b, Entry::Feny3, Entry::Feny5, Entry::Feny4};

// One line describing a problem, naming the entry (no newline).
void DescribeProblem(const PackProblem& problem, char* out, uint32_t outSize);

// The largest vertex count an entry's size leaves room for (at most 2048):
// what a mapping array or working copy made from it can need.
constexpr uint32_t MaxMeshVertices(const EntryInfo& e) {
  uint32_t n = 0;
  if (e.slot == Slot::PolygonMesh) n = (e.size + 16) / 9;  // 9 NV + 6 NF - 16 bytes
  if (e.slot == Slot::PointMesh) n = (e.size - 6) / 6;
  return n < geometry::kMaxVertices ? n : geometry::kMaxVertices;
}

}  // namespace assets
