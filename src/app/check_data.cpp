/*
 * Reads the pack and the music file the way the show does, and prints every problem it finds
 * instead of stopping at the first. CheckData reads the pack with ReadPack and lists every problem
 * ValidatePack returns. It also totals the vertices and faces of the mesh entries and warns about
 * bytes past the last entry. CheckMusic then loads the music with the show's module loader. Both
 * add to one problem count, and the exit status is 0 only when that count is 0.
 */
#include "app/check_data.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "assets/load_failure.h"
#include "assets/pack.h"
#include "assets/pack_check.h"
#include "music/module.h"
#include "music/music.h"

namespace app {
namespace {

// The music is read as the show reads it (the whole file, up to the cap)
// and parsed by the same loader.
int CheckMusic(const std::string& folder, std::FILE* out) {
  std::vector<uint8_t> bytes;
  // An empty folder means the current one, so the bare file name is used.
  const std::string path = folder.empty() ? std::string(music::kMusicFileName) : folder + "/" + music::kMusicFileName;
  shell::FileFault fault = shell::FileFault::None;
  if (!music::ReadMusicFile(path, &bytes, &fault)) {
    std::fprintf(out, "problem: %s: cannot be read: %s\n", music::kMusicFileName, shell::FileFaultText(fault));
    return 1;
  }
  if (bytes.empty()) {
    std::fprintf(out, "problem: %s: empty\n", music::kMusicFileName);
    return 1;
  }
  if (!music::LoadModule(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    char why[256];
    music::DescribeModuleFault(music::LastModuleFault(), why, sizeof why);
    std::fprintf(out, "problem: %s: %s\n", music::kMusicFileName, why);
    return 1;
  }
  // The module's counts are printed before FreeModuleMemory releases what LoadModule built.
  std::fprintf(out, "%s: %zu bytes, %u orders, %u instruments, %u patterns\n", music::kMusicFileName, bytes.size(),
               music::Module.orderCount, music::Module.instrumentCount, music::Module.patternCount);
  music::FreeModuleMemory();
  // A module cut short still plays, without what is missing: a problem of
  // the files all the same.
  const music::ModuleShortfall lacks = music::LastModuleShortfall();
  if (!music::EndsEarly(lacks)) return 0;
  char why[256];
  music::DescribeModuleShortfall(lacks, why, sizeof why);
  std::fprintf(out, "problem: %s: %s; the show plays what it holds\n", music::kMusicFileName, why);
  return 1;
}

}  // namespace

std::string FolderShown(const std::string& dataDir) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(dataDir.empty() ? "." : dataDir, ec);
  // When no absolute path can be formed, the folder is shown as given, or as "." for the current
  // one.
  if (ec) return dataDir.empty() ? "." : dataDir;
  std::string shown = p.lexically_normal().string();
  // "dir/." normalises to "dir/": name the folder without the separator.
  while (shown.size() > 1 && (shown.back() == '/' || shown.back() == '\\')) shown.pop_back();
  return shown;
}

int CheckData(const std::string& folder, std::FILE* out, const char* reason, bool verbose) {
  using namespace assets;
  const std::string shown = FolderShown(folder);
  if (reason != nullptr)
    std::fprintf(out, "checking the data files in %s (%s)\n", shown.c_str(), reason);
  else
    std::fprintf(out, "checking the data files in %s\n", shown.c_str());
  uint32_t problems = 0;

  char path[4096];
  // Starts as NotFound, so a folder path too long for the 4096-byte buffer is reported as a
  // missing pack.
  PackResult read{PackStatus::NotFound, -1, 0, {}};
  if (JoinPath(folder.c_str(), kPackFileName, path, sizeof path)) read = ReadPack(PackDirectory.data(), path);
  if (read.status != PackStatus::Loaded) {
    char line[512];
    DescribeLoadFailure(read, shown.c_str(), line, sizeof line);
    std::fprintf(out, "problem: %s\n", line);
    ++problems;
  } else {
    // Every problem, not just the first one the show would stop at.
    static PackProblem found[2 * kEntryCount];
    // count may exceed the array's room; only the stored problems are printed, but all of them are
    // counted.
    const uint32_t count = ValidatePack(found, 2 * kEntryCount);
    for (uint32_t i = 0; i < count && i < 2 * kEntryCount; ++i) {
      char line[512];
      DescribeProblem(found[i], line, sizeof line);
      std::fprintf(out, "problem: %s\n", line);
    }
    problems += count;
    uint32_t meshes = 0;
    uint64_t vertices = 0, faces = 0;
    for (uint32_t i = 0; i < kEntryCount; ++i) {
      const EntryInfo& e = kEntries[i];
      if (e.slot != Slot::PolygonMesh && e.slot != Slot::PointMesh) continue;
      // Each mesh is checked in its loaded slot at the size the entry table gives. Damaged meshes
      // still count toward the totals.
      const geometry::MeshCheck c = geometry::CheckMeshObject(PackDirectory[i].slot, e.size);
      ++meshes;
      vertices += c.vertices;
      faces += c.faces;
      if (verbose)
        std::fprintf(out, "  mesh %3u %-22s %-7s %5u vertices %5u faces%s\n", i + 1, e.name,
                   c.point ? "points" : "polygon", c.vertices, c.faces,
                   c.fault == geometry::MeshFault::None ? "" : "  (damaged)");
    }
    std::fprintf(out, "%s: %u entries, %u meshes with %llu vertices and %llu faces, %u bytes\n", kPackFileName,
                 kEntryCount, meshes, static_cast<unsigned long long>(vertices),
                 static_cast<unsigned long long>(faces), kPackBytes);
    if (read.bytes > kPackBytes) {
      // Harmless to the show, which never reads past the last entry, but
      // worth knowing: the file may not be the pack it was meant to be.
      std::error_code ec;
      const uintmax_t size = std::filesystem::file_size(path, ec);
      // When the file's size cannot be read, or is no larger than the pack, the excess is taken
      // from the byte count ReadPack gave, and "at least" is printed only when reading the size
      // failed. For example, 8 bytes past the pack with no readable size prints "at least 8
      // bytes".
      const unsigned long long extra = ec || size <= kPackBytes ? read.bytes - kPackBytes : size - kPackBytes;
      std::fprintf(out, "warning: %s in %s goes on for %s%llu byte%s after entry %u \"%s\"; the show does not read them\n",
                   kPackFileName, shown.c_str(), ec ? "at least " : "", extra, extra == 1 ? "" : "s",
                   kEntryCount, kEntries[kEntryCount - 1].name);
    }
  }
  // CheckMusic returns 0 or 1, so the music adds at most one problem.
  problems += static_cast<uint32_t>(CheckMusic(folder, out));
  if (problems == 0)
    std::fprintf(out, "whole: the show can run from these files\n");
  else
    std::fprintf(out, "%u problem%s: the show cannot run from these files as they are\n", problems,
                 problems == 1 ? "" : "s");
  return problems == 0 ? 0 : 1;
}

}  // namespace app
