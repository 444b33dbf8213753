// Builds complete asset packs in memory for tests: every entry at its exact
// size, small sound meshes where meshes are expected (zero-padded to the
// entry), BMP textures with a known palette and raw entries with a known
// byte pattern, so a test can tell every slot from every other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/pack.h"
#include "support/temp_folder.h"

namespace test {

// Byte k of raw entry e in a built pack.
uint8_t RawByte(assets::Entry e, uint32_t k);

// A 66614-byte 8-bit BMP: headers filled with 0xCD, palette entry p =
// (blue p + seed, green 255 - p, red p ^ seed, reserved 0xAB), pixel byte i =
// i x 7 + seed (mod 256).
std::vector<uint8_t> MakeBmpTexture(uint8_t seed);

// The object a built pack holds in a mesh entry (before padding): polygon
// entries get 8 box corners, 4 vertices and 2 faces; sprite points 11 points;
// the mapping source of 3muszer.wob 16 points.
std::vector<uint8_t> DefaultMesh(assets::Entry e);

// The whole sound pack, 3,624,063 bytes.
std::vector<uint8_t> BuildPack();

// Where entry e starts in a pack.
size_t EntryOffset(assets::Entry e);

// Replaces entry e's bytes with object, zero-padded to the entry's size; the
// object must fit the entry.
void PutEntry(std::vector<uint8_t>& pack, assets::Entry e, const std::vector<uint8_t>& object);

// Writes bytes to folder/name.
void WriteFile(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes);

}  // namespace test
