#include "timeline/camera_paths.h"

#include <array>

#include "geometry/camera_path.h"

namespace timeline {
namespace {

// One key as it reads in a path: time in SceneTicks, position, the three
// angles (4096 per turn), and the easing of the segment that starts here.
struct Key {
  int32_t time;
  int32_t x, y, z;
  int32_t ax, ay, az;
  int32_t easing;
};

// A path block: the index of the last key, then every key's eight words.
template <size_t N>
constexpr std::array<int32_t, 1 + 8 * N> Block(const std::array<Key, N>& keys) {
  std::array<int32_t, 1 + 8 * N> w{};
  w[0] = static_cast<int32_t>(N - 1);
  for (size_t i = 0; i < N; ++i) {
    const Key& k = keys[i];
    const int32_t words[8] = {k.time, k.x, k.y, k.z, k.ax, k.ay, k.az, k.easing};
    for (size_t j = 0; j < 8; ++j) w[1 + 8 * i + j] = words[j];
  }
  return w;
}

// The forest walk, as the show has always walked it.
constexpr std::array<Key, 10> kForestWalk{{
    {0, 0, 5760, 750, 3055, 0, -2015, 0},
    {500, 0, 4320, 450, 3140, 0, -2090, 1},
    {1300, 855, 1185, 540, 3210, 0, -1415, 1},
    {1700, 225, 465, 495, 3290, 0, -2440, 3},
    {2100, 225, -630, 495, 3110, 100, -1640, 1},
    {2600, -405, -1005, 495, 3110, 75, -2585, 3},
    {2900, -525, -555, 495, 3190, 75, -3525, 0},
    {3800, -345, -900, 675, 3145, 75, -3895, 3},
    {4300, -405, -2340, 495, 3210, 75, -3750, 2},
    {4608, -1020, -2460, 585, 3100, -10, -3670, 3},
}};

// Until the scenes' own flights are designed with their layouts, each of
// the other paths keeps the camera at eye height, turning slowly on the spot,
// with the key times and easing kinds the scenes are timed by.
template <size_t N>
constexpr std::array<Key, N> Survey(const std::array<int32_t, N>& times, const std::array<int32_t, N>& easing,
                                    int32_t x, int32_t y, int32_t z) {
  std::array<Key, N> keys{};
  for (size_t i = 0; i < N; ++i)
    keys[i] = {times[i], x, y, z, 3072, 0, static_cast<int32_t>(i) * 256, easing[i]};
  return keys;
}

constexpr auto kForestGraves = Block(Survey<20>(
    {0, 300, 500, 700, 900, 1100, 1300, 1500, 1600, 1750, 1900, 2050, 2200, 2450, 2600, 2800, 3000, 3300, 3500, 3800},
    {3, 2, 3, 1, 1, 1, 3, 2, 2, 1, 3, 2, 1, 3, 1, 1, 1, 1, 3, 0}, -1020, -2460, 585));
constexpr auto kTunnel = Block(Survey<10>({0, 1000, 1500, 2000, 3000, 3400, 4000, 5000, 5800, 6912},
                                          {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, 0));
constexpr auto kLab = Block(Survey<25>({0,    600,  1200, 1600, 2400, 3100, 3300, 3600, 3800, 4000,  4200,  5200, 5500,
                                        6100, 6600, 6800, 7100, 8000, 8400, 9000, 9500, 10000, 10500, 11000, 11500},
                                       {1, 1, 2, 1, 1, 1, 1, 3, 2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 1, 1, 1, 3, 0, 0, 0}, 0,
                                       0, 0));
constexpr auto kDungeon = Block(Survey<20>(
    {0, 500, 1000, 1500, 2000, 2600, 3000, 3500, 4000, 5000, 5300, 6000, 7000, 7400, 7800, 8000, 8300, 8500, 8700, 9000},
    {1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 3, 2, 1, 1}, 0, 0, 0));
constexpr auto kChair = Block(Survey<14>({0, 500, 800, 1100, 1400, 1700, 2000, 2300, 2700, 3000, 3200, 3500, 3840, 4800},
                                         {0, 0, 0, 1, 2, 0, 0, 1, 0, 1, 1, 2, 0, 0}, 0, 0, 0));
constexpr auto kHead = Block(Survey<11>({0, 500, 1000, 1400, 2000, 2400, 3500, 4000, 5000, 6500, 7000},
                                        {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, 0));
constexpr auto kFogGraveyard =
    Block(Survey<15>({0, 500, 1200, 1950, 2350, 2750, 3100, 3600, 4400, 4900, 5300, 5900, 6200, 7500, 8000},
                     {1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1}, -1020, -2460, 585));
constexpr auto kForestWalkBlock = Block(kForestWalk);

}  // namespace

const std::span<const int32_t> ForestWalkPath{kForestWalkBlock};
const std::span<const int32_t> ForestGravesPath{kForestGraves};
const std::span<const int32_t> TunnelPath{kTunnel};
const std::span<const int32_t> LabPath{kLab};
const std::span<const int32_t> DungeonPath{kDungeon};
const std::span<const int32_t> ChairPath{kChair};
const std::span<const int32_t> HeadPath{kHead};
const std::span<const int32_t> FogGraveyardPath{kFogGraveyard};

}  // namespace timeline
