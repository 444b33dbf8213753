// The scenes as a sequence of steps. A scene with parts (the tunnel's two,
// the column sequence's six) is several steps of one scene number.
#pragma once

#include <cstdint>
#include <span>

#include "render/scene.h"

namespace timeline {

// Clocks a step zeroes as it begins (bits of SceneStep::resets).
enum StepReset : uint8_t {
  kResetNone = 0,
  kResetShow = 1,     // ShowTicks
  kResetScene = 2,    // SceneTicks
  kResetStep = 4,     // StepTicks
  kResetEffects = 8,  // EffectMs and SceneMs
};

// A step begins between the previous present and its first test: the clocks
// in `resets` are zeroed, `path` (when given) becomes the playing camera
// path with SceneEnd at its end, and then `begin` does the rest. The clock
// resets and the path are data rather than code so that the scenes' times
// can be measured without playing them (SceneStartTicks).
struct SceneStep {
  int scene;                               // 1..13
  const char* name;                        // the scene's short name, the same on each of its steps
  uint8_t resets;                          // StepReset bits
  const std::span<const int32_t>* path;    // camera path started by the step, or null
  void (*begin)();                         // the rest of the set-up, or null
  bool (*running)();                       // the end condition, tested before each frame
  void (*compose)();                       // one frame, without its present
  // The driver the step draws its scene list with (DrawStepList); null for
  // a step of 2D passes only. What the frame check reads the depth by.
  const render::SceneDriver* driver = nullptr;
};

// What StepFrame does as a step begins: the resets, the path, then begin.
void BeginStep(const SceneStep& step);

// One frame of a step, without its present; its scene list is drawn with the
// step's driver (DrawStepList).
void ComposeStep(const SceneStep& step);
// Draws a scene list with the driver of the step being composed.
void DrawStepList(const geometry::SceneWord* list);

std::span<const SceneStep> ForestSteps();    // scenes 1 to 3
std::span<const SceneStep> CaveSteps();      // scenes 4 to 6
std::span<const SceneStep> PictureSteps();   // scenes 7 to 10
std::span<const SceneStep> ClosingSteps();   // scenes 11 to 13

// Shared by the scenes.
// The ShowTicks value at which the playing camera path ends.
extern uint32_t SceneEnd;
bool PathRunning();

// A caption shown while ShowTicks lies in a window: lower bound exclusive,
// upper inclusive; kOpen leaves a side unbounded (from the scene's start, or
// to its end).
constexpr int64_t kOpen = -1;
enum class CaptionPlace { BottomLeft, BottomRight, TopLeft, TopRight, UpperLeft, UpperRight, Centre };
struct CaptionCue {
  int64_t after, upTo;
  int caption;  // 0..25
  CaptionPlace place;
};
bool CueShows(const CaptionCue& cue, uint32_t showTicks);
// Draws every cue whose window holds the current ShowTicks, in order.
void DrawCaptions(std::span<const CaptionCue> cues);
// The captions of each scene that has them.
extern const std::span<const CaptionCue> ForestWalkCaptions;
extern const std::span<const CaptionCue> GravesCaptions;
extern const std::span<const CaptionCue> TunnelCaptions;
extern const std::span<const CaptionCue> LabCaptions;
extern const std::span<const CaptionCue> ChairCaptions;
extern const std::span<const CaptionCue> HeadCaptions;
extern const std::span<const CaptionCue> FogCaptions;

// FadeFrameBlack / FadeFrameWhite at a level, when the level is at most 255.
void FadeInFromBlack(uint32_t level);
void FadeInFromWhite(uint32_t level);

// One twirl window through the pack's displacement map.
void Twirl(int32_t x, int32_t y, int32_t amount);
// BuildWaveTable with the given amplitude.
void BuildWave(int8_t (&table)[256], int32_t amplitude);

// ByteSineTable read with a wrapping byte index.
int32_t ByteSine(int32_t i);

}  // namespace timeline
