// Pictures in the layouts the pack stores: 8-bit pictures with a palette
// (BMP textures and height maps), 24-bit pictures (raw textures, full-screen
// pictures, colour maps), grey levels; BMP file writers and a few drawing
// helpers shared by the texture and picture generators.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace packgen {

struct Rgb {
  double r = 0, g = 0, b = 0;
};
inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Scale(Rgb a, double s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb Hex(uint32_t rgb) { return {double(rgb >> 16 & 255), double(rgb >> 8 & 255), double(rgb & 255)}; }
double Clamp(double v, double lo, double hi);
uint8_t Byte(double v);  // rounded and clamped to 0..255

// A palette stop: index and colour; ramps interpolate between stops.
struct Stop {
  int index;
  uint32_t rgb;
};
using Palette = std::vector<Rgb>;  // 256 entries
Palette Ramp(std::initializer_list<Stop> stops);

// An 8-bit picture: one palette index per pixel, rows in storage order.
struct Indexed {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  Palette palette;
};

// A 24-bit picture, rows top to bottom as the program draws them.
struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Picture(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  Rgb Get(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  // Adds colour c with weight a in 0..1 (alpha blend).
  void Blend(int x, int y, Rgb c, double a);
};

// Grey levels 0..255, rows top to bottom.
struct Grey {
  int width = 0, height = 0;
  std::vector<double> level;
  Grey(int w, int h) : width(w), height(h), level(static_cast<size_t>(w) * h) {}
  double& At(int x, int y) { return level[static_cast<size_t>(y) * width + x]; }
  double Get(int x, int y) const { return level[static_cast<size_t>(y) * width + x]; }
};

// A whole 8-bit BMP file: 54 header bytes, 1024 palette bytes, the pixels
// with rows in the given storage order. bottomUp writes the usual positive
// height (first stored row = bottom row as a viewer shows it); otherwise the
// height is negative and viewers show the first stored row at the top.
std::vector<uint8_t> BmpFile8(const Indexed& picture, bool bottomUp);
// A whole 24-bit BMP file (rows padded to 4 bytes), rows as stored.
std::vector<uint8_t> BmpFile24(const Picture& picture, bool bottomUp);
// Blue, green, red bytes per pixel, rows as stored, no header.
std::vector<uint8_t> RawBgr(const Picture& picture);
// The palette's nearest index for each pixel (for pictures made in colour).
Indexed Quantise(const Picture& picture, const Palette& palette);

// Soft filled disc and line with coverage from the distance to the edge.
void Disc(Picture& p, double cx, double cy, double radius, Rgb c, double alpha = 1, double soft = 1);
void Line(Picture& p, double x0, double y0, double x1, double y1, double width, Rgb c, double alpha = 1);

}  // namespace packgen
