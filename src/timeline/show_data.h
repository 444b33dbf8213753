// What the load phase prepares from the pack: the texture-mapping arrays,
// the working copies of the objects the scenes rewrite, and the scene lists.
#pragma once

#include <cstdint>
#include <span>

#include "assets/pack.h"

namespace timeline {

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
