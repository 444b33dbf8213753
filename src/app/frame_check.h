// The show's frames judged as a viewer would: the whole show on the virtual
// clock at a modest frame rate, each frame measured (how bright, how much it
// holds, how much it moved, how close the nearest surface is, how many
// background pixels show through seams between faces), and each scene held
// to what a good show looks like. Moments a scene means to have (a fade to
// black, a flash, a hold on the closing credit) are allowed scene by scene in
// one table, each with its reason.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace app {

// What one frame shows. Luma is 0..255 (0.30 R + 0.59 G + 0.11 B).
struct FrameMeasure {
  double luma = 0;         // mean luma
  int spread = 0;          // luma of the brightest tenth minus that of the darkest tenth
  double detail = 0;       // mean luma step between neighbouring pixels
  double structure = 0;    // spread (standard deviation) of the mean colour of 8x8 blocks
  double motion = -1;      // mean luma change from the frame before (-1: first of its scene)
  double nearCover = 0;    // share of the picture whose surface lies within kNearUnits of the eye
  uint32_t cracks = 0;     // background pixels, one or two wide, between drawn pixels, that show
  uint32_t smear = 0;      // pixels of the bottom rows drawn by a face that reaches behind the eye
  uint32_t slivers = 0;    // pixels of lines one or two wide drawn on the eye's plane across farther surfaces
  uint32_t redAtEdge = 0;  // strongly red pixels on the picture's outermost two rows and columns
};

// A surface closer than this (in world units) fills the picture only when
// the camera has run into it.
constexpr int32_t kNearUnits = 160;

// The bottom rows, where the ground nearest the eye is seen: a face that
// reaches behind the eye is drawn there with its hidden corner clamped onto
// the eye's plane, so its texture is stretched into flat streaks.
constexpr int kSmearRows = 24;

// Measures one frame. depthBlock is the depth buffer the frame was drawn
// with (same cell layout as the picture), or null for a 2D frame; depthLimit
// the limit of the driver that drew it (0x2000, 0x4000 or 0x8000; 0 when
// unknown: each pixel is then read against the smallest limit above it);
// previous is the frame before in the same scene, or null.
FrameMeasure MeasureFrame(const uint8_t* picture, const uint8_t* depthBlock, const uint8_t* previous,
                          int32_t depthLimit = 0);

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
