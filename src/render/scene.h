// The three scene drivers: each walks a scene list front to back, sets up
// every entry's mesh (box test, normal pass, the transform of its depth
// range) and hands the faces or points to the drawer of the entry's kind.
#pragma once

#include <cstdint>

#include "geometry/scene_list_format.h"
#include "geometry/transform.h"

namespace render {

using geometry::SceneWord;

// The current textures: each keeps its value until an entry of a kind that
// sets it comes along. Textures are 256x256 texels of blue, green, red, rows
// of 768 bytes; sprite pictures are S x S pixels of the same form.
extern const uint8_t* TexturePtr;
extern const uint8_t* EnvTexturePtr;
extern const uint8_t* SpriteImage;

// Far range with the box test: kinds 0, 2, 3, 8.
void DrawScene(const SceneWord* list);
// Near range with the box test and depth cueing: kind 0.
void DrawSceneNear(const SceneWord* list);
// Middle range, no box test, depth cueing: kinds 0, 2, 7, 9, 10.
void DrawSceneMid(const SceneWord* list);

// A driver with the depth limit its transform works to: a pixel it draws
// holds limit - z, so the limit tells how far from the eye a depth lies.
struct SceneDriver {
  void (*draw)(const SceneWord* list);
  int32_t depthLimit;
};
inline constexpr SceneDriver kFarDriver{DrawScene, geometry::kFarDepthLimit};
inline constexpr SceneDriver kNearDriver{DrawSceneNear, geometry::kNearDepthLimit};
inline constexpr SceneDriver kMidDriver{DrawSceneMid, geometry::kMidDepthLimit};

}  // namespace render
