/*
 * Turns --at text into frame requests and decides, frame by frame, which frames of a run are kept.
 * ParseFrameRequests fills the list that FramePicker::SetRequests takes. The run then calls Take
 * once per frame, which marks each request that frame answers and advances the --every schedule.
 * Finished and Missed read the same done flags afterwards.
 */
#include "app/frame_picker.h"

#include <charconv>
#include <cstdio>

#include "timeline/timeline.h"

namespace app {
namespace {

bool ParseNumber(const std::string& s, uint32_t* v) {
  const char* end = s.data() + s.size();
  // Accepts only the whole string as digits that fit a uint32_t: trailing text leaves ptr short of
  // end, and overflow sets ec.
  auto [ptr, ec] = std::from_chars(s.data(), end, *v);
  return !s.empty() && ec == std::errc() && ptr == end;
}

// A scene by number (1 to 13) or by its short name.
bool ParseScene(const std::string& s, uint32_t* scene) {
  // Text that parses as a number is never looked up as a name, so "14" fails outright.
  if (ParseNumber(s, scene)) return *scene >= 1 && *scene <= 13;
  *scene = static_cast<uint32_t>(timeline::SceneNamed(s));
  // SceneNamed giving 0 counts as no such scene.
  return *scene != 0;
}

}  // namespace

bool ParseFrameRequests(const std::string& text, std::vector<FrameRequest>* out, std::string* error) {
  out->clear();
  size_t from = 0;
  for (;;) {
    const size_t comma = text.find(',', from);
    // The last item runs to the end of the text. "3:200,50" gives "3:200" and "50"; an empty item,
    // as after a trailing comma, fails and rejects the whole text.
    const std::string item = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    FrameRequest r;
    const size_t colon = item.find(':');
    uint32_t scene = 0;
    // Without a colon, scene stays 0: the ticks are ShowTicks, not SceneTicks.
    const bool ok = colon == std::string::npos
                        ? ParseNumber(item, &r.ticks)
                        : ParseScene(item.substr(0, colon), &scene) && ParseNumber(item.substr(colon + 1), &r.ticks);
    if (!ok) {
      *error = "--at takes ticks T or SCENE:T (scene 1 to 13 or its name), separated by commas; \"" + item +
               "\" is neither";
      return false;
    }
    r.scene = static_cast<int>(scene);
    out->push_back(r);
    if (comma == std::string::npos) return true;
    from = comma + 1;
  }
}

std::string FrameFileName(int scene, uint32_t showTicks) {
  char name[64];
  std::snprintf(name, sizeof name, scene < timeline::ShowClockScene() ? "scene%02d-opening%06u.png" : "scene%02d-show%06u.png",
                scene, showTicks);
  return name;
}

bool FramePicker::Take(const FrameMoment& m) {
  bool take = false;
  for (FrameRequest& r : requests_) {
    if (r.done) continue;
    // One frame can answer several requests, but each request is answered once, by the first frame
    // that reaches it.
    const bool hit = r.scene == 0 ? m.scene >= timeline::ShowClockScene() && m.showTicks >= r.ticks
                                  : m.scene == r.scene && m.sceneTicks >= r.ticks;
    if (hit) r.done = take = true;
  }
  // nextMs_ starts at 0, so the first frame is kept. The loop steps past every missed multiple:
  // every 100, next 100, a frame at 250 is kept and next becomes 300.
  if (everyMs_ != 0 && m.ms >= nextMs_) {
    take = true;
    while (nextMs_ <= m.ms) nextMs_ += everyMs_;
  }
  return take;
}

bool FramePicker::Finished() const {
  // With --every set, the run is never cut short.
  if (everyMs_ != 0) return false;
  for (const FrameRequest& r : requests_)
    if (!r.done) return false;
  return true;
}

std::vector<FrameRequest> FramePicker::Missed() const {
  std::vector<FrameRequest> missed;
  for (const FrameRequest& r : requests_)
    if (!r.done) missed.push_back(r);
  return missed;
}

}  // namespace app
