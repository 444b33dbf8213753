// Wave tables and the tunnel texture's moving shade.
//
// Two 256-entry signed wave tables, built from ByteSineTable at a chosen
// amplitude, drive both the tunnel shading and the column effect; the
// timeline rebuilds them before each of those scenes.
#pragma once

#include <cstdint>
#include <span>

namespace effects {

constexpr int kWaveEntries = 256;
constexpr int kTextureBytes = 256 * 256 * 3;  // 256 x 256 texels of blue, green, red

extern int8_t WaveTableA[kWaveEntries];
extern int8_t WaveTableB[kWaveEntries];
extern int32_t WaveAmplitude;  // amplitude for the next BuildWaveTable, in 1/256 of 127

// The shaded copy of the tunnel's texture, drawn by the tunnel scene.
extern uint8_t TunnelShadedTexture[kTextureBytes];

// table[i] = (ByteSineTable[i] x WaveAmplitude) >> 8, kept to a signed byte.
void BuildWaveTable(int8_t (&table)[kWaveEntries]);

// Shades source (the tunnel texture, 256 x 256 texels) into
// TunnelShadedTexture with an interference pattern of the wave tables that
// drifts with phase. A source shorter than a texture leaves the copy as it is.
void ShadeTunnelTexture(uint8_t phase, std::span<const uint8_t> source);

}  // namespace effects
