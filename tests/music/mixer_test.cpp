/*
 * Tests for the sample mixer routines. MixerTest::Voice loads a one-instrument song and hands its
 * sample straight to voice 0. Each routine then adds frames into LeftAccumulator and
 * RightAccumulator, advances the voice's 16.16 position, and sets routine to nullptr when a
 * one-shot runs out. The routine is chosen from MixRoutineTable by sample width, looping and cubic
 * interpolation. ReferenceMix gives the frame-by-frame rule the chunked routines are held to.
 * Other tests check the interpolation table, loop bounds, silent voices, step zero, and that both
 * cubic sum paths agree.
 */
#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "music_fixture.h"

namespace {

using music::MixerChannel;
using music::Module;
using musictest::BasicSong;
using musictest::MusicTest;

class MixerTest : public MusicTest {
 protected:
  // Loads one sample and gives it to voice 0 at the given step and volume.
  MixerChannel& Voice(const s3m::Instrument& in, uint32_t step, int32_t volume, bool cubic = false) {
    s3m::Module m = BasicSong();
    m.instruments[0] = in;
    // The second argument to Start picks cubic (1) or plain (0) mixing, as the routine table index
    // in the routine-selection test shows.
    EXPECT_TRUE(Start(m, cubic ? 1 : 0));
    MixerChannel& v = music::Voices[0];
    v.slot = &Module.Instruments[0];
    // SetVoiceSample fills in the routine, end and sample pointers that the tests read from v.
    music::SetVoiceSample(v);
    v.position = 0;
    v.fraction = 0;
    SetStep(v, step);
    v.volumeLeft = volume;
    // The right side gets the negated volume, so every call also mixes with a negative volume.
    v.volumeRight = -volume;
    return v;
  }
  // step is 16.16 fixed point: 0x10000 moves one sample per frame. A step of 0 gets the largest
  // reciprocal instead of a division by zero.
  static void SetStep(MixerChannel& v, uint32_t step) {
    v.step = step;
    v.stepReciprocal = step ? 0xFFFFFFFFu / step : 0xFFFFFFFFu;
  }
  // The routines add to what the accumulators hold, so these are zeroed before any output is
  // compared.
  static void ClearAccumulators() {
    std::fill(music::LeftAccumulator, music::LeftAccumulator + music::kMixFrames, 0);
    std::fill(music::RightAccumulator, music::RightAccumulator + music::kMixFrames, 0);
  }
  // Copies the first n left sums.
  static std::vector<int32_t> Left(uint32_t n) { return {music::LeftAccumulator, music::LeftAccumulator + n}; }
};

s3m::Instrument OneShot(uint32_t length, int16_t value, bool sixteen) {
  s3m::Instrument in;
  in.sixteenBit = sixteen;
  in.samples.assign(length, value);
  return in;
}

// The samples form a ramp of i × 7, wrapping as a signed byte, or i × 977 for 16-bit samples. The
// loop runs from begin to the last sample.
s3m::Instrument Looping(uint32_t length, uint32_t begin, bool sixteen) {
  s3m::Instrument in;
  in.sixteenBit = sixteen;
  in.samples.resize(length);
  for (uint32_t i = 0; i < length; ++i)
    in.samples[i] = static_cast<int16_t>(sixteen ? static_cast<int16_t>(i * 977) : static_cast<int8_t>(i * 7));
  in.loop = true;
  in.loopBegin = begin;
  in.loopEnd = length;
  return in;
}

// There are 256 rows, one for each value of the fraction's top 8 bits, and each row's four weights
// sum to about 16384, which stands for 1.0. Row 0 is {0, 16384, 0, 0}, so a whole-sample position
// gives the plain value.
TEST_F(MixerTest, InterpolationTableFollowsTheCatmullRomRule) {
  const auto row = [](int r) {
    return std::vector<int32_t>(music::InterpolationTable[r], music::InterpolationTable[r] + 4);
  };
  EXPECT_EQ(row(0), (std::vector<int32_t>{0, 16384, 0, 0}));
  EXPECT_EQ(row(1), (std::vector<int32_t>{-31, 16383, 32, 0}));
  EXPECT_EQ(row(64), (std::vector<int32_t>{-1152, 14208, 3712, -384}));
  EXPECT_EQ(row(128), (std::vector<int32_t>{-1024, 9216, 9216, -1024}));
  EXPECT_EQ(row(255), (std::vector<int32_t>{0, 32, 16383, -31}));
  for (int r = 0; r < 256; ++r) {
    const int32_t sum = row(r)[0] + row(r)[1] + row(r)[2] + row(r)[3];
    EXPECT_GE(sum, 16383) << r;
    EXPECT_LE(sum, 16385) << r;
    // Every weight is the rule's value truncated toward zero (t = r / 256
    // is exact in binary, so double arithmetic gives the value exactly).
    const double t = r / 256.0, t2 = t * t, t3 = t2 * t;
    EXPECT_EQ(row(r)[0], static_cast<int32_t>((-t3 + 2 * t2 - t) / 2 * 16384)) << r;
    EXPECT_EQ(row(r)[1], static_cast<int32_t>((3 * t3 - 5 * t2 + 2) / 2 * 16384)) << r;
    EXPECT_EQ(row(r)[2], static_cast<int32_t>((-3 * t3 + 4 * t2 + t) / 2 * 16384)) << r;
    EXPECT_EQ(row(r)[3], static_cast<int32_t>((t3 - t2) / 2 * 16384)) << r;
  }
}

TEST_F(MixerTest, RoutineFollowsWidthLoopAndInterpolation) {
  for (bool sixteen : {false, true})
    for (bool loop : {false, true})
      for (bool cubic : {false, true}) {
        s3m::Instrument in = loop ? Looping(800, 100, sixteen) : OneShot(800, 5, sixteen);
        MixerChannel& v = Voice(in, 0x10000, 1 << 20, cubic);
        // The routine index is 1 for looping, plus 2 for cubic, plus 4 for 16-bit. A one-shot's
        // end is 800 + 32 = 832, which covers 32 fade samples.
        EXPECT_EQ(v.routine, music::MixRoutineTable[(loop ? 1 : 0) + (cubic ? 2 : 0) + (sixteen ? 4 : 0)]);
        EXPECT_EQ(v.end, loop ? 800u : 832u);
      }
}

TEST_F(MixerTest, OneShotPlaysItsSamplesAndThirtyTwoFadeSamples) {
  for (bool sixteen : {false, true}) {
    SCOPED_TRACE(sixteen ? "16-bit" : "8-bit");
    // A 100-sample one-shot plus 32 fade samples ends at 132. After 131 frames at one sample per
    // frame, the position is 131 and the voice is still live.
    MixerChannel& v = Voice(OneShot(100, sixteen ? 32000 : 100, sixteen), 0x10000, 1 << 28);
    ClearAccumulators();
    v.routine(v, 131);
    EXPECT_NE(v.routine, nullptr);
    EXPECT_EQ(v.position, 131u);

    v.position = 0;
    ClearAccumulators();
    // 300 frames reach the end, so the routine clears itself and adds nothing after frame 131.
    v.routine(v, 300);
    EXPECT_EQ(v.routine, nullptr);
    const std::vector<int32_t> left = Left(300);
    // 100 samples and the start of the fade are heard; nothing after frame 132.
    EXPECT_NE(left[0], 0);
    EXPECT_NE(left[99], 0);
    EXPECT_NE(left[100], 0);
    if (sixteen) {
      EXPECT_NE(left[131], 0);  // 32000 fades by 1024 a sample: still 256
    }
    for (uint32_t i = 132; i < 300; ++i) ASSERT_EQ(left[i], 0) << i;
  }
}

TEST_F(MixerTest, LoopingVoicesStayInsideTheirLoop) {
  std::mt19937 random(7);
  for (bool sixteen : {false, true})
    for (bool cubic : {false, true})
      for (uint32_t begin : {0u, 40u}) {
        // Loop start 40 in a 43-sample ramp gives a 3-sample loop. Random steps of up to 0x140000
        // (20 samples per frame) and random chunk lengths must always leave the position in
        // [loopStart, end) with a 16-bit fraction.
        MixerChannel& v = Voice(Looping(43, begin, sixteen), 0x10000, 1 << 24, cubic);
        ASSERT_NE(v.routine, nullptr);
        for (int call = 0; call < 200; ++call) {
          SetStep(v, random() % 0x140000);
          ClearAccumulators();
          v.routine(v, 1 + random() % music::kMixFrames);
          ASSERT_NE(v.routine, nullptr);
          ASSERT_GE(v.position, v.loopStart);
          ASSERT_LT(v.position, v.end);
          ASSERT_LE(v.fraction, 0xFFFFu);
        }
      }
}

// Frame by frame, with a test of the end after every frame: what the chunked
// routines must add up to, on top of what the accumulators already hold.
struct Mixed {
  std::vector<int32_t> left, right;
  bool ended = false;
};

// The voice is taken by value, so the reference run leaves the real voice for the routine.
Mixed ReferenceMix(MixerChannel v, uint32_t n, bool sixteen, bool cubic, const Mixed& before) {
  Mixed out = before;
  // Offsets -1..2 around the position are the neighbours the cubic rule reads. At position 0,
  // index -1 is the byte the loader keeps before the data.
  const auto at = [&](int32_t offset) -> int32_t {
    return sixteen ? v.sample16[static_cast<int32_t>(v.position) + offset]
                   : v.sample8[static_cast<int32_t>(v.position) + offset];
  };
  // Only the top 32 bits of the 64-bit product are added. The sum is taken in unsigned arithmetic
  // so that it wraps instead of overflowing a signed value.
  const auto add = [](int32_t& slot, int64_t product) {
    slot = static_cast<int32_t>(static_cast<uint32_t>(slot) + static_cast<uint32_t>(product >> 32));
  };
  for (uint32_t i = 0; i < n; ++i) {
    // Both widths are scaled to the same size: 127 × 2^20 and 32767 × 4096 are both close to 2^27.
    int32_t s = at(0) * (sixteen ? 4096 : 1 << 20);
    if (cubic) {
      const int16_t* w = music::InterpolationTable[v.fraction >> 8];
      const int32_t sum = w[0] * at(-1) + w[1] * at(0) + w[2] * at(1) + w[3] * at(2);
      // The weights carry a factor of 16384. Shifting right by 2 (16-bit) or multiplying by 64
      // (8-bit) brings the sum to the plain value's scale, and the low 12 bits are cleared.
      s = (sixteen ? sum >> 2 : sum * 64) & ~0xFFF;
    }
    add(out.left[i], static_cast<int64_t>(s) * v.volumeLeft);
    add(out.right[i], static_cast<int64_t>(s) * v.volumeRight);
    v.fraction += v.step;
    v.position += v.fraction >> 16;
    v.fraction &= 0xFFFF;
    // The end is tested after every frame. A one-shot stops adding at once, and a loop goes back
    // by whole wrap lengths until it is inside again.
    if (v.position >= v.end) {
      if (!v.looping) {
        out.ended = true;
        break;
      }
      while (v.position >= v.end) v.position -= v.wrapLength;
    }
  }
  return out;
}

// Random samples, loud ones (full scale and its neighbours, where the
// interpolation's sums are largest) in every sign of the volumes, and
// accumulators that already hold sums of any sign: the routines, four frames
// at a time where the processor allows, against the frame-by-frame rule.
TEST_F(MixerTest, ChunkedMixingEqualsFrameByFrameMixing) {
  std::mt19937 random(11);
  for (bool sixteen : {false, true})
    for (bool loop : {false, true})
      for (bool cubic : {false, true})
        for (int trial = 0; trial < 24; ++trial) {
          // trial % 3 picks the sample contents: 0 keeps the ramp, 1 uses full-scale values and
          // their neighbours, and 2 uses random values.
          const uint32_t length = 50 + random() % 2000;
          s3m::Instrument in = Looping(length, static_cast<uint32_t>(random() % (length - 1)), sixteen);
          in.loop = loop;
          if (trial % 3 == 1) {
            const int16_t top = sixteen ? 32767 : 127, bottom = sixteen ? -32768 : -128;
            for (int16_t& x : in.samples) x = (random() & 1) ? top - static_cast<int16_t>(random() % 2) : bottom;
          } else if (trial % 3 == 2) {
            for (int16_t& x : in.samples) x = static_cast<int16_t>(sixteen ? random() : random() % 256 - 128);
          }
          const int32_t volume = static_cast<int32_t>(random());  // any sign, up to full scale
          MixerChannel& v = Voice(in, 1 + random() % 0x50000, volume, cubic);
          v.volumeRight = static_cast<int32_t>(random());
          if (trial % 4 >= 2) {
            // Volumes as the player sets them: even, never negative but for
            // a surround voice's right side (its own route on some
            // processors), the loudest among them.
            const int32_t panning = static_cast<int32_t>(random() % 256);
            // The level is either the loudest the player uses (64 × 64 × 256) or a random level.
            // Case trial % 8 == 3 gives a negative right volume.
            const int32_t level = trial % 8 < 4 ? 64 * 64 * 256 : static_cast<int32_t>(random() % 4097) * 256;
            v.volumeLeft = (255 - panning) * level;
            v.volumeRight = (trial % 8 == 3 ? -panning : panning) * level;
          }
          // The start is random but below end - 1, and the accumulators start with random values,
          // so the adds are checked on top of existing sums of any sign.
          v.position = static_cast<uint32_t>(random() % (v.end - 1));
          v.fraction = random() & 0xFFFF;
          const uint32_t n = 1 + random() % music::kMixFrames;
          Mixed before;
          for (uint32_t i = 0; i < music::kMixFrames; ++i) {
            before.left.push_back(static_cast<int32_t>(random()));
            before.right.push_back(static_cast<int32_t>(random()));
          }
          const Mixed want = ReferenceMix(v, n, sixteen, cubic, before);
          std::copy(before.left.begin(), before.left.end(), music::LeftAccumulator);
          std::copy(before.right.begin(), before.right.end(), music::RightAccumulator);
          v.routine(v, n);
          EXPECT_EQ(Left(music::kMixFrames), want.left) << "trial " << trial;
          EXPECT_EQ(std::vector<int32_t>(music::RightAccumulator, music::RightAccumulator + music::kMixFrames),
                    want.right)
              << "trial " << trial;
          EXPECT_EQ(v.routine == nullptr, want.ended);
        }
}

TEST_F(MixerTest, SilentVoicesMoveAndEndLikeAudibleOnes) {
  std::mt19937 random(3);
  for (bool loop : {false, true})
    for (int trial = 0; trial < 40; ++trial) {
      s3m::Instrument in = Looping(300 + random() % 3000, 0, false);
      in.loop = loop;
      MixerChannel& v = Voice(in, 1 + random() % 0x40000, 1 << 20);
      v.position = static_cast<uint32_t>(random() % (v.end - 1));
      v.fraction = random() & 0xFFFF;
      // The quiet copy has the same position, fraction and routine as the audible voice, but zero
      // volume.
      MixerChannel quiet = v;
      quiet.volumeLeft = quiet.volumeRight = 0;
      for (int call = 0; call < 8 && v.routine; ++call) {
        const uint32_t n = 1 + random() % 1500;
        ClearAccumulators();
        v.routine(v, n);
        quiet.routine(quiet, n);
        ASSERT_EQ(quiet.routine == nullptr, v.routine == nullptr) << "trial " << trial << " call " << call;
        if (v.routine) {
          ASSERT_EQ(quiet.position, v.position);
          ASSERT_EQ(quiet.fraction, v.fraction);
        }
      }
      // The quiet voice added nothing.
      ClearAccumulators();
      // The quiet voice may have ended, so it is given the plain 8-bit routine for the one-shot or
      // the loop and restarted at 0.
      quiet.routine = music::MixRoutineTable[loop ? 1 : 0];
      quiet.position = 0;
      quiet.routine(quiet, 1000);
      EXPECT_EQ(Left(1000), std::vector<int32_t>(1000, 0));
    }
}

TEST_F(MixerTest, CubicAtFractionZeroEqualsThePlainValue) {
  for (bool sixteen : {false, true}) {
    s3m::Instrument in = Looping(1000, 0, sixteen);
    // A 1000-sample loop played for 2000 frames at one sample per frame crosses the wrap, and the
    // fraction stays 0 throughout.
    MixerChannel& plain = Voice(in, 0x10000, 0x12345678, false);
    ClearAccumulators();
    plain.routine(plain, 2000);
    const std::vector<int32_t> want = Left(2000);
    MixerChannel& cubic = Voice(in, 0x10000, 0x12345678, true);
    ClearAccumulators();
    cubic.routine(cubic, 2000);
    EXPECT_EQ(Left(2000), want) << (sixteen ? "16-bit" : "8-bit");
  }
}

TEST_F(MixerTest, CubicBetweenSamplesIsSmooth) {
  // A ramp rises by 7 per sample: halfway between two samples the cubic
  // value lies halfway, within the cleared low bits.
  MixerChannel& v = Voice(Looping(20, 0, false), 0x8000, 1 << 30, true);
  v.position = 3;
  ClearAccumulators();
  v.routine(v, 2);
  const int32_t between = music::LeftAccumulator[1];
  const int32_t want = static_cast<int32_t>((static_cast<int64_t>((3 * 7 + 4 * 7) << 19) << 30) >> 32);
  EXPECT_NEAR(between, want, 1 << 10);
}

TEST_F(MixerTest, StepZeroHoldsThePosition) {
  for (bool loop : {false, true}) {
    s3m::Instrument in = Looping(600, 0, false);
    in.loop = loop;
    // SetStep gives step 0 the largest reciprocal, and the voice must still neither move nor end,
    // even over 4096 frames.
    MixerChannel& v = Voice(in, 0, 1 << 24);
    v.position = 123;
    v.fraction = 0x4000;
    for (uint32_t n : {1u, 17u, 4096u}) {
      ClearAccumulators();
      v.routine(v, n);
      ASSERT_NE(v.routine, nullptr);
      EXPECT_EQ(v.position, 123u);
      EXPECT_EQ(v.fraction, 0x4000u);
      // A held position adds the same value every frame, so the last sum equals the first.
      EXPECT_EQ(music::LeftAccumulator[n - 1], music::LeftAccumulator[0]);
    }
  }
}

TEST_F(MixerTest, SampleWithoutDataLeavesTheVoiceIdle) {
  s3m::Instrument in = OneShot(100, 5, false);
  // A packed sample loads with no data, so the voice gets no routine.
  in.packing = 1;
  MixerChannel& v = Voice(in, 0x10000, 1 << 20);
  EXPECT_EQ(v.routine, nullptr);
}

// The SSE2 multiply-add and the plain sum give the same integer for every
// weight row: on windows at the extremes of each width (where a pair sum is
// largest), around zero and at random.
TEST_F(MixerTest, CubicSumIsTheSameIntegerOnEveryPath) {
  std::mt19937 random(7);
  std::vector<std::array<int16_t, 4>> windows16 = {
      {32767, 32767, 32767, 32767}, {-32768, -32768, -32768, -32768}, {-32768, 32767, -32768, 32767},
      {32767, -32768, 32767, -32768}, {0, 0, 0, 0}, {-1, 1, -1, 1}};
  // 64 random windows are added to the extreme ones.
  for (int k = 0; k < 64; ++k)
    windows16.push_back({static_cast<int16_t>(random()), static_cast<int16_t>(random()), static_cast<int16_t>(random()),
                         static_cast<int16_t>(random())});
  for (const std::array<int16_t, 4>& w : windows16) {
    std::array<int8_t, 4> narrow;
    // Each 8-bit window is the top byte of its 16-bit window, so the extremes carry over.
    for (int i = 0; i < 4; ++i) narrow[static_cast<size_t>(i)] = static_cast<int8_t>(w[static_cast<size_t>(i)] >> 8);
    for (int row = 0; row < 256; ++row) {
      const int16_t* weights = music::InterpolationTable[row];
      // Passing the window's second element lets the sum read offsets -1 to 2 inside the array.
      // The last argument selects the path being compared.
      ASSERT_EQ(music::CubicSumByPath(weights, w.data() + 1, false), music::CubicSumByPath(weights, w.data() + 1, true))
          << "16-bit, row " << row << ", window " << w[0] << " " << w[1] << " " << w[2] << " " << w[3];
      ASSERT_EQ(music::CubicSumByPath(weights, narrow.data() + 1, false),
                music::CubicSumByPath(weights, narrow.data() + 1, true))
          << "8-bit, row " << row << ", window " << int{narrow[0]} << " " << int{narrow[1]} << " " << int{narrow[2]}
          << " " << int{narrow[3]};
    }
  }
}

}  // namespace
