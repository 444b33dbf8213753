/*
 * Defines the static slot storage for every pack entry and reads the pack into it. ReadPack walks
 * the directory once, reading each row directly into its slot or, for BMP textures, into
 * SavedFrame and then expanding it. LoadPack builds the path, calls ReadPack, and runs
 * ValidatePack only after a full load.
 */
#include "assets/pack.h"

#include <cstdio>
#include <cstring>

#include "assets/pack_check.h"
#include "shell/buffers.h"

namespace assets {

uint8_t MeshSlots[StoreBytes(Store::Mesh)];
uint8_t TextureSlots[StoreBytes(Store::Texture)];
uint8_t PictureSlots[StoreBytes(Store::Picture)];
uint8_t LogoLevels[kLogoBytes];
uint8_t LogoPicture[kLogoPictureBytes];
uint8_t CaptionPictures[2 * kCaptionSetBytes];
uint8_t DisplacementMap[kDisplacementBytes];
uint8_t BmpFileSlots[StoreBytes(Store::BmpFile)];
uint8_t ClosingPicture[kClosingPictureBytes];

bool JoinPath(const char* folder, const char* name, char* out, uint32_t outSize) {
  const size_t folderLength = folder ? std::strlen(folder) : 0;
  const size_t nameLength = std::strlen(name);
  // A separator is added only when the folder is non-empty and does not already end in '/' or '\'.
  // For example, "/data" and "hollowmr.dat" become "/data/hollowmr.dat": 18 characters, so outSize
  // must be at least 19.
  const bool separator = folderLength > 0 && folder[folderLength - 1] != '/' && folder[folderLength - 1] != '\\';
  const size_t total = folderLength + (separator ? 1 : 0) + nameLength;
  if (total + 1 > outSize) return false;
  char* p = out;
  if (folderLength) std::memcpy(p, folder, folderLength);
  p += folderLength;
  if (separator) *p++ = '/';
  std::memcpy(p, name, nameLength + 1);
  return true;
}

void ExpandBmpTexture(const uint8_t* bmp, uint8_t* texture) {
  const uint8_t* palette = bmp + kBmpPaletteOffset;
  const uint8_t* pixels = bmp + kBmpPixelOffset;
  for (uint32_t i = 0; i < 65536; ++i, texture += 3) {
    // Palette entries are 4 bytes each; the first three are copied, so 65536 pixels become 196608
    // texture bytes.
    const uint8_t* entry = palette + 4u * pixels[i];
    texture[0] = entry[0];
    texture[1] = entry[1];
    texture[2] = entry[2];
  }
}

PackResult ReadPack(const PackRow* directory, const char* path) {
  // Starts as Loaded with no entry. The problem's entry and other are -1, so a clean load reports
  // no row.
  PackResult result{PackStatus::Loaded, -1, 0, {-1, PackFault::None, {}, -1, 0, 0}};
  std::FILE* file = shell::OpenRegularFile(path, &result.openFault);
  if (!file) {
    result.status = PackStatus::NotFound;
    return result;
  }
  uint64_t offset = 0;
  int32_t row = 0;
  for (const PackRow* r = directory; r->kind != kEndOfDirectory; ++r, ++row) {
    // BMP textures pass through the scratch picture; the directory's sizes
    // were checked at compile time to fit it and the slot.
    uint8_t* target = r->kind == kBmpTexture ? shell::SavedFrame : r->slot;
    const size_t got = std::fread(target, 1, r->size, file);
    // offset counts only bytes actually read. If the file ends 10 bytes into a row, bytes is the
    // sum of the earlier rows plus 10.
    offset += got;
    if (got != r->size) {
      std::fclose(file);
      result.status = PackStatus::TooShort;
      result.entry = row;
      result.bytes = offset;
      return result;
    }
    if (r->kind == kBmpTexture) ExpandBmpTexture(shell::SavedFrame, r->slot);
  }
  // Each entry is read where the one before it ended, so whatever follows
  // the last one changes nothing; only --check-data tells of it.
  result.bytes = std::fgetc(file) != EOF ? offset + 1 : offset;
  std::fclose(file);
  return result;
}

PackResult LoadPack(const char* folder) {
  char path[4096];
  // A path too long for the buffer is reported as NotFound, and openFault keeps its default,
  // Missing.
  if (!JoinPath(folder, kPackFileName, path, sizeof path)) return {PackStatus::NotFound, -1, 0, {-1, PackFault::None, {}, -1, 0, 0}};
  PackResult result = ReadPack(PackDirectory.data(), path);
  if (result.status != PackStatus::Loaded) return result;
  PackProblem first{};
  // Runs only after every byte has been read. The first problem found becomes the result's entry
  // and problem.
  if (ValidatePack(&first, 1) > 0) {
    result.status = PackStatus::Damaged;
    result.entry = first.entry;
    result.problem = first;
  }
  return result;
}

}  // namespace assets
