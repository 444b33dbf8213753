/*
 * Builds the pack-derived data the scenes draw from, once per load. The mapping arrays and the
 * working copies each live in one static block. An entry's slice starts at the sum of the sizes of
 * the rows before it, and FindIn rebuilds that offset on every lookup. PrepareLoadedData shifts
 * the caption pixels, fills the copies, generates each mapping row from the pack's own mesh, and
 * then builds the scene lists. It hands BuildSceneLists three name resolvers that turn list names
 * into pointers into this storage or the pack.
 */
#include "timeline/show_data.h"

#include <cstring>
#include <string_view>

#include "assets/pack_check.h"
#include "effects/wave.h"
#include "geometry/mesh.h"
#include "geometry/scene_lists.h"

namespace timeline {
namespace {

using assets::Entry;

constexpr int kDiagonal = kDiagonalMapping;

// The row order is both the order of generation and the order of storage, so reordering rows moves
// every later array's offset.
constexpr MappingRow kMappingRows[] = {
    {Entry::Padlo, 1, {60, 60, 0}, {0, 80, 0}},
    {Entry::Fal4, 3, {50, 50, 50}, {0, 128, 90}},
    {Entry::Fal3, 2, {50, 50, 50}, {0, 128, 90}},
    {Entry::Fal2, 3, {50, 50, 50}, {0, 128, 90}},
    {Entry::Fal1, 2, {50, 50, 50}, {0, 128, 90}},
    {Entry::Plafon, 1, {70, 70, 70}, {0, 128, 90}},
    {Entry::Terito, 1, {80, 80, 80}, {68, 128, 90}},
    {Entry::Falpolc, 1, {100, 100, 100}, {0, 128, 90}},
    {Entry::Mploc, 2, {100, 100, 100}, {50, 128, 90}},
    {Entry::Doboz, 2, {80, 80, 80}, {68, 128, 90}},
    {Entry::Racs, 1, {80, 80, 80}, {68, 128, 90}},
    {Entry::Muszert3, 2, {100, 181, 181}, {68, 415, 484}},
    {Entry::Barlang, 2, {100, 60, 60}, {68, 415, 484}},
    {Entry::Rontgen, 3, {110, 60, 150}, {200, 415, -8}},
    {Entry::Infuv, 3, {250, 60, 250}, {0, 415, 0}},
    {Entry::Kem, 3, {250, 60, 250}, {0, 415, 0}},
    {Entry::Uvegek, 3, {250, 60, 250}, {0, 415, 20}},
    {Entry::Fa1, kDiagonal, {280, 300, 350}, {0, 80, 20}},
    {Entry::Talaj3, 1, {60, 60, 350}, {415, 484, 20}},
    {Entry::Tomb1, kDiagonal, {200, 200, 250}, {0, 0, 20}},
    {Entry::Tomb2, 1, {220, 220, 250}, {50, 0, 20}},
    {Entry::Sirko, kDiagonal, {200, 200, 250}, {0, 0, 20}},
    {Entry::Kovek, 1, {195, 195, 250}, {90, -70, 20}},
    {Entry::Kereszt, kDiagonal, {320, 320, 270}, {0, 0, 20}},
    {Entry::Tortun, kDiagonal, {280, 300, 350}, {0, 80, 20}},
    {Entry::Cave, kDiagonal, {80, 100, 50}, {0, 80, 20}},
    {Entry::Csouj, 2, {80, 60, 60}, {0, 415, 484}},
    {Entry::Csepp, kDiagonal, {140, 120, 160}, {0, 415, 484}},
    {Entry::Csepp2, kDiagonal, {140, 120, 160}, {0, 415, 484}},
    {Entry::Csepp3, kDiagonal, {140, 120, 160}, {0, 415, 484}},
    {Entry::Szikla, 1, {60, 60, 160}, {128, 128, 484}},
    {Entry::Szek, 1, {200, 230, 160}, {148, 148, 484}},
    {Entry::Vasztal, 1, {55, 58, 160}, {128, 128, 484}},
    {Entry::Vastudo, 1, {80, 80, 160}, {128, -97, 484}},
    {Entry::Head, 1, {420, 420, 160}, {128, 50, 484}},
    {Entry::Eye1, 1, {2555, 2555, 160}, {-90, 160, 484}},
    {Entry::Eye2, 1, {2555, 2555, 160}, {-160, 160, 484}},
    {Entry::Muszerb, 2, {2555, 450, 350}, {-160, 120, 55}},
};
constexpr uint32_t kMappingCount = sizeof kMappingRows / sizeof kMappingRows[0];
// Pins the row count to the 38 mapping arrays the load phase is documented to build.
static_assert(kMappingCount == 38);

// Each array holds 4 bytes for as many vertices as its object's entry can hold.
constexpr uint32_t MappingBytes(Entry e) { return 4 * assets::MaxMeshVertices(assets::Info(e)); }

// Evaluated at compile time, so the storage block is exactly the sum of the rows' array sizes.
constexpr uint32_t MappingStorageBytes() {
  uint32_t total = 0;
  for (const MappingRow& r : kMappingRows) total += MappingBytes(r.object);
  return total;
}

alignas(16) uint8_t MappingStorage[MappingStorageBytes()];

// The objects the scenes rewrite (RotateObject turns the copies, the morph
// writes its outputs over the others), each by the name its scene lists
// give it; the pack's own bytes stay as loaded. Storage runs in this order.
struct WorkingCopy {
  Entry copyOf;
  std::string_view name;
};
// The names start with "@", and ResolveObject checks them before any pack name. The order here is
// the storage order.
constexpr WorkingCopy kWorkingCopies[] = {
    {Entry::Tortun, "@tortun-copy"}, {Entry::Feny1b, "@feny1b-copy"}, {Entry::Feny3, "@feny3-copy"},
    {Entry::Feny5, "@feny5-copy"},   {Entry::Feny4, "@feny4-copy"},   {Entry::Head, "@head-morph"},
    {Entry::Eye1, "@eye1-morph"},    {Entry::Lips, "@lips-morph"},    {Entry::Eye2, "@eye2-morph"},
};

constexpr uint32_t WorkingCopyBytes() {
  uint32_t total = 0;
  for (const WorkingCopy& w : kWorkingCopies) total += assets::Info(w.copyOf).size;
  return total;
}

alignas(16) uint8_t WorkingCopyStorage[WorkingCopyBytes()];

// A linear walk that adds up each earlier row's size. For WorkingCopyOf(Feny1b), the offset is
// Info(Tortun).size. When a key is repeated only its first row is found, and a missing key gives
// null.
template <typename Row, size_t N, typename Key, typename Size>
uint8_t* FindIn(const Row (&rows)[N], Entry e, uint8_t* base, Key key, Size size) {
  uint32_t offset = 0;
  for (const Row& r : rows) {
    if (key(r) == e) return base + offset;
    offset += size(r);
  }
  return nullptr;
}

void CopyWorking(Entry e) { std::memcpy(WorkingCopyOf(e), assets::SlotOf(e), assets::Info(e).size); }

// Scene lists name pack entries by their file name without the folder.
std::string_view FileName(const char* packName) {
  // Keeps the text after the last backslash: "dir\\name" becomes "name". A name with no backslash
  // is kept whole.
  std::string_view n(packName);
  const size_t slash = n.find_last_of('\\');
  return slash == std::string_view::npos ? n : n.substr(slash + 1);
}

// Returns the first pack entry whose short name matches. `out` is written only when one is found.
bool FindEntry(std::string_view name, Entry* out) {
  for (const assets::EntryInfo& e : assets::kEntries)
    if (FileName(e.name) == name) {
      *out = e.id;
      return true;
    }
  return false;
}

// Working-copy names win. A pack name resolves only when that entry's slot is a polygon or point
// mesh; any other kind gives null.
uint8_t* ResolveObject(std::string_view name) {
  for (const WorkingCopy& w : kWorkingCopies)
    if (w.name == name) return WorkingCopyOf(w.copyOf);
  Entry e;
  if (!FindEntry(name, &e)) return nullptr;
  const assets::Slot slot = assets::Info(e).slot;
  return slot == assets::Slot::PolygonMesh || slot == assets::Slot::PointMesh ? assets::SlotOf(e) : nullptr;
}

const uint8_t* ResolvePicture(std::string_view name) {
  // This one name resolves to a texture built by the effects code rather than to a pack entry.
  if (name == "@caveb3b-shaded") return effects::TunnelShadedTexture;
  Entry e;
  if (!FindEntry(name, &e)) return nullptr;
  return assets::Info(e).slot == assets::Slot::Texture ? assets::SlotOf(e) : nullptr;
}

// Null when the name is not a pack entry or the entry has no mapping row.
const uint8_t* ResolveMapping(std::string_view objectName) {
  Entry e;
  return FindEntry(objectName, &e) ? MappingOf(e) : nullptr;
}

}  // namespace

std::span<const MappingRow> MappingRows() { return kMappingRows; }

// The mapper reads its parameters from geometry globals, so all six are set on every call. No row
// then inherits the last row's values.
void GenerateMapping(const MappingRow& row, uint8_t* object, uint8_t* out) {
  geometry::MapScaleX = row.scale[0];
  geometry::MapScaleY = row.scale[1];
  geometry::MapScaleZ = row.scale[2];
  geometry::MapOffsetX = row.offset[0];
  geometry::MapOffsetY = row.offset[1];
  geometry::MapOffsetZ = row.offset[2];
  geometry::ParseMesh(object);
  if (row.generator == kDiagonal)
    geometry::MapDiagonal(out);
  else
    geometry::MapPlanar(row.generator, out);
}

const uint8_t* MappingOf(Entry object) {
  return FindIn(kMappingRows, object, MappingStorage, [](const MappingRow& r) { return r.object; },
                [](const MappingRow& r) { return MappingBytes(r.object); });
}

uint8_t* WorkingCopyOf(Entry object) {
  return FindIn(kWorkingCopies, object, WorkingCopyStorage, [](const WorkingCopy& w) { return w.copyOf; },
                [](const WorkingCopy& w) { return assets::Info(w.copyOf).size; });
}

std::span<uint8_t> SlotSpan(Entry e) {
  const assets::SlotSpan s = assets::EntrySlot(e);
  return {s.data, s.size};
}

// Must run after the pack is loaded and before any drawing. It returns the result of building the
// scene lists.
bool PrepareLoadedData() {
  // Caption frames become levels 0..7 so that the glow's copies add up.
  for (uint8_t& b : assets::CaptionPictures) b = static_cast<uint8_t>(b >> 5);

  // The mapping below reads only the pack's own meshes, so the copies may
  // be taken first.
  for (const WorkingCopy& w : kWorkingCopies) CopyWorking(w.copyOf);

  // The mapping storage is static and writable; const is cast away only because MappingOf hands
  // out read-only pointers.
  for (const MappingRow& r : kMappingRows)
    GenerateMapping(r, assets::SlotOf(r.object), const_cast<uint8_t*>(MappingOf(r.object)));

  return geometry::BuildSceneLists({ResolveObject, ResolvePicture, ResolveMapping});
}

void SwitchCaptionLanguage() {
  // The first set is overwritten and nothing keeps its old pixels, so the switch goes one way
  // only.
  std::memcpy(assets::CaptionPictures, assets::CaptionPictures + assets::kCaptionSetBytes, assets::kCaptionSetBytes);
}

std::span<const uint8_t> CaptionFrame(int k) {
  // Frame k starts at k * kCaptionBytes in the set in use. k is not checked here.
  return {assets::CaptionPictures + static_cast<uint32_t>(k) * assets::kCaptionBytes, assets::kCaptionBytes};
}

}  // namespace timeline
