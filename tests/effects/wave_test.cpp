/*
 * Checks the wave tables and the tunnel shading built from them. BuildWaveTable writes 256 signed
 * bytes, each a ByteSineTable entry times WaveAmplitude >> 8 with flooring and only the low byte
 * kept, so amplitude 256 reproduces the sine table. ShadeTunnelTexture multiplies each byte of a
 * 256 × 256 three-byte texture by a shade read through both tables and a phase, shifted right by
 * 8, into TunnelShadedTexture, and leaves that copy untouched when the source is short. SetUp
 * builds the multiply tables first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effects/wave.h"
#include "shell/tables.h"

namespace {

using namespace effects;

class WaveTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::BuildMulTables(); }
};

TEST_F(WaveTest, AmplitudeCases) {
  WaveAmplitude = 0;
  BuildWaveTable(WaveTableA);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(WaveTableA[i], 0) << i;
  WaveAmplitude = 256;
  BuildWaveTable(WaveTableA);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(WaveTableA[i], shell::ByteSineTable[i]) << i;
  WaveAmplitude = 100;
  BuildWaveTable(WaveTableB);
  // Entries 192 and 64 are −127 and 127 in the sine table, so ±12700 >> 8 gives −50 and 49.
  EXPECT_EQ(WaveTableB[192], -50);  // -12700 >> 8 floors
  EXPECT_EQ(WaveTableB[64], 49);    // 12700 >> 8
  EXPECT_EQ(WaveTableB[0], 0);
  WaveAmplitude = 180;
  BuildWaveTable(WaveTableB);
  int largest = 0;
  for (int i = 0; i < 127; ++i) largest = std::max<int>(largest, WaveTableB[i]);
  // 127 × 180 >> 8 = 89.
  EXPECT_EQ(largest, 89);
  WaveAmplitude = 512;  // past a byte: the low 8 bits are kept
  BuildWaveTable(WaveTableB);
  // 127 × 512 >> 8 = 254, which as a signed byte is −2.
  EXPECT_EQ(WaveTableB[64], static_cast<int8_t>(254));
}

std::vector<uint8_t> SomeTexture() {
  // Fixed-seed linear congruential bytes, each the top byte of the state, so every run sees the
  // same texture.
  std::vector<uint8_t> texture(kTextureBytes);
  uint32_t x = 12345;
  for (uint8_t& b : texture) {
    x = x * 1103515245u + 12345u;
    b = static_cast<uint8_t>(x >> 24);
  }
  return texture;
}

TEST_F(WaveTest, ZeroTablesShadeWithRow160) {
  std::memset(WaveTableA, 0, sizeof WaveTableA);
  std::memset(WaveTableB, 0, sizeof WaveTableB);
  const std::vector<uint8_t> texture = SomeTexture();
  for (const int phase : {0, 77}) {
    ShadeTunnelTexture(static_cast<uint8_t>(phase), texture);
    // With both tables zero the shade is 0 + 160 for every texel, whatever the phase.
    for (int i = 0; i < kTextureBytes; ++i) ASSERT_EQ(TunnelShadedTexture[i], (160 * texture[i]) >> 8) << i;
  }
}

// The pattern read the long way: five lookups per texel.
uint8_t Shade(int u, int v, int phase) {
  // The phase shifts u and adds 4 × phase to the index; every sum wraps at a byte, and the middle
  // lookup is read unsigned before indexing table B.
  const uint8_t q = static_cast<uint8_t>(4 * phase);
  const uint8_t i = static_cast<uint8_t>(WaveTableA[(u + phase) & 255] + WaveTableA[v] + q);
  const uint8_t a = static_cast<uint8_t>(WaveTableA[i]);
  return static_cast<uint8_t>(static_cast<uint8_t>(WaveTableB[a]) + 160);
}

TEST_F(WaveTest, TunnelPatternAtTheTunnelAmplitudes) {
  WaveAmplitude = 100;
  BuildWaveTable(WaveTableA);
  WaveAmplitude = 140;
  BuildWaveTable(WaveTableB);
  const std::vector<uint8_t> texture = SomeTexture();
  for (const int phase : {0, 1, 63, 200, 255}) {
    ShadeTunnelTexture(static_cast<uint8_t>(phase), texture);
    for (int v = 0; v < 256; ++v)
      for (int u = 0; u < 256; ++u) {
        const uint8_t shade = Shade(u, v, phase);
        // At amplitude 140 table B runs from −70 to 69, so 160 plus it stays within 90..229.
        ASSERT_GE(shade, 90);
        ASSERT_LE(shade, 229);
        for (int c = 0; c < 3; ++c) {
          const int k = (v * 256 + u) * 3 + c;
          ASSERT_EQ(TunnelShadedTexture[k], (shade * texture[k]) >> 8) << u << "," << v << " phase " << phase;
        }
      }
  }
}

TEST_F(WaveTest, ShortSourceLeavesTheCopyAlone) {
  std::memset(TunnelShadedTexture, 9, kTextureBytes);
  // One byte short of a whole texture.
  std::vector<uint8_t> texture(kTextureBytes - 1, 255);
  ShadeTunnelTexture(3, texture);
  EXPECT_EQ(TunnelShadedTexture[0], 9);
  EXPECT_EQ(TunnelShadedTexture[kTextureBytes - 1], 9);
}

}  // namespace
