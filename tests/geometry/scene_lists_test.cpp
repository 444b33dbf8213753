/*
 * Checks BuildSceneLists, which turns each scene's named sources into a word list through a
 * resolver of three callbacks. The fake resolver gives every name its own one-byte buffer, so an
 * entry's words can be compared with the address handed out for a name. Setting missing to a name
 * makes that one lookup return null. A list is read as a count word followed by entries: an object
 * word, a kind word, then as many parameter words as ParameterCount gives for that kind.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "geometry/mesh.h"
#include "geometry/scene_lists.h"
#include "geometry/sprites.h"

namespace {

using namespace geometry;

// Every name resolves to its own small buffer, one table per kind of name.
std::map<std::string, std::vector<uint8_t>> objects, pictures, mappings;
std::string missing;

// Returns null only for the name held in missing. Any other name gets a map slot created on first
// use and reused after, so repeated lookups of a name yield the same address.
uint8_t* Lookup(std::map<std::string, std::vector<uint8_t>>& table, std::string_view name) {
  if (name == missing) return nullptr;
  std::vector<uint8_t>& slot = table[std::string(name)];
  slot.resize(1);
  return slot.data();
}
uint8_t* ObjectNamed(std::string_view n) { return Lookup(objects, n); }
const uint8_t* PictureNamed(std::string_view n) { return Lookup(pictures, n); }
const uint8_t* MappingOf(std::string_view n) { return Lookup(mappings, n); }

const SceneListResolver kResolver = {ObjectNamed, PictureNamed, MappingOf};

SceneWord At(const std::string& table, std::string_view name) {
  auto& t = table == "object" ? objects : table == "picture" ? pictures : mappings;
  // at() throws for a name the resolver was never asked for, so a check against an unused name
  // fails rather than passes.
  return reinterpret_cast<SceneWord>(t.at(std::string(name)).data());
}

// The words of entry k (0-based) of a list.
const SceneWord* Entry(const SceneWord* list, int k) {
  const SceneWord* w = list + 1;
  // Each step skips the object and kind words plus the kind's parameters, so finding entry k
  // relies on every earlier kind word being right.
  for (int i = 0; i < k; ++i) w += 2 + ParameterCount(static_cast<uint32_t>(w[1]));
  return w;
}

TEST(SceneListsTest, ListsHaveTheirEntriesAndDriversTheirKinds) {
  missing.clear();
  ASSERT_TRUE(BuildSceneLists(kResolver));
  const SceneWord* lists[8] = {LabList, ChairList, HeadList, ForestList, ForestGravesList, GraveyardList, TunnelList,
                               DungeonList};
  // These counts are in the same order as the lists array and SceneListSources, which the loop
  // indexes together.
  const uint32_t counts[8] = {23, 4, 8, 13, 15, 16, 1, 14};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(lists[i][0], counts[i]) << SceneListSources[i].name;
    for (uint32_t k = 0; k < counts[i]; ++k) {
      const uint32_t kind = static_cast<uint32_t>(Entry(lists[i], static_cast<int>(k))[1]);
      // Each driver allows only certain kinds: near lists hold kind 0 alone, while far and mid
      // lists each allow a few more.
      switch (SceneListSources[i].driver) {
        case SceneDriver::kFar: EXPECT_TRUE(kind == 0 || kind == 2 || kind == 3 || kind == 8); break;
        case SceneDriver::kNear: EXPECT_EQ(kind, 0u); break;
        case SceneDriver::kMid:
          EXPECT_TRUE(kind == 0 || kind == 2 || kind == 7 || kind == 9 || kind == 10);
          break;
      }
    }
  }
  // The first lab entry draws 3muszer.wob with the mapping made from 3muszert.wob.
  EXPECT_EQ(Entry(LabList, 0)[0], At("object", "3muszer.wob"));
  // Word 3 of this entry holds the address given out for the mapping name.
  EXPECT_EQ(Entry(LabList, 0)[3], At("mapping", "3muszert.wob"));
  // terito.wob: kind 3, environment phnglit.bmp, surface bloody.raw.
  EXPECT_EQ(Entry(LabList, 6)[1], 3u);
  EXPECT_EQ(Entry(LabList, 6)[2], At("picture", "phnglit.bmp"));
  EXPECT_EQ(Entry(LabList, 6)[3], At("picture", "bloody.raw"));
  EXPECT_EQ(Entry(LabList, 22)[0], At("object", "barlang.wob"));
  // The ninth tree and the shared tree mapping.
  EXPECT_EQ(Entry(ForestList, 9)[0], At("object", "fa9.wob"));
  EXPECT_EQ(Entry(ForestGravesList, 9)[0], At("object", "fa91.wob"));
  EXPECT_EQ(Entry(GraveyardList, 9)[0], At("object", "fa91.wob"));
  EXPECT_EQ(Entry(ForestList, 12)[3], At("mapping", "fa1.wob"));
  EXPECT_EQ(Entry(ForestList, 1)[3], At("mapping", "talaj3.wob"));
  EXPECT_EQ(Entry(GraveyardList, 15)[0], At("object", "kereszt.wob"));
  EXPECT_EQ(Entry(HeadList, 0)[0], At("object", "@head-morph"));
  // In the head entry the mapping sits at word 4, one word later than in the lab and forest
  // entries checked above.
  EXPECT_EQ(Entry(HeadList, 0)[4], At("mapping", "head.wob"));
  EXPECT_EQ(Entry(TunnelList, 0)[2], At("picture", "@caveb3b-shaded"));
  // The dungeon's lights and particles are the program's own.
  EXPECT_EQ(Entry(DungeonList, 8)[2], reinterpret_cast<SceneWord>(GlowPicture32.data()));
  EXPECT_EQ(Entry(DungeonList, 11)[2], reinterpret_cast<SceneWord>(GlowPicture64C.data()));
  EXPECT_EQ(Entry(DungeonList, 12)[0], reinterpret_cast<SceneWord>(ParticleMeshA));
  EXPECT_EQ(Entry(DungeonList, 13)[2], reinterpret_cast<SceneWord>(DotPictureB.data()));
  // The particle object's name never reached the resolver, so no map slot was made for it.
  EXPECT_EQ(objects.count("@particles400"), 0u);
}

TEST(SceneListsTest, AnUnresolvedNameLeavesEveryListEmpty) {
  // With one object name unresolved the build fails, and the lists are left with count 0, as both
  // lists checked here show.
  missing = "kovek.wob";
  EXPECT_FALSE(BuildSceneLists(kResolver));
  EXPECT_EQ(LabList[0], 0u);
  EXPECT_EQ(DungeonList[0], 0u);
  // An unresolved picture name fails the build in the same way.
  missing = "grave4.bmp";
  EXPECT_FALSE(BuildSceneLists(kResolver));
  missing.clear();
  // A later build with every name resolving succeeds again, so a failed build leaves nothing
  // behind that blocks the next one.
  EXPECT_TRUE(BuildSceneLists(kResolver));
  EXPECT_EQ(GraveyardList[0], 16u);
}

}  // namespace
