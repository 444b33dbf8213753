/*
 * Moves each point of a particle PointObject along a straight line from the emitter position held
 * at its last restart, then advances the shared phase from EffectMs. ParseMesh must first have
 * made the particle mesh current, since ParticleUpdate writes through VertexPtr.
 */
#include "geometry/particles.h"

#include <algorithm>
#include <iterator>

#include "shell/bytes.h"
#include "shell/clock.h"
#include "shell/fixed.h"
#include "shell/random.h"

namespace geometry {

ParticleState ParticleStateA[kParticlesA];
ParticleState ParticleStateB[kParticlesB];
int32_t EmitterX, EmitterY, EmitterZ;
uint32_t ParticlePhase;

namespace {

int16_t RandomDirection() {
  shell::NextRandom();
  // The low nine bits give 0..511, which the subtraction shifts to -256..255.
  return static_cast<int16_t>((shell::Random16.high & 0x1FF) - 256);
}

// ((direction x b) >> 4) + base, the sum kept to 16 bits.
inline int16_t Along(int16_t dir, int32_t b, int16_t base) {
  // Example: direction 160 at b 10 gives 1600 >> 4 = 100 past the base.
  return static_cast<int16_t>(fx::Low16(((dir * b) >> 4) + base));
}

}  // namespace

void ParticleUpdate(std::span<ParticleState> state) {
  const uint32_t points = std::min<uint32_t>(VertexCount, static_cast<uint32_t>(state.size()));
  uint8_t* v = VertexPtr;
  for (uint32_t i = 0; i < points; ++i, v += kVertexBytes) {
    ParticleState& p = state[i];
    // b runs 0..15, and the 3 x i offset staggers the restarts so that neighbouring points restart
    // on different phases.
    const int32_t b = static_cast<int32_t>((ParticlePhase + 3 * i) & 15);
    if (b == 0) {
      p.dirX = RandomDirection();
      p.dirY = RandomDirection();
      p.dirZ = RandomDirection();
      p.baseX = static_cast<int16_t>(fx::Low16(EmitterX));
      p.baseY = static_cast<int16_t>(fx::Low16(EmitterY));
      p.baseZ = static_cast<int16_t>(fx::Low16(EmitterZ));
    }
    shell::StoreS16(v, Along(p.dirX, b, p.baseX));
    shell::StoreS16(v + 2, Along(p.dirY, b, p.baseY));
    shell::StoreS16(v + 4, Along(p.dirZ, b, p.baseZ));
  }
  uint32_t& ms = shell::DemoClock.EffectMs;
  // Only whole 33 ms steps are consumed and the rest is kept: 70 ms adds two phases and leaves 4.
  while (static_cast<int32_t>(ms) > kParticleStepMs) {
    ++ParticlePhase;
    ms -= kParticleStepMs;
  }
}

void ResetParticles() {
  std::fill(std::begin(ParticleStateA), std::end(ParticleStateA), ParticleState{});
  std::fill(std::begin(ParticleStateB), std::end(ParticleStateB), ParticleState{});
  ParticlePhase = 0;
  // Past each mesh's six-byte head lie the points ParticleUpdate writes.
  std::fill(std::begin(ParticleMeshA) + 6, std::end(ParticleMeshA), uint8_t{0});
  std::fill(std::begin(ParticleMeshB) + 6, std::end(ParticleMeshB), uint8_t{0});
}

}  // namespace geometry
