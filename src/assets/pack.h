// The asset pack "hollowmr.dat" and the storage its entries are read into.
//
// The pack has no header, names or sizes of its own: it is the 153 entries
// back to back, and where each one starts is known only by walking the
// built-in directory and adding up the sizes. Every entry has one fixed slot
// of static storage that lives for the whole run; Entry names each row, and
// EntrySlot gives the slot of a row to whoever draws from it.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/mesh.h"
#include "shell/files.h"

namespace assets {

// The directory rows in pack order.
enum class Entry : uint8_t {
  Padlo, Plafon, Muszer3, Terito, Fal4, Fal3, Fal2, Barlang, Kocsi, Fal1, Mploc, Doboz, Inf, Racs, Uvegek,
  Tercso, Infuv, Lampa, Kem, Kemtart, Falpolc, Izzo, Muszert3, Rontgen, Infenv2Bmp, PhnglitBmp, CtugrempBmp,
  Driftwd4Bmp, BloodyRaw, AshsenBmp, OldmetalBmp, Muszert2Bmp, OldwoodBmp, BarrockBmp, RontgenRaw, VeruvegBmp,
  Fa1, Talaj3, Fa2, Fa3, Fa4, Fa5, Fa6, Fa7, Fa8, Fa9, Fa91, Fa10, Fa11, Fa12, Tomb1, Tomb2, Sirko, Kovek,
  Kereszt, BetonBmp, Grave4Bmp, Talaj1Bmp, TombwodBmp, Farrock2Bmp, Tortun, Caveb3bBmp, Csouj, Cave, Csepp,
  Skeleton, Csepp2, Bilincs, Feny1b, Lanc, Csepp3, Feny3, Feny5, Feny4, Infenv2sBmp, Caveb3Bmp, GranitrdBmp,
  Logo, Bla0, Bla1, Bla2, Bla3, Bla4, Bla5, Bla6, Bla7, Bla8, Bla9, Bla10, Bla11, Bla12, Bla13, Bla14, Bla15,
  Bla16, Bla17, Bla18, Bla19, Bla20, Bla21, Bla22, Bla23, Bla24, Bla25, ClosingPicture, LogoPicture,
  CaptionsSecond, Inject, Twirl, Szikla, Metal, Gumi, Szek, PhnbarnBmp, Rock2Bmp, Szekb2Raw, Metal7b, Metal7t,
  Napszeb2, Napszemt, Napszet5, Back2, Head, Eye1, Lips, Vastudo, Galler, Eye2, Muszerb, Vasztal, HeadA, Eye1A,
  LipsA, Eye2A, HeadB, Eye1B, LipsB, Eye2B, HeadC, Eye1C, LipsC, Eye2C, HeadE, Eye1E, LipsE, Eye2E, Smink82Bmp,
  SzajenvBmp, Vastex3Bmp, Asztex3Bmp, Eyetex1Bmp, Vasmusz2Bmp, Back1,
};
constexpr uint32_t kEntryCount = 153;

// What a row's slot holds, which decides its size and its storage block.
enum class Slot : uint8_t {
  PolygonMesh,     // a PolygonObject drawn by a scene list
  PointMesh,       // a PointObject: sprite points or a mapping source
  Texture,         // 256x256 texels, 3 bytes each
  Picture,         // a full-screen 320x200 picture
  Logo,            // 256x54 grey levels
  LogoPicture,     // 320x64 pixels, 3 bytes each
  Caption,         // caption frames of 92x20 levels
  Displacement,    // two planes of 128x128 signed bytes
  BmpFile,         // a whole BMP file, header and all
  ClosingPicture,  // 240x36 pixels, 3 bytes each
};

// Row kinds as the directory stores them.
constexpr uint8_t kRawEntry = 0;         // copied byte for byte into its slot
constexpr uint8_t kBmpTexture = 1;       // an 8-bit 256x256 BMP expanded into a texture slot
constexpr uint8_t kEndOfDirectory = 9;   // no further fields

struct EntryInfo {
  Entry id;
  uint8_t kind;
  const char* name;  // a label only; never used to open anything
  uint32_t size;     // bytes the entry occupies in the pack
  Slot slot;
};

// The one table the directory, the storage and the checks are made from.
inline constexpr EntryInfo kEntries[kEntryCount] = {
    {Entry::Padlo, 0, "data\\padlo.wob", 896, Slot::PolygonMesh},
    {Entry::Plafon, 0, "data\\plafon.wob", 668, Slot::PolygonMesh},
    {Entry::Muszer3, 0, "data\\3muszer.wob", 1226, Slot::PolygonMesh},
    {Entry::Terito, 0, "data\\terito.wob", 2780, Slot::PolygonMesh},
    {Entry::Fal4, 0, "data\\fal4.wob", 554, Slot::PolygonMesh},
    {Entry::Fal3, 0, "data\\fal3.wob", 476, Slot::PolygonMesh},
    {Entry::Fal2, 0, "data\\fal2.wob", 554, Slot::PolygonMesh},
    {Entry::Barlang, 0, "data\\barlang.wob", 1640, Slot::PolygonMesh},
    {Entry::Kocsi, 0, "data\\kocsi.wob", 2468, Slot::PolygonMesh},
    {Entry::Fal1, 0, "data\\fal1.wob", 476, Slot::PolygonMesh},
    {Entry::Mploc, 0, "data\\mploc.wob", 344, Slot::PolygonMesh},
    {Entry::Doboz, 0, "data\\doboz.wob", 608, Slot::PolygonMesh},
    {Entry::Inf, 0, "data\\inf.wob", 698, Slot::PolygonMesh},
    {Entry::Racs, 0, "data\\racs.wob", 2828, Slot::PolygonMesh},
    {Entry::Uvegek, 0, "data\\uvegek.wob", 3638, Slot::PolygonMesh},
    {Entry::Tercso, 0, "data\\tercso.wob", 2288, Slot::PolygonMesh},
    {Entry::Infuv, 0, "data\\infuv.wob", 410, Slot::PolygonMesh},
    {Entry::Lampa, 0, "data\\lampa.wob", 554, Slot::PolygonMesh},
    {Entry::Kem, 0, "data\\kem.wob", 488, Slot::PolygonMesh},
    {Entry::Kemtart, 0, "data\\kemtart.wob", 488, Slot::PolygonMesh},
    {Entry::Falpolc, 0, "data\\falpolc.wob", 356, Slot::PolygonMesh},
    {Entry::Izzo, 0, "data\\izzo.wob", 857, Slot::PolygonMesh},
    {Entry::Muszert3, 0, "data\\3muszert.wob", 504, Slot::PointMesh},
    {Entry::Rontgen, 0, "data\\rontgen.wob", 542, Slot::PolygonMesh},
    {Entry::Infenv2Bmp, 1, "data\\infenv2.bmp", 66614, Slot::Texture},
    {Entry::PhnglitBmp, 1, "data\\phnglit.bmp", 66614, Slot::Texture},
    {Entry::CtugrempBmp, 1, "data\\ctugremp.bmp", 66614, Slot::Texture},
    {Entry::Driftwd4Bmp, 1, "data\\driftwd4.bmp", 66614, Slot::Texture},
    {Entry::BloodyRaw, 0, "data\\bloody.raw", 196608, Slot::Texture},
    {Entry::AshsenBmp, 1, "data\\ashsen.bmp", 66614, Slot::Texture},
    {Entry::OldmetalBmp, 1, "data\\oldmetal.bmp", 66614, Slot::Texture},
    {Entry::Muszert2Bmp, 1, "data\\muszert2.bmp", 66614, Slot::Texture},
    {Entry::OldwoodBmp, 1, "data\\oldwood.bmp", 66614, Slot::Texture},
    {Entry::BarrockBmp, 1, "data\\barrock.bmp", 66614, Slot::Texture},
    {Entry::RontgenRaw, 0, "data\\rontgen.raw", 196608, Slot::Texture},
    {Entry::VeruvegBmp, 1, "data\\veruveg.bmp", 66614, Slot::Texture},
    {Entry::Fa1, 0, "data\\fa1.wob", 2054, Slot::PolygonMesh},
    {Entry::Talaj3, 0, "data\\talaj3.wob", 1310, Slot::PolygonMesh},
    {Entry::Fa2, 0, "data\\fa2.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa3, 0, "data\\fa3.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa4, 0, "data\\fa4.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa5, 0, "data\\fa5.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa6, 0, "data\\fa6.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa7, 0, "data\\fa7.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa8, 0, "data\\fa8.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa9, 0, "data\\fa9.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa91, 0, "data\\fa91.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa10, 0, "data\\fa10.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa11, 0, "data\\fa11.wob", 2054, Slot::PolygonMesh},
    {Entry::Fa12, 0, "data\\fa12.wob", 2054, Slot::PolygonMesh},
    {Entry::Tomb1, 0, "data\\tomb1.wob", 632, Slot::PolygonMesh},
    {Entry::Tomb2, 0, "data\\tomb2.wob", 158, Slot::PolygonMesh},
    {Entry::Sirko, 0, "data\\sirko.wob", 302, Slot::PolygonMesh},
    {Entry::Kovek, 0, "data\\kovek.wob", 794, Slot::PolygonMesh},
    {Entry::Kereszt, 0, "data\\kereszt.wob", 428, Slot::PolygonMesh},
    {Entry::BetonBmp, 1, "data\\beton.bmp", 66614, Slot::Texture},
    {Entry::Grave4Bmp, 1, "data\\grave4.bmp", 66614, Slot::Texture},
    {Entry::Talaj1Bmp, 1, "data\\talaj1.bmp", 66614, Slot::Texture},
    {Entry::TombwodBmp, 1, "data\\tombwod.bmp", 66614, Slot::Texture},
    {Entry::Farrock2Bmp, 1, "data\\farrock2.bmp", 66614, Slot::Texture},
    {Entry::Tortun, 0, "data\\tortun.wob", 5432, Slot::PolygonMesh},
    {Entry::Caveb3bBmp, 1, "data\\caveb3b.bmp", 66614, Slot::Texture},
    {Entry::Csouj, 0, "data\\csouj.wob", 1634, Slot::PolygonMesh},
    {Entry::Cave, 0, "data\\cave.wob", 5228, Slot::PolygonMesh},
    {Entry::Csepp, 0, "data\\csepp.wob", 596, Slot::PolygonMesh},
    {Entry::Skeleton, 0, "data\\skeleton.wob", 2816, Slot::PolygonMesh},
    {Entry::Csepp2, 0, "data\\csepp2.wob", 704, Slot::PolygonMesh},
    {Entry::Bilincs, 0, "data\\bilincs.wob", 2996, Slot::PolygonMesh},
    {Entry::Feny1b, 0, "data\\feny1b.wob", 102, Slot::PointMesh},
    {Entry::Lanc, 0, "data\\lanc.wob", 2504, Slot::PolygonMesh},
    {Entry::Csepp3, 0, "data\\csepp3.wob", 236, Slot::PolygonMesh},
    {Entry::Feny3, 0, "data\\feny3.wob", 72, Slot::PointMesh},
    {Entry::Feny5, 0, "data\\feny5.wob", 72, Slot::PointMesh},
    {Entry::Feny4, 0, "data\\feny4.wob", 72, Slot::PointMesh},
    {Entry::Infenv2sBmp, 1, "data\\infenv2s.bmp", 66614, Slot::Texture},
    {Entry::Caveb3Bmp, 1, "data\\caveb3.bmp", 66614, Slot::Texture},
    {Entry::GranitrdBmp, 1, "data\\granitrd.bmp", 66614, Slot::Texture},
    {Entry::Logo, 0, "beszed\\hmlogo.raw", 13824, Slot::Logo},
    {Entry::Bla0, 0, "beszed\\bla0.raw", 1840, Slot::Caption},
    {Entry::Bla1, 0, "beszed\\bla1.raw", 1840, Slot::Caption},
    {Entry::Bla2, 0, "beszed\\bla2.raw", 1840, Slot::Caption},
    {Entry::Bla3, 0, "beszed\\bla3.raw", 1840, Slot::Caption},
    {Entry::Bla4, 0, "beszed\\bla4.raw", 1840, Slot::Caption},
    {Entry::Bla5, 0, "beszed\\bla5.raw", 1840, Slot::Caption},
    {Entry::Bla6, 0, "beszed\\bla6.raw", 1840, Slot::Caption},
    {Entry::Bla7, 0, "beszed\\bla7.raw", 1840, Slot::Caption},
    {Entry::Bla8, 0, "beszed\\bla8.raw", 1840, Slot::Caption},
    {Entry::Bla9, 0, "beszed\\bla9.raw", 1840, Slot::Caption},
    {Entry::Bla10, 0, "beszed\\bla10.raw", 1840, Slot::Caption},
    {Entry::Bla11, 0, "beszed\\bla11.raw", 1840, Slot::Caption},
    {Entry::Bla12, 0, "beszed\\bla12.raw", 1840, Slot::Caption},
    {Entry::Bla13, 0, "beszed\\bla13.raw", 1840, Slot::Caption},
    {Entry::Bla14, 0, "beszed\\bla14.raw", 1840, Slot::Caption},
    {Entry::Bla15, 0, "beszed\\bla15.raw", 1840, Slot::Caption},
    {Entry::Bla16, 0, "beszed\\bla16.raw", 1840, Slot::Caption},
    {Entry::Bla17, 0, "beszed\\bla17.raw", 1840, Slot::Caption},
    {Entry::Bla18, 0, "beszed\\bla18.raw", 1840, Slot::Caption},
    {Entry::Bla19, 0, "beszed\\bla19.raw", 1840, Slot::Caption},
    {Entry::Bla20, 0, "beszed\\bla20.raw", 1840, Slot::Caption},
    {Entry::Bla21, 0, "beszed\\bla21.raw", 1840, Slot::Caption},
    {Entry::Bla22, 0, "beszed\\bla22.raw", 1840, Slot::Caption},
    {Entry::Bla23, 0, "beszed\\bla23.raw", 1840, Slot::Caption},
    {Entry::Bla24, 0, "beszed\\bla24.raw", 1840, Slot::Caption},
    {Entry::Bla25, 0, "beszed\\bla25.raw", 1840, Slot::Caption},
    {Entry::ClosingPicture, 0, "beszed\\mkred.raw", 25920, Slot::ClosingPicture},
    {Entry::LogoPicture, 0, "beszed\\mainmk.raw", 61440, Slot::LogoPicture},
    {Entry::CaptionsSecond, 0, "beszed\\blahun.raw", 47840, Slot::Caption},
    {Entry::Inject, 0, "inject.raw", 192000, Slot::Picture},
    {Entry::Twirl, 0, "twirl128.dxy", 32768, Slot::Displacement},
    {Entry::Szikla, 0, "data\\szikla.wob", 668, Slot::PolygonMesh},
    {Entry::Metal, 0, "data\\metal.wob", 8744, Slot::PolygonMesh},
    {Entry::Gumi, 0, "data\\gumi.wob", 1280, Slot::PolygonMesh},
    {Entry::Szek, 0, "data\\szek.wob", 740, Slot::PolygonMesh},
    {Entry::PhnbarnBmp, 1, "data\\phnbarn.bmp", 66614, Slot::Texture},
    {Entry::Rock2Bmp, 1, "data\\rock2.bmp", 66614, Slot::Texture},
    {Entry::Szekb2Raw, 0, "data\\szekb2.raw", 196608, Slot::Texture},
    {Entry::Metal7b, 0, "metal7b.bmp", 26678, Slot::BmpFile},
    {Entry::Metal7t, 0, "metal7t.bmp", 76854, Slot::BmpFile},
    {Entry::Napszeb2, 0, "napszeb2.bmp", 26678, Slot::BmpFile},
    {Entry::Napszemt, 0, "napszemt.bmp", 76854, Slot::BmpFile},
    {Entry::Napszet5, 0, "napszet5.bmp", 76854, Slot::BmpFile},
    {Entry::Back2, 0, "e:\\wasm\\deepcave\\3dscene\\back2.raw", 192000, Slot::Picture},
    {Entry::Head, 0, "data\\head.wob", 8333, Slot::PolygonMesh},
    {Entry::Eye1, 0, "data\\eye1.wob", 530, Slot::PolygonMesh},
    {Entry::Lips, 0, "data\\lips.wob", 1100, Slot::PolygonMesh},
    {Entry::Vastudo, 0, "data\\vastudo.wob", 1295, Slot::PolygonMesh},
    {Entry::Galler, 0, "data\\galler.wob", 800, Slot::PolygonMesh},
    {Entry::Eye2, 0, "data\\eye2.wob", 530, Slot::PolygonMesh},
    {Entry::Muszerb, 0, "data\\muszerb.wob", 446, Slot::PolygonMesh},
    {Entry::Vasztal, 0, "data\\vasztal.wob", 542, Slot::PolygonMesh},
    {Entry::HeadA, 0, "data\\head_a.wob", 8333, Slot::PolygonMesh},
    {Entry::Eye1A, 0, "data\\eye1_a.wob", 530, Slot::PolygonMesh},
    {Entry::LipsA, 0, "data\\lips_a.wob", 1100, Slot::PolygonMesh},
    {Entry::Eye2A, 0, "data\\eye2_a.wob", 530, Slot::PolygonMesh},
    {Entry::HeadB, 0, "data\\head_b.wob", 8333, Slot::PolygonMesh},
    {Entry::Eye1B, 0, "data\\eye1_b.wob", 530, Slot::PolygonMesh},
    {Entry::LipsB, 0, "data\\lips_b.wob", 1100, Slot::PolygonMesh},
    {Entry::Eye2B, 0, "data\\eye2_b.wob", 530, Slot::PolygonMesh},
    {Entry::HeadC, 0, "data\\head_c.wob", 8333, Slot::PolygonMesh},
    {Entry::Eye1C, 0, "data\\eye1_c.wob", 530, Slot::PolygonMesh},
    {Entry::LipsC, 0, "data\\lips_c.wob", 1100, Slot::PolygonMesh},
    {Entry::Eye2C, 0, "data\\eye2_c.wob", 530, Slot::PolygonMesh},
    {Entry::HeadE, 0, "data\\head_e.wob", 8333, Slot::PolygonMesh},
    {Entry::Eye1E, 0, "data\\eye1_e.wob", 530, Slot::PolygonMesh},
    {Entry::LipsE, 0, "data\\lips_e.wob", 1100, Slot::PolygonMesh},
    {Entry::Eye2E, 0, "data\\eye2_e.wob", 530, Slot::PolygonMesh},
    {Entry::Smink82Bmp, 1, "data\\smink82.bmp", 66614, Slot::Texture},
    {Entry::SzajenvBmp, 1, "data\\szajenv.bmp", 66614, Slot::Texture},
    {Entry::Vastex3Bmp, 1, "data\\vastex3.bmp", 66614, Slot::Texture},
    {Entry::Asztex3Bmp, 1, "data\\asztex3.bmp", 66614, Slot::Texture},
    {Entry::Eyetex1Bmp, 1, "data\\eyetex1.bmp", 66614, Slot::Texture},
    {Entry::Vasmusz2Bmp, 1, "data\\vasmusz2.bmp", 66614, Slot::Texture},
    {Entry::Back1, 0, "d:\\wasm\\deepcave\\3dscene\\back1.raw", 192000, Slot::Picture},
};

constexpr uint32_t kPackBytes = 3624063;
constexpr uint32_t kBmpFileBytes = 66614;     // 54 header + 1024 palette + 65536 pixel bytes
constexpr uint32_t kBmpPaletteOffset = 54;
constexpr uint32_t kBmpPixelOffset = 1078;
constexpr uint32_t kTextureBytes = 196608;    // 256 x 256 x 3, rows of 768 bytes
constexpr uint32_t kPictureBytes = 192000;
constexpr uint32_t kLogoBytes = 13824;
constexpr uint32_t kLogoPictureBytes = 61440;
constexpr uint32_t kCaptionBytes = 1840;      // one frame of 92 x 20
constexpr uint32_t kCaptionFrames = 26;
constexpr uint32_t kCaptionSetBytes = kCaptionFrames * kCaptionBytes;
constexpr uint32_t kDisplacementBytes = 32768;
constexpr uint32_t kClosingPictureBytes = 25920;

constexpr const char* kPackFileName = "hollowmr.dat";

// The storage blocks; the slots of one kind lie back to back in pack order.
enum class Store : uint8_t { Mesh, Texture, Picture, Logo, LogoPicture, Caption, Displacement, BmpFile, ClosingPicture };

constexpr Store StoreOf(Slot s) {
  switch (s) {
    case Slot::PolygonMesh:
    case Slot::PointMesh: return Store::Mesh;
    case Slot::Texture: return Store::Texture;
    case Slot::Picture: return Store::Picture;
    case Slot::Logo: return Store::Logo;
    case Slot::LogoPicture: return Store::LogoPicture;
    case Slot::Caption: return Store::Caption;
    case Slot::Displacement: return Store::Displacement;
    case Slot::BmpFile: return Store::BmpFile;
    case Slot::ClosingPicture: return Store::ClosingPicture;
  }
  return Store::Mesh;
}

// Bytes of storage a row fills: the expanded size for textures, the stored
// size where the entry is kept as it is.
constexpr uint32_t SlotBytes(const EntryInfo& e) {
  switch (e.slot) {
    case Slot::Texture: return kTextureBytes;
    case Slot::Picture: return kPictureBytes;
    case Slot::Logo: return kLogoBytes;
    case Slot::LogoPicture: return kLogoPictureBytes;
    case Slot::Displacement: return kDisplacementBytes;
    case Slot::ClosingPicture: return kClosingPictureBytes;
    default: return e.size;  // meshes, caption frames, whole BMP files
  }
}

constexpr uint32_t StoreBytes(Store s) {
  uint32_t total = 0;
  for (const EntryInfo& e : kEntries)
    if (StoreOf(e.slot) == s) total += SlotBytes(e);
  return total;
}

// Mesh objects, in pack order, each in exactly its entry's size.
extern uint8_t MeshSlots[StoreBytes(Store::Mesh)];
// Textures, 196608 bytes each, in pack order.
extern uint8_t TextureSlots[StoreBytes(Store::Texture)];
// The three full-screen pictures: inject.raw, back2.raw, back1.raw.
extern uint8_t PictureSlots[StoreBytes(Store::Picture)];
extern uint8_t LogoLevels[kLogoBytes];
extern uint8_t LogoPicture[kLogoPictureBytes];
// Both caption sets: frames 0..25 of the first language, then the second
// set beside them (the language swap copies it over the first).
extern uint8_t CaptionPictures[2 * kCaptionSetBytes];
extern uint8_t DisplacementMap[kDisplacementBytes];
// metal7b, metal7t, napszeb2, napszemt, napszet5: whole BMP files.
extern uint8_t BmpFileSlots[StoreBytes(Store::BmpFile)];
extern uint8_t ClosingPicture[kClosingPictureBytes];

constexpr uint8_t* StoreBase(Store s) {
  switch (s) {
    case Store::Mesh: return MeshSlots;
    case Store::Texture: return TextureSlots;
    case Store::Picture: return PictureSlots;
    case Store::Logo: return LogoLevels;
    case Store::LogoPicture: return LogoPicture;
    case Store::Caption: return CaptionPictures;
    case Store::Displacement: return DisplacementMap;
    case Store::BmpFile: return BmpFileSlots;
    case Store::ClosingPicture: return ClosingPicture;
  }
  return nullptr;
}

// One directory row as the loader walks it.
struct PackRow {
  uint8_t kind;
  const char* name;
  uint32_t size;
  uint8_t* slot;  // where the entry's data goes
};

constexpr std::array<PackRow, kEntryCount + 1> MakePackDirectory() {
  std::array<PackRow, kEntryCount + 1> rows{};
  uint32_t used[9] = {};
  for (uint32_t i = 0; i < kEntryCount; ++i) {
    const EntryInfo& e = kEntries[i];
    const auto s = static_cast<uint32_t>(StoreOf(e.slot));
    rows[i] = {e.kind, e.name, e.size, StoreBase(StoreOf(e.slot)) + used[s]};
    used[s] += SlotBytes(e);
  }
  rows[kEntryCount] = {kEndOfDirectory, nullptr, 0, nullptr};
  return rows;
}

inline constexpr std::array<PackRow, kEntryCount + 1> PackDirectory = MakePackDirectory();

struct SlotSpan {
  uint8_t* data;
  uint32_t size;
};

constexpr const EntryInfo& Info(Entry e) { return kEntries[static_cast<uint32_t>(e)]; }
constexpr uint8_t* SlotOf(Entry e) { return PackDirectory[static_cast<uint32_t>(e)].slot; }
constexpr SlotSpan EntrySlot(Entry e) { return {SlotOf(e), SlotBytes(Info(e))}; }

// Layout facts the loader and its users rely on.
constexpr bool RowsAreInEntryOrder() {
  for (uint32_t i = 0; i < kEntryCount; ++i)
    if (static_cast<uint32_t>(kEntries[i].id) != i) return false;
  return true;
}
constexpr uint64_t PackTotal() {
  uint64_t total = 0;
  for (const EntryInfo& e : kEntries) total += e.size;
  return total;
}
constexpr bool RowsFitTheirSlots() {
  for (const EntryInfo& e : kEntries) {
    if (e.name == nullptr || e.name[0] == 0) return false;
    if (e.kind == kBmpTexture) {
      if (e.slot != Slot::Texture || e.size != kBmpFileBytes) return false;
    } else if (e.kind != kRawEntry || e.size != SlotBytes(e)) {
      return false;
    }
  }
  return true;
}
static_assert(RowsAreInEntryOrder());
static_assert(PackTotal() == kPackBytes, "the entries add up to the pack's length");
static_assert(RowsFitTheirSlots(), "raw entries fill their slots exactly; BMP textures are 66614-byte files");
static_assert(StoreBytes(Store::Caption) == 2 * kCaptionSetBytes);
static_assert(StoreBytes(Store::Logo) == kLogoBytes && StoreBytes(Store::LogoPicture) == kLogoPictureBytes);
static_assert(StoreBytes(Store::Displacement) == kDisplacementBytes);
static_assert(StoreBytes(Store::ClosingPicture) == kClosingPictureBytes);
static_assert(kBmpPixelOffset + 65536 == kBmpFileBytes);
static_assert(kBmpFileBytes <= 192000, "a BMP texture fits the scratch picture");
static_assert(SlotOf(Entry::CaptionsSecond) == CaptionPictures + kCaptionSetBytes);

// What reading or checking the pack came to.
enum class PackStatus : uint8_t {
  Loaded,    // every entry read and every mesh whole
  NotFound,  // the file cannot be opened
  TooShort,  // the file ended inside an entry (entry says which)
  Damaged,   // an entry fails the checks after loading (entry says which)
};

// Why an entry is damaged.
enum class PackFault : uint8_t {
  None,
  Mesh,             // the object itself: see mesh.fault
  NotPolygon,       // a PointObject where a scene list draws a PolygonObject
  NotPoints,        // a PolygonObject where points are expected
  TooFewPoints,     // sprite points without their eight box corners
  ShapeDiffers,     // a morph shape whose counts differ from the rest of its set (other)
  SourceTooShort,   // a mapping source with fewer vertices than two or more objects it maps
  // An object with more vertices than the source of its mapping array
  // (other), the only object of that source to outgrow it: the object may
  // have grown or the source shrunk, and nothing tells which.
  PairDisagrees,
};

struct PackProblem {
  int32_t entry;  // the damaged row (PairDisagrees: this one or other)
  PackFault fault;
  geometry::MeshCheck mesh;  // the entry's own check (counts are valid from here)
  int32_t other;             // the row it was measured against, -1 when none
  uint32_t otherVertices;    // that row's counts
  uint32_t otherFaces;
  // SourceTooShort: the objects it maps that outgrow it, of all it maps.
  uint32_t objectsOver = 0, objects = 0;
};

struct PackResult {
  PackStatus status;
  int32_t entry;        // row of the problem, -1 when none
  uint64_t bytes;       // TooShort: bytes the file held; otherwise kPackBytes, or more when bytes follow
                        // the last entry (at least kPackBytes + 1; they are never read)
  PackProblem problem;  // Damaged: the first problem found
  // NotFound: why the file could not be opened (missing, a folder, ...).
  shell::FileFault openFault = shell::FileFault::Missing;
};

// Joins folder and file name ("" or null is the current folder). False when
// the result would not fit.
bool JoinPath(const char* folder, const char* name, char* out, uint32_t outSize);

// 8-bit 256x256 BMP to texture: for each pixel byte p in file order, palette
// entry p's blue, green and red become the next three texture bytes. Rows
// stay in file order (bottom-up as a viewer shows it).
void ExpandBmpTexture(const uint8_t* bmp, uint8_t* texture);

// One sequential pass over the file at path: each row's bytes straight into
// its slot, BMP textures through SavedFrame and ExpandBmpTexture. Nothing is
// allocated. Reports a short file, and whether bytes follow the last entry
// (harmless: nothing reads them); checks no content. Only a regular file is
// opened (NotFound with openFault saying why otherwise).
PackResult ReadPack(const PackRow* directory, const char* path);

// The show's loader: reads folder/hollowmr.dat through PackDirectory, then
// checks every mesh once. Anything but Loaded must stop the show.
PackResult LoadPack(const char* folder);

}  // namespace assets
