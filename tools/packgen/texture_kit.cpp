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
  struct Box {
    std::vector<Rgb> colours;
  };
  std::vector<Box> boxes{{p.pixels}};
  auto channel = [](const Rgb& c, int k) { return k == 0 ? c.r : k == 1 ? c.g : c.b; };
  while (boxes.size() < 256) {
    // Split the box with the widest channel range.
    size_t best = 0;
    int bestChannel = 0;
    double bestRange = -1;
    for (size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].colours.size() < 2) continue;
      for (int k = 0; k < 3; ++k) {
        double lo = 1e9, hi = -1e9;
        for (const Rgb& c : boxes[i].colours) {
          lo = std::min(lo, channel(c, k));
          hi = std::max(hi, channel(c, k));
        }
        if (hi - lo > bestRange) {
          bestRange = hi - lo;
          best = i;
          bestChannel = k;
        }
      }
    }
    if (bestRange <= 0) break;
    std::vector<Rgb>& cs = boxes[best].colours;
    std::stable_sort(cs.begin(), cs.end(),
                     [&](const Rgb& a, const Rgb& b) { return channel(a, bestChannel) < channel(b, bestChannel); });
    Box upper{std::vector<Rgb>(cs.begin() + cs.size() / 2, cs.end())};
    cs.resize(cs.size() / 2);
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
