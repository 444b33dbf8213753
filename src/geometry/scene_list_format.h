// The word format of a scene list, as the scene drivers read it.
//
// A SceneList is a sequence of words read strictly front to back: the number
// of entries, then per entry the object, its RenderKind and the kind's
// parameters (textures, mapping arrays, sprite pictures). Entries differ in
// length, so an entry that is not drawn still has its parameters read.
// Words are pointer-sized so that an entry can hold direct references.
#pragma once

#include <cstdint>

namespace geometry {

using SceneWord = uintptr_t;

enum RenderKind : uint32_t {
  kTextured = 0,        // surface texture, mapping array
  kEnvMapped = 2,       // environment texture
  kEnvLitTextured = 3,  // environment texture, surface texture, mapping array
  kSprites32 = 7,       // 32x32 sprite picture
  kEnvGlossTextured = 8,  // environment texture, surface texture, mapping array
  kSprites64 = 9,       // 64x64 sprite picture
  kDots3 = 10,          // 3x3 sprite picture
};

// Parameter words that follow the kind word; 0 for a kind no driver knows.
constexpr uint32_t ParameterCount(uint32_t kind) {
  switch (kind) {
    case kTextured: return 2;
    case kEnvMapped:
    case kSprites32:
    case kSprites64:
    case kDots3: return 1;
    case kEnvLitTextured:
    case kEnvGlossTextured: return 3;
    default: return 0;
  }
}

// Words that make up list entries.
inline SceneWord ObjectWord(uint8_t* object) { return reinterpret_cast<SceneWord>(object); }
inline SceneWord PictureWord(const uint8_t* picture) { return reinterpret_cast<SceneWord>(picture); }
constexpr SceneWord KindWord(RenderKind kind) { return kind; }
constexpr SceneWord CountWord(uint32_t entries) { return entries; }

}  // namespace geometry
