// icongen PACK OUT_DIR: the program's icon for the desktop, drawn from the
// title the show glows over the tunnel (the pack's 256x54 grey levels of
// "hollowmoor"): the word in the pale grey of the opening's letters over a
// dark, cold vignette, as 256x256, 128x128 and 64x64 PNG files named by size.
// Smaller sizes are box-filtered from the largest, so all three agree.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "png/png_encode.h"
#include "assets/pack.h"

namespace {

constexpr int kSize = 256;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

std::vector<uint8_t> Draw() {
  constexpr int kTitleW = 256, kTitleH = 54;
  const Rgb dark{0x1c, 0x22, 0x26}, fog{0x3a, 0x46, 0x4c}, letter{0xc4, 0xcc, 0xd0};
  std::vector<uint8_t> rgb(kSize * kSize * 3);
  const int top = (kSize - kTitleH) / 2;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double dx = (x + 0.5) / kSize - 0.5, dy = (y + 0.5) / kSize - 0.5;
      const double r = std::sqrt(dx * dx + dy * dy) / 0.7071;
      Rgb c = Mix(fog, dark, r);
      const int ty = y - top, tx = x * kTitleW / kSize;
      if (ty >= 0 && ty < kTitleH) c = Mix(c, letter, assets::LogoLevels[ty * kTitleW + tx] / 255.0);
      uint8_t* p = &rgb[(y * kSize + x) * 3];
      p[0] = static_cast<uint8_t>(std::lround(c.r));
      p[1] = static_cast<uint8_t>(std::lround(c.g));
      p[2] = static_cast<uint8_t>(std::lround(c.b));
    }
  return rgb;
}

// Each pixel the mean of a factor x factor block.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& rgb, int size, int factor) {
  const int out = size / factor;
  std::vector<uint8_t> small(out * out * 3);
  for (int y = 0; y < out; ++y)
    for (int x = 0; x < out; ++x)
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int j = 0; j < factor; ++j)
          for (int i = 0; i < factor; ++i) sum += rgb[((y * factor + j) * size + x * factor + i) * 3 + ch];
        small[(y * out + x) * 3 + ch] = static_cast<uint8_t>((sum + factor * factor / 2) / (factor * factor));
      }
  return small;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icongen PACK OUT_DIR\n");
    return 2;
  }
  const assets::PackResult read = assets::ReadPack(assets::PackDirectory.data(), argv[1]);
  if (read.status != assets::PackStatus::Loaded) {
    std::fprintf(stderr, "icongen: cannot read the pack %s\n", argv[1]);
    return 1;
  }
  const std::vector<uint8_t> icon = Draw();
  for (int factor : {1, 2, 4}) {
    const int size = kSize / factor;
    const std::vector<uint8_t> pixels = factor == 1 ? icon : Shrink(icon, kSize, factor);
    const std::string path = std::string(argv[2]) + "/" + std::to_string(size) + ".png";
    if (!png::WritePngFile(path, pixels.data(), size, size, 3, size * 3)) {
      std::fprintf(stderr, "icongen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
