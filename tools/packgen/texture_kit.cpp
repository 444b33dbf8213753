#include "texture_kit.h"

#include <algorithm>

namespace packgen {

Picture LightSphere(Rgb dark, Rgb lit, Rgb highlight, double lx, double ly, double shine, uint32_t seed) {
  return ColourTexture([&](int u, int v) {
    const double x = (u - 127.5) / 128, y = (v - 127.5) / 128;
    const double r2 = x * x + y * y;
    const double z = std::sqrt(std::max(0.0, 1 - r2));
    // Diffuse from a light toward (lx, ly, front), a wide soft highlight.
    const double l = std::sqrt(lx * lx + ly * ly + 1);
    const double d = std::max(0.0, (x * lx + y * ly + z) / l);
    const double h = std::pow(d, shine);
    const double grain = 1 + 0.05 * TileNoise(u, v, 8, seed, 3);
    Rgb c = Mix(dark, lit, Clamp(d * d * grain, 0, 1));
    c = Mix(c, highlight, Clamp(h, 0, 1));
    const double edge = r2 > 1 ? Clamp(1 - (std::sqrt(r2) - 1) * 4, 0, 1) : 1;  // outside the disc: fade to dark
    return Mix(dark, c, edge);
  });
}

Palette PaletteOf(const Picture& p) {
  // Median cut over every second pixel of every second row: split the box
  // whose widest channel is widest at its median, until there are 256.
  struct Box {
    std::vector<Rgb> colours;
    int channel = 0;
    double range = -1;
  };
  auto channel = [](const Rgb& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; };
  auto measure = [&](Box& b) {
    b.range = -1;
    if (b.colours.size() < 2) return;
    for (int k = 0; k < 3; ++k) {
      double lo = 1e9, hi = -1e9;
      for (const Rgb& c : b.colours) {
        lo = std::min(lo, channel(c, k));
        hi = std::max(hi, channel(c, k));
      }
      if (hi - lo > b.range) {
        b.range = hi - lo;
        b.channel = k;
      }
    }
  };
  Box all;
  for (int y = 0; y < p.height; y += 2)
    for (int x = 0; x < p.width; x += 2) all.colours.push_back(p.Get(x, y));
  measure(all);
  std::vector<Box> boxes{all};
  while (boxes.size() < 256) {
    size_t best = 0;
    for (size_t i = 1; i < boxes.size(); ++i)
      if (boxes[i].range > boxes[best].range) best = i;
    if (boxes[best].range <= 0) break;
    Box& b = boxes[best];
    const int k = b.channel;
    // A total order, so that every standard library sorts alike.
    std::sort(b.colours.begin(), b.colours.end(), [&](const Rgb& u, const Rgb& v) {
      const double a = channel(u, k), c = channel(v, k);
      if (a != c) return a < c;
      if (u.r != v.r) return u.r < v.r;
      if (u.g != v.g) return u.g < v.g;
      return u.b < v.b;
    });
    Box upper;
    upper.colours.assign(b.colours.begin() + static_cast<std::ptrdiff_t>(b.colours.size() / 2), b.colours.end());
    b.colours.resize(b.colours.size() / 2);
    measure(b);
    measure(upper);
    boxes.push_back(std::move(upper));
  }
  Palette out;
  for (const Box& b : boxes) {
    Rgb sum;
    for (const Rgb& c : b.colours) sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
    const double n = double(b.colours.size());
    out.push_back({sum.r / n, sum.g / n, sum.b / n});
  }
  while (out.size() < 256) out.push_back({});
  return out;
}

}  // namespace packgen
