// Scenes 4 to 6: the rotating tunnel, the laboratory and the dungeon.
#include <algorithm>
#include <array>

#include "assets/pack.h"
#include "effects/overlay.h"
#include "effects/wave.h"
#include "geometry/camera_path.h"
#include "geometry/mesh.h"
#include "geometry/particles.h"
#include "geometry/scene_lists.h"
#include "geometry/transform.h"
#include "render/scene.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/fixed.h"
#include "shell/tables.h"
#include "timeline/camera_paths.h"
#include "timeline/scene_steps.h"
#include "timeline/show_data.h"

namespace timeline {
namespace {

using assets::Entry;
using shell::DemoClock;
using P = CaptionPlace;

void SetPivot(int32_t x, int32_t y, int32_t z) {
  geometry::PivotX = x;
  geometry::PivotY = y;
  geometry::PivotZ = z;
}

void SetObjectAngles(int32_t x, int32_t y, int32_t z) {
  geometry::ObjAngleX = x;
  geometry::ObjAngleY = y;
  geometry::ObjAngleZ = z;
}

// Rewrites the working copy's vertices from the loaded object, turned about
// the pivot; the loaded object itself never changes.
void RotateIntoCopy(Entry object) {
  geometry::ParseMesh(assets::SlotOf(object));
  geometry::RotateObject(WorkingCopyOf(object) + 6);
}

// Scene 4 ------------------------------------------------------------------

// The phase the shaded tunnel texture was last made for, -1 for none. The
// texture depends on nothing else that changes during the scene (the wave
// tables are built once at its start, the source texture is loaded data), so
// it is made again only when the phase moves on, every fourth tick.
int32_t ShadedPhase = -1;

void TunnelBegin() {
  ShadedPhase = -1;
  BuildWave(effects::WaveTableA, 100);
  BuildWave(effects::WaveTableB, 140);
}

// Steps shared by both parts: the shaded texture, the turned tunnel, the flight.
void TunnelDraw() {
  const uint32_t t = DemoClock.ShowTicks;
  shell::ClearFrame();
  const uint8_t phase = static_cast<uint8_t>((t >> 2) & 255);
  if (ShadedPhase != phase) {
    effects::ShadeTunnelTexture(phase, SlotSpan(Entry::Caveb3bBmp));
    ShadedPhase = phase;
  }
  SetObjectAngles(0, 0, static_cast<int32_t>(t));
  SetPivot(1963, -27, 0);
  RotateIntoCopy(Entry::Tortun);
  geometry::CameraPathUpdate();
  DrawStepList(geometry::TunnelList);
}

bool TunnelFirstPartRunning() { return DemoClock.ShowTicks <= 12800; }

void TunnelFirstPartFrame() {
  TunnelDraw();
  const uint32_t t = DemoClock.ShowTicks;
  // The title rises over 1020 ticks, then sinks back to nothing at 12540.
  if (t > 10240 && t <= 11520) {
    effects::LogoLevel = static_cast<uint8_t>(std::min<uint32_t>((t - 10240) >> 2, 255));
    effects::AddLogo(SlotSpan(Entry::Logo), 32, 70);
  }
  if (t > 11520) {
    effects::LogoLevel = static_cast<uint8_t>(255 - std::min<uint32_t>((t - 11520) >> 2, 255));
    effects::AddLogo(SlotSpan(Entry::Logo), 32, 70);
  }
  FadeInFromWhite(DemoClock.SceneTicks * 2);
}

constexpr CaptionCue kTunnelCaptions[] = {
    {12800, 14080, 1, P::BottomLeft},
    {14080, kOpen, 6, P::BottomRight},
};

void TunnelSecondPartFrame() {
  TunnelDraw();
  DrawCaptions(kTunnelCaptions);
}

// Scene 5 ------------------------------------------------------------------

constexpr CaptionCue kLabCaptions[] = {
    {16000, 16640, 6, P::BottomLeft},
    {16960, 17920, 7, P::BottomRight},
    {18240, 19200, 8, P::BottomLeft},
};

void LabFrame() {
  shell::ClearFrame();
  geometry::CameraPathUpdate();
  DrawStepList(geometry::LabList);
  DrawCaptions(kLabCaptions);
  FadeInFromBlack(DemoClock.SceneTicks);
  if (DemoClock.ShowTicks > 26600) FadeInFromBlack(255 - std::min<uint32_t>(DemoClock.ShowTicks - 26600, 255));
}

// Scene 6 ------------------------------------------------------------------

int32_t Sine(int32_t angle) { return shell::SineTable[static_cast<uint32_t>(angle) & shell::kAngleMask]; }

void DungeonFrame() {
  const int32_t s = static_cast<int32_t>(DemoClock.SceneTicks);
  const int32_t spin = fx::Mul(static_cast<int32_t>(DemoClock.ShowTicks), 8);
  shell::ClearFrame();

  SetObjectAngles(spin, spin, spin);
  SetPivot(-2400, 4626, -999);
  RotateIntoCopy(Entry::Feny3);
  SetPivot(9300, -1274, 0);
  RotateIntoCopy(Entry::Feny5);
  SetObjectAngles(0, 0, spin);
  SetPivot(8504, -2212, 222);
  RotateIntoCopy(Entry::Feny1b);
  geometry::ObjAngleX = fx::Mul(s, 4);
  SetPivot(0, -4774, -1000);
  RotateIntoCopy(Entry::Feny4);

  // Two fountains; the second mirrors the first's x about -3000 and runs on
  // the same phase.
  geometry::ParseMesh(geometry::ParticleMeshA);
  geometry::EmitterX = (Sine(fx::Mul(s, 4)) >> 1) - 1000;
  geometry::EmitterY = Sine(fx::Mul(s, 8)) >> 2;
  geometry::EmitterZ = Sine(2 * Sine(fx::Mul(s, 2)) + 132) >> 3;
  geometry::ParticleUpdate(geometry::ParticleStateA);
  const uint32_t phase = geometry::ParticlePhase;
  geometry::EmitterX = -geometry::EmitterX - 6000;
  geometry::EmitterY = (Sine(fx::Mul(s, 8)) >> 1) - 5200;
  geometry::EmitterZ = geometry::EmitterZ * 2;
  geometry::ParseMesh(geometry::ParticleMeshB);
  geometry::ParticleUpdate(geometry::ParticleStateB);
  geometry::ParticlePhase = phase;

  geometry::CameraPathUpdate();
  DrawStepList(geometry::DungeonList);
  FadeInFromBlack(DemoClock.SceneTicks);
}

constexpr std::array<SceneStep, 4> kSteps{{
    {4, "tunnel", kResetScene, &TunnelPath, TunnelBegin, TunnelFirstPartRunning, TunnelFirstPartFrame, &render::kNearDriver},
    {4, "tunnel", kResetNone, nullptr, nullptr, PathRunning, TunnelSecondPartFrame, &render::kNearDriver},
    {5, "lab", kResetScene, &LabPath, nullptr, PathRunning, LabFrame, &render::kFarDriver},
    {6, "dungeon", kResetScene | kResetEffects, &DungeonPath, nullptr, PathRunning, DungeonFrame, &render::kMidDriver},
}};

}  // namespace

const std::span<const CaptionCue> TunnelCaptions{kTunnelCaptions};
const std::span<const CaptionCue> LabCaptions{kLabCaptions};

std::span<const SceneStep> CaveSteps() { return kSteps; }

}  // namespace timeline
