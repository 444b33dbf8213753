// Text drawn with FreeType from the DejaVu fonts: anti-aliased grey
// coverage, written into a Grey picture.
#pragma once

#include <string>

#include "image.h"

namespace packgen {

// The Debian package that holds a DejaVu font file.
const char* FontPackage(const std::string& file);
// The full path of a font file in the first font folder that has it, or ""
// when none does.
std::string FindFont(const std::string& file);
// The one line said when a font is missing: the file and the package to install.
std::string MissingFontLine(const std::string& file);

class Font {
 public:
  // file: a font file name in the font folder; pixels: the em height.
  // hinted: outlines fitted to the pixel grid both ways, so that stems of
  // small text fall on whole pixels (sharp under the caption glow) instead
  // of being spread over two half-lit columns.
  Font(const char* file, int pixels, bool hinted = false);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Advance width of a UTF-8 string in pixels (with extra spacing per letter).
  int Measure(const std::string& utf8, int spacing = 0) const;
  // Draws a UTF-8 string with its baseline at y, starting at x: each pixel
  // takes the larger of its level and the glyph's coverage times level.
  void Draw(Grey& into, int x, int baseline, const std::string& utf8, double level, int spacing = 0) const;
  // Rows the string's glyphs reach above the baseline (accents included)
  // and below it (descenders).
  int Above(const std::string& utf8) const;
  int Below(const std::string& utf8) const;

 private:
  void* library_;
  void* face_;
  int target_;  // the FreeType hinting target
};

}  // namespace packgen
