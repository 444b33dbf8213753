// The voice mixer. One routine template, specialised at compile time by
// sample width, interpolation and looping, so that the per-frame loop holds
// no test but the chunk count.
#include "music/mixer.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace music {

MixerChannel Voices[32];
int32_t* LeftAccumulator = nullptr;
int32_t* RightAccumulator = nullptr;
uint8_t InterpolateFlag = 0;

namespace {

// Catmull-Rom weights for t = r / 256, times 16384, truncated toward zero.
// With t exact in 1/256 steps every weight is an integer polynomial in r
// over 2048, so integer division truncates exactly as the rule says.
constexpr auto MakeInterpolationTable() {
  struct Table {
    int16_t w[256][4];
  } t{};
  for (int64_t r = 0; r < 256; ++r) {
    const int64_t r2 = r * r, r3 = r2 * r;
    t.w[r][0] = static_cast<int16_t>((-r3 + 512 * r2 - 65536 * r) / 2048);
    t.w[r][1] = static_cast<int16_t>((3 * r3 - 1280 * r2 + 2 * 16777216) / 2048);
    t.w[r][2] = static_cast<int16_t>((-3 * r3 + 1024 * r2 + 65536 * r) / 2048);
    t.w[r][3] = static_cast<int16_t>((r3 - 256 * r2) / 2048);
  }
  return t;
}
constexpr auto kInterpolation = MakeInterpolationTable();
static_assert(kInterpolation.w[1][0] == -31 && kInterpolation.w[1][1] == 16383 && kInterpolation.w[1][2] == 32);
static_assert(kInterpolation.w[64][0] == -1152 && kInterpolation.w[64][1] == 14208 &&
              kInterpolation.w[64][2] == 3712 && kInterpolation.w[64][3] == -384);
static_assert(kInterpolation.w[255][1] == 32 && kInterpolation.w[255][2] == 16383 && kInterpolation.w[255][3] == -31);

// Upper half of the signed 64-bit product: the volume scaling.
inline int32_t ScaleHigh(int32_t v, int32_t volume) {
  return static_cast<int32_t>((static_cast<int64_t>(v) * volume) >> 32);
}

inline void Accumulate(int32_t* slot, int32_t v) {
  *slot = static_cast<int32_t>(static_cast<uint32_t>(*slot) + static_cast<uint32_t>(v));
}

// The weighted sum of the four samples around the position: the
// interpolator's dot product, 32-bit as the rule has it. On processors with
// SSE2 (every x86-64, and the 32-bit build, which requires it) one
// multiply-add instruction forms the pair sums; the result is the same
// integer either way (no partial sum can overflow: |w| <= 16384).
template <typename Sample>
inline int32_t CubicSumPlain(const int16_t* w, const Sample* s) {
  return w[0] * s[-1] + w[1] * s[0] + w[2] * s[1] + w[3] * s[2];
}

template <typename Sample>
inline int32_t CubicSum(const int16_t* w, const Sample* s) {
#if defined(__SSE2__)
  __m128i samples;
  if constexpr (sizeof(Sample) == 2) {
    samples = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s - 1));
  } else {
    int32_t four;
    std::memcpy(&four, s - 1, 4);
    const __m128i bytes = _mm_cvtsi32_si128(four);
    samples = _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8);  // sign-extend to 16 bits
  }
  const __m128i weights = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w));
  const __m128i pairs = _mm_madd_epi16(samples, weights);
  return _mm_cvtsi128_si32(_mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, 1)));
#else
  return CubicSumPlain(w, s);
#endif
}

// The sample value at the 48.16 position `at`, scaled so that full scale is
// near 2^27 for both widths.
template <bool Sixteen, bool Cubic, typename Sample>
inline int32_t SampleValue(const Sample* samples, uint64_t at) {
  const Sample* s = samples + (at >> 16);
  if constexpr (!Cubic) {
    return static_cast<int32_t>(s[0]) << (Sixteen ? 12 : 20);
  } else {
    const int32_t sum = CubicSum(kInterpolation.w[(at >> 8) & 0xFF], s);
    if constexpr (Sixteen)
      return (sum >> 2) & ~0xFFF;
    else
      return (sum << 6) & ~0xFFF;
  }
}

#if defined(__SSE2__)
// Four frames at a time. The sample values come out as SampleValue gives
// them, and the volume scaling keeps its signed 64-bit product: SSE2 has only
// the unsigned 32 x 32 multiply, and the signed upper half is the unsigned
// one less each factor wherever the other is negative (modulo 2^32).

// The four samples around each of two positions, as 16-bit lanes.
inline __m128i TwoWindows(const int16_t* a, const int16_t* b) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a - 1)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b - 1)));
}
inline __m128i TwoWindows(const int8_t* a, const int8_t* b) {
  int32_t x, y;
  std::memcpy(&x, a - 1, 4);
  std::memcpy(&y, b - 1, 4);
  const __m128i bytes = _mm_unpacklo_epi32(_mm_cvtsi32_si128(x), _mm_cvtsi32_si128(y));
  return _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8);  // sign-extend to 16 bits
}

inline __m128i TwoWeightRows(uint64_t a, uint64_t b) {
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(kInterpolation.w[(a >> 8) & 0xFF])),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(kInterpolation.w[(b >> 8) & 0xFF])));
}

inline __m128i EvenPlusOdd(__m128i p01, __m128i p23) {
  const __m128 a = _mm_castsi128_ps(p01), b = _mm_castsi128_ps(p23);
  return _mm_add_epi32(_mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                       _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))));
}

// SampleValue at at, at + step, at + 2 step and at + 3 step, in the lane
// order 0, 2, 1, 3: the order in which the products' upper halves come out of
// the two unsigned multiplies below (lanes 0 and 2, then 1 and 3), so that
// the scaled values need no further shuffle to reach the accumulators.
template <bool Sixteen, bool Cubic, typename Sample>
inline __m128i FourValues(const Sample* samples, uint64_t at, uint32_t step) {
  const uint64_t at1 = at + step, at2 = at1 + step, at3 = at2 + step;
  const Sample* s0 = samples + (at >> 16);
  const Sample* s1 = samples + (at1 >> 16);
  const Sample* s2 = samples + (at2 >> 16);
  const Sample* s3 = samples + (at3 >> 16);
  if constexpr (!Cubic) {
    return _mm_slli_epi32(_mm_set_epi32(s3[0], s1[0], s2[0], s0[0]), Sixteen ? 12 : 20);
  } else {
    const __m128i sum = EvenPlusOdd(_mm_madd_epi16(TwoWindows(s0, s2), TwoWeightRows(at, at2)),
                                    _mm_madd_epi16(TwoWindows(s1, s3), TwoWeightRows(at1, at3)));
    const __m128i keep = _mm_set1_epi32(~0xFFF);
    if constexpr (Sixteen)
      return _mm_and_si128(_mm_srai_epi32(sum, 2), keep);
    else
      return _mm_and_si128(_mm_slli_epi32(sum, 6), keep);
  }
}

// ScaleHigh of four values v (in FourValues' lane order) by one factor, in
// frame order; odd holds v's lanes 1 and 3 in lanes 0 and 2, sign is v's
// sign mask, negative the factor's. Any factor.
inline __m128i ScaleHighFour(__m128i v, __m128i odd, __m128i sign, __m128i factor, __m128i negative) {
  const __m128i products02 = _mm_mul_epu32(v, factor);
  const __m128i products13 = _mm_mul_epu32(odd, factor);
  const __m128i high = _mm_castps_si128(
      _mm_shuffle_ps(_mm_castsi128_ps(products02), _mm_castsi128_ps(products13), _MM_SHUFFLE(3, 1, 3, 1)));
  const __m128i correction = _mm_add_epi32(_mm_and_si128(sign, factor), _mm_and_si128(v, negative));
  return _mm_sub_epi32(high, _mm_shuffle_epi32(correction, _MM_SHUFFLE(3, 1, 2, 0)));
}

// The same for an even factor f >= 0 (every volume the player sets but a
// surround voice's right side), from biased = v + 2^31, which is v's value
// made unsigned: v f = biased f - 2^31 f, and 2^31 f is f / 2 whole units of
// 2^32, so the signed upper half is the unsigned one less f / 2.
inline __m128i ScaleHighFourBiased(__m128i biased, __m128i biasedOdd, __m128i factor, __m128i half) {
  const __m128i products02 = _mm_mul_epu32(biased, factor);
  const __m128i products13 = _mm_mul_epu32(biasedOdd, factor);
  const __m128i high = _mm_castps_si128(
      _mm_shuffle_ps(_mm_castsi128_ps(products02), _mm_castsi128_ps(products13), _MM_SHUFFLE(3, 1, 3, 1)));
  return _mm_sub_epi32(high, half);
}

inline void AccumulateFour(int32_t* slot, __m128i v) {
  __m128i* p = reinterpret_cast<__m128i*>(slot);
  _mm_storeu_si128(p, _mm_add_epi32(_mm_loadu_si128(p), v));
}

// Mixes the whole groups of four among k frames from at on; returns the
// frames done (a multiple of four).
template <bool Sixteen, bool Cubic, bool Biased, typename Sample>
inline uint32_t MixFours(const Sample* samples, uint64_t at, uint32_t step, uint32_t k, int32_t volumeLeft,
                         int32_t volumeRight, int32_t* left, int32_t* right) {
  const __m128i factorLeft = _mm_set1_epi32(volumeLeft);
  const __m128i factorRight = _mm_set1_epi32(volumeRight);
  if constexpr (Biased) {
    const __m128i halfLeft = _mm_set1_epi32(volumeLeft / 2);
    const __m128i halfRight = _mm_set1_epi32(volumeRight / 2);
    const __m128i bias = _mm_set1_epi32(INT32_MIN);
    for (int32_t* const end = left + (k & ~3u); left != end; left += 4, right += 4) {
      const __m128i biased = _mm_xor_si128(FourValues<Sixteen, Cubic>(samples, at, step), bias);
      const __m128i odd = _mm_srli_epi64(biased, 32);
      AccumulateFour(left, ScaleHighFourBiased(biased, odd, factorLeft, halfLeft));
      AccumulateFour(right, ScaleHighFourBiased(biased, odd, factorRight, halfRight));
      at += static_cast<uint64_t>(step) * 4;
    }
  } else {
    const __m128i negativeLeft = _mm_set1_epi32(volumeLeft < 0 ? -1 : 0);
    const __m128i negativeRight = _mm_set1_epi32(volumeRight < 0 ? -1 : 0);
    for (int32_t* const end = left + (k & ~3u); left != end; left += 4, right += 4) {
      const __m128i v = FourValues<Sixteen, Cubic>(samples, at, step);
      const __m128i odd = _mm_srli_epi64(v, 32);
      const __m128i sign = _mm_srai_epi32(v, 31);
      AccumulateFour(left, ScaleHighFour(v, odd, sign, factorLeft, negativeLeft));
      AccumulateFour(right, ScaleHighFour(v, odd, sign, factorRight, negativeRight));
      at += static_cast<uint64_t>(step) * 4;
    }
  }
  return k & ~3u;
}
#endif

// Takes whole loop lengths off a position at or past the end, as often as
// needed, in one step.
inline uint32_t WrapPosition(uint32_t position, uint32_t end, uint32_t wrapLength) {
  if (position < end || wrapLength == 0) return position;
  return position - ((position - end) / wrapLength + 1) * wrapLength;
}

template <bool Sixteen, bool Cubic, bool Loop>
void MixVoice(MixerChannel& voice, uint32_t n) {
  const uint32_t step = voice.step;
  const uint32_t end = voice.end;

  if (voice.volumeLeft == 0 && voice.volumeRight == 0) {
    // Nothing to hear: move on as the audible voice would, and end where it
    // would end.
    const uint32_t f = (step & 0xFFFF) * n + voice.fraction;
    uint32_t p = (step >> 16) * n + (f >> 16) + voice.position;
    if constexpr (!Loop) {
      if (p >= end) {
        voice.routine = nullptr;
        return;
      }
    } else {
      p = WrapPosition(p, end, voice.wrapLength);
    }
    voice.position = p;
    voice.fraction = f & 0xFFFF;
    return;
  }

  const int32_t volumeLeft = voice.volumeLeft;
  const int32_t volumeRight = voice.volumeRight;
#if defined(__SSE2__)
  const bool biased = volumeLeft >= 0 && volumeRight >= 0 && ((volumeLeft | volumeRight) & 1) == 0;
#endif
  const uint32_t reciprocal = voice.stepReciprocal;
  uint32_t position = voice.position;
  uint32_t fraction = voice.fraction;
  const auto* samples = [&voice] {
    if constexpr (Sixteen)
      return voice.sample16;
    else
      return voice.sample8;
  }();
  int32_t* left = LeftAccumulator;
  int32_t* right = RightAccumulator;
  uint32_t framesLeft = n;

  while (framesLeft > 0) {
    if (position >= end) {  // only reachable when called out of range
      if constexpr (!Loop) {
        voice.routine = nullptr;
        return;
      } else {
        position = WrapPosition(position, end, voice.wrapLength);
        if (position >= end) break;
      }
    }
    // Frames that can be read before the position reaches the end: one
    // multiplication by the step's reciprocal instead of a test per frame.
    uint32_t d = end - position - 1;
    if (d > 0xFFFF) d = 0xFFFF;
    const uint64_t distance = (static_cast<uint64_t>(d) << 16) | (fraction ^ 0xFFFF);
    uint32_t k = static_cast<uint32_t>((distance * reciprocal) >> 32) + 1;
    if (k > framesLeft) k = framesLeft;
    framesLeft -= k;

    // Position and fraction as one 48.16 value: adding the step to it is
    // the same as adding to the fraction and carrying into the position,
    // with one addition on the loop's dependency chain instead of three.
    uint64_t at = (static_cast<uint64_t>(position) << 16) + fraction;
    uint32_t i = 0;
#if defined(__SSE2__)
    i = biased ? MixFours<Sixteen, Cubic, true>(samples, at, step, k, volumeLeft, volumeRight, left, right)
               : MixFours<Sixteen, Cubic, false>(samples, at, step, k, volumeLeft, volumeRight, left, right);
    at += static_cast<uint64_t>(step) * i;
#endif
    for (; i < k; ++i) {
      const int32_t v = SampleValue<Sixteen, Cubic>(samples, at);
      Accumulate(left + i, ScaleHigh(v, volumeLeft));
      Accumulate(right + i, ScaleHigh(v, volumeRight));
      at += step;
    }
    position = static_cast<uint32_t>(at >> 16);
    fraction = static_cast<uint32_t>(at) & 0xFFFF;
    left += k;
    right += k;

    if constexpr (!Loop) {
      if (position >= end) {
        voice.routine = nullptr;
        return;
      }
    } else {
      position = WrapPosition(position, end, voice.wrapLength);
    }
  }
  voice.position = position;
  voice.fraction = fraction;
}

}  // namespace

const int16_t (&InterpolationTable)[256][4] = kInterpolation.w;

const VoiceRoutine MixRoutineTable[8] = {
    MixVoice<false, false, false>, MixVoice<false, false, true>, MixVoice<false, true, false>,
    MixVoice<false, true, true>,   MixVoice<true, false, false>, MixVoice<true, false, true>,
    MixVoice<true, true, false>,   MixVoice<true, true, true>,
};

void SetVoiceSample(MixerChannel& voice) {
  const InstrumentSlot* s = voice.slot;
  if (!s) return;
  // A slot without sample data (packed, empty or cut away) stays silent.
  if (!s->data) {
    voice.routine = nullptr;
    return;
  }
  voice.loopStart = s->loopBegin;
  voice.wrapLength = s->extendedLoopEnd - s->loopBegin;
  if ((s->flags & kSampleLoops) && voice.wrapLength != 0) {
    voice.end = s->extendedLoopEnd;
    voice.looping = 1;
  } else {
    voice.end = s->length + kOneShotRunOut;
    voice.looping = 0;
  }
  const bool sixteen = (s->flags & kSample16Bit) != 0;
  if (sixteen)
    voice.sample16 = reinterpret_cast<const int16_t*>(s->data);
  else
    voice.sample8 = reinterpret_cast<const int8_t*>(s->data);
  voice.routine = MixRoutineTable[voice.looping + 2 * (InterpolateFlag ? 1 : 0) + 4 * (sixteen ? 1 : 0)];
}

void StopVoice(MixerChannel& voice) {
  voice.routine = nullptr;
  voice.position = 0;
  voice.fraction = 0;
}

int32_t CubicSumByPath(const int16_t* weights, const int8_t* s, bool plain) {
  return plain ? CubicSumPlain(weights, s) : CubicSum(weights, s);
}
int32_t CubicSumByPath(const int16_t* weights, const int16_t* s, bool plain) {
  return plain ? CubicSumPlain(weights, s) : CubicSum(weights, s);
}

}  // namespace music
