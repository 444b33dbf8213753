#include "effects/overlay.h"

#include <algorithm>
#include <cstring>

#include "shell/buffers.h"
#include "shell/clock.h"
#include "shell/tables.h"

namespace effects {

uint8_t LogoLevel;
uint8_t CaptionGlowBuffer[kGlowWidth * kGlowHeight];
int32_t GlowRadius;
int32_t GlowStep;

namespace {

const uint8_t* LastCaption;  // identity of the caption drawn last (none at start)

inline uint8_t AddClamped(uint8_t a, uint32_t b) { return static_cast<uint8_t>(std::min<uint32_t>(a + b, 255)); }

// Adds a grey value to each colour byte of picture row py, columns x + c for
// c in [from, to), taking the grey for column c from grey[c].
inline void AddGreyRun(int py, int x, const uint8_t* grey, int from, int to) {
  uint8_t* row = shell::FrameBuffer + py * shell::kRowBytes;
  for (int c = from; c < to; ++c) {
    uint8_t* p = row + (x + c) * shell::kBytesPerPixel;
    const uint32_t g = grey[c];
    p[0] = AddClamped(p[0], g);
    p[1] = AddClamped(p[1], g);
    p[2] = AddClamped(p[2], g);
  }
}

}  // namespace

void AddLogo(std::span<const uint8_t> logo, int x, int y) {
  if (logo.size() < static_cast<size_t>(kLogoBytes)) return;
  const uint8_t* level = shell::DepthCueTable + LogoLevel * 256;
  const int c0 = std::max(0, -x), c1 = std::min(kLogoWidth, shell::kWidth - x);
  const int r0 = std::max(0, -y), r1 = std::min(kLogoHeight, shell::kHeight - y);
  uint8_t grey[kLogoWidth];
  for (int r = r0; r < r1; ++r) {
    const uint8_t* src = logo.data() + r * kLogoWidth;
    for (int c = c0; c < c1; ++c) grey[c] = level[src[c]];
    AddGreyRun(y + r, x, grey, c0, c1);
  }
}

void DrawCaptionGlow(std::span<const uint8_t> caption, int x, int y) {
  if (caption.size() < static_cast<size_t>(kCaptionBytes)) return;
  if (caption.data() != LastCaption) {
    LastCaption = caption.data();
    std::memset(CaptionGlowBuffer, 0, sizeof CaptionGlowBuffer);
    shell::DemoClock.EffectMs = 0;
    GlowRadius = 24;
    GlowStep = 1;
  }

  // Spread of the copies, 0..17; kept in range even if the radius was set
  // from outside, so that no copy leaves its buffer row.
  const int w = std::clamp(GlowRadius - kGlowSharpRadius, 0, kGlowRadiusTop - kGlowSharpRadius);
  for (int k = 8; k >= 1; --k) {
    const int off = (w * k) >> 3;
    for (const int left : {kGlowCentre + off, kGlowCentre - off}) {
      for (int r = 0; r < kCaptionHeight; ++r) {
        uint8_t* g = CaptionGlowBuffer + r * kGlowWidth + left;
        const uint8_t* c = caption.data() + r * kCaptionWidth;
        for (int i = 0; i < kCaptionWidth; ++i) g[i] = static_cast<uint8_t>(g[i] + c[i]);
      }
    }
  }

  const int c0 = std::max(0, -x), c1 = std::min(kGlowWidth, shell::kWidth - x);
  for (int r = 0; r < kGlowHeight; ++r) {
    uint8_t* g = CaptionGlowBuffer + r * kGlowWidth;
    const int py = y + r;
    if (py >= 0 && py < shell::kHeight && c0 < c1)
      AddGreyRun(py, x, g, c0, c1);
    // The glow halves every frame, drawn or not.
    for (int c = 0; c < kGlowWidth; ++c) g[c] = static_cast<uint8_t>(g[c] >> 1);
  }

  uint32_t& ms = shell::DemoClock.EffectMs;
  while (static_cast<int32_t>(ms) > kGlowStepMs) {
    const int32_t r = GlowRadius + GlowStep;
    if (r == kGlowRadiusTop || r == 0) GlowStep = -GlowStep;
    GlowRadius = r;
    ms -= kGlowStepMs;
  }
}

}  // namespace effects
