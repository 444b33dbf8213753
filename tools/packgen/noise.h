// Deterministic noise for textures and rough surfaces: an integer lattice
// hash with smooth interpolation, so the same seed gives the same values on
// every machine (no library randomness, no transcendental functions).
#pragma once

#include <cstdint>

namespace packgen {

uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);
// A hash as a number in [0, 1).
double HashUnit(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0);

// Value noise in [-1, 1]. The 2D form tiles with the given period (in lattice
// cells; 0 = no tiling), which textures use to wrap seamlessly.
double Noise2(double x, double y, uint32_t seed, int period = 0);
double Noise3(double x, double y, double z, uint32_t seed);
// Octaves of noise, each twice the frequency and half the amplitude,
// normalised back to about [-1, 1].
double Fractal2(double x, double y, uint32_t seed, int octaves, int period = 0);
double Fractal3(double x, double y, double z, uint32_t seed, int octaves);
// Distance to the nearest of a tiling set of random points (one per cell),
// in cell units: cells of stone, cracks, bubbles.
double Cells2(double x, double y, uint32_t seed, int period, double* second = nullptr, uint32_t* id = nullptr);

}  // namespace packgen
