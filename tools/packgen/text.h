// Text drawn with FreeType from the DejaVu fonts: anti-aliased grey
// coverage, written into a Grey picture.
#pragma once

#include <string>

#include "image.h"

namespace packgen {

class Font {
 public:
  // file: a font file name in the font folder; pixels: the em height.
  Font(const char* file, int pixels);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Advance width of a UTF-8 string in pixels (with extra spacing per letter).
  int Measure(const std::string& utf8, int spacing = 0) const;
  // Draws a UTF-8 string with its baseline at y, starting at x: each pixel
  // takes the larger of its level and the glyph's coverage times level.
  void Draw(Grey& into, int x, int baseline, const std::string& utf8, double level, int spacing = 0) const;

 private:
  void* library_;
  void* face_;
};

}  // namespace packgen
