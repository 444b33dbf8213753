// The show's eight scene lists.
//
// The lists are kept as data that names what each entry draws: pack entries
// by their file names, mapping arrays by the object they were generated
// from, and the few objects and textures that the program makes itself by
// "@" names. BuildSceneLists turns the names into the word lists the
// drivers read, once the pack is loaded and the mapping arrays exist.
#pragma once

#include <cstdint>
#include <string_view>

#include "geometry/scene_list_format.h"

namespace geometry {

// One entry: the object, its kind and up to three parameters in word order.
// A kind-0 entry has (texture, mapping), kind 2 (texture), kinds 3 and 8
// (environment texture, surface texture, mapping), kinds 7, 9, 10 (sprite
// picture). A mapping is named by the object it was generated from.
struct SceneListEntry {
  const char* object;
  RenderKind kind;
  const char* parameters[3];
};

enum class SceneDriver { kFar, kNear, kMid };  // DrawScene, DrawSceneNear, DrawSceneMid

// Names the loader resolves:
//   objects: pack names ("3muszer.wob") and the program's working objects,
//     "@head-morph", "@eye1-morph", "@eye2-morph", "@lips-morph" (morph
//     outputs), "@tortun-copy", "@feny1b-copy", "@feny3-copy", "@feny5-copy",
//     "@feny4-copy" (copies rewritten by RotateObject);
//   pictures: pack names ("infenv2.bmp", "bloody.raw") and "@caveb3b-shaded"
//     (the tunnel texture the shading pass renews each frame);
//   mappings: the name of the object the array was generated from.
// The glow and dot pictures ("@glow32", "@glow64a", "@glow64b", "@glow64c",
// "@dot-a", "@dot-b") and the particle objects ("@particles400",
// "@particles250") are the program's own and resolved here.
struct SceneListResolver {
  uint8_t* (*object)(std::string_view name);
  const uint8_t* (*picture)(std::string_view name);
  const uint8_t* (*mapping)(std::string_view objectName);
};

struct SceneListSource {
  const char* name;
  SceneDriver driver;
  const SceneListEntry* entries;
  uint32_t count;
};

// The eight lists, in the order LabList, ChairList, HeadList, ForestList,
// ForestGravesList, GraveyardList, TunnelList, DungeonList.
extern const SceneListSource SceneListSources[8];

// Words of each built list: the entry count, then per entry object, kind and
// parameters.
constexpr uint32_t ListWords(const SceneListEntry* entries, uint32_t count) {
  uint32_t words = 1;
  for (uint32_t i = 0; i < count; ++i) words += 2 + ParameterCount(entries[i].kind);
  return words;
}

extern SceneWord LabList[];
extern SceneWord ChairList[];
extern SceneWord HeadList[];
extern SceneWord ForestList[];
extern SceneWord ForestGravesList[];
extern SceneWord GraveyardList[];
extern SceneWord TunnelList[];
extern SceneWord DungeonList[];

// Fills the eight word lists. False, with the lists left empty (no
// entries), when any name does not resolve.
bool BuildSceneLists(const SceneListResolver& resolver);

}  // namespace geometry
