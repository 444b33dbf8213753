#include "timeline/timeline.h"

#include <array>

#include "effects/fade.h"
#include "effects/overlay.h"
#include "effects/twirl.h"
#include "effects/wave.h"
#include "music/music.h"
#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/display.h"
#include "shell/tables.h"
#include "timeline/scene_steps.h"
#include "timeline/show_data.h"

namespace timeline {

uint32_t SceneEnd;

bool PathRunning() { return shell::DemoClock.ShowTicks <= SceneEnd; }

void CaptionWindow(int64_t after, int64_t upTo, int caption, CaptionPlace place) {
  const int64_t t = shell::DemoClock.ShowTicks;
  if (after != kOpen && t <= after) return;
  if (upTo != kOpen && t > upTo) return;
  static constexpr int kPlaces[][2] = {{0, 175}, {191, 175}, {0, 10}, {191, 10}, {0, 15}, {191, 15}, {96, 90}};
  const int* at = kPlaces[static_cast<int>(place)];
  effects::DrawCaptionGlow(CaptionFrame(caption), at[0], at[1]);
}

void FadeInFromBlack(uint32_t level) {
  if (level > 255) return;
  effects::FadeLevel = level;
  effects::FadeFrameBlack();
}

void FadeInFromWhite(uint32_t level) {
  if (level > 255) return;
  effects::FadeLevel = level;
  effects::FadeFrameWhite();
}

void Twirl(int32_t x, int32_t y, int32_t amount) {
  effects::TwirlX = x;
  effects::TwirlY = y;
  effects::TwirlAmount = amount;
  effects::TwirlWindow(SlotSpan(assets::Entry::Twirl));
}

void BuildWave(int8_t (&table)[256], int32_t amplitude) {
  effects::WaveAmplitude = amplitude;
  effects::BuildWaveTable(table);
}

int32_t ByteSine(int32_t i) { return shell::ByteSineTable[static_cast<uint32_t>(i) & 255]; }

assets::PackResult LoadPhase(const char* folder) {
  assets::PackResult result = assets::LoadPack(folder);
  if (result.status != assets::PackStatus::Loaded) return result;
  if (!PrepareLoadedData()) {
    result.status = assets::PackStatus::Unsound;
    return result;
  }
  shell::ClearFrame();
  music::LoadMusic(folder);
  return result;
}

bool PlayScenes(const TimelineHooks& hooks) {
  const std::span<const SceneStep> groups[] = {ForestSteps(), CaveSteps(), PictureSteps(), ClosingSteps()};
  int current = 0;
  for (std::span<const SceneStep> group : groups) {
    for (const SceneStep& step : group) {
      if (step.begin) step.begin();
      if (step.scene != current) {
        current = step.scene;
        if (hooks.sceneStarted) hooks.sceneStarted(current, hooks.user);
      }
      for (;;) {
        if (shell::Display.QuitRequested) return false;
        if (!step.running()) break;
        step.compose();
        if (hooks.frameComposed) hooks.frameComposed(current, hooks.user);
        shell::PresentFrame();
      }
    }
  }
  return true;
}

void EndSequence() {
  shell::ShutDownDisplay();
  music::StopMusic();
}

}  // namespace timeline
