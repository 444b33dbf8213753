// The one line of text the program can show: DrawMessage, in the built-in
// 8x16 MessageFont, on a darkened strip of the picture.
#pragma once

#include <array>
#include <cstdint>

namespace assets {

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 16;
constexpr int kFirstGlyph = 39;  // the apostrophe
constexpr int kLastGlyph = 90;   // 'Z'
constexpr int kGlyphCount = kLastGlyph - kFirstGlyph + 1;

// 52 glyphs, 16 rows each, one byte per pixel: 0 background, 255 ink.
extern const std::array<uint8_t, kGlyphCount * kGlyphWidth * kGlyphHeight> MessageFont;
static_assert(kGlyphCount * kGlyphWidth * kGlyphHeight == 6656);

// Message texts: a length byte, then that many characters.
// The "@" slot of the font holds an exclamation mark.
inline constexpr uint8_t kFileNotFound[] = {15, 'f', 'i', 'l', 'e', ' ', 'n', 'o', 't', ' ', 'f', 'o', 'u', 'n', 'd', '@'};
constexpr int kFileNotFoundX = 94;
constexpr int kFileNotFoundY = 130;

// Halves every colour byte of the 16 rows y..y+15 from x - 2 to x + 8L + 1,
// then adds 127 to the blue, green and red bytes of every ink pixel of the
// characters, 8 pixels apart. A space draws nothing; a lower-case letter is
// drawn with the glyph of its capital; other codes outside the font draw
// nothing. Pixels outside the picture are left out.
void DrawMessage(const uint8_t* text, int x, int y);

}  // namespace assets
