// --bench: every scene on the virtual clock in the show's own 5 ms ticks, as
// fast as the machine draws, with frame rates per scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/options.h"

namespace app {

struct SceneFigures {
  int scene = 0;
  uint64_t frames = 0;
  double mean = 0, min = 0, max = 0, low1 = 0;  // frames per second of real time
  double cpuMean = 0, cpuLow1 = 0;               // frames per second of the drawing thread's processor time
};

// Figures from the real time each frame took; 1 % low is the frame rate of
// the slowest 1 % of frames (at least one), taken together.
SceneFigures FiguresFromTimes(int scene, std::vector<double> seconds);

// The frame rate a display refreshes at, which the show should keep.
constexpr double kBenchTargetFps = 60;
// The last line of --bench: the slowest scene's 1 % low against 60 frames
// per second.
std::string BenchVerdict(const std::vector<SceneFigures>& scenes);

std::string BenchJson(const std::vector<SceneFigures>& scenes, double loadSeconds);

int RunBench(const Options& options);

}  // namespace app
