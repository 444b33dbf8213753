/*
 * Runs the show on the virtual clock at a fixed frame step and measures every frame against
 * FrameRules, reporting the stretches of frames that break a rule. OnCheckedFrame is the frame
 * callback. It measures the picture with MeasureFrame, against the previous frame of the same
 * scene, and adds the figures to the scene's totals. It then writes an optional CSV row and feeds
 * each rule's verdict to Step. Step opens or extends a Stretch while a rule is broken, and Close
 * ends it, turning it into a fault when it counts. FrameAllowances lifts chosen rules over set
 * spans of a scene. Open stretches are closed when the scene changes and after the run.
 */
#include "app/frame_check.h"

#include <algorithm>
#include <vector>

#include "app/frame_measures.h"
#include "app/virtual_run.h"
#include "shell/buffers.h"
#include "timeline/timeline.h"

namespace app {
const std::vector<SceneAllowance>& FrameAllowances() {
  // Each entry gives a scene, a first and an end scene tick, and a mask of the rules lifted from
  // the first tick up to, but not including, the end tick. For example, scene 13 lifts jump for
  // its first 200 ticks, and blank and still for its first 3000.
  static const std::vector<SceneAllowance> allowances = {
      {1, 0, 1280, kRuleBlank | kRuleStill, "the logo rises out of black and stands while the noise lines pass"},
      {2, 0, 300, kRuleBlank, "the forest fades in from black"},
      {4, 0, 200, kRuleJump, "the tunnel opens on a white flash"},
      {7, 0, 600, kRuleJump | kRuleBlank, "the crossfade from the dungeon to the picture"},
      {9, 0, 600, kRuleJump, "the chair opens on a white flash"},
      {13, 0, 200, kRuleJump, "the closing credit comes in on a white flash"},
      {13, 0, 3000, kRuleStill, "the closing credit stands still enough to be read"},
      {13, 0, 3000, kRuleBlank, "the closing credit is a line of text alone on black, then the fade to black"},
  };
  return allowances;
}

const std::vector<FramedFeature>& FramedFeatures() {
  // Only scenes listed here are judged on framing, where red pixels at the picture's edge count as
  // the feature being cut.
  static const std::vector<FramedFeature> features = {
      {11, "the mouth: its red lips are the only strong red of the head scene"},
  };
  return features;
}

namespace {

bool Framed(int scene) {
  for (const FramedFeature& f : FramedFeatures())
    if (f.scene == scene) return true;
  return false;
}

// A rule is lifted when any allowance for this scene covers sceneTicks and carries the rule's bit.
bool Lifted(int scene, uint32_t sceneTicks, uint8_t rule) {
  for (const SceneAllowance& a : FrameAllowances())
    if (a.scene == scene && sceneTicks >= a.fromSceneTicks && sceneTicks < a.toSceneTicks && (a.lifted & rule))
      return true;
  return false;
}

// A stretch of frames breaking one rule, reported once with its worst figure.
struct Stretch {
  // open marks a stretch in progress. first and last are show ticks, and the Ms fields are the
  // frame times used for the stretch's length.
  bool open = false;
  uint32_t first = 0, last = 0;
  double firstMs = 0, lastMs = 0;
  double worst = 0;
};

struct CheckState {
  const FrameRules* rules;
  uint32_t frameMs;
  std::FILE* csv;
  FrameCheckResult* result;
  // The last frame's picture, compared with the next only when both belong to one scene;
  // previousScene is -1 before the first frame.
  std::vector<uint8_t> previous = std::vector<uint8_t>(shell::kFrameBytes);
  int previousScene = -1;
  Stretch blank, still, cover, jump, crack, smear, cut;
  std::vector<double> recentMotion;
};

void Report(CheckState& s, int scene, const Stretch& st, const char* what, double limit, const char* unit) {
  char text[200];
  std::snprintf(text, sizeof text, "%s: %.3g%s (limit %.3g%s)", what, st.worst, unit, limit, unit);
  s.result->faults.push_back({scene, st.first, st.last, text});
}

// A stretch that faults on its length: kept as the scene's longest, and
// reported when over the limit.
void CloseLong(CheckState& s, int scene, Stretch& st, uint32_t& longestMs, uint32_t limitMs, const char* what) {
  // The last frame counts in full, so frames at 1000 and 2000 ms with a 20 ms step make 1020 ms.
  // The scene's longest is kept even when under the limit, for the table.
  const double lengthMs = st.lastMs - st.firstMs + s.frameMs;
  longestMs = std::max(longestMs, static_cast<uint32_t>(lengthMs));
  if (lengthMs > limitMs) {
    // worst, left at 0 while the stretch ran, is replaced by its length in seconds for the report.
    st.worst = lengthMs / 1000;
    Report(s, scene, st, what, limitMs / 1000.0, " s");
  }
}

// Closes a stretch: long ones (blank, still) fault on their length, the
// others on any frame at all.
void Close(CheckState& s, int scene, Stretch& st, int which) {
  if (!st.open) return;
  st.open = false;
  const FrameRules& r = *s.rules;
  SceneFigures& f = s.result->scenes[scene];
  // which is a single rule bit; any other value closes the stretch without a report.
  switch (which) {
    case kRuleBlank:
      CloseLong(s, scene, st, f.longestBlankMs, r.longestBlankMs, "near-blank or empty stretch");
      break;
    case kRuleStill:
      CloseLong(s, scene, st, f.longestStillMs, r.longestStillMs, "still stretch");
      break;
    case kRuleJump:
      Report(s, scene, st, "whole-picture jump, mean luma change", r.jumpMotion, "");
      break;
    case kRuleCover:
      Report(s, scene, st, "one surface at the eye covers the picture, share", r.coverShare, "");
      break;
    case kRuleCrack:
      Report(s, scene, st, "background pixels through seams or lines on the eye's plane, most in one frame",
             r.crackPixels, "");
      break;
    case kRuleFraming:
      Report(s, scene, st, "the framed feature is cut by the picture's edge, red edge pixels", r.framedEdgePixels, "");
      break;
    case kRuleSmear:
      Report(s, scene, st, "bottom rows smeared by a face behind the eye, most pixels in one frame", r.smearPixels, "");
      break;
    default:
      break;
  }
}

void Step(CheckState& s, int scene, Stretch& st, int which, bool breaks, const ShownFrame& f, double figure) {
  if (!breaks) {
    Close(s, scene, st, which);
    return;
  }
  if (!st.open) {
    // A new stretch begins at this frame, with this frame's figure as its worst so far.
    st = {true, f.showTicks, f.showTicks, f.ms, f.ms, figure};
  }
  st.last = f.showTicks;
  st.lastMs = f.ms;
  st.worst = std::max(st.worst, figure);
}

void CloseAll(CheckState& s, int scene) {
  Close(s, scene, s.blank, kRuleBlank);
  Close(s, scene, s.still, kRuleStill);
  Close(s, scene, s.jump, kRuleJump);
  Close(s, scene, s.cover, kRuleCover);
  Close(s, scene, s.crack, kRuleCrack);
  Close(s, scene, s.smear, kRuleSmear);
  Close(s, scene, s.cut, kRuleFraming);
}

bool OnCheckedFrame(const ShownFrame& f, void* user) {
  CheckState& s = *static_cast<CheckState*>(user);
  const FrameRules& r = *s.rules;
  const int scene = f.scene;
  // A scene change closes the previous scene's stretches before this frame is measured, so no
  // stretch spans two scenes.
  if (scene != s.previousScene && s.previousScene >= 0) CloseAll(s, s.previousScene);
  const bool sameScene = scene == s.previousScene;
  const int32_t limit = timeline::SceneDepthLimit(scene);
  const FrameMeasure m =
      MeasureFrame(f.picture, limit ? shell::DepthBuffer : nullptr, sameScene ? s.previous.data() : nullptr, limit);
  // Copied after measuring, so that the next frame is compared against this one.
  std::copy(f.picture, f.picture + shell::kFrameBytes, s.previous.begin());
  s.previousScene = scene;

  SceneFigures& fig = s.result->scenes[scene];
  ++fig.frames;
  fig.lumaSum += m.luma;
  if (m.motion >= 0) {
    fig.motionSum += m.motion;
    ++fig.motionFrames;
    fig.largestJump = std::max(fig.largestJump, m.motion);
  }
  fig.largestCover = std::max(fig.largestCover, m.nearCover);
  const uint32_t cracks = m.cracks + m.slivers;
  if (cracks > 0) ++fig.crackFrames;
  if (cracks > fig.mostCracks) {
    fig.mostCracks = cracks;
    fig.mostCracksAt = f.showTicks;
  }
  if (m.smear > 0) ++fig.smearFrames;
  if (m.smear > fig.mostSmear) {
    fig.mostSmear = m.smear;
    fig.mostSmearAt = f.showTicks;
  }
  if (s.csv)
    std::fprintf(s.csv, "%d,%u,%u,%.2f,%d,%.2f,%.2f,%.3f,%u,%.2f,%u,%u,%u\n", scene, f.showTicks, f.sceneTicks, m.luma,
                 m.spread, m.detail, m.motion, m.nearCover, m.cracks, m.structure, m.smear, m.slivers, m.redAtEdge);

  const auto on = [&](uint8_t rule) { return !Lifted(scene, f.sceneTicks, rule); };
  // A frame counts as blank when it is dark, or flat, or shapeless, meaning its structure is low
  // both in absolute terms and relative to its brightness.
  const bool blank = m.luma < r.blankLuma || m.spread < r.blankSpread ||
                     (m.structure < r.shapelessStructure && m.structure < r.shapelessShare * m.luma);
  Step(s, scene, s.blank, kRuleBlank, on(kRuleBlank) && blank, f, 0);
  // Stillness is judged on the motion over the last half second, so that a
  // blink or a flicker of the mouth does not make a held picture move.
  if (!sameScene) s.recentMotion.clear();
  if (m.motion >= 0) s.recentMotion.push_back(m.motion);
  // Half a second of frames, at least one. A 20 ms step keeps 25 motions, with one added and the
  // oldest dropped each frame.
  const size_t window = std::max<size_t>(1, 500 / s.frameMs);
  if (s.recentMotion.size() > window) s.recentMotion.erase(s.recentMotion.begin());
  double recent = 0;
  for (const double v : s.recentMotion) recent += v;
  // -1 means no motion yet in this scene, which never counts as still.
  recent = s.recentMotion.empty() ? -1 : recent / s.recentMotion.size();
  Step(s, scene, s.still, kRuleStill, on(kRuleStill) && recent >= 0 && recent < r.stillMotion, f, 0);
  Step(s, scene, s.jump, kRuleJump, on(kRuleJump) && m.motion > r.jumpMotion, f, m.motion);
  Step(s, scene, s.cover, kRuleCover, on(kRuleCover) && m.nearCover > r.coverShare, f, m.nearCover);
  Step(s, scene, s.crack, kRuleCrack, on(kRuleCrack) && cracks > r.crackPixels, f, cracks);
  Step(s, scene, s.smear, kRuleSmear, on(kRuleSmear) && m.smear > r.smearPixels, f, m.smear);
  const bool cut = Framed(scene) && m.redAtEdge > r.framedEdgePixels;
  // The cut count ignores allowances; only the fault is lifted by them.
  if (cut) ++fig.cutFrames;
  Step(s, scene, s.cut, kRuleFraming, on(kRuleFraming) && cut, f, m.redAtEdge);
  return true;
}

}  // namespace

FrameCheckResult CheckShowFrames(const std::string& dataDir, uint32_t frameMs, const FrameRules& rules,
                                 std::FILE* measuresOut) {
  FrameCheckResult result;
  CheckState state;
  state.rules = &rules;
  state.frameMs = frameMs;
  state.csv = measuresOut;
  state.result = &result;
  if (measuresOut) std::fprintf(measuresOut, "scene,showTicks,sceneTicks,luma,spread,detail,motion,nearCover,cracks,structure,smear,slivers,redAtEdge\n");
  VirtualRun run;
  run.dataDir = dataDir;
  run.stepNumerator = frameMs;
  run.stepDenominator = 1;
  run.sound = false;
  run.wantAudio = false;
  run.frame = OnCheckedFrame;
  run.user = &state;
  result.status = RunVirtual(run).status;
  // The last scene has no scene change after it to close its stretches, so they are closed here.
  if (state.previousScene >= 0) CloseAll(state, state.previousScene);
  return result;
}

int RunFrameCheck(const std::string& dataDir, uint32_t frameMs, const std::string& measuresFile, std::FILE* out) {
  std::FILE* csv = nullptr;
  if (!measuresFile.empty()) {
    csv = std::fopen(measuresFile.c_str(), "w");
    if (!csv) {
      std::fprintf(stderr, "hollowmoor: cannot write %s\n", measuresFile.c_str());
      return 1;
    }
  }
  const FrameRules rules;
  const FrameCheckResult r = CheckShowFrames(dataDir, frameMs, rules, csv);
  // Closed before the status check, so a failed run still leaves the rows written so far.
  if (csv) std::fclose(csv);
  if (r.status != 0) return r.status;
  std::fprintf(out,
               "scene  frames  mean luma  mean motion  longest blank s  longest still s  largest jump  "
               "largest near cover  frames with seams  most seam pixels (at)  frames with smear  most smear pixels (at)  "
               "frames cutting the framed feature\n");
  for (int k = 1; k <= timeline::kSceneCount; ++k) {
    const SceneFigures& f = r.scenes[k];
    char cut[16] = "-";
    // Scenes without a framed feature show "-" instead of a count.
    if (Framed(k)) std::snprintf(cut, sizeof cut, "%u", f.cutFrames);
    std::fprintf(out, "%5d  %6u  %9.1f  %11.2f  %15.1f  %15.1f  %12.1f  %18.2f  %17u  %6u (%u)  %17u  %6u (%u)  %33s\n",
                 k, f.frames, f.frames ? f.lumaSum / f.frames : 0.0, f.motionFrames ? f.motionSum / f.motionFrames : 0.0,
                 f.longestBlankMs / 1000.0, f.longestStillMs / 1000.0, f.largestJump, f.largestCover, f.crackFrames,
                 f.mostCracks, f.mostCracksAt, f.smearFrames, f.mostSmear, f.mostSmearAt, cut);
  }
  for (const FrameFault& fault : r.faults)
    std::fprintf(out, "FAULT scene %d, ShowTicks %u-%u: %s\n", fault.scene, fault.showTicks, fault.lastTicks,
                 fault.measure.c_str());
  std::fprintf(out, r.faults.empty() ? "the show's frames pass\n" : "%zu faults\n", r.faults.size());
  // Any fault in any scene makes the check fail.
  return r.faults.empty() ? 0 : 1;
}

}  // namespace app
