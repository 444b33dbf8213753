// The three easing curves of keyed motion, indexed by a segment fraction
// 0..4095 and rising from 0 toward 4096. Initialised data: each is generated
// by its rule at compile time.
#pragma once

#include <array>
#include <cstdint>

namespace geometry {

constexpr uint32_t kEaseEntries = 4096;
constexpr uint32_t kLastEaseEntry = kEaseEntries - 1;

// round(2048 - 2048 cos(pi t / 4096)), with five entries one lower; reaches
// 4096 at its last entries.
extern const std::array<int16_t, kEaseEntries> EaseInOutTable;
// Leaves with a slope of 2 and lags a true 2t - t^2/4096 by up to 22; rests at
// 4074 from entry 4074 on.
extern const std::array<int16_t, kEaseEntries> EaseOutTable;
// Within 3 of t^2/4096: flat to entry 63, arriving with a slope of 2.
extern const std::array<int16_t, kEaseEntries> EaseInTable;

}  // namespace geometry
