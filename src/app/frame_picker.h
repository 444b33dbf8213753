// Which frames of a run become files: --at and --every.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// One --at entry. scene 0: the first frame, from scene 2 on, whose ShowTicks
// reaches ticks (ShowTicks restarts with the forest walk). scene 1..13: the
// first frame of that scene whose SceneTicks reaches ticks.
struct FrameRequest {
  int scene = 0;
  uint32_t ticks = 0;
  bool done = false;
};

// "T1,T2,..." with each entry T or SCENE:T, the scene by number or name.
// False with a reason when malformed.
bool ParseFrameRequests(const std::string& text, std::vector<FrameRequest>* out, std::string* error);

// A kept frame's file name, so that the names sort in show order:
// "scene03-show006543.png", and for the scenes before the forest walk, whose
// ticks count from the show's first frame and are no ShowTicks,
// "scene01-opening000999.png".
std::string FrameFileName(int scene, uint32_t showTicks);

struct FrameMoment {
  int scene;
  uint32_t showTicks, sceneTicks;
  double ms;  // virtual time since the first frame shown
};

class FramePicker {
 public:
  void SetRequests(std::vector<FrameRequest> requests) { requests_ = std::move(requests); }
  void SetEvery(uint32_t ms) { everyMs_ = ms; }
  // True when this frame is to be kept; marks the requests it answers.
  bool Take(const FrameMoment& moment);
  // Nothing more can be wanted (no --every and every --at answered).
  bool Finished() const;
  // The requests no frame answered (beyond the end of their scene).
  std::vector<FrameRequest> Missed() const;

 private:
  std::vector<FrameRequest> requests_;
  uint32_t everyMs_ = 0;
  double nextMs_ = 0;
};

}  // namespace app
