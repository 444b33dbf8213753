// Scenes 7 to 10: the picture crossfade, the picture twirls, the chair and
// the column sequence.
#include <algorithm>
#include <array>

#include "assets/pack.h"
#include "effects/columns.h"
#include "effects/fade.h"
#include "effects/twirl.h"
#include "effects/wave.h"
#include "geometry/camera_path.h"
#include "geometry/scene_lists.h"
#include "render/scene.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "timeline/camera_paths.h"
#include "timeline/scene_steps.h"
#include "timeline/show_data.h"

namespace timeline {
namespace {

using assets::Entry;
using shell::DemoClock;
using P = CaptionPlace;

// Signed copies of the clocks, so that offsets and shifts in the sine indices below stay in
// int32_t arithmetic.
int32_t S() { return static_cast<int32_t>(DemoClock.SceneTicks); }
int32_t T() { return static_cast<int32_t>(DemoClock.ShowTicks); }

// Scene 7 ------------------------------------------------------------------

void CrossfadeBegin() {
  // CrossfadeFrame blends this saved frame over the picture on each frame of the step.
  shell::SaveFrame();  // the last dungeon frame
}

bool CrossfadeRunning() { return DemoClock.SceneTicks <= 511; }

void CrossfadeFrame() {
  shell::ShowPicture(assets::SlotOf(Entry::Inject));
  // The weight falls by one every two ticks: 255 at tick 0, 127 at tick 256 and 0 at tick 511, the
  // step's last.
  effects::BlendWeight = 255 - (S() >> 1);
  effects::BlendSavedFrame();
}

// Scene 8 ------------------------------------------------------------------

void TwirlsBegin() {
  // Amplitude 200. The wave is read only by the second and fourth twirls, which join late in the
  // scene.
  BuildWave(effects::WaveTableA, 200);
}

// Tested against ShowTicks, which is not reset after scene 2. This scene therefore ends at a fixed
// show time, and the chair captions begin on that same tick, 40960.
bool TwirlsRunning() { return DemoClock.ShowTicks <= 40960; }

void TwirlsFrame() {
  const int32_t s = S(), t = T();
  shell::ShowPicture(assets::SlotOf(Entry::Inject));
  // The first twirl runs for the whole scene. Its position follows ByteSine at different rates of
  // the scene clock, and its amount follows ByteSine(s/4).
  Twirl((ByteSine((s >> 2) + 48) >> 1) + 96, (ByteSine(s >> 3) >> 2) + 36, ByteSine(s >> 2));
  // The extra twirls join at show ticks 38400, 39040 and 39680, 640 ticks apart. Each indexes its
  // amount from its own start tick, so each starts at index 0.
  if (t > 38400)
    Twirl((ByteSine((s >> 2) + 148) >> 1) + 96, (ByteSine(s >> 4) >> 2) + 36,
          2 * effects::WaveTableA[((t - 38400) >> 1) & 255]);
  if (t > 39040)
    Twirl((ByteSine((s >> 2) + 76) >> 1) + 96, (ByteSine((s >> 3) + 52) >> 3) + 36, ByteSine((t - 39040) >> 3));
  if (t > 39680)
    Twirl((ByteSine((s >> 2) + 76) >> 1) + 96, (ByteSine((s >> 3) + 179) >> 2) + 36,
          2 * effects::WaveTableA[((t - 39680) >> 1) & 255]);
}

// Scene 9 ------------------------------------------------------------------

constexpr CaptionCue kChairCaptions[] = {
    {40960, 41600, 9, P::TopLeft},
    {41620, 42240, 10, P::TopRight},
    {42260, 42880, 11, P::TopLeft},
    {42900, 43520, 12, P::TopRight},
    {43540, 44160, 13, P::TopLeft},
    {44820, kOpen, 14, P::Centre},
};

// After tick 1280 the frame is blended with a saved frame, which leaves a trail. The weight is (s
// - 1280)/8, capped at 200: at s = 2000 it is 90, and it reaches 200 at s = 2880. FadeInFromWhite
// acts only during the first 256 ticks.
void ChairFrame() {
  const uint32_t s = DemoClock.SceneTicks;
  shell::ClearFrame();
  geometry::CameraPathUpdate();
  DrawStepList(geometry::ChairList);
  // The trail: each frame is blended with the picture of about 33 ms ago.
  if (s > 1280) {
    effects::BlendWeight = static_cast<int32_t>(std::min<uint32_t>((s - 1280) >> 3, 200));
    effects::BlendSavedFrame();
    // SceneMs is reset by this step's kResetEffects. When more than 33 ms have gathered, the frame
    // is saved again. With 70 ms gathered, it is saved twice and 4 ms are left over.
    while (DemoClock.SceneMs > 33) {
      shell::SaveFrame();
      DemoClock.SceneMs -= 33;
    }
  }
  DrawCaptions(kChairCaptions);
  FadeInFromWhite(s);
}

// Scene 10 -----------------------------------------------------------------

void BlendMetalToEyes() {
  // Both blends read MapBlend, so it must be set before this call.
  effects::BlendColumnColours(SlotSpan(Entry::Metal7t), SlotSpan(Entry::Napszemt));
  effects::BlendColumnHeights(SlotSpan(Entry::Metal7b), SlotSpan(Entry::Napszeb2));
}

// MapBlend is 0 here, so the columns start fully on the metal entries. Table A starts flat, at
// amplitude 0, and table B is fixed at 180.
void ColumnsBegin() {
  effects::MapBlend = 0;
  BlendMetalToEyes();
  BuildWave(effects::WaveTableA, 0);
  BuildWave(effects::WaveTableB, 180);
}

void Background() { shell::ShowPicture(assets::SlotOf(Entry::Back2)); }

void Columns() {
  // Spin and twist follow the scene clock. It is reset only by the first column part, so motion
  // carries on smoothly across all six parts.
  effects::ColumnSpin = S() >> 1;
  effects::ColumnTwist = S();
  effects::DrawColumns();
}

// StepTicks is reset by each later column part, so Step() counts from 0 within each part.
int32_t Step() { return static_cast<int32_t>(DemoClock.StepTicks); }

// The part ends are SceneTicks 768, 1536, 2047, 3200, 3455 and 5120, all on one scene clock.
bool ColumnsPart1Running() { return DemoClock.SceneTicks <= 768; }
void ColumnsPart1Frame() {
  Background();
  Columns();
  // The fade ends after tick 255, because larger levels are ignored.
  FadeInFromBlack(DemoClock.SceneTicks);
}

bool ColumnsPart2Running() { return DemoClock.SceneTicks <= 1536; }
void ColumnsPart2Frame() {
  Background();
  // The amplitude grows by 1 every 8 ticks. Over part 2's 768 ticks it reaches 96.
  BuildWave(effects::WaveTableA, Step() >> 3);
  Columns();
}

bool ColumnsPart3Running() { return DemoClock.SceneTicks <= 2047; }
void ColumnsPart3Frame() {
  Background();
  // Part 3 runs from scene tick 1537 to 2047. Step/2 takes MapBlend from 0 to about 255 across it.
  effects::MapBlend = Step() >> 1;
  BlendMetalToEyes();
  Columns();
}

bool ColumnsPart4Running() { return DemoClock.SceneTicks <= 3200; }
void ColumnsPart4Frame() {
  Background();
  // The amplitude falls from 96 to 0 by step tick 768, then stays flat for the rest of the part.
  BuildWave(effects::WaveTableA, 96 - std::min(Step() >> 3, 96));
  Columns();
}

bool ColumnsPart5Running() { return DemoClock.SceneTicks <= 3455; }
void ColumnsPart5Frame() {
  Background();
  // Part 5 lasts about 255 ticks, so MapBlend rises from 0 to about 255. The colours move on from
  // the eye entry to the next one, while the heights keep their last blend.
  effects::MapBlend = Step();
  effects::BlendColumnColours(SlotSpan(Entry::Napszemt), SlotSpan(Entry::Napszet5));
  Columns();
}

bool ColumnsPart6Running() { return DemoClock.SceneTicks <= 5120; }
void ColumnsPart6Frame() {
  Background();
  BuildWave(effects::WaveTableA, Step() >> 3);
  Columns();
}

// Scene 10 is six steps with the same number. Only the first resets the scene clock and runs
// ColumnsBegin. A jump to scene 10 therefore lands on part 1, and SceneStartTicks records one
// start for all six.
constexpr std::array<SceneStep, 9> kSteps{{
    {7, "picture", kResetScene, nullptr, CrossfadeBegin, CrossfadeRunning, CrossfadeFrame, nullptr},
    {8, "twirls", kResetScene, nullptr, TwirlsBegin, TwirlsRunning, TwirlsFrame, nullptr},
    {9, "chair", kResetScene | kResetEffects, &ChairPath, nullptr, PathRunning, ChairFrame, &render::kFarDriver},
    {10, "column", kResetScene, nullptr, ColumnsBegin, ColumnsPart1Running, ColumnsPart1Frame, nullptr},
    {10, "column", kResetStep, nullptr, nullptr, ColumnsPart2Running, ColumnsPart2Frame, nullptr},
    {10, "column", kResetStep, nullptr, nullptr, ColumnsPart3Running, ColumnsPart3Frame, nullptr},
    {10, "column", kResetStep, nullptr, nullptr, ColumnsPart4Running, ColumnsPart4Frame, nullptr},
    {10, "column", kResetStep, nullptr, nullptr, ColumnsPart5Running, ColumnsPart5Frame, nullptr},
    {10, "column", kResetStep, nullptr, nullptr, ColumnsPart6Running, ColumnsPart6Frame, nullptr},
}};

}  // namespace

const std::span<const CaptionCue> ChairCaptions{kChairCaptions};

std::span<const SceneStep> PictureSteps() { return kSteps; }

}  // namespace timeline
