// Depth-tested, texture-mapped drawing of the current mesh's faces into the
// FrameBuffer and the DepthBuffer, after one of the transforms has filled the
// per-vertex arrays.
//
// Each entry pairs with the transform of its depth range; the cued entries
// turn a pixel's depth into a DepthCueTable row, so far pixels darken (or,
// once the fog table is in place, fade toward grey).
#pragma once

namespace raster {

// TexturePtr addressed by MapCoords.
void DrawTexturedMesh();        // texel as it is; far range
void DrawTexturedMeshCue8K();   // DepthCueTable row depth >> 5; near range
void DrawTexturedMeshCue16K();  // DepthCueTable row depth >> 6; middle range

// EnvTexturePtr addressed by EnvCoords.
void DrawEnvMappedMesh();        // texel as it is; far range
void DrawEnvMappedMeshCue16K();  // DepthCueTable row depth >> 6; middle range

// Both textures: each colour byte is Table[environment byte][surface byte].
void DrawEnvLitTexturedMesh();    // DepthCueTable: the product while plain
void DrawEnvGlossTexturedMesh();  // MulTable: its highlight rows add gloss

}  // namespace raster
