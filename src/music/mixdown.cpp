// The mix-down: the two 32-bit accumulators of the mixer into dithered,
// saturated 16-bit stereo, with the state the dither carries from one
// stretch of output to the next.
#include "music/mixdown.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "music/mixer.h"

namespace music {

int32_t MixGain = 0;
uint32_t DitherSeed = kDitherStart;
int32_t PreviousNoiseLeft = 0;
int32_t PreviousNoiseRight = 0;

namespace {

// The dither generator steps twice a frame, left then right. Two steps at
// once are one step of the generator squared (x a^2 + a + 1), so the left and
// the right noise each follow their own chain of one multiplication a frame
// instead of sharing one of two; the values are the same.
constexpr uint32_t kNoiseA = 134775813u;
constexpr uint32_t kNoiseA2 = kNoiseA * kNoiseA, kNoiseC2 = kNoiseA + 1u;

// Where the mix-down stands: the noise of the next frame on each side and of
// the frame before it.
struct DitherState {
  uint32_t noiseLeft, noiseRight;
  int32_t previousLeft, previousRight;
};

DitherState StartDither() {
  const uint32_t left = DitherSeed * kNoiseA + 1u;
  return {left, left * kNoiseA + 1u, PreviousNoiseLeft, PreviousNoiseRight};
}

// The generator's state after a mix-down is the right noise of its last
// frame, which is also that frame's previous right noise for the next one.
void EndDither(const DitherState& d) {
  DitherSeed = static_cast<uint32_t>(d.previousRight);
  PreviousNoiseLeft = d.previousLeft;
  PreviousNoiseRight = d.previousRight;
}

int16_t MixDownSide(int32_t accumulated, int32_t previous, uint32_t noise) {
  const int64_t sum = static_cast<int64_t>(accumulated) * MixGain - previous + static_cast<int32_t>(noise);
  int32_t s = static_cast<int32_t>(sum >> 32);
  if (s > 32767) s = 32767;
  if (s < -32768) s = -32768;
  return static_cast<int16_t>((kOutputLevel * s) >> 8);
}

// Frames from..n-1, one at a time.
void MixDownFrames(int16_t* dest, uint32_t from, uint32_t n, DitherState& d) {
  const int32_t* left = LeftAccumulator;
  const int32_t* right = RightAccumulator;
  for (uint32_t i = from; i < n; ++i) {
    dest[2 * i] = MixDownSide(left[i], d.previousLeft, d.noiseLeft);
    dest[2 * i + 1] = MixDownSide(right[i], d.previousRight, d.noiseRight);
    d.previousLeft = static_cast<int32_t>(d.noiseLeft);
    d.previousRight = static_cast<int32_t>(d.noiseRight);
    d.noiseLeft = d.noiseLeft * kNoiseA2 + kNoiseC2;
    d.noiseRight = d.noiseRight * kNoiseA2 + kNoiseC2;
  }
}

#if defined(__SSE2__)
// Four frames at a time; returns the frames done (n rounded down to four).
//
// Each side's sum is a signed 64-bit value, kept in 64-bit lanes, a frame's
// left and right side by side. SSE2 multiplies unsigned 32-bit lanes only, so
// the sums are formed from values made unsigned by adding 2^31:
//   a g - p + q = (a + 2^31) g - 2^31 g + (q + 2^31) - (p + 2^31)
// for the accumulated a, the gain g >= 0 and the noises q and p. The noise
// generator runs on the biased noise unchanged (its multiplier is odd, so
// 2^31 a = 2^31 modulo 2^32), four frames a step, one frame a 64-bit lane
// pair. The upper half of each sum, saturated to 16 bits by the pack, is the
// output as MixDownSide gives it.
uint32_t MixDownFours(int16_t* dest, uint32_t n, DitherState& d) {
  static_assert(kOutputLevel == 256, "the packed path leaves out the output level");
  if (MixGain < 0 || n < 4) return 0;
  constexpr uint32_t kBias = 0x80000000u;
  constexpr uint32_t kA4 = kNoiseA2 * kNoiseA2 * kNoiseA2 * kNoiseA2;
  constexpr uint32_t kC4 = kNoiseC2 * (1u + kNoiseA2 + kNoiseA2 * kNoiseA2 + kNoiseA2 * kNoiseA2 * kNoiseA2);
  const auto pair = [](uint32_t left, uint32_t right) {
    return _mm_set_epi32(0, static_cast<int32_t>(right ^ kBias), 0, static_cast<int32_t>(left ^ kBias));
  };
  __m128i noise[4];
  uint32_t l = d.noiseLeft, r = d.noiseRight;
  for (__m128i& z : noise) {
    z = pair(l, r);
    l = l * kNoiseA2 + kNoiseC2;
    r = r * kNoiseA2 + kNoiseC2;
  }
  __m128i previous = pair(static_cast<uint32_t>(d.previousLeft), static_cast<uint32_t>(d.previousRight));
  const __m128i gain = _mm_set1_epi32(MixGain);
  const __m128i offset = _mm_set1_epi64x(static_cast<int64_t>(MixGain) << 31);
  const __m128i bias = _mm_set1_epi32(static_cast<int32_t>(kBias));
  const __m128i a4 = _mm_set1_epi32(static_cast<int32_t>(kA4));
  const __m128i c4 = _mm_set_epi32(0, static_cast<int32_t>(kC4), 0, static_cast<int32_t>(kC4));
  const __m128i low = _mm_set_epi32(0, -1, 0, -1);
  const int32_t* left = LeftAccumulator;
  const int32_t* right = RightAccumulator;
  const uint32_t m = n & ~3u;
  for (uint32_t i = 0; i < m; i += 4) {
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + i)), bias);
    const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(right + i)), bias);
    const __m128i frames01 = _mm_unpacklo_epi64(a, b);  // left 0, left 1, right 0, right 1
    const __m128i frames23 = _mm_unpackhi_epi64(a, b);
    __m128i sum[4] = {_mm_mul_epu32(frames01, gain), _mm_mul_epu32(_mm_srli_epi64(frames01, 32), gain),
                      _mm_mul_epu32(frames23, gain), _mm_mul_epu32(_mm_srli_epi64(frames23, 32), gain)};
    for (int j = 0; j < 4; ++j) {
      sum[j] = _mm_add_epi64(_mm_sub_epi64(sum[j], offset), _mm_sub_epi64(noise[j], previous));
      previous = noise[j];
    }
    const auto high = [](__m128i x, __m128i y) {
      return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(x), _mm_castsi128_ps(y), _MM_SHUFFLE(3, 1, 3, 1)));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + 2 * i),
                     _mm_packs_epi32(high(sum[0], sum[1]), high(sum[2], sum[3])));
    for (__m128i& z : noise) z = _mm_and_si128(_mm_add_epi64(_mm_mul_epu32(z, a4), c4), low);
  }
  const auto lane = [](__m128i z, int which) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(which ? _mm_unpackhi_epi64(z, z) : z)) ^ kBias;
  };
  d.noiseLeft = lane(noise[0], 0);
  d.noiseRight = lane(noise[0], 1);
  d.previousLeft = static_cast<int32_t>(lane(previous, 0));
  d.previousRight = static_cast<int32_t>(lane(previous, 1));
  return m;
}
#endif

}  // namespace

void MixDownScalar(int16_t* dest, uint32_t n) {
  if (n == 0) return;
  DitherState d = StartDither();
  MixDownFrames(dest, 0, n, d);
  EndDither(d);
}

void MixDown(int16_t* dest, uint32_t n) {
  if (n == 0) return;
  DitherState d = StartDither();
  uint32_t done = 0;
#if defined(__SSE2__)
  done = MixDownFours(dest, n, d);
#endif
  MixDownFrames(dest, done, n, d);
  EndDither(d);
}

}  // namespace music
