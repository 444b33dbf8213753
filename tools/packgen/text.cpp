/*
 * Locates DejaVu font files in a fixed list of folders, and loads one through FreeType at a pixel
 * size to measure and draw UTF-8 text into a Grey coverage picture. A missing or unreadable font
 * prints one line and exits the program. Each string is decoded to code points, and each code
 * point is loaded into the face's single glyph slot. That slot is read right after each
 * FT_Load_Char call, before the next load replaces it. Glyphs that fail to load are skipped.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace packgen {
namespace {

std::vector<uint32_t> CodePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the count of continuation bytes; a stray continuation byte is taken as
    // it stands.
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // 0x3F >> extra keeps the lead byte's payload bits: for "é" (C3 A9), 0xC3 & 0x1F = 3, then 3
    // << 6 | 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    // A sequence cut off by the end of the string stops early instead of reading past it.
    for (int k = 1; k <= extra && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += 1 + extra;
  }
  return out;
}

FT_Face F(void* f) { return static_cast<FT_Face>(f); }

// Where distributions put the DejaVu files; the configured folder comes first.
constexpr const char* kFontFolders[] = {
    PACKGEN_FONT_DIR, "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF", "/usr/local/share/fonts",
};

}  // namespace

const char* FontPackage(const std::string& file) {
  // Debian splits the family: the plain faces are in the core package, the
  // condensed, light, oblique and italic ones in the extra package.
  static constexpr const char* kCore[] = {
      "DejaVuSans.ttf",      "DejaVuSans-Bold.ttf",  "DejaVuSansMono.ttf",
      "DejaVuSansMono-Bold.ttf", "DejaVuSerif.ttf", "DejaVuSerif-Bold.ttf",
  };
  for (const char* core : kCore)
    if (file == core) return "fonts-dejavu-core";
  return "fonts-dejavu-extra";
}

std::string FindFont(const std::string& file) {
  for (const char* folder : kFontFolders) {
    std::string path = std::string(folder) + "/" + file;
    // Folders are tried in kFontFolders order, so the configured one wins; a file counts as
    // present if it opens.
    if (std::ifstream(path, std::ios::binary).good()) return path;
  }
  return {};
}

std::string MissingFontLine(const std::string& file) {
  return "packgen: the font " + file + " is missing (looked in " + PACKGEN_FONT_DIR +
         " and the usual font folders): install the Debian package " + FontPackage(file);
}

Font::Font(const char* file, int pixels, bool hinted) : target_(hinted ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_LIGHT) {
  FT_Library lib;
  FT_Face face;
  const std::string path = FindFont(file);
  if (path.empty()) {
    std::fprintf(stderr, "%s\n", MissingFontLine(file).c_str());
    std::exit(1);
  }
  if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
    std::fprintf(stderr, "packgen: cannot read the font %s\n", path.c_str());
    std::exit(1);
  }
  // A width of 0 tells FreeType to use the height for both.
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels));
  library_ = lib;
  face_ = face;
}

Font::~Font() {
  FT_Done_Face(F(face_));
  FT_Done_FreeType(static_cast<FT_Library>(library_));
}

int Font::Measure(const std::string& utf8, int spacing) const {
  int x = 0;
  for (uint32_t cp : CodePoints(utf8)) {
    if (FT_Load_Char(F(face_), cp, FT_LOAD_DEFAULT | target_) != 0) continue;
    // Advances are 26.6 fixed point: adding 32 before the shift rounds to the nearest pixel, e.g.
    // 600 gives 9.
    x += static_cast<int>((F(face_)->glyph->advance.x + 32) >> 6) + spacing;
  }
  // Spacing was added after every glyph, so the trailing one is taken back off.
  return x - spacing;
}

void Font::Draw(Grey& into, int x, int baseline, const std::string& utf8, double level, int spacing) const {
  for (uint32_t cp : CodePoints(utf8)) {
    if (FT_Load_Char(F(face_), cp, FT_LOAD_RENDER | target_) != 0) continue;
    const FT_GlyphSlot g = F(face_)->glyph;
    const FT_Bitmap& b = g->bitmap;
    for (unsigned r = 0; r < b.rows; ++r)
      for (unsigned c = 0; c < b.width; ++c) {
        const int px = x + g->bitmap_left + static_cast<int>(c), py = baseline - g->bitmap_top + static_cast<int>(r);
        if (px < 0 || py < 0 || px >= into.width || py >= into.height) continue;
        // pitch is the bitmap's row stride. Taking the maximum means overlapping glyphs or
        // repeated draws never brighten past level.
        const double cov = b.buffer[r * b.pitch + c] / 255.0 * level;
        if (cov > into.At(px, py)) into.At(px, py) = cov;
      }
    x += static_cast<int>((g->advance.x + 32) >> 6) + spacing;
  }
}

int Font::Above(const std::string& utf8) const {
  int top = 0;
  for (uint32_t cp : CodePoints(utf8)) {
    if (FT_Load_Char(F(face_), cp, FT_LOAD_RENDER | target_) != 0) continue;
    // Blank glyphs such as a space have no rows and so cannot raise the height.
    if (F(face_)->glyph->bitmap.rows > 0) top = std::max(top, F(face_)->glyph->bitmap_top);
  }
  return top;
}

int Font::Below(const std::string& utf8) const {
  int bottom = 0;
  for (uint32_t cp : CodePoints(utf8)) {
    if (FT_Load_Char(F(face_), cp, FT_LOAD_RENDER | target_) != 0) continue;
    const FT_GlyphSlot g = F(face_)->glyph;
    // Rows minus bitmap_top is the depth below the baseline: a 14-row glyph with top 10 reaches 4
    // rows down.
    if (g->bitmap.rows > 0) bottom = std::max(bottom, static_cast<int>(g->bitmap.rows) - g->bitmap_top);
  }
  return bottom;
}

}  // namespace packgen
