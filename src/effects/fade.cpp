#include "effects/fade.h"

#include <algorithm>
#include <cstring>

#include "shell/buffers.h"
#include "shell/fixed.h"
#include "shell/tables.h"

namespace effects {

uint32_t FadeLevel;
int32_t BlendWeight;

namespace {

// The fade row of DepthCueTable. The timeline stops fading before the level
// would pass 255; a larger level reads the last row rather than past the table.
const uint8_t* FadeRow() { return shell::DepthCueTable + std::min<uint32_t>(FadeLevel, 255) * 256; }

}  // namespace

void FadeFrameBlack() {
  // A local copy of the row: the picture's stores cannot alias it, so the
  // sweep's loads need not wait for them.
  uint8_t map[256];
  std::memcpy(map, FadeRow(), sizeof map);
  uint8_t* p = shell::FrameBuffer;
  for (int i = 0; i < shell::kFrameBytes; ++i) p[i] = map[p[i]];
}

void FadeFrameWhite() {
  // The same lookup seen from white: fold the mirror into a 256-entry map
  // once, so the sweep costs one lookup per byte.
  const uint8_t* row = FadeRow();
  uint8_t map[256];
  for (int b = 0; b < 256; ++b) map[b] = static_cast<uint8_t>(255 - row[255 - b]);
  uint8_t* p = shell::FrameBuffer;
  for (int i = 0; i < shell::kFrameBytes; ++i) p[i] = map[p[i]];
}

void BlendSavedFrame() {
  uint8_t* f = shell::FrameBuffer;
  const uint8_t* s = shell::SavedFrame;
  const int32_t w = BlendWeight;
  if (w >= -32768 && w <= 32767) {
    // (s - f) x w fits 32 bits comfortably: the plain form vectorises.
    for (int i = 0; i < shell::kFrameBytes; ++i) f[i] = static_cast<uint8_t>(f[i] + (((s[i] - f[i]) * w) >> 8));
  } else {
    for (int i = 0; i < shell::kFrameBytes; ++i)
      f[i] = static_cast<uint8_t>(fx::Add(f[i], fx::Sar(fx::Mul(s[i] - f[i], w), 8)));
  }
}

}  // namespace effects
