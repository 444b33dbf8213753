// Depth-tested, texture-mapped drawing of the current mesh's faces into the
// FrameBuffer and the DepthBuffer, after one of the transforms has filled the
// per-vertex arrays. The caller names the textures; the faces, positions,
// depths and coordinates are the current mesh's.
//
// Each entry pairs with the transform of its depth range; the cued entries
// turn a pixel's depth into a DepthCueTable row, so far pixels darken (or,
// once the fog table is in place, fade toward grey).
#pragma once

#include <cstdint>

namespace raster {

// A surface texture addressed by MapCoords.
void DrawTexturedMesh(const uint8_t* surface);        // texel as it is; far range
void DrawTexturedMeshCue8K(const uint8_t* surface);   // DepthCueTable row depth >> 5; near range
void DrawTexturedMeshCue16K(const uint8_t* surface);  // DepthCueTable row depth >> 6; middle range

// An environment texture addressed by EnvCoords.
void DrawEnvMappedMesh(const uint8_t* environment);        // texel as it is; far range
void DrawEnvMappedMeshCue16K(const uint8_t* environment);  // DepthCueTable row depth >> 6; middle range

// Both textures: each colour byte is Table[environment byte][surface byte].
void DrawEnvLitTexturedMesh(const uint8_t* surface, const uint8_t* environment);    // DepthCueTable: the product while plain
void DrawEnvGlossTexturedMesh(const uint8_t* surface, const uint8_t* environment);  // MulTable: its highlight rows add gloss

}  // namespace raster
