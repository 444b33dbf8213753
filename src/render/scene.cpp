#include "render/scene.h"

#include "geometry/mesh.h"
#include "geometry/sprites.h"
#include "geometry/transform.h"
#include "raster/raster.h"

namespace render {

using namespace geometry;

const uint8_t* TexturePtr;
const uint8_t* EnvTexturePtr;
const uint8_t* SpriteImage;

namespace {

inline uint8_t* ObjectOf(SceneWord word) { return reinterpret_cast<uint8_t*>(word); }
inline const uint8_t* PictureOf(SceneWord word) { return reinterpret_cast<const uint8_t*>(word); }

// Far range: every kind runs the box test, which also needs the box flags
// reset. Kinds 2 and 8 keep the flags the normal pass wrote, so faces whose
// corners all turn away are not drawn.
void DrawFarEntry(uint32_t kind, const SceneWord* p) {
  switch (kind) {
    case kTextured:
      TexturePtr = PictureOf(p[0]);
      LoadMapCoords(PictureOf(p[1]));
      ResetVertexFlags();
      if (!BoxVisible()) return;
      TransformProjectFar();
      raster::DrawTexturedMesh(TexturePtr);
      return;
    case kEnvMapped:
      EnvTexturePtr = PictureOf(p[0]);
      NormalPass();
      ResetBoxFlags();
      if (!BoxVisible()) return;
      TransformProjectFar();
      raster::DrawEnvMappedMesh(EnvTexturePtr);
      return;
    case kEnvLitTextured:
      EnvTexturePtr = PictureOf(p[0]);
      TexturePtr = PictureOf(p[1]);
      LoadMapCoords(PictureOf(p[2]));
      NormalPass();
      ResetVertexFlags();
      if (!BoxVisible()) return;
      TransformProjectFar();
      raster::DrawEnvLitTexturedMesh(TexturePtr, EnvTexturePtr);
      return;
    case kEnvGlossTextured:
      EnvTexturePtr = PictureOf(p[0]);
      TexturePtr = PictureOf(p[1]);
      LoadMapCoords(PictureOf(p[2]));
      NormalPass();
      ResetBoxFlags();
      if (!BoxVisible()) return;
      TransformProjectFar();
      raster::DrawEnvGlossTexturedMesh(TexturePtr, EnvTexturePtr);
      return;
    default: return;  // not a far-range kind: read past, draw nothing
  }
}

// Near range: the box test still uses the far range; the object is then
// transformed with the near one.
void DrawNearEntry(uint32_t kind, const SceneWord* p) {
  if (kind != kTextured) return;
  TexturePtr = PictureOf(p[0]);
  LoadMapCoords(PictureOf(p[1]));
  ResetVertexFlags();
  if (!BoxVisible()) return;
  TransformProjectNear();
  raster::DrawTexturedMeshCue8K(TexturePtr);
}

// Middle range, no box test: every face and point is drawn unless its depth
// was clamped.
void DrawMidEntry(uint32_t kind, const SceneWord* p) {
  switch (kind) {
    case kTextured:
      TexturePtr = PictureOf(p[0]);
      LoadMapCoords(PictureOf(p[1]));
      ResetVertexFlags();
      TransformProjectMid();
      raster::DrawTexturedMeshCue16K(TexturePtr);
      return;
    case kEnvMapped:
      EnvTexturePtr = PictureOf(p[0]);
      NormalPass();
      ResetVertexFlags();
      TransformProjectMid();
      raster::DrawEnvMappedMeshCue16K(EnvTexturePtr);
      return;
    case kSprites32:
    case kSprites64:
    case kDots3:
      SpriteImage = PictureOf(p[0]);
      ResetVertexFlags();
      TransformProjectMid();
      if (kind == kSprites32)
        DrawSprites32(SpriteImage);
      else if (kind == kSprites64)
        DrawSprites64(SpriteImage);
      else
        DrawDots3(SpriteImage);
      return;
    default: return;
  }
}

// Reads the list front to back. Every entry's parameters are read past
// whatever its steps decide; a kind of unknown length ends the list, since
// nothing after it could be read correctly.
template <void (*kDrawEntry)(uint32_t, const SceneWord*)>
void DrawList(const SceneWord* list) {
  const uint32_t entries = static_cast<uint32_t>(list[0]);
  const SceneWord* word = list + 1;
  for (uint32_t e = 0; e < entries; ++e) {
    const uint32_t kind = static_cast<uint32_t>(word[1]);
    const uint32_t parameters = ParameterCount(kind);
    if (parameters == 0) return;
    ParseMesh(ObjectOf(word[0]));
    kDrawEntry(kind, word + 2);
    word += 2 + parameters;
  }
}

}  // namespace

void DrawScene(const SceneWord* list) { DrawList<DrawFarEntry>(list); }
void DrawSceneNear(const SceneWord* list) { DrawList<DrawNearEntry>(list); }
void DrawSceneMid(const SceneWord* list) { DrawList<DrawMidEntry>(list); }

}  // namespace render
