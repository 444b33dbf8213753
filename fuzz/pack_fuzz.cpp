// Damages one entry of a sound pack at a time and runs the pack's reader and
// its checks on it, and gives the line and the picture message the show
// would give, and every problem --check-data would list.
//
// An input is one damaged entry: byte 0 picks the entry (modulo 153), the
// rest are the entry's bytes, which may fall short of the entry or run past
// it. The custom mutator keeps that shape and knows the mesh layout: it
// moves to another entry with that entry's intact bytes, sets a vertex or
// face count or a 16-bit word to a value at a boundary, cuts or lengthens
// the entry, or lets libFuzzer's own mutations loose on the entry's bytes.
//
// The intact pack is read once; an input of the entry's own size goes into
// its slot as the reader puts it there (a BMP texture expanded), the checks
// run, and the slot is put back. An input of another size is read by the
// reader from a file holding it and the entry after it, through a directory
// of those two rows, so that ending early and going on are read as the
// show reads them without writing the whole pack every time.
//
// Checked on every input: a pack refused as damaged names an entry, the
// first problem blames the damaged entry (the only one that changed; of a
// pair the pack cannot tell apart, either), and an intact entry is never
// refused.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "assets/load_failure.h"
#include "assets/pack.h"
#include "assets/pack_check.h"
#include "shell/buffers.h"
#include "shell/bytes.h"
#include "support/pack_builder.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

using assets::kEntries;
using assets::kEntryCount;
using assets::PackDirectory;

// Entries may grow by this much past their size; more adds nothing.
constexpr size_t kMaxGrowth = 4096;

const std::vector<uint8_t>& Base() {
  static const std::vector<uint8_t> pack = test::BuildPack();
  return pack;
}

size_t Offset(uint32_t entry) { return test::EntryOffset(static_cast<assets::Entry>(entry)); }

bool IsMesh(uint32_t entry) {
  return kEntries[entry].slot == assets::Slot::PolygonMesh || kEntries[entry].slot == assets::Slot::PointMesh;
}

void Fail(const char* what, uint32_t entry) {
  std::fprintf(stderr, "pack_fuzz: %s (damaged entry %u)\n", what, entry + 1);
  std::abort();
}

// Files are memory-backed when the machine has /dev/shm.
const std::string& Folder() {
  static const std::string folder = [] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    const std::filesystem::path f = base / ("hollowmoor_pack_fuzz_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(f, ec);
    return f.string();
  }();
  return folder;
}

void ReadIntactPackOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  test::WriteFile(Folder(), assets::kPackFileName, Base());
  if (assets::LoadPack(Folder().c_str()).status != assets::PackStatus::Loaded) Fail("the intact pack is refused", 0);
  std::filesystem::remove(Folder() + "/" + assets::kPackFileName);
}

// Puts bytes into an entry's slot as the reader does.
void Place(uint32_t entry, const uint8_t* bytes) {
  if (kEntries[entry].kind == assets::kBmpTexture)
    assets::ExpandBmpTexture(bytes, PackDirectory[entry].slot);
  else
    std::memcpy(PackDirectory[entry].slot, bytes, kEntries[entry].size);
}

// The checks on the loaded slots as LoadPack runs them, and the lines they
// give. (The preparation that follows in the load phase is left out: it
// resolves the scene lists by name every time, which costs ten times what
// the checks do and depends on no entry's bytes.)
assets::PackResult CheckSlots() {
  assets::PackResult r{assets::PackStatus::Loaded, -1, 0, {-1, assets::PackFault::None, {}, -1, 0, 0}};
  assets::PackProblem first{};
  if (assets::ValidatePack(&first, 1) > 0) {
    r.status = assets::PackStatus::Damaged;
    r.entry = first.entry;
    r.problem = first;
  }
  static assets::PackProblem found[2 * kEntryCount];
  const uint32_t count = assets::ValidatePack(found, 2 * kEntryCount);
  char line[512];
  for (uint32_t i = 0; i < count && i < 2 * kEntryCount; ++i) assets::DescribeProblem(found[i], line, sizeof line);
  return r;
}

// The reader on [the damaged entry][the entry after it], through a
// directory of those two rows.
assets::PackResult ReadAround(uint32_t entry, const uint8_t* bytes, size_t length) {
  const uint32_t next = entry + 1 < kEntryCount ? entry + 1 : entry;
  std::vector<uint8_t> file(bytes, bytes + length);
  if (next != entry) file.insert(file.end(), Base().data() + Offset(next), Base().data() + Offset(next) + kEntries[next].size);
  test::WriteFile(Folder(), "around.dat", file);
  const assets::PackRow rows[3] = {PackDirectory[entry], next != entry ? PackDirectory[next] : PackDirectory[kEntryCount],
                                   PackDirectory[kEntryCount]};
  const assets::PackResult r = assets::ReadPack(rows, (Folder() + "/around.dat").c_str());
  // Whatever the reader left in the two slots goes back to the intact data.
  Place(entry, Base().data() + Offset(entry));
  if (next != entry) Place(next, Base().data() + Offset(next));
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  ReadIntactPackOnce();
  const uint32_t entry = data[0] % kEntryCount;
  const uint8_t* bytes = data + 1;
  const size_t length = size - 1;
  const size_t entrySize = kEntries[entry].size;
  if (length > entrySize + kMaxGrowth) return 0;

  assets::PackResult r;
  if (length == entrySize) {
    Place(entry, bytes);
    r = CheckSlots();
    Place(entry, Base().data() + Offset(entry));
    if (r.status == assets::PackStatus::Damaged) {
      if (r.entry < 0 || r.entry >= static_cast<int32_t>(kEntryCount)) Fail("a damaged pack without an entry", entry);
      // The damaged entry is the one blamed first; only where the pack
      // cannot tell which of two changed (and says so) may it be the
      // second one named.
      const bool blamed = r.problem.entry == static_cast<int32_t>(entry) ||
                          (r.problem.fault == assets::PackFault::PairDisagrees &&
                           r.problem.other == static_cast<int32_t>(entry));
      if (!blamed) Fail("the first problem blames another entry than the damaged one", entry);
    }
    if (std::memcmp(bytes, Base().data() + Offset(entry), entrySize) == 0 && r.status != assets::PackStatus::Loaded)
      Fail("an intact entry refused", entry);
  } else {
    r = ReadAround(entry, bytes, length);
    // The entry after takes up what the damaged one lacks, so the file ends
    // short in one of the two; one that is longer never ends short.
    if (length < entrySize && r.status != assets::PackStatus::TooShort) Fail("a short file not read as one", entry);
    if (length > entrySize && r.status == assets::PackStatus::TooShort) Fail("a long file read as short", entry);
  }
  char line[512];
  assets::DescribeLoadFailure(r, "/fuzz", line, sizeof line);
  const assets::LoadFailureMessage m = assets::MessageFor(r);
  if (m.text[0] == 0 || m.text[0] > sizeof m.text - 1) Fail("an empty or overlong picture message", entry);
  return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  std::minstd_rand random(seed);
  const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  if (maxSize < 2) return size;
  // Another entry, intact (a mesh three times in four: they hold the checks).
  const auto freshEntry = [&] {
    uint32_t e = static_cast<uint32_t>(pick(kEntryCount));
    if (pick(4) != 0)
      while (!IsMesh(e)) e = static_cast<uint32_t>(pick(kEntryCount));
    const size_t n = std::min<size_t>(kEntries[e].size, maxSize - 1);
    data[0] = static_cast<uint8_t>(e);
    std::memcpy(data + 1, Base().data() + Offset(e), n);
    return n + 1;
  };
  if (size < 1 || pick(16) == 0) return freshEntry();
  const uint32_t entry = data[0] % kEntryCount;
  uint8_t* bytes = data + 1;
  size_t length = size - 1;
  static const uint32_t kEdges[] = {0, 1, 2, 7, 8, 9, 255, 256, 2047, 2048, 2049, 32767, 32768, 65534, 65535};
  const auto edge = [&](uint32_t near) {
    const size_t k = pick(std::size(kEdges) + 2);
    if (k == std::size(kEdges)) return near + 1;
    if (k == std::size(kEdges) + 1) return near - 1;
    return kEdges[k];
  };
  switch (pick(6)) {
    case 0:  // a count in the mesh header: vertices, or the faces after the vertex records
      if (IsMesh(entry) && length >= 6) {
        const uint32_t vertices = shell::LoadU16(bytes + 4);
        const size_t facesAt = 6 + 6 * static_cast<size_t>(vertices);
        if (pick(2) == 0 || facesAt + 2 > length)
          shell::StoreU16(bytes + 4, static_cast<uint16_t>(edge(vertices)));
        else
          shell::StoreU16(bytes + facesAt, static_cast<uint16_t>(edge(shell::LoadU16(bytes + facesAt))));
        return size;
      }
      break;
    case 1:  // one 16-bit word (a face index, a coordinate) set to a boundary value
      if (length >= 2) {
        const size_t at = pick(length - 1) & ~size_t{1};
        shell::StoreU16(bytes + at, static_cast<uint16_t>(edge(shell::LoadU16(bytes + at))));
        return size;
      }
      break;
    case 2: {  // cut the entry short or let it run on
      const size_t entrySize = kEntries[entry].size;
      const size_t wanted = pick(2) == 0 ? pick(entrySize + 1) : entrySize + 1 + pick(64);
      const size_t n = std::min(wanted, maxSize - 1);
      if (n > length) std::memset(bytes + length, static_cast<int>(pick(256)), n - length);
      return n + 1;
    }
    default: break;
  }
  length = LLVMFuzzerMutate(bytes, length, maxSize - 1);
  return length + 1;
}
