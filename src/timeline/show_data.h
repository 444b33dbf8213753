// What the load phase prepares from the pack: the texture-mapping arrays,
// the working copies of the objects the scenes rewrite, and the scene lists.
#pragma once

#include <cstdint>
#include <span>

#include "assets/pack.h"

namespace timeline {

// One row of the mapping table: the object, its generator (1..3 planar
// along z, x, y; 0 diagonal) and the six parameters at the call. Rows run in
// generation order; the parameters are set afresh for every row.
struct MappingRow {
  assets::Entry object;
  int generator;
  int32_t scale[3];
  int32_t offset[3];
};
constexpr int kDiagonalMapping = 0;

// The rows in generation order; the content generator paints its textures
// through the same rows, so that light lands where the mapping puts it.
std::span<const MappingRow> MappingRows();

// Sets the row's six parameters, makes `object` the current mesh and writes
// its mapping array to `out` (4 bytes for each of the object's vertices).
void GenerateMapping(const MappingRow& row, uint8_t* object, uint8_t* out);

// The mapping array generated from an object (null for objects without one).
const uint8_t* MappingOf(assets::Entry object);

// The whole-object working copies: the rotating tunnel, the four dungeon
// lights, and the four morph outputs of the head scene.
uint8_t* WorkingCopyOf(assets::Entry object);

// The loaded data of an entry, as a span over its slot.
std::span<uint8_t> SlotSpan(assets::Entry e);

// Load-phase steps 2 to 5 and the scene lists: the caption shift, the
// working copies, the 38 mapping arrays in their order, the morph copies.
// False when the scene lists cannot be built from the pack.
bool PrepareLoadedData();

// Copies the second caption set over the first (the language switch).
void SwitchCaptionLanguage();

// Caption frame k (0..25) of the set in use.
std::span<const uint8_t> CaptionFrame(int k);

}  // namespace timeline
