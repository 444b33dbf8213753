#include "effects/wave.h"

#include "shell/fixed.h"
#include "shell/tables.h"

namespace effects {

int8_t WaveTableA[kWaveEntries];
int8_t WaveTableB[kWaveEntries];
int32_t WaveAmplitude;
uint8_t TunnelShadedTexture[kTextureBytes];

void BuildWaveTable(int8_t (&table)[kWaveEntries]) {
  for (int i = 0; i < kWaveEntries; ++i)
    table[i] = static_cast<int8_t>(fx::Sar(fx::Mul(shell::ByteSineTable[i], WaveAmplitude), 8));
}

void ShadeTunnelTexture(uint8_t phase, std::span<const uint8_t> source) {
  if (source.size() < static_cast<size_t>(kTextureBytes)) return;
  // The shade depends on the texel only through the byte sum
  // i = A[(u + phase) & 255] + A[v] + q, so the two lookups that follow it,
  // B[A[i]] + 160, are folded into one 256-entry map per call, and the column
  // term into another.
  uint8_t shadeOf[256];
  for (int i = 0; i < 256; ++i) {
    const uint8_t a = static_cast<uint8_t>(WaveTableA[i]);
    shadeOf[i] = static_cast<uint8_t>(static_cast<uint8_t>(WaveTableB[a]) + 160);
  }
  uint8_t column[256];
  for (int u = 0; u < 256; ++u) column[u] = static_cast<uint8_t>(WaveTableA[(u + phase) & 255]);
  const uint8_t q = static_cast<uint8_t>(4 * phase);

  const uint8_t* src = source.data();
  uint8_t* dst = TunnelShadedTexture;
  for (int v = 0; v < 256; ++v) {
    const uint8_t rowTerm = static_cast<uint8_t>(static_cast<uint8_t>(WaveTableA[v]) + q);
    for (int u = 0; u < 256; ++u, src += 3, dst += 3) {
      const uint8_t* shade = shell::DepthCueTable + shadeOf[static_cast<uint8_t>(column[u] + rowTerm)] * 256;
      dst[0] = shade[src[0]];
      dst[1] = shade[src[1]];
      dst[2] = shade[src[2]];
    }
  }
}

}  // namespace effects
