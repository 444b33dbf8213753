/*
 * Tests the pack directory table, the layout of the storage slots that entries load into, BMP
 * texture expansion, the loader on sound, missing, damaged and over-long packs, the validation
 * problem list, and path joining. PackLoadTest builds one pack in memory per suite, and each test
 * writes an edited copy of it into a fresh temporary folder before loading. The slots outlive a
 * load, so results are read through SlotOf after LoadPack returns, and a failed load can be told
 * apart from one that wrote nothing by the marker bytes it leaves in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "assets/pack.h"
#include "assets/pack_check.h"
#include "shell/buffers.h"
#include "shell/bytes.h"
#include "support/mesh_builder.h"
#include "support/pack_builder.h"

namespace {

using namespace assets;

// The walk stops at the kEndOfDirectory row: 153 real rows whose sizes add up to 3624063 bytes,
// with the end row at index 153.
TEST(PackDirectoryTest, WalkVisits153RowsAddingUpToThePack) {
  uint32_t rows = 0;
  uint64_t total = 0;
  const PackRow* r = PackDirectory.data();
  // The loop leaves r on the end row, which is why its address can be checked against index 153
  // afterwards.
  for (; r->kind != kEndOfDirectory; ++r) {
    EXPECT_TRUE(r->kind == kRawEntry || r->kind == kBmpTexture) << rows;
    EXPECT_NE(r->slot, nullptr) << rows;
    total += r->size;
    ++rows;
  }
  EXPECT_EQ(rows, 153u);
  EXPECT_EQ(total, 3624063u);
  EXPECT_EQ(r, &PackDirectory[153]);

  EXPECT_STREQ(PackDirectory[0].name, "data\\padlo.wob");
  EXPECT_EQ(PackDirectory[0].size, 896u);
  EXPECT_STREQ(PackDirectory[152].name, "d:\\wasm\\deepcave\\3dscene\\back1.raw");
  EXPECT_EQ(PackDirectory[152].size, 192000u);
  // Info looks a row up by its Entry name rather than by its position in the table.
  EXPECT_STREQ(Info(Entry::Twirl).name, "twirl128.dxy");
  EXPECT_STREQ(Info(Entry::Head).name, "data\\head.wob");
  EXPECT_EQ(Info(Entry::Head).size, 8333u);
  EXPECT_STREQ(Info(Entry::Vasmusz2Bmp).name, "data\\vasmusz2.bmp");
  EXPECT_EQ(Info(Entry::Vasmusz2Bmp).kind, kBmpTexture);
  // Entry 153 ends exactly at the end of the pack.
  EXPECT_EQ(test::EntryOffset(Entry::Back1) + Info(Entry::Back1).size, kPackBytes);
}

TEST(PackDirectoryTest, SlotsLieBackToBackInsideTheirStorage) {
  // Every slot lies inside its block, and each block is filled without gaps
  // or overlaps, slot after slot in pack order.
  for (Store s : {Store::Mesh, Store::Texture, Store::Picture, Store::Logo, Store::LogoPicture, Store::Caption,
                  Store::Displacement, Store::BmpFile, Store::ClosingPicture}) {
    // next is where the following slot of this store must begin: each entry of the store must
    // start exactly there and move it on by SlotBytes, so any gap or overlap fails at once, and
    // after the last entry next must sit at the store's end.
    uint8_t* next = StoreBase(s);
    for (const EntryInfo& e : kEntries) {
      if (StoreOf(e.slot) != s) continue;
      EXPECT_EQ(SlotOf(e.id), next) << e.name;
      next += SlotBytes(e);
    }
    EXPECT_EQ(next, StoreBase(s) + StoreBytes(s)) << static_cast<int>(s);
  }
  // The texture store holds exactly 30 textures and the picture store exactly 3 pictures.
  EXPECT_EQ(StoreBytes(Store::Texture), 30u * kTextureBytes);
  EXPECT_EQ(StoreBytes(Store::Picture), 3u * kPictureBytes);
  EXPECT_EQ(SlotOf(Entry::Bla0), CaptionPictures);
  EXPECT_EQ(SlotOf(Entry::Bla25), CaptionPictures + 25 * kCaptionBytes);
  // CaptionsSecond is one whole caption set long and starts one set past CaptionPictures.
  EXPECT_EQ(EntrySlot(Entry::CaptionsSecond).data, CaptionPictures + kCaptionSetBytes);
  EXPECT_EQ(EntrySlot(Entry::CaptionsSecond).size, kCaptionSetBytes);
  // The slots of these two entries are measured as a full texture.
  EXPECT_EQ(EntrySlot(Entry::BloodyRaw).size, kTextureBytes);
  EXPECT_EQ(EntrySlot(Entry::Infenv2Bmp).size, kTextureBytes);
  EXPECT_EQ(EntrySlot(Entry::Metal).size, 8744u);
  EXPECT_EQ(SlotOf(Entry::Logo), LogoLevels);
  EXPECT_EQ(SlotOf(Entry::Twirl), DisplacementMap);
  EXPECT_EQ(SlotOf(Entry::Metal7b), BmpFileSlots);
  // The largest mesh leaves room for at most 973 vertices.
  EXPECT_EQ(MaxMeshVertices(Info(Entry::Metal)), 973u);
  // Feny3 leaves room for 11 vertices, and Inject leaves room for none.
  EXPECT_EQ(MaxMeshVertices(Info(Entry::Feny3)), 11u);
  EXPECT_EQ(MaxMeshVertices(Info(Entry::Inject)), 0u);
}

// A BMP header is 54 bytes, so byte 54 starts palette entry 0, stored as blue, green, red,
// reserved. Every pixel byte is 0, so each texel takes entry 0: texel 0 is 1, 2, 3, and texel 1
// begins again with 1 because the reserved 4 is dropped.
TEST(ExpandBmpTest, PaletteIndexZeroGivesItsBlueGreenRed) {
  std::vector<uint8_t> bmp(kBmpFileBytes, 0);
  bmp[54] = 1, bmp[55] = 2, bmp[56] = 3, bmp[57] = 4;
  std::vector<uint8_t> texture(kTextureBytes, 0xEE);
  ExpandBmpTexture(bmp.data(), texture.data());
  EXPECT_EQ(texture[0], 1);
  EXPECT_EQ(texture[1], 2);
  EXPECT_EQ(texture[2], 3);
  EXPECT_EQ(texture[3], 1);  // the reserved byte is not copied: the next texel follows
}

// The builder's palette entry k begins with k + 0x5A, so pixel index 1 in the first stored byte
// gives texture[0] = 1 + 0x5A.
TEST(ExpandBmpTest, EveryTexelIsItsPaletteEntryInFileOrder) {
  std::vector<uint8_t> bmp = test::MakeBmpTexture(0x5A);
  // Mark the first stored row and the last one: texture row 0 is the first
  // row in the file, no flip.
  bmp[kBmpPixelOffset] = 1;
  // Pixels are one byte each in 256 rows of 256, so the last stored row starts 255 * 256 bytes in.
  // In the texture, at three bytes a texel, the same row starts at 255 * 768.
  bmp[kBmpPixelOffset + 255 * 256] = 2;
  std::vector<uint8_t> texture(kTextureBytes);
  ExpandBmpTexture(bmp.data(), texture.data());
  // Each of the 65536 texels must equal the first three bytes of the palette entry its pixel byte
  // selects.
  for (uint32_t i = 0; i < 65536; ++i) {
    const uint8_t* entry = &bmp[kBmpPaletteOffset + 4 * bmp[kBmpPixelOffset + i]];
    ASSERT_EQ(0, std::memcmp(&texture[3 * i], entry, 3)) << i;
  }
  EXPECT_EQ(texture[0], 1 + 0x5A);
  EXPECT_EQ(texture[255 * 768], 2 + 0x5A);
  // Headers and reserved palette bytes never reach the texture.
  std::vector<uint8_t> changed = bmp;
  // Every header byte and every fourth palette byte is inverted, yet the expansion must come out
  // identical.
  for (uint32_t k = 0; k < kBmpPaletteOffset; ++k) changed[k] ^= 0xFF;
  for (uint32_t p = 0; p < 256; ++p) changed[kBmpPaletteOffset + 4 * p + 3] ^= 0xFF;
  std::vector<uint8_t> again(kTextureBytes);
  ExpandBmpTexture(changed.data(), again.data());
  EXPECT_EQ(again, texture);
}

class PackLoadTest : public ::testing::Test {
 protected:
  // The pack is built once for the whole suite, and each case copies it before editing.
  static void SetUpTestSuite() { Pack = new std::vector<uint8_t>(test::BuildPack()); }
  static void TearDownTestSuite() {
    delete Pack;
    Pack = nullptr;
  }
  // Each load writes the bytes under kPackFileName into a new temporary folder and loads from that
  // folder.
  static PackResult Load(const std::vector<uint8_t>& bytes) {
    const std::string folder = test::MakeTempFolder("pack");
    test::WriteFile(folder, kPackFileName, bytes);
    return LoadPack(folder.c_str());
  }
  static std::vector<uint8_t>* Pack;
};
std::vector<uint8_t>* PackLoadTest::Pack = nullptr;

// Raw entries must land in their slots byte for byte, and BMP entries as their expansion.
TEST_F(PackLoadTest, SoundPackFillsEverySlot) {
  const PackResult r = Load(*Pack);
  ASSERT_EQ(r.status, PackStatus::Loaded);
  // On success the entry field is -1: no entry is at fault.
  EXPECT_EQ(r.entry, -1);
  for (const EntryInfo& e : kEntries) {
    const uint8_t* stored = Pack->data() + test::EntryOffset(e.id);
    if (e.kind == kBmpTexture) {
      std::vector<uint8_t> texture(kTextureBytes);
      ExpandBmpTexture(stored, texture.data());
      EXPECT_EQ(0, std::memcmp(SlotOf(e.id), texture.data(), kTextureBytes)) << e.name;
    } else {
      EXPECT_EQ(0, std::memcmp(SlotOf(e.id), stored, e.size)) << e.name;
    }
  }
  // The scratch picture ends holding the last BMP file read, entry 152.
  EXPECT_EQ(0, std::memcmp(shell::SavedFrame, Pack->data() + test::EntryOffset(Entry::Vasmusz2Bmp), kBmpFileBytes));
  // The second caption set lies right after frame 25 of the first.
  EXPECT_EQ(CaptionPictures[kCaptionSetBytes], test::RawByte(Entry::CaptionsSecond, 0));
  // The last byte of caption frame 25 is the byte just before the second caption set.
  EXPECT_EQ(CaptionPictures[kCaptionSetBytes - 1], test::RawByte(Entry::Bla25, kCaptionBytes - 1));
}

// The first load fills the slots and then a marker is written over Padlo's. A load from a folder
// without a pack must leave the marker there: nothing is read.
TEST_F(PackLoadTest, MissingPackReadsNothing) {
  ASSERT_EQ(Load(*Pack).status, PackStatus::Loaded);
  const std::string empty = test::MakeTempFolder("nopack");
  std::memset(SlotOf(Entry::Padlo), 0x77, 16);
  const PackResult r = LoadPack(empty.c_str());
  EXPECT_EQ(r.status, PackStatus::NotFound);
  EXPECT_EQ(SlotOf(Entry::Padlo)[0], 0x77);
}

// Every damaged pack is refused and names the entry; none makes the loader
// or the checks touch memory outside their buffers (run under ASan).
TEST_F(PackLoadTest, DamagedPacksAreRefused) {
  using Edit = std::function<void(std::vector<uint8_t>&)>;
  // Points at where entry e starts within the given pack copy.
  auto at = [](std::vector<uint8_t>& p, Entry e) { return p.data() + test::EntryOffset(e); };
  // Builds a polygon object from four base vertices, plus extraVertices more, and faces copies of
  // the face 0, 1, 2.
  auto poly = [](size_t extraVertices, size_t faces) {
    std::vector<test::Vertex> v{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    for (size_t i = 0; i < extraVertices; ++i) v.push_back({static_cast<int16_t>(i), 2, 3});
    std::vector<test::Face> f;
    for (size_t i = 0; i < faces; ++i) f.push_back({0, 1, 2});
    return test::MakePolygonObject(v, f);
  };
  // The edits below reach into the face area of a twelve-vertex mesh from this offset. Offset 4 of
  // an entry is where the cases write a vertex count.
  const uint32_t headFaces = 8 + 6 * 12;  // offset of the face count in a default mesh
  // Each case pairs an edit to a fresh copy with the status, the entry named, the pack fault and
  // the mesh fault expected.
  struct Case {
    const char* what;
    Edit edit;
    PackStatus status;
    Entry entry;
    PackFault fault;
    geometry::MeshFault meshFault;
  };
  const PackFault none = PackFault::None;
  const geometry::MeshFault ok = geometry::MeshFault::None;
  // A cut file is TooShort and names the entry it ends inside: one byte short names the last
  // entry, Back1, and an empty file names the first, Padlo.
  const Case cases[] = {
      {"one byte short", [](auto& p) { p.pop_back(); }, PackStatus::TooShort, Entry::Back1, none, ok},
      {"cut inside head.wob", [&](auto& p) { p.resize(test::EntryOffset(Entry::Head) + 100); }, PackStatus::TooShort,
       Entry::Head, none, ok},
      {"empty file", [](auto& p) { p.clear(); }, PackStatus::TooShort, Entry::Padlo, none, ok},
      {"2049 vertices", [&](auto& p) { shell::StoreU16(at(p, Entry::Head) + 4, 2049); }, PackStatus::Damaged,
       Entry::Head, PackFault::Mesh, geometry::MeshFault::TooManyVertices},
      {"65535 vertices", [&](auto& p) { shell::StoreU16(at(p, Entry::Metal) + 4, 65535); }, PackStatus::Damaged,
       Entry::Metal, PackFault::Mesh, geometry::MeshFault::TooManyVertices},
      {"vertices past the entry", [&](auto& p) { shell::StoreU16(at(p, Entry::Tomb2) + 4, 30); },
       PackStatus::Damaged, Entry::Tomb2, PackFault::Mesh, geometry::MeshFault::VerticesPastEnd},
      {"faces past the entry", [&](auto& p) { shell::StoreU16(at(p, Entry::Padlo) + headFaces - 2, 1000); },
       PackStatus::Damaged, Entry::Padlo, PackFault::Mesh, geometry::MeshFault::FacesPastEnd},
      {"normals past the entry", [&](auto& p) { shell::StoreU16(at(p, Entry::Tomb2) + headFaces - 2, 13); },
       PackStatus::Damaged, Entry::Tomb2, PackFault::Mesh, geometry::MeshFault::NormalsPastEnd},
      {"face index = vertex count", [&](auto& p) { shell::StoreU16(at(p, Entry::Kocsi) + headFaces + 4, 12); },
       PackStatus::Damaged, Entry::Kocsi, PackFault::Mesh, geometry::MeshFault::FaceIndex},
      {"normal too long", [&](auto& p) { at(p, Entry::Lanc)[headFaces + 12] = 127; }, PackStatus::Damaged,
       Entry::Lanc, PackFault::Mesh, geometry::MeshFault::NormalTooLong},
      {"7 vertices", [&](auto& p) { shell::StoreU16(at(p, Entry::Skeleton) + 4, 7); }, PackStatus::Damaged,
       Entry::Skeleton, PackFault::Mesh, geometry::MeshFault::TooFewVertices},
      {"points where a polygon is drawn",
       [&](auto& p) { test::PutEntry(p, Entry::Cave, test::MakePointObject({{1, 2, 3}})); }, PackStatus::Damaged,
       Entry::Cave, PackFault::NotPolygon, ok},
      {"polygon where sprite points are", [&](auto& p) { test::PutEntry(p, Entry::Feny1b, poly(0, 0)); },
       PackStatus::Damaged, Entry::Feny1b, PackFault::NotPoints, ok},
      {"sprite points without box corners",
       [&](auto& p) { test::PutEntry(p, Entry::Feny3, test::MakePointObject({{1, 2, 3}, {4, 5, 6}})); },
       PackStatus::Damaged, Entry::Feny3, PackFault::TooFewPoints, ok},
      {"head shape with more vertices", [&](auto& p) { test::PutEntry(p, Entry::HeadA, poly(1, 2)); },
       PackStatus::Damaged, Entry::HeadA, PackFault::ShapeDiffers, ok},
      {"lips shape with more faces", [&](auto& p) { test::PutEntry(p, Entry::LipsE, poly(0, 3)); },
       PackStatus::Damaged, Entry::LipsE, PackFault::ShapeDiffers, ok},
      // A tree that outgrows fa1.wob, whose mapping array the trees share,
      // may have grown, or fa1.wob may have shrunk below it alone: both are
      // named, the tree first.
      {"tree larger than fa1.wob", [&](auto& p) { test::PutEntry(p, Entry::Fa5, poly(3, 2)); }, PackStatus::Damaged,
       Entry::Fa5, PackFault::PairDisagrees, ok},
      {"two trees larger than fa1.wob",
       [&](auto& p) {
         // With two trees larger than fa1.wob, the shared source itself is named, as
         // SourceTooShort, rather than either tree as a pair.
         test::PutEntry(p, Entry::Fa5, poly(3, 2));
         test::PutEntry(p, Entry::Fa9, poly(3, 2));
       },
       PackStatus::Damaged, Entry::Fa1, PackFault::SourceTooShort, ok},
      // When the entry the others are measured against is the damaged one,
      // it is the one named.
      {"head.wob, shape 0, with more vertices", [&](auto& p) { test::PutEntry(p, Entry::Head, poly(1, 2)); },
       PackStatus::Damaged, Entry::Head, PackFault::ShapeDiffers, ok},
      {"fa1.wob shorter than every tree it maps",
       [&](auto& p) { test::PutEntry(p, Entry::Fa1, test::MakePolygonObject({{1, 0, 0}}, {{0, 0, 0}})); },
       PackStatus::Damaged, Entry::Fa1,
       PackFault::SourceTooShort, ok},
      // 3muszer.wob is drawn with the mapping array of 3muszert.wob alone:
      // when their counts disagree, either may have changed, and both are
      // named (3muszer.wob, the object, first and in the picture).
      {"mapping source shorter than 3muszer.wob",
       [&](auto& p) { test::PutEntry(p, Entry::Muszert3, test::MakePointObject(std::vector<test::Vertex>(11))); },
       PackStatus::Damaged, Entry::Muszer3, PackFault::PairDisagrees, ok},
      {"3muszert.wob's vertex count one below 3muszer.wob's",
       [&](auto& p) {
         // Reads 3muszer.wob's vertex count and gives 3muszert.wob one fewer, the smallest
         // disagreement there can be.
         const uint16_t object = shell::LoadU16(at(p, Entry::Muszer3) + 4);
         shell::StoreU16(at(p, Entry::Muszert3) + 4, static_cast<uint16_t>(object - 1));
       },
       PackStatus::Damaged, Entry::Muszer3, PackFault::PairDisagrees, ok},
  };
  // Each case starts from the sound pack, so the edits never add up.
  for (const Case& c : cases) {
    std::vector<uint8_t> pack = *Pack;
    c.edit(pack);
    const PackResult r = Load(pack);
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(r.entry, static_cast<int32_t>(c.entry)) << c.what;
    // For TooShort the byte count reported is the file's actual length.
    if (c.status == PackStatus::TooShort) {
      EXPECT_EQ(r.bytes, pack.size()) << c.what;
    }
    if (c.status == PackStatus::Damaged) {
      EXPECT_EQ(r.problem.entry, static_cast<int32_t>(c.entry)) << c.what;
      EXPECT_EQ(r.problem.fault, c.fault) << c.what;
      EXPECT_EQ(r.problem.mesh.fault, c.meshFault) << c.what;
      char line[512];
      DescribeProblem(r.problem, line, sizeof line);
      // The line begins with the entry at fault and names its partner by number too.
      const std::string first = "entry " + std::to_string(static_cast<int>(c.entry) + 1) + " \"" + Info(c.entry).name;
      // The rfind at position 0 checks for a prefix: the line must begin with the faulty entry,
      // numbered from one, and its name.
      EXPECT_EQ(std::string(line).rfind(first, 0), 0u) << line;
      // other is -1 unless the fault involves a partner entry, which the line must then also name
      // by number.
      if (r.problem.other >= 0) {
        EXPECT_NE(std::string(line).find("entry " + std::to_string(r.problem.other + 1) + " \""), std::string::npos)
            << line;
      }
      // The "either entry" wording must appear exactly for PairDisagrees faults and for no other
      // fault.
      EXPECT_EQ(std::string(line).find("either entry may be the damaged one") != std::string::npos,
                c.fault == PackFault::PairDisagrees)
          << line;
    }
  }
}

// Entries are read one after another from the start, so bytes after the
// last one are never read and change nothing: the pack loads as it would
// without them, and only the byte count tells they are there.
TEST_F(PackLoadTest, BytesAfterTheLastEntryAreHarmless) {
  // Loading the exact pack reports kPackBytes read, the baseline that the longer files are
  // measured against.
  const PackResult exact = Load(*Pack);
  ASSERT_EQ(exact.status, PackStatus::Loaded);
  EXPECT_EQ(exact.bytes, kPackBytes);
  std::vector<std::vector<uint8_t>> loaded;
  // Keeps a copy of every slot as the exact pack loads it.
  for (const EntryInfo& e : kEntries) loaded.emplace_back(SlotOf(e.id), SlotOf(e.id) + EntrySlot(e.id).size);
  // Trailing bytes of 1, 7, and a whole second pack's length are each appended as 0xA5 filler.
  for (size_t extra : {size_t{1}, size_t{7}, size_t{kPackBytes}}) {
    // The slots are cleared first, so matching the copies proves this load refilled them.
    for (const EntryInfo& e : kEntries) std::memset(SlotOf(e.id), 0, EntrySlot(e.id).size);
    std::vector<uint8_t> pack = *Pack;
    pack.resize(pack.size() + extra, 0xA5);
    const PackResult r = Load(pack);
    EXPECT_EQ(r.status, PackStatus::Loaded) << extra;
    EXPECT_EQ(r.entry, -1) << extra;
    // Only the byte count shows the extra bytes.
    EXPECT_GT(r.bytes, kPackBytes) << extra;
    for (const EntryInfo& e : kEntries) {
      const std::vector<uint8_t>& before = loaded[static_cast<size_t>(e.id)];
      EXPECT_EQ(0, std::memcmp(SlotOf(e.id), before.data(), before.size())) << extra << " " << e.name;
    }
  }
}

// Three entries are damaged in different ways, and the list must give them in entry order: Padlo,
// then HeadC, then Fa12.
TEST_F(PackLoadTest, EveryProblemIsListedInEntryOrderThenSharedNeeds) {
  std::vector<uint8_t> pack = *Pack;
  test::PutEntry(pack, Entry::HeadC, test::MakePointObject({{1, 1, 1}}));  // also leaves its shape rule unchecked
  shell::StoreU16(pack.data() + test::EntryOffset(Entry::Padlo) + 4, 3000);
  std::vector<test::Vertex> v(6, test::Vertex{1, 2, 3});
  test::PutEntry(pack, Entry::Fa12, test::MakePolygonObject(v, {{0, 1, 2}}));
  ASSERT_EQ(Load(pack).status, PackStatus::Damaged);
  PackProblem found[8];
  // ValidatePack fills up to the given number of problems and returns how many it found.
  ASSERT_EQ(ValidatePack(found, 8), 3u);
  EXPECT_EQ(found[0].entry, static_cast<int32_t>(Entry::Padlo));
  EXPECT_EQ(found[1].entry, static_cast<int32_t>(Entry::HeadC));
  EXPECT_EQ(found[1].fault, PackFault::NotPolygon);
  EXPECT_EQ(found[2].entry, static_cast<int32_t>(Entry::Fa12));
  EXPECT_EQ(found[2].other, static_cast<int32_t>(Entry::Fa1));
  EXPECT_EQ(found[2].otherVertices, 12u);
  // A short problem list still counts them all.
  EXPECT_EQ(ValidatePack(found, 1), 3u);
  EXPECT_EQ(found[0].entry, static_cast<int32_t>(Entry::Padlo));
}

// An empty or null folder gives the name alone, and a '/' is added only when the folder does not
// already end in '/' or '\\'. A join that does not fit in the buffer fails.
TEST(JoinPathTest, FolderAndName) {
  char out[32];
  ASSERT_TRUE(JoinPath("", "hollowmr.dat", out, sizeof out));
  EXPECT_STREQ(out, "hollowmr.dat");
  ASSERT_TRUE(JoinPath(nullptr, "x", out, sizeof out));
  EXPECT_STREQ(out, "x");
  ASSERT_TRUE(JoinPath("data", "x", out, sizeof out));
  EXPECT_STREQ(out, "data/x");
  ASSERT_TRUE(JoinPath("data/", "x", out, sizeof out));
  EXPECT_STREQ(out, "data/x");
  ASSERT_TRUE(JoinPath("c:\\", "x", out, sizeof out));
  EXPECT_STREQ(out, "c:\\x");
  // 26 characters, '/', and 12 for the name make 39, more than the 31 that fit.
  EXPECT_FALSE(JoinPath("a-folder-name-that-is-long", "hollowmr.dat", out, sizeof out));
  // 28 characters, '/' and 'x' make 30, which fits in 31 bytes with the NUL but not in 30.
  EXPECT_TRUE(JoinPath("abcdefghijklmnopqrstuvwxyz12", "x", out, 31));  // 30 characters and the NUL
  EXPECT_FALSE(JoinPath("abcdefghijklmnopqrstuvwxyz12", "x", out, 30));
}

}  // namespace
