// The pack's entries as the generators make them, and the generators.
//
// Each generator file fills the entries of one kind of content; Content
// checks that every entry fits its directory size and pads it with zeros.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "assets/pack.h"
#include "image.h"
#include "mesh_build.h"

namespace packgen {

using Bytes = std::vector<uint8_t>;

struct Content {
  std::array<Bytes, assets::kEntryCount> entries;
  std::array<bool, assets::kEntryCount> made{};

  // Stores bytes for e, zero padded to its size; aborts when they do not fit
  // or e was made before.
  void Put(assets::Entry e, Bytes bytes);
  void PutMesh(assets::Entry e, const Mesh& m);
  void PutPoints(assets::Entry e, const std::vector<Vec3>& points, bool corners);
  // An 8-bit 256x256 texture as a whole BMP file (kind-1 rows).
  void PutTexture(assets::Entry e, const Indexed& texture);
};


// The generators, one per kind of content.
void MakeForest(Content& c);       // trees, ground and graves
void MakeCaves(Content& c);        // the tunnel and the dungeon
void MakeLaboratory(Content& c);
void MakeChair(Content& c);
void MakeHead(Content& c);         // the head, its shapes and its furniture
void MakeNatureTextures(Content& c);   // bark, ground, stone, rock, wood
void MakeMadeTextures(Content& c);     // tiles, metal, glass, cloth, x-ray, skin, eye, light spheres
void MakeCaptions(Content& c);
void MakePictures(Content& c);     // full-screen pictures, logos, closing picture
void MakeColumnMaps(Content& c);   // the column effect's height and colour maps
void MakeTwirl(Content& c);

// All 153 entries in directory order, each at exactly its size.
Content BuildContent();
// The pack file's bytes.
Bytes BuildPack();

}  // namespace packgen
