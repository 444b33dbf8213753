/*
 * Exercises ParticleUpdate on the B particle set. A point whose phase slot comes round to zero
 * restarts at the emitter with three fresh random directions. Every point's position is its base
 * plus its direction scaled by its slot. Elapsed effect milliseconds advance the shared phase, and
 * only as many points are written as states are passed. Each test starts from zeroed states and
 * phase 0, with ParticleMeshB parsed as the current mesh.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "geometry/mesh.h"
#include "geometry/particles.h"
#include "shell/bytes.h"
#include "shell/clock.h"
#include "shell/random.h"

namespace {

using namespace geometry;

class ParticlesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::DemoClock = {};
    std::memset(ParticleStateB, 0, sizeof ParticleStateB);
    ParticlePhase = 0;
    EmitterX = 0x12345;  // only the low 16 bits count
    EmitterY = -40;
    EmitterZ = 700;
    ParseMesh(ParticleMeshB);
  }
  // Points follow a 6-byte lead, and point 0 sits right after it.
  static int16_t Point(uint32_t i, int axis) { return shell::LoadS16(ParticleMeshB + 6 + 6 * i + 2 * axis); }
};

TEST_F(ParticlesTest, RestartingPointsAreDrawnAtTheEmitterWithFreshDirections) {
  // This copy of the generator state is replayed below to predict each direction the update drew.
  shell::Random16State random = shell::Random16;
  ParticlePhase = 5;  // b = (5 + 3i) & 15 is 0 for i = 1, 17, 33, ...
  ParticleUpdate(ParticleStateB);
  for (uint32_t i = 0; i < kParticlesB; ++i) {
    const bool restarted = ((5 + 3 * i) & 15) == 0;
    if (restarted) {
      EXPECT_EQ(Point(i, 0), 0x2345) << i;
      EXPECT_EQ(Point(i, 1), -40) << i;
      EXPECT_EQ(Point(i, 2), 700) << i;
      // The three directions are the next three draws, in order x, y, z.
      const int16_t* dirs[3] = {&ParticleStateB[i].dirX, &ParticleStateB[i].dirY, &ParticleStateB[i].dirZ};
      for (const int16_t* d : dirs) {
        // The real generator is swapped out while the copy is stepped, so the replay neither
        // disturbs it nor depends on it.
        shell::Random16State saved = shell::Random16;
        shell::Random16 = random;
        shell::NextRandom();
        random = shell::Random16;
        shell::Random16 = saved;
        // Masking the high word to 9 bits and subtracting 256 gives directions from -256 to 255.
        EXPECT_EQ(*d, (random.high & 0x1FF) - 256) << i;
      }
    } else {
      // Never started: zero direction and base.
      EXPECT_EQ(Point(i, 0), 0) << i;
    }
  }
  // Matching high words show the update drew exactly three numbers per restarted point and no
  // more.
  EXPECT_EQ(shell::Random16.high, random.high);
}

TEST_F(ParticlesTest, PointsMoveAlongTheirDirectionWithA16BitSum) {
  struct Case {
    int16_t dir, base;
    uint32_t phase;  // for point 0, b = phase & 15
    int16_t expected;
  };
  // Position is base + (dir x b >> 4), kept to 16 bits: 255 x 15 = 3825, and 3825 >> 4 is 239, so
  // the first case gives 339.
  const Case cases[] = {
      {255, 100, 15, 100 + ((255 * 15) >> 4)},
      {-3, 0, 5, -1},                 // -15 >> 4 floors
      {-256, -32768, 1, 32752},       // -32768 - 16 wraps
      {200, 32760, 8, -32676},        // 32760 + 100 wraps
  };
  for (const Case& c : cases) {
    // Fields run direction then base for each axis, so only x is set here and y and z stay zero.
    ParticleStateB[0] = {c.dir, c.base, 0, 0, 0, 0};
    ParticlePhase = c.phase;
    // A one-state span keeps every other point out of the check.
    ParticleUpdate(std::span<ParticleState>(ParticleStateB, 1));
    EXPECT_EQ(Point(0, 0), c.expected) << c.dir << " from " << c.base;
  }
}

TEST_F(ParticlesTest, PhaseAdvancesOncePer33Ms) {
  struct Case {
    uint32_t ms, phaseAdded, msLeft;
  };
  // The phase advances while more than 33 ms remain, taking 33 each time. So 100 goes to 67, 34
  // and then 1 in three steps, while exactly 33 is kept for later. The 0x80000000 row adds nothing
  // and leaves the count as it was.
  const Case cases[] = {{0, 0, 0}, {33, 0, 33}, {34, 1, 1}, {100, 3, 1}, {0x80000000u, 0, 0x80000000u}};
  for (const Case& c : cases) {
    ParticlePhase = 7;
    shell::DemoClock.EffectMs = c.ms;
    ParticleUpdate(ParticleStateB);
    EXPECT_EQ(ParticlePhase, 7 + c.phaseAdded) << c.ms;
    EXPECT_EQ(shell::DemoClock.EffectMs, c.msLeft) << c.ms;
  }
}

TEST_F(ParticlesTest, UpdatesNoMorePointsThanItHasStateFor) {
  // Filling every point with 0x55 bytes shows which points the update rewrites.
  std::memset(ParticleMeshB + 6, 0x55, 6 * kParticlesB);
  ParticleStateB[0] = {16, 1, 16, 2, 16, 3};
  ParticlePhase = 1;
  ParticleUpdate(std::span<ParticleState>(ParticleStateB, 2));
  // Point 0 gets base 1 plus 16 x 1 >> 4 = 1, giving 2. Point 2 has no state in the span and keeps
  // 0x5555.
  EXPECT_EQ(Point(0, 0), 2);
  EXPECT_EQ(Point(2, 0), 0x5555);
  // The zeros are put back because ParticleMeshB is global and SetUp does not clear it.
  std::memset(ParticleMeshB + 6, 0, 6 * kParticlesB);
}

}  // namespace
