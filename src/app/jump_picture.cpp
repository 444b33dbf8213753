/*
 * Draws the picture shown while a --start jump plays earlier scenes unseen. DrawTextLine puts one
 * line of the message font into the picture. DrawJumpPicture clears the frame, then draws the
 * target line, a framed progress bar, the passing scene and a quit hint, each at fixed rows.
 */
#include "app/jump_picture.h"

#include <cstdio>
#include <cstring>

#include "assets/message.h"
#include "shell/buffers.h"
#include "timeline/timeline.h"

namespace app {
namespace {

void Fill(uint8_t* picture, int x, int y, int w, int h, const uint8_t (&bgr)[3]) {
  for (int row = y; row < y + h; ++row)
    for (int col = x; col < x + w; ++col) std::memcpy(picture + row * shell::kRowBytes + col * 3, bgr, 3);
}

}  // namespace

void DrawTextLine(uint8_t* picture, const char* text, int x, int y, const uint8_t (&bgr)[3]) {
  const int length = static_cast<int>(std::strlen(text));
  // Centring uses the line's full length, including characters the font lacks, since those still
  // take their place.
  if (x < 0) x = (shell::kWidth - length * assets::kGlyphWidth) / 2;
  for (const char* c = text; *c; ++c, x += assets::kGlyphWidth) {
    int code = static_cast<unsigned char>(*c);
    // Lower case maps to capitals, as the font covers only kFirstGlyph to kLastGlyph.
    if (code >= 'a' && code <= 'z') code -= 32;
    // A glyph crossing either side edge is skipped whole, but x still advances. y is not checked,
    // so callers keep the line inside the picture.
    if (code < assets::kFirstGlyph || code > assets::kLastGlyph || x < 0 || x + assets::kGlyphWidth > shell::kWidth)
      continue;
    // The font holds glyphs one after another, kGlyphWidth by kGlyphHeight bytes each. A nonzero
    // byte is an inked pixel; zero bytes leave the picture as it was.
    const uint8_t* glyph = assets::MessageFont.data() + (code - assets::kFirstGlyph) * assets::kGlyphWidth * assets::kGlyphHeight;
    for (int gy = 0; gy < assets::kGlyphHeight; ++gy)
      for (int gx = 0; gx < assets::kGlyphWidth; ++gx)
        if (glyph[gy * assets::kGlyphWidth + gx]) std::memcpy(picture + (y + gy) * shell::kRowBytes + (x + gx) * 3, bgr, 3);
  }
}

namespace {
void Text(uint8_t* picture, const char* text, int y, const uint8_t (&bgr)[3]) { DrawTextLine(picture, text, -1, y, bgr); }
}  // namespace

void DrawJumpPicture(uint8_t* picture, int target, int passing, double part) {
  constexpr uint8_t kInk[3] = {170, 180, 170}, kDim[3] = {90, 100, 90}, kBar[3] = {80, 150, 90}, kFrame[3] = {120, 130, 120};
  std::memset(picture, 0, shell::kFrameBytes);
  char line[64];
  const char* targetName = timeline::SceneName(target);
  // A null name prints as nothing after the number.
  std::snprintf(line, sizeof line, "to scene %d %s", target, targetName ? targetName : "");
  Text(picture, line, 64, kInk);
  // Clamping keeps the bar's width between 0 and kJumpBarWidth: part 0.5 fills 100 pixels.
  if (part < 0) part = 0;
  if (part > 1) part = 1;
  // Later fills overwrite earlier ones. That leaves a 1-pixel grey frame, a 1-pixel black gap,
  // then the bar.
  Fill(picture, kJumpBarX - 2, kJumpBarY - 2, kJumpBarWidth + 4, kJumpBarHeight + 4, kFrame);
  Fill(picture, kJumpBarX - 1, kJumpBarY - 1, kJumpBarWidth + 2, kJumpBarHeight + 2, {0, 0, 0});
  Fill(picture, kJumpBarX, kJumpBarY, static_cast<int>(part * kJumpBarWidth), kJumpBarHeight, kBar);
  const char* passingName = timeline::SceneName(passing);
  std::snprintf(line, sizeof line, "passing %d %s", passing, passingName ? passingName : "");
  Text(picture, line, 116, kDim);
  Text(picture, "escape quits", 160, kDim);
}

}  // namespace app
