// Particles: the points of a PointObject fly out from an emitter along
// straight lines, each restarting in a new random direction every sixteen
// animation phases.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/mesh.h"

namespace geometry {

struct ParticleState {
  int16_t dirX, baseX;  // direction -256..255, base = emitter at the last restart
  int16_t dirY, baseY;
  int16_t dirZ, baseZ;
};
static_assert(sizeof(ParticleState) == 12);

// One state record per point of the two built-in particle meshes.
extern ParticleState ParticleStateA[kParticlesA];
extern ParticleState ParticleStateB[kParticlesB];

// Set by the timeline every frame; only the low 16 bits are used.
extern int32_t EmitterX, EmitterY, EmitterZ;
// Advances once per 33 ms of EffectMs; lives for the whole run.
extern uint32_t ParticlePhase;

constexpr int32_t kParticleStepMs = 33;

// With a particle PointObject parsed as the current mesh, rewrites its vertex
// records (at most one per state record), then consumes EffectMs in 33 ms
// phases.
void ParticleUpdate(std::span<ParticleState> state);

// The particles as a fresh program has them: every point at the origin,
// every state and the phase zero.
void ResetParticles();

}  // namespace geometry
