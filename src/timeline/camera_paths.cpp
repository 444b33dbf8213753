/*
 * Turns each scene's camera keys, held as PathKey arrays, into flat int32 word blocks at compile
 * time and exposes them as spans for the scene steps. Each block holds the last key's index and
 * then eight words per key.
 */
#include "timeline/camera_paths.h"

#include <array>

#include "geometry/camera_keys.h"

namespace timeline {
namespace {

// A path block: the index of the last key, then each key's eight words (time,
// position, angles, easing), the layout the camera path plays.
template <size_t N>
constexpr std::array<int32_t, 1 + 8 * N> Block(const layout::PathKey (&keys)[N]) {
  std::array<int32_t, 1 + 8 * N> w{};
  // Word 0 is the last key's index, not the count: three keys store 2.
  w[0] = static_cast<int32_t>(N - 1);
  for (size_t i = 0; i < N; ++i) {
    const layout::PathKey& k = keys[i];
    const int32_t words[8] = {k.time, k.x, k.y, k.z, k.angleX, k.angleY, k.angleZ, static_cast<int32_t>(k.easing)};
    // Key i fills words 1+8i to 8+8i; with three keys the last easing lands in w[24], the final
    // word.
    for (size_t j = 0; j < 8; ++j) w[1 + 8 * i + j] = words[j];
  }
  return w;
}

constexpr auto kForestWalk = Block(layout::kForestWalkPath);
constexpr auto kForestGraves = Block(layout::kForestGravesPath);
constexpr auto kTunnel = Block(layout::kTunnelPath);
constexpr auto kLab = Block(layout::kLabPath);
constexpr auto kDungeon = Block(layout::kDungeonPath);
constexpr auto kChair = Block(layout::kChairPath);
constexpr auto kHead = Block(layout::kHeadPath);
constexpr auto kFogGraveyard = Block(layout::kGraveyardPath);

}  // namespace

// Each span views one block above, which lasts the whole program.
const std::span<const int32_t> ForestWalkPath{kForestWalk};
const std::span<const int32_t> ForestGravesPath{kForestGraves};
const std::span<const int32_t> TunnelPath{kTunnel};
const std::span<const int32_t> LabPath{kLab};
const std::span<const int32_t> DungeonPath{kDungeon};
const std::span<const int32_t> ChairPath{kChair};
const std::span<const int32_t> HeadPath{kHead};
const std::span<const int32_t> FogGraveyardPath{kFogGraveyard};

}  // namespace timeline
