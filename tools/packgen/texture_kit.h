// Helpers for the 256x256 textures: a texture is made from a palette and a
// function giving each texel's index (u across, v down the rows as the
// program reads them), or painted in colour and matched to a palette.
#pragma once

#include <cmath>

#include "image.h"
#include "noise.h"

namespace packgen {

constexpr int kTex = 256;

template <typename F>
Indexed IndexedTexture(const Palette& palette, F index) {
  Indexed t{kTex, kTex, std::vector<uint8_t>(kTex * kTex), palette};
  for (int v = 0; v < kTex; ++v)
    for (int u = 0; u < kTex; ++u) t.pixels[v * kTex + u] = Byte(index(u, v));
  return t;
}

template <typename F>
Picture ColourTexture(F colour) {
  Picture p(kTex, kTex);
  for (int v = 0; v < kTex; ++v)
    for (int u = 0; u < kTex; ++u) p.At(u, v) = colour(u, v);
  return p;
}

// 0 at or below 0, 1 at or above 1, easing in and out between.
inline double Smooth(double t) {
  t = Clamp(t, 0, 1);
  return t * t * (3 - 2 * t);
}

// Tiling fractal noise over the texture, period `cells` lattice cells.
inline double TileNoise(double u, double v, int cells, uint32_t seed, int octaves = 4) {
  return Fractal2(u * cells / kTex, v * cells / kTex, seed, octaves, cells);
}

// A soft lit sphere for environment mapping: texel (u, v) stands for the
// normal pointing at (u - 128, v - 128) on the screen. Light falls from
// (lx, ly) (screen offsets of the brightest normal), with a highlight.
Picture LightSphere(Rgb dark, Rgb lit, Rgb highlight, double lx, double ly, double shine, uint32_t seed);

// A palette of n colours taken from a picture by splitting its colour range
// (median cut), for textures painted in colour.
Palette PaletteOf(const Picture& p);

}  // namespace packgen
