// Scenes 1 to 3: the opening logo, the forest walk and the forest graves.
#include <array>
#include <cstring>

#include "assets/pack.h"
#include "geometry/camera_path.h"
#include "geometry/scene_lists.h"
#include "render/scene.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/random.h"
#include "shell/window.h"
#include "timeline/camera_paths.h"
#include "timeline/scene_steps.h"
#include "timeline/show_data.h"

namespace timeline {
namespace {

using shell::DemoClock;
using P = CaptionPlace;

constexpr int kLogoTop = 68;  // the logo covers rows 68 to 131
// Height of the logo band; the noise rows below are masked with & 63, so they always land on one
// of these 64 rows.
constexpr int kLogoRows = 64;
// Added to bytes with plain 8-bit wraparound: a byte of 250 becomes 12, so bright parts of the
// logo flicker dark.
constexpr uint8_t kNoise = 18;

// Scene 1 ------------------------------------------------------------------
// No clock is reset: ShowTicks and SceneTicks count from the display set-up.

bool LogoRunning() { return DemoClock.ShowTicks <= 1280; }

// Redraws the whole logo band from the picture each frame, so the noise from the last frame never
// builds up. It then adds 3 random rows and 6 random columns of noise, and fades in and out by the
// shared clock.
void LogoFrame() {
  uint8_t* top = shell::FrameBuffer + kLogoTop * shell::kRowBytes;
  std::memcpy(top, assets::LogoPicture, assets::kLogoPictureBytes);
  // Noise lines wrap rather than saturate: a flicker, not a glow.
  for (int i = 0; i < 3; ++i) {
    // Each draw moves Random16 on first, so the three rows and six columns are normally different
    // in each frame.
    shell::NextRandom();
    uint8_t* row = top + (shell::Random16.high & 63) * shell::kRowBytes;
    for (int b = 0; b < shell::kRowBytes; ++b) row[b] = static_cast<uint8_t>(row[b] + kNoise);
  }
  for (int i = 0; i < 6; ++i) {
    shell::NextRandom();
    // Pixel columns 32 to 287 (32 plus 0..255). Only the first three bytes of each pixel are
    // changed, down all 64 logo rows.
    uint8_t* pixel = top + (32 + (shell::Random16.high & 255)) * shell::kBytesPerPixel;
    for (int y = 0; y < kLogoRows; ++y, pixel += shell::kRowBytes)
      for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(pixel[c] + kNoise);
  }
  // FadeInFromBlack ignores levels above 255, so this fade runs only while SceneTicks is below 512
  // and rises from 0 to 255.
  FadeInFromBlack(DemoClock.SceneTicks >> 1);
  // Fade back out at the end: at tick 1200, v = 88 and the level is 167. At tick 1280, the step's
  // last, the level is 7.
  if (DemoClock.SceneTicks > 1156) {
    const uint32_t v = (DemoClock.SceneTicks - 1156) * 2;
    if (v <= 255) FadeInFromBlack(255 - v);
  }
  // The one choice the viewer has: the captions' language, during the logo.
  if (shell::Display.LastLetterKey == 'h') {
    // The key is cleared so that one press switches only once. A later press copies the same
    // second set again, so it does not switch back.
    shell::Display.LastLetterKey = 0;
    SwitchCaptionLanguage();
  }
}

// Scene 2 ------------------------------------------------------------------

constexpr CaptionCue kForestWalkCaptions[] = {
    {kOpen, 1280, 0, P::BottomLeft},
    {1600, 2560, 1, P::BottomRight},
    {3200, kOpen, 2, P::BottomLeft},
};

// Drawn by the step's driver, which ComposeStep sets to kNearDriver. Scene 2 resets ShowTicks, so
// its caption cues count from the walk's start. The fade uses SceneTicks/2 and stops after 512
// ticks.
void ForestWalkFrame() {
  shell::ClearFrame();
  geometry::CameraPathUpdate();
  DrawStepList(geometry::ForestList);
  DrawCaptions(kForestWalkCaptions);
  FadeInFromBlack(DemoClock.SceneTicks >> 1);
}

// Scene 3 ------------------------------------------------------------------

constexpr CaptionCue kGravesCaptions[] = {
    {kOpen, 5760, 3, P::BottomLeft},
    {6400, 7040, 4, P::BottomRight},
    {7200, 8000, 5, P::BottomLeft},
};

// ShowTicks is not reset here, so the caption cues (5760 onwards) continue the forest walk's
// clock. There is no fade, so this scene cuts straight in.
void GravesFrame() {
  shell::ClearFrame();
  geometry::CameraPathUpdate();
  DrawStepList(geometry::ForestGravesList);
  DrawCaptions(kGravesCaptions);
}

// Fields: scene, name, clock resets, camera path, begin hook, end test, compose, driver. Scene 2
// is the only step here with kResetShow. PathRunning ends a step when ShowTicks passes the
// SceneEnd taken from its path.
constexpr std::array<SceneStep, 3> kSteps{{
    {1, "opening", kResetNone, nullptr, nullptr, LogoRunning, LogoFrame, nullptr},
    {2, "forest", kResetShow | kResetScene, &ForestWalkPath, nullptr, PathRunning, ForestWalkFrame, &render::kNearDriver},
    {3, "graves", kResetScene, &ForestGravesPath, nullptr, PathRunning, GravesFrame, &render::kNearDriver},
}};

}  // namespace

// The cue tables are also exported as spans, for code outside this file to read.
const std::span<const CaptionCue> ForestWalkCaptions{kForestWalkCaptions};
const std::span<const CaptionCue> GravesCaptions{kGravesCaptions};

std::span<const SceneStep> ForestSteps() { return kSteps; }

}  // namespace timeline
