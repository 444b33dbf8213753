// Damaged packs that the checks accept, drawn through the scenes that use
// the damaged entry. pack_fuzz runs the reader and the checks; nothing there
// draws a pack, so a mesh that passes its checks and still makes a
// transform or a rasterizer step outside its arrays would go unseen. Under
// the sanitizers this finds it.
//
// Usage: damaged_draw PACK COUNT [SEED [SECONDS]]
// Changes one mesh entry of PACK at a time (a vertex or face count set to a
// value near it or at a boundary, a 16-bit word set to a boundary, a few
// bytes set at random), keeps the packs the load accepts, and for each
// composes frames spread over every step of every scene that draws the
// entry (through a scene list, its mapping array, a working copy or a morph
// output). Stops after COUNT accepted packs or SECONDS of wall time, and
// fails when fewer than COUNT / 2 were drawn: a run that drew nothing
// would otherwise pass.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pack.h"
#include "assets/pack_check.h"
#include "geometry/scene_lists.h"
#include "music/music.h"
#include "platform/display.h"
#include "shell/buffers.h"
#include "shell/bytes.h"
#include "shell/clock.h"
#include "shell/tables.h"
#include "shell/window.h"
#include "timeline/scene_steps.h"
#include "timeline/timeline.h"

namespace {

using assets::Entry;
using assets::kEntries;
using assets::kEntryCount;

bool IsMesh(uint32_t e) {
  return kEntries[e].slot == assets::Slot::PolygonMesh || kEntries[e].slot == assets::Slot::PointMesh;
}

// "data\3muszer.wob" answers to "3muszer.wob".
int EntryNamed(std::string_view name) {
  for (uint32_t e = 0; e < kEntryCount; ++e) {
    std::string_view full = kEntries[e].name;
    const size_t slash = full.rfind('\\');
    if (slash != std::string_view::npos) full.remove_prefix(slash + 1);
    if (full.size() == name.size() &&
        std::equal(full.begin(), full.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
      return static_cast<int>(e);
  }
  return -1;
}

// The entries a name in a scene list stands for: a pack entry, or the
// entry a working copy ("@tortun-copy") or the shapes a morph output
// ("@head-morph") are made from.
std::vector<int> EntriesOfName(std::string_view name) {
  if (name.empty()) return {};
  if (name[0] != '@') return {EntryNamed(name)};
  const size_t dash = name.rfind('-');
  if (dash == std::string_view::npos) return {};
  const std::string base = std::string(name.substr(1, dash - 1)) + ".wob";
  const int e = EntryNamed(base);
  if (e < 0) return {};
  if (name.substr(dash) == "-morph")
    for (const auto& shapes : assets::kMorphShapes)
      if (static_cast<int>(shapes[0]) == e) {
        std::vector<int> all;
        for (Entry s : shapes) all.push_back(static_cast<int>(s));
        return all;
      }
  return {e};
}

// The scene that draws each list (the lists are drawn by one scene each).
int SceneOfList(std::string_view list) {
  struct Row {
    const char* list;
    const char* scene;
  };
  static const Row kRows[] = {{"ForestList", "forest"}, {"ForestGravesList", "graves"}, {"TunnelList", "tunnel"},
                              {"LabList", "lab"},       {"DungeonList", "dungeon"},     {"ChairList", "chair"},
                              {"HeadList", "head"},     {"GraveyardList", "fog"}};
  for (const Row& r : kRows)
    if (list == r.list) return timeline::SceneNamed(r.scene);
  return 0;
}

std::array<std::set<int>, kEntryCount> ScenesOfEntries() {
  std::array<std::set<int>, kEntryCount> scenes;
  for (const geometry::SceneListSource& list : geometry::SceneListSources) {
    const int scene = SceneOfList(list.name);
    if (scene == 0) {
      std::fprintf(stderr, "damaged_draw: no scene known for %s\n", list.name);
      std::exit(1);
    }
    for (uint32_t i = 0; i < list.count; ++i) {
      const geometry::SceneListEntry& entry = list.entries[i];
      std::vector<const char*> names = {entry.object};
      for (const char* p : entry.parameters)
        if (p) names.push_back(p);
      for (const char* n : names)
        for (int e : EntriesOfName(n))
          if (e >= 0) scenes[static_cast<size_t>(e)].insert(scene);
    }
  }
  return scenes;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One change to an entry's bytes, of the kinds pack_fuzz makes.
void Damage(std::vector<uint8_t>& entry, bool polygon, std::mt19937& random) {
  const auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  static const uint32_t kEdges[] = {0, 1, 2, 7, 8, 9, 255, 256, 2047, 2048, 2049, 32767, 32768, 65535};
  const auto near = [&](uint32_t v) {
    const size_t k = pick(std::size(kEdges) + 4);
    if (k < std::size(kEdges)) return kEdges[k];
    const int32_t step[] = {-2, -1, 1, 2};
    return static_cast<uint32_t>(static_cast<int32_t>(v) + step[k - std::size(kEdges)]);
  };
  const size_t words = entry.size() / 2;
  switch (pick(4)) {
    case 0:
      shell::StoreU16(entry.data() + 4, static_cast<uint16_t>(near(shell::LoadU16(entry.data() + 4))));
      break;
    case 1: {
      const size_t facesAt = 6 + 6 * static_cast<size_t>(shell::LoadU16(entry.data() + 4));
      if (polygon && facesAt + 2 <= entry.size()) {
        shell::StoreU16(entry.data() + facesAt, static_cast<uint16_t>(near(shell::LoadU16(entry.data() + facesAt))));
        break;
      }
      [[fallthrough]];
    }
    case 2: {
      uint8_t* word = entry.data() + 2 * pick(words);
      shell::StoreU16(word, static_cast<uint16_t>(near(shell::LoadU16(word))));
      break;
    }
    default:
      for (size_t n = 1 + pick(4); n > 0; --n) entry[pick(entry.size())] = static_cast<uint8_t>(random());
      break;
  }
}

bool Load(const std::string& folder) {
  return timeline::LoadPhase(folder.c_str()).status == assets::PackStatus::Loaded;
}

// Frames spread over each step of the scene, as the clock would have them.
uint64_t LitFrames = 0;  // frames with anything drawn: the draw is not idle

uint64_t DrawScene(int scene, const timeline::SceneTimes& starts) {
  std::vector<const timeline::SceneStep*> steps;
  for (auto group : {timeline::ForestSteps(), timeline::CaveSteps(), timeline::PictureSteps(), timeline::ClosingSteps()})
    for (const timeline::SceneStep& s : group)
      if (s.scene == scene) steps.push_back(&s);
  const uint32_t lengthMs = (starts[static_cast<size_t>(scene) + 1] - starts[static_cast<size_t>(scene)]) * 5;
  const uint32_t strideMs = std::max<uint32_t>(lengthMs / 60, 40);
  uint64_t frames = 0;
  for (const timeline::SceneStep* step : steps) {
    timeline::BeginStep(*step);
    for (int n = 0; n < 120 && step->running(); ++n) {
      timeline::ComposeStep(*step);
      ++frames;
      const uint8_t* picture = shell::FrameBuffer;
      LitFrames += std::any_of(picture, picture + shell::kWidth * shell::kHeight * 3, [](uint8_t b) { return b != 0; });
      shell::AdvanceDemoClock(shell::DemoClock.LastTickCount + strideMs);
    }
  }
  return frames;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: damaged_draw PACK COUNT [SEED [SECONDS]]\n");
    return 2;
  }
  const std::vector<uint8_t> intact = ReadAll(argv[1]);
  const long wanted = std::atol(argv[2]);
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1;
  const double seconds = argc > 4 ? std::atof(argv[4]) : 1e9;
  if (intact.size() < assets::kPackBytes || wanted <= 0) {
    std::fprintf(stderr, "damaged_draw: %s is not a whole pack, or COUNT is not positive\n", argv[1]);
    return 2;
  }
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hollowmoor_damaged_draw_" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(folder, ec);
  const std::string pack = (folder / assets::kPackFileName).string();

  shell::BuildStartUpTables();
  shell::Display = {};
  shell::DemoClock = {};
  music::SetMusicRoute(music::MusicRoute::Off);
  shell::DisplayOptions options;
  options.answer = platform::kAnswerNo;
  char why[128];
  if (!shell::SetUpDisplay(platform::NullDisplay(), options, why, sizeof why)) {
    std::fprintf(stderr, "damaged_draw: %s\n", why);
    return 1;
  }
  WriteAll(pack, intact);
  if (!Load(folder.string())) {
    std::fprintf(stderr, "damaged_draw: the intact pack is refused\n");
    std::filesystem::remove_all(folder, ec);
    return 1;
  }

  const auto scenes = ScenesOfEntries();
  std::vector<uint32_t> drawn;  // mesh entries some scene draws
  for (uint32_t e = 0; e < kEntryCount; ++e)
    if (IsMesh(e) && !scenes[e].empty()) drawn.push_back(e);
  const timeline::SceneTimes starts = timeline::SceneStartTicks();

  std::mt19937 random(seed);
  const auto began = std::chrono::steady_clock::now();
  long accepted = 0, refused = 0;
  uint64_t frames = 0, sceneRuns = 0;
  std::array<long, kEntryCount> perEntry{};
  std::vector<uint8_t> damaged = intact;
  while (accepted < wanted && std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < seconds) {
    const uint32_t e = drawn[random() % drawn.size()];
    size_t at = 0;  // the entries lie back to back in the file
    for (uint32_t i = 0; i < e; ++i) at += kEntries[i].size;
    std::vector<uint8_t> entry(intact.begin() + static_cast<ptrdiff_t>(at),
                               intact.begin() + static_cast<ptrdiff_t>(at + kEntries[e].size));
    Damage(entry, kEntries[e].slot == assets::Slot::PolygonMesh, random);
    // The checks first, on the loaded slots (a mesh's slot holds its bytes
    // as they are): only a pack they accept is written and loaded whole.
    uint8_t* slot = assets::PackDirectory[e].slot;
    std::memcpy(slot, entry.data(), entry.size());
    const bool passes = assets::ValidatePack(nullptr, 0) == 0;
    std::memcpy(slot, intact.data() + at, entry.size());
    if (!passes || std::equal(entry.begin(), entry.end(), intact.begin() + static_cast<ptrdiff_t>(at))) {
      ++refused;
      continue;
    }
    std::copy(entry.begin(), entry.end(), damaged.begin() + static_cast<ptrdiff_t>(at));
    WriteAll(pack, damaged);
    const bool loaded = Load(folder.string());
    std::copy(intact.begin() + static_cast<ptrdiff_t>(at), intact.begin() + static_cast<ptrdiff_t>(at + entry.size()),
              damaged.begin() + static_cast<ptrdiff_t>(at));
    if (!loaded) {
      std::fprintf(stderr, "damaged_draw: entry %u passes the checks on its own but the load refuses it\n", e + 1);
      std::filesystem::remove_all(folder, ec);
      return 1;
    }
    for (int scene : scenes[e]) {
      frames += DrawScene(scene, starts);
      ++sceneRuns;
    }
    ++accepted;
    ++perEntry[e];
  }
  timeline::EndSequence();
  std::filesystem::remove_all(folder, ec);
  long entries = 0;
  for (long n : perEntry) entries += n > 0;
  std::printf("damaged_draw: %ld accepted damaged packs (%ld changes refused by the checks) in %ld entries, "
              "%llu frames (%llu with anything drawn) in %llu scene runs, %.0f s\n",
              accepted, refused, entries, static_cast<unsigned long long>(frames),
              static_cast<unsigned long long>(LitFrames), static_cast<unsigned long long>(sceneRuns),
              std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  if (accepted * 2 < wanted) {
    std::fprintf(stderr, "damaged_draw: fewer than half of the %ld packs asked for were drawn\n", wanted);
    return 1;
  }
  return 0;
}
