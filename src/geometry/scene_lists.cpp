/*
 * Holds the eight scene lists as constexpr tables of names and turns them into the word arrays the
 * scene drivers read. Build resolves each entry's object and then each parameter, first through
 * the program's own objects and pictures and otherwise through the resolver's callbacks. It writes
 * the count word and then the object, kind and parameter words in order. BuildSceneLists runs
 * Build over SceneListSources and the matching word arrays by the same index, and on any
 * unresolved name it empties all eight lists. ListWords sizes each word array from its table at
 * compile time, so a table and its array always agree in size.
 */
#include "geometry/scene_lists.h"

#include <iterator>

#include "geometry/mesh.h"
#include "geometry/sprites.h"

namespace geometry {
namespace {

// Names past the ParameterCount of an entry's kind are never read, and unlisted slots are null.
constexpr SceneListEntry kLab[] = {
    {"3muszer.wob", kTextured, {"muszert2.bmp", "3muszert.wob"}},
    {"infuv.wob", kEnvGlossTextured, {"infenv2.bmp", "veruveg.bmp", "infuv.wob"}},
    {"lampa.wob", kEnvMapped, {"infenv2.bmp"}},
    {"kem.wob", kEnvGlossTextured, {"infenv2.bmp", "veruveg.bmp", "kem.wob"}},
    {"kemtart.wob", kEnvMapped, {"infenv2.bmp"}},
    {"falpolc.wob", kTextured, {"ashsen.bmp", "falpolc.wob"}},
    {"terito.wob", kEnvLitTextured, {"phnglit.bmp", "bloody.raw", "terito.wob"}},
    {"kocsi.wob", kEnvMapped, {"infenv2.bmp"}},
    {"mploc.wob", kTextured, {"driftwd4.bmp", "mploc.wob"}},
    {"doboz.wob", kEnvLitTextured, {"infenv2.bmp", "ashsen.bmp", "doboz.wob"}},
    {"racs.wob", kEnvLitTextured, {"infenv2.bmp", "oldmetal.bmp", "racs.wob"}},
    {"inf.wob", kEnvMapped, {"infenv2.bmp"}},
    {"uvegek.wob", kEnvGlossTextured, {"infenv2.bmp", "veruveg.bmp", "uvegek.wob"}},
    {"tercso.wob", kEnvMapped, {"infenv2.bmp"}},
    {"izzo.wob", kEnvMapped, {"phnglit.bmp"}},
    {"rontgen.wob", kTextured, {"rontgen.raw", "rontgen.wob"}},
    {"padlo.wob", kTextured, {"driftwd4.bmp", "padlo.wob"}},
    {"fal4.wob", kTextured, {"ctugremp.bmp", "fal4.wob"}},
    {"fal3.wob", kTextured, {"ctugremp.bmp", "fal3.wob"}},
    {"fal2.wob", kTextured, {"ctugremp.bmp", "fal2.wob"}},
    {"fal1.wob", kTextured, {"ctugremp.bmp", "fal1.wob"}},
    {"plafon.wob", kTextured, {"oldwood.bmp", "plafon.wob"}},
    {"barlang.wob", kTextured, {"barrock.bmp", "barlang.wob"}},
};

constexpr SceneListEntry kChair[] = {
    {"szikla.wob", kTextured, {"rock2.bmp", "szikla.wob"}},
    {"metal.wob", kEnvMapped, {"infenv2.bmp"}},
    {"gumi.wob", kEnvMapped, {"phnbarn.bmp"}},
    {"szek.wob", kTextured, {"szekb2.raw", "szek.wob"}},
};

constexpr SceneListEntry kHead[] = {
    {"@head-morph", kEnvLitTextured, {"phnglit.bmp", "smink82.bmp", "head.wob"}},
    {"@eye1-morph", kTextured, {"eyetex1.bmp", "eye1.wob"}},
    {"@eye2-morph", kTextured, {"eyetex1.bmp", "eye2.wob"}},
    {"@lips-morph", kEnvMapped, {"szajenv.bmp"}},
    {"vastudo.wob", kTextured, {"vastex3.bmp", "vastudo.wob"}},
    {"galler.wob", kEnvMapped, {"infenv2.bmp"}},
    {"muszerb.wob", kTextured, {"vasmusz2.bmp", "muszerb.wob"}},
    {"vasztal.wob", kTextured, {"asztex3.bmp", "vasztal.wob"}},
};

// The forest lists share their first thirteen entries; every tree uses the
// mapping of the first tree.
#define HOLLOWMOOR_TREE(name) {name, kTextured, {"farrock2.bmp", "fa1.wob"}}
// Thirteen entries: twelve trees plus one other object in second place; only the ninth tree's name
// differs between lists.
#define HOLLOWMOOR_FOREST(ninth)                                                                          \
  HOLLOWMOOR_TREE("fa1.wob"), {"talaj3.wob", kTextured, {"talaj1.bmp", "talaj3.wob"}},                     \
      HOLLOWMOOR_TREE("fa2.wob"), HOLLOWMOOR_TREE("fa3.wob"), HOLLOWMOOR_TREE("fa4.wob"),                  \
      HOLLOWMOOR_TREE("fa5.wob"), HOLLOWMOOR_TREE("fa6.wob"), HOLLOWMOOR_TREE("fa7.wob"),                  \
      HOLLOWMOOR_TREE("fa8.wob"), HOLLOWMOOR_TREE(ninth), HOLLOWMOOR_TREE("fa10.wob"),                     \
      HOLLOWMOOR_TREE("fa11.wob"), HOLLOWMOOR_TREE("fa12.wob")

constexpr SceneListEntry kForest[] = {HOLLOWMOOR_FOREST("fa9.wob")};
constexpr SceneListEntry kForestGraves[] = {
    HOLLOWMOOR_FOREST("fa91.wob"),
    {"tomb1.wob", kTextured, {"beton.bmp", "tomb1.wob"}},
    {"tomb2.wob", kTextured, {"tombwod.bmp", "tomb2.wob"}},
};
constexpr SceneListEntry kGraveyard[] = {
    HOLLOWMOOR_FOREST("fa91.wob"),
    {"sirko.wob", kTextured, {"beton.bmp", "sirko.wob"}},
    {"kovek.wob", kTextured, {"grave4.bmp", "kovek.wob"}},
    {"kereszt.wob", kTextured, {"beton.bmp", "kereszt.wob"}},
};
#undef HOLLOWMOOR_FOREST
#undef HOLLOWMOOR_TREE

constexpr SceneListEntry kTunnel[] = {
    {"@tortun-copy", kTextured, {"@caveb3b-shaded", "tortun.wob"}},
};

constexpr SceneListEntry kDungeon[] = {
    {"csouj.wob", kTextured, {"barrock.bmp", "csouj.wob"}},
    {"csepp.wob", kTextured, {"granitrd.bmp", "csepp.wob"}},
    {"csepp3.wob", kTextured, {"granitrd.bmp", "csepp3.wob"}},
    {"skeleton.wob", kEnvMapped, {"phnglit.bmp"}},
    {"csepp2.wob", kTextured, {"granitrd.bmp", "csepp2.wob"}},
    {"bilincs.wob", kEnvMapped, {"infenv2s.bmp"}},
    {"lanc.wob", kEnvMapped, {"infenv2s.bmp"}},
    {"cave.wob", kTextured, {"caveb3.bmp", "cave.wob"}},
    {"@feny1b-copy", kSprites32, {"@glow32"}},
    {"@feny3-copy", kSprites64, {"@glow64a"}},
    {"@feny5-copy", kSprites64, {"@glow64b"}},
    {"@feny4-copy", kSprites64, {"@glow64c"}},
    {"@particles400", kDots3, {"@dot-a"}},
    {"@particles250", kDots3, {"@dot-b"}},
};

// Takes the count from the array type, so each word array stays the size of its table: kChair
// gives 1 + 4 + 3 + 3 + 4 = 15 words.
template <size_t N>
constexpr uint32_t WordsOf(const SceneListEntry (&entries)[N]) {
  return ListWords(entries, N);
}

// Pins the table lengths: kForest holds the macro's thirteen entries, kForestGraves adds two and
// kGraveyard adds three.
static_assert(std::size(kLab) == 23 && std::size(kChair) == 4 && std::size(kHead) == 8);
static_assert(std::size(kForest) == 13 && std::size(kForestGraves) == 15 && std::size(kGraveyard) == 16);
static_assert(std::size(kTunnel) == 1 && std::size(kDungeon) == 14);

// Any other name returns null, which sends Build on to the resolver's object callback.
uint8_t* OwnObject(std::string_view name) {
  if (name == "@particles400") return ParticleMeshA;
  if (name == "@particles250") return ParticleMeshB;
  return nullptr;
}

// Works the same way for sprite pictures; mapping names never pass through here.
const uint8_t* OwnPicture(std::string_view name) {
  if (name == "@glow32") return GlowPicture32.data();
  if (name == "@glow64a") return GlowPicture64A.data();
  if (name == "@glow64b") return GlowPicture64B.data();
  if (name == "@glow64c") return GlowPicture64C.data();
  if (name == "@dot-a") return DotPictureA.data();
  if (name == "@dot-b") return DotPictureB.data();
  return nullptr;
}

// Which parameters of a kind are mappings (the last of kinds 0, 3 and 8).
constexpr bool IsMapping(RenderKind kind, uint32_t index) {
  // The index is the parameter's position after the kind word: the second parameter of kTextured
  // and the third of kinds 3 and 8.
  return (kind == kTextured && index == 1) || ((kind == kEnvLitTextured || kind == kEnvGlossTextured) && index == 2);
}

// out must hold ListWords(entries, count) words. The count word is written first, so a list
// stopped midway still carries its full count until BuildSceneLists clears it.
bool Build(const SceneListEntry* entries, uint32_t count, SceneWord* out, const SceneListResolver& r) {
  SceneWord* word = out;
  *word++ = CountWord(count);
  for (uint32_t i = 0; i < count; ++i) {
    const SceneListEntry& e = entries[i];
    uint8_t* object = OwnObject(e.object);
    // The program's own objects are checked first, so the particle names never reach the resolver;
    // a null callback counts as an unresolved name.
    if (object == nullptr && r.object != nullptr) object = r.object(e.object);
    if (object == nullptr) return false;
    *word++ = ObjectWord(object);
    *word++ = KindWord(e.kind);
    for (uint32_t p = 0; p < ParameterCount(e.kind); ++p) {
      const char* name = e.parameters[p];
      const uint8_t* target = nullptr;
      if (IsMapping(e.kind, p)) {
        // Mappings have no built-in names, so without a mapping callback every entry that has a
        // mapping fails the build.
        if (r.mapping != nullptr) target = r.mapping(name);
      } else {
        target = OwnPicture(name);
        if (target == nullptr && r.picture != nullptr) target = r.picture(name);
      }
      // Stops at the first unresolved name; the entries before it stay written.
      if (target == nullptr) return false;
      *word++ = PictureWord(target);
    }
  }
  return true;
}

}  // namespace

// Each array is sized from its table at compile time, and Build fills exactly that many words.
SceneWord LabList[WordsOf(kLab)];
SceneWord ChairList[WordsOf(kChair)];
SceneWord HeadList[WordsOf(kHead)];
SceneWord ForestList[WordsOf(kForest)];
SceneWord ForestGravesList[WordsOf(kForestGraves)];
SceneWord GraveyardList[WordsOf(kGraveyard)];
SceneWord TunnelList[WordsOf(kTunnel)];
SceneWord DungeonList[WordsOf(kDungeon)];

// Index i here pairs with lists[i] in BuildSceneLists, so both orders must stay the same.
const SceneListSource SceneListSources[8] = {
    {"LabList", SceneDriver::kFar, kLab, std::size(kLab)},
    {"ChairList", SceneDriver::kFar, kChair, std::size(kChair)},
    {"HeadList", SceneDriver::kFar, kHead, std::size(kHead)},
    {"ForestList", SceneDriver::kNear, kForest, std::size(kForest)},
    {"ForestGravesList", SceneDriver::kNear, kForestGraves, std::size(kForestGraves)},
    {"GraveyardList", SceneDriver::kNear, kGraveyard, std::size(kGraveyard)},
    {"TunnelList", SceneDriver::kNear, kTunnel, std::size(kTunnel)},
    {"DungeonList", SceneDriver::kMid, kDungeon, std::size(kDungeon)},
};

bool BuildSceneLists(const SceneListResolver& resolver) {
  SceneWord* const lists[8] = {LabList, ChairList, HeadList, ForestList, ForestGravesList, GraveyardList, TunnelList,
                               DungeonList};
  bool ok = true;
  // Because ok is in the loop condition, building stops at the first failed list and the later
  // lists are left as they were.
  for (int i = 0; i < 8 && ok; ++i)
    ok = Build(SceneListSources[i].entries, SceneListSources[i].count, lists[i], resolver);
  // A list that could not be completed must not be drawn half-made.
  if (!ok)
    for (SceneWord* list : lists) list[0] = CountWord(0);
  // On failure every count word is zero, including those of the lists built before the failing
  // one.
  return ok;
}

}  // namespace geometry
