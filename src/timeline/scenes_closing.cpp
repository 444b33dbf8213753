// Scenes 11 to 13: the talking head, the graveyard in fog and the closing
// picture.
#include <algorithm>
#include <array>
#include <cstring>

#include "assets/pack.h"
#include "effects/fade.h"
#include "effects/twirl.h"
#include "effects/wave.h"
#include "geometry/camera_path.h"
#include "geometry/mesh.h"
#include "geometry/morph.h"
#include "geometry/scene_lists.h"
#include "render/scene.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/tables.h"
#include "timeline/camera_paths.h"
#include "timeline/scene_steps.h"
#include "timeline/show_data.h"

namespace timeline {
namespace {

using assets::Entry;
using shell::DemoClock;
using P = CaptionPlace;

// Scene 11 -----------------------------------------------------------------

// Each morphing part: its working copy (shape 0's copy) and its five shapes.
struct MorphPart {
  Entry shapes[geometry::kMorphShapes];
};
constexpr MorphPart kMorphParts[] = {
    {{Entry::Head, Entry::HeadA, Entry::HeadB, Entry::HeadC, Entry::HeadE}},
    {{Entry::Eye1, Entry::Eye1A, Entry::Eye1B, Entry::Eye1C, Entry::Eye1E}},
    {{Entry::Lips, Entry::LipsA, Entry::LipsB, Entry::LipsC, Entry::LipsE}},
    {{Entry::Eye2, Entry::Eye2A, Entry::Eye2B, Entry::Eye2C, Entry::Eye2E}},
};

void HeadBegin() {
  geometry::MorphStart(geometry::HeadMorphKeys);
}

constexpr CaptionCue kHeadCaptions[] = {
    {kOpen, 52160, 15, P::TopRight},
    {52800, 53440, 16, P::TopLeft},
    {53440, 54400, 17, P::TopRight},
    {55040, 55680, 15, P::TopRight},
    {56320, 56640, 18, P::TopLeft},
    {56640, 57600, 19, P::TopRight},
};

void HeadFrame() {
  geometry::MorphUpdate();
  for (const MorphPart& part : kMorphParts) {
    geometry::ParseMesh(WorkingCopyOf(part.shapes[0]));
    geometry::MorphMesh(SlotSpan(part.shapes[geometry::MorphShapeA]), SlotSpan(part.shapes[geometry::MorphShapeB]));
  }
  shell::ShowPictureClearDepth(assets::SlotOf(Entry::Back1));
  geometry::CameraPathUpdate();
  DrawStepList(geometry::HeadList);
  DrawCaptions(kHeadCaptions);
  FadeInFromWhite(DemoClock.SceneTicks >> 1);
}

// Scene 12 -----------------------------------------------------------------

void FogBegin() {
  shell::SaveFrame();  // the last head frame, dissolved away over 511 ticks
  shell::BuildFogTable();
}

constexpr CaptionCue kFogCaptions[] = {
    {kOpen, 59520, 20, P::BottomLeft},
    {59840, 60800, 21, P::BottomRight},
    {61120, 61760, 22, P::BottomLeft},
    {61760, 62320, 23, P::BottomRight},
    {62720, 63360, 24, P::UpperLeft},
    {63360, 64000, 25, P::UpperRight},
};

void FogFrame() {
  shell::ClearFrameFog();
  geometry::CameraPathUpdate();
  DrawStepList(geometry::GraveyardList);
  DrawCaptions(kFogCaptions);
  const uint32_t level = DemoClock.SceneTicks >> 1;
  if (level <= 255) {
    effects::BlendWeight = static_cast<int32_t>(255 - level);
    effects::BlendSavedFrame();
  }
}

// Scene 13 -----------------------------------------------------------------

constexpr int kClosingX = 40, kClosingY = 82, kClosingRows = 36, kClosingRowBytes = 720;

void ClosingBegin() {
  shell::BuildMulTables();  // the fog goes, and the highlight rows with it
  // The picture of scenes 7 and 8 becomes the closing canvas.
  uint8_t* canvas = assets::SlotOf(Entry::Inject);
  std::memset(canvas, 0, shell::kFrameBytes);
  for (int row = 0; row < kClosingRows; ++row)
    std::memcpy(canvas + (kClosingY + row) * shell::kRowBytes + kClosingX * shell::kBytesPerPixel,
                assets::ClosingPicture + row * kClosingRowBytes, kClosingRowBytes);
  BuildWave(effects::WaveTableA, 200);
}

bool ClosingRunning() { return DemoClock.ShowTicks <= 67832; }

// The swirls stir the credit for a while after the flash, then unwind, so
// that it stands still and readable for the last seconds before the fade.
constexpr int32_t kUnwindStart = 700, kUnwindTicks = 256;

// The swirls' strength in 1/256 at scene tick s: full, then easing to none.
int32_t ClosingSwirl(int32_t s) {
  const int32_t left = std::clamp(kUnwindStart + kUnwindTicks - s, 0, kUnwindTicks);  // 256 .. 0
  return left * left / kUnwindTicks;  // slows as it comes to rest
}

void ClosingFrame() {
  const int32_t s = static_cast<int32_t>(DemoClock.SceneTicks);
  const uint32_t t = DemoClock.ShowTicks;
  const int32_t k = ClosingSwirl(s);
  shell::ShowPicture(assets::SlotOf(Entry::Inject));
  Twirl((ByteSine((s >> 2) + 48) >> 1) + 96, (ByteSine(s >> 3) >> 2) + 26, 220 * k >> 8);
  Twirl((ByteSine((s >> 2) + 148) >> 1) + 96, (ByteSine(s >> 4) >> 2) + 36,
        (effects::WaveTableA[(t >> 1) & 255] + 64) * k >> 8);
  Twirl((ByteSine((s >> 2) + 76) >> 1) + 96, 46, 200 * k >> 8);
  FadeInFromWhite(DemoClock.SceneTicks);
  if (t > 67330) FadeInFromBlack(255 - ((t - 67330) >> 1));
}

constexpr std::array<SceneStep, 3> kSteps{{
    {11, "head", kResetScene, &HeadPath, HeadBegin, PathRunning, HeadFrame, &render::kFarDriver},
    {12, "fog", kResetScene, &FogGraveyardPath, FogBegin, PathRunning, FogFrame, &render::kNearDriver},
    {13, "closing", kResetScene, nullptr, ClosingBegin, ClosingRunning, ClosingFrame, nullptr},
}};

}  // namespace

const std::span<const CaptionCue> HeadCaptions{kHeadCaptions};
const std::span<const CaptionCue> FogCaptions{kFogCaptions};

std::span<const SceneStep> ClosingSteps() { return kSteps; }

}  // namespace timeline
