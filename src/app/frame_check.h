// The show's frames judged as a viewer would (--check-frames): the whole
// show on the virtual clock at a modest frame rate (12.5 frames a second
// unless --fps says otherwise), each frame measured (frame_measures.h) and
// each scene held to what a good show looks like. It prints per-scene
// figures, then one FAULT line per fault naming the scene, the ShowTicks
// and the measure, and fails when there is one. --measures writes every
// frame's figures as CSV.
//
// The rules (FrameRules holds the figures):
// - no near-blank or shapeless stretch over 2 s: mean luma under 6, luma
//   tenths within 10, or 8x8-block colour spread under 16 and under 0.45 of
//   the mean luma;
// - no still stretch over 3 s: mean luma change over the last half second
//   under 1.2;
// - no jump inside a scene: mean luma change over 48 between frames;
// - no surface within 160 units of the eye over half the picture;
// - no frame with more than 16 seam pixels: empty-depth pixels in a slit one
//   or two wide between faces within 48 units plus a quarter of their
//   distance of each other, differing from both by 20 luma, in a region of
//   background of at most 160 pixels closed round by surfaces (a slit that
//   opens onto the background beyond is the world seen past an edge); and
//   pixels of a line one or two wide, 20 luma darker than both sides, on or
//   beside a surface within 32 units of the eye's plane (a face through the
//   eye, drawn with its corners clamped onto that plane);
// - no frame with more than 768 smeared pixels in its bottom 24 rows (a face
//   reaching behind the eye, drawn toward its corner clamped onto the eye's
//   plane): pixels on that plane, or, 1,000 units off or more, blocks of one
//   colour 12 by 3 on a floor whose depth grows up the rows as if its
//   horizon lay over 400 rows above;
// - in the head scene no frame with more than 8 strongly red pixels (its
//   lips) on the picture's outermost two rows and columns: the mouth stays
//   in the picture.
// Each 3D scene's depth is read against the limit of the driver its steps
// draw with (timeline::SceneDepthLimit). Moments a scene means to have (the
// logo, fades, the flash, the crossfade, the closing credit) are allowed
// scene by scene in one table (FrameAllowances), each with its reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/frame_measures.h"

namespace app {

// The rules a frame is held to; an allowance lifts some of them.
enum FrameRule : uint8_t {
  kRuleBlank = 1,  // no long near-blank or empty stretch
  kRuleStill = 2,  // no long still stretch
  kRuleJump = 4,   // no whole-picture jump inside a scene
  kRuleCover = 8,  // no surface right at the eye over much of the picture
  kRuleCrack = 16, // no background showing through seams, no line drawn across the picture on the eye's plane
  kRuleSmear = 32, // no face reaching behind the eye smeared over the bottom rows
  kRuleFraming = 64, // the scene's framed feature stays inside the picture
};

// A scene whose one strongly red feature must stay inside the picture: the
// frame may not cut it.
struct FramedFeature {
  int scene;
  const char* what;
};
const std::vector<FramedFeature>& FramedFeatures();

// Where a scene may depart from the general rules, and why.
struct SceneAllowance {
  int scene;
  uint32_t fromSceneTicks, toSceneTicks;  // SceneTicks window
  uint8_t lifted;                         // FrameRule bits that do not apply inside it
  const char* why;
};

// The limits a good show keeps. Stretches are measured in show time.
struct FrameRules {
  double blankLuma = 6;          // a frame darker than this on average ...
  int blankSpread = 10;          // ... or whose tenths lie this close together is blank
  // A lit frame whose blocks differ by less than this, and by less than this
  // share of its brightness, is a surface with no shape on it (a bare wall).
  double shapelessStructure = 16;
  double shapelessShare = 0.45;
  uint32_t longestBlankMs = 2000;
  double stillMotion = 1.2;      // less change than this from the frame before is still
  uint32_t longestStillMs = 3000;
  double jumpMotion = 48;        // more change than this between two frames is a cut
  double coverShare = 0.5;       // a surface within kNearUnits over this share of the picture
  uint32_t crackPixels = 16;     // seam pixels a frame may show (isolated specks go unseen)
  // Smeared bottom-row pixels a frame may show: a tenth of the bottom rows
  // reads as a patch of coarse ground, more as a smear.
  uint32_t smearPixels = kSmearRows * 320 / 10;
  uint32_t framedEdgePixels = 8;  // red pixels of a framed feature on the edge (a speck of glow is not a cut)
};

struct FrameFault {
  int scene;
  uint32_t showTicks;   // where it starts (5 ms ticks, as --frames names them)
  uint32_t lastTicks;   // where it ends
  std::string measure;  // what was seen, with the figure and the limit
};

// Per-scene figures for the report.
struct SceneFigures {
  uint32_t frames = 0;
  double lumaSum = 0, motionSum = 0;
  uint32_t motionFrames = 0;
  uint32_t longestBlankMs = 0, longestStillMs = 0;
  double largestJump = 0, largestCover = 0;
  uint32_t crackFrames = 0, mostCracks = 0, mostCracksAt = 0;
  uint32_t smearFrames = 0, mostSmear = 0, mostSmearAt = 0;
  uint32_t cutFrames = 0;
};

// Runs the whole show and checks it. frameMs is the virtual frame step.
// measuresOut, when not null, gets one CSV line per frame.
struct FrameCheckResult {
  int status = 0;  // the run's exit status (a load failure), else 0
  std::vector<FrameFault> faults;
  SceneFigures scenes[14];
};
FrameCheckResult CheckShowFrames(const std::string& dataDir, uint32_t frameMs, const FrameRules& rules,
                                 std::FILE* measuresOut);

// Runs the check with a frame every frameMs milliseconds and prints the
// figures and faults; the exit status is 1 when a fault was found.
int RunFrameCheck(const std::string& dataDir, uint32_t frameMs, const std::string& measuresFile, std::FILE* out);

// The allowances, for the report and the tests.
const std::vector<SceneAllowance>& FrameAllowances();

}  // namespace app
