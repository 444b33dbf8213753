/*
 * Turns pictures the generators draw in colour into the byte forms the pack stores: BMP files with
 * a palette or with 24-bit pixels, bare blue-green-red bytes, and palette indices chosen by
 * nearest colour. Channels stay doubles while drawing and are only rounded and clamped by Byte
 * when bytes are written. Ramp builds the palettes that Quantise maps onto, and Disc and Line draw
 * through Picture::Blend, which ignores pixels outside the picture.
 */
#include "image.h"

#include <cmath>

#include "shell/bytes.h"

namespace packgen {

double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }
// Adding 0.5 before the floor rounds halves up: 127.5 becomes 128, and anything below 0 or above
// 255 lands on the end.
uint8_t Byte(double v) { return static_cast<uint8_t>(std::floor(Clamp(v, 0, 255) + 0.5)); }

// Each stop fills every entry from the previous stop's index to its own, inclusive; the first stop
// is paired with itself, so entries below its index stay black, and a stop whose index is smaller
// than the one before fills nothing.
Palette Ramp(std::initializer_list<Stop> stops) {
  Palette p(256);
  const Stop* prev = stops.begin();
  for (const Stop* s = stops.begin(); s != stops.end(); ++s) {
    for (int i = prev->index; i <= s->index; ++i) {
      // Stops at 0 and 100 give entry 50 t = 0.5, halfway between their colours; equal indices
      // take the later colour outright.
      const double t = s->index == prev->index ? 1 : double(i - prev->index) / (s->index - prev->index);
      p[static_cast<size_t>(i)] = Mix(Hex(prev->rgb), Hex(s->rgb), t);
    }
    prev = s;
  }
  // Entries past the last stop repeat its colour.
  for (int i = prev->index + 1; i < 256; ++i) p[static_cast<size_t>(i)] = Hex(prev->rgb);
  return p;
}

void Picture::Blend(int x, int y, Rgb c, double a) {
  if (x < 0 || y < 0 || x >= width || y >= height || a <= 0) return;
  Rgb& d = At(x, y);
  // A weight above 1 is clamped, so the colour replaces the pixel.
  d = Mix(d, c, Clamp(a, 0, 1));
}

namespace {

// Writes the 14-byte file header and the 40-byte info header at their fixed offsets; the bytes
// left untouched stay zero, which BMP reads as no compression.
void Header(std::vector<uint8_t>& f, int width, int height, int bits, uint32_t offset, uint32_t imageBytes,
            bool bottomUp) {
  uint8_t* h = f.data();
  h[0] = 'B';
  h[1] = 'M';
  shell::StoreU32(h + 2, static_cast<uint32_t>(f.size()));
  shell::StoreU32(h + 10, offset);
  shell::StoreU32(h + 14, 40);
  shell::StoreU32(h + 18, static_cast<uint32_t>(width));
  shell::StoreU32(h + 22, static_cast<uint32_t>(bottomUp ? height : -height));
  shell::StoreU16(h + 26, 1);
  shell::StoreU16(h + 28, static_cast<uint16_t>(bits));
  shell::StoreU32(h + 34, imageBytes);
  shell::StoreU32(h + 38, 2835);  // 72 dots per inch
  shell::StoreU32(h + 42, 2835);
  shell::StoreU32(h + 46, bits == 8 ? 256 : 0);
}

}  // namespace

std::vector<uint8_t> BmpFile8(const Indexed& p, bool bottomUp) {
  // No row padding is added, so the layout is only valid when the width is a multiple of 4.
  const auto image = static_cast<uint32_t>(p.width * p.height);  // widths are multiples of 4
  // 1078 is 54 header bytes plus 256 four-byte palette entries.
  std::vector<uint8_t> f(54 + 1024 + image, 0);
  Header(f, p.width, p.height, 8, 1078, image, bottomUp);
  for (size_t i = 0; i < 256; ++i) {
    // Palette slots beyond the palette's size are written black.
    const Rgb c = i < p.palette.size() ? p.palette[i] : Rgb{};
    f[54 + 4 * i] = Byte(c.b);
    f[55 + 4 * i] = Byte(c.g);
    f[56 + 4 * i] = Byte(c.r);
  }
  // Rows are copied in storage order; bottomUp changes only the header's height sign.
  for (uint32_t i = 0; i < image; ++i) f[1078 + i] = p.pixels[i];
  return f;
}

std::vector<uint8_t> BmpFile24(const Picture& p, bool bottomUp) {
  // Rows round up to 4 bytes: width 5 needs 15 bytes and takes 16.
  const int row = (p.width * 3 + 3) & ~3;
  const auto image = static_cast<uint32_t>(row * p.height);
  std::vector<uint8_t> f(54 + image, 0);
  Header(f, p.width, p.height, 24, 54, image, bottomUp);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      uint8_t* d = f.data() + 54 + y * row + 3 * x;
      const Rgb c = p.Get(x, y);
      d[0] = Byte(c.b);
      d[1] = Byte(c.g);
      d[2] = Byte(c.r);
    }
  return f;
}

std::vector<uint8_t> RawBgr(const Picture& p) {
  std::vector<uint8_t> out;
  out.reserve(p.pixels.size() * 3);
  for (Rgb c : p.pixels) {
    out.push_back(Byte(c.b));
    out.push_back(Byte(c.g));
    out.push_back(Byte(c.r));
  }
  return out;
}

Indexed Quantise(const Picture& picture, const Palette& palette) {
  Indexed out{picture.width, picture.height, std::vector<uint8_t>(picture.pixels.size()), palette};
  // Nearest palette entry per colour cell of 4x4x4 levels, found once.
  std::vector<int> cache(64 * 64 * 64, -1);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    const Rgb c = picture.pixels[i];
    // Each channel keeps its top 6 bits, so the key is below 64 * 64 * 64.
    const int key = (Byte(c.r) >> 2) << 12 | (Byte(c.g) >> 2) << 6 | Byte(c.b) >> 2;
    if (cache[key] < 0) {
      double best = 1e30;
      for (size_t k = 0; k < palette.size(); ++k) {
        const double dr = c.r - palette[k].r, dg = c.g - palette[k].g, db = c.b - palette[k].b;
        // A pixel's colour picks the entry for its whole cell, so later pixels in that cell reuse
        // the first one's choice; the strict comparison keeps the lowest index on ties.
        const double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < best) {
          best = d;
          cache[key] = static_cast<int>(k);
        }
      }
    }
    out.pixels[i] = static_cast<uint8_t>(cache[key]);
  }
  return out;
}

void Disc(Picture& p, double cx, double cy, double radius, Rgb c, double alpha, double soft) {
  const int x0 = static_cast<int>(std::floor(cx - radius - soft)), x1 = static_cast<int>(std::ceil(cx + radius + soft));
  const int y0 = static_cast<int>(std::floor(cy - radius - soft)), y1 = static_cast<int>(std::ceil(cy + radius + soft));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const double d = std::sqrt((x + 0.5 - cx) * (x + 0.5 - cx) + (y + 0.5 - cy) * (y + 0.5 - cy));
      // With radius 10 and soft 1, a pixel centre 10 away gets half coverage, fading to none at
      // 10.5.
      p.Blend(x, y, c, alpha * Clamp((radius - d) / soft + 0.5, 0, 1));
    }
}

void Line(Picture& p, double x0, double y0, double x1, double y1, double width, Rgb c, double alpha) {
  const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  const int bx0 = static_cast<int>(std::floor(std::fmin(x0, x1) - width)), bx1 = static_cast<int>(std::ceil(std::fmax(x0, x1) + width));
  const int by0 = static_cast<int>(std::floor(std::fmin(y0, y1) - width)), by1 = static_cast<int>(std::ceil(std::fmax(y0, y1) + width));
  for (int y = by0; y <= by1; ++y)
    for (int x = bx0; x <= bx1; ++x) {
      const double px = x + 0.5 - x0, py = y + 0.5 - y0;
      // Projecting onto the segment clamped to its ends gives round caps; a zero-length line draws
      // a dot.
      const double t = len2 > 0 ? Clamp((px * dx + py * dy) / len2, 0, 1) : 0;
      const double ex = px - t * dx, ey = py - t * dy;
      const double d = std::sqrt(ex * ex + ey * ey);
      p.Blend(x, y, c, alpha * Clamp(width / 2 - d + 0.5, 0, 1));
    }
}

}  // namespace packgen
