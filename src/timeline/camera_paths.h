// The camera flights of the eight 3D scenes.
#pragma once

#include <cstdint>
#include <span>

namespace timeline {

extern const std::span<const int32_t> ForestWalkPath;
extern const std::span<const int32_t> ForestGravesPath;
extern const std::span<const int32_t> TunnelPath;
extern const std::span<const int32_t> LabPath;
extern const std::span<const int32_t> DungeonPath;
extern const std::span<const int32_t> ChairPath;
extern const std::span<const int32_t> HeadPath;
extern const std::span<const int32_t> FogGraveyardPath;

}  // namespace timeline
