// Depth-tested sprites: square pictures centred on the projected points of a
// PointObject, added onto the FrameBuffer with saturation and hidden where a
// nearer surface already lies in the DepthBuffer. They never write depth, so
// sprites never hide each other and overlapping ones add up.
#pragma once

#include <array>
#include <cstdint>

namespace geometry {

// Pictures: S x S pixels of blue, green, red, row after row.
template <int S>
using SpritePicture = std::array<uint8_t, S * S * 3>;

// Glows: a bright core falling off irregularly to 0..8 at the border.
extern const SpritePicture<32> GlowPicture32;
extern const SpritePicture<64> GlowPicture64A;
extern const SpritePicture<64> GlowPicture64B;
extern const SpritePicture<64> GlowPicture64C;
// Dots for the particles, symmetric about their centre.
extern const SpritePicture<3> DotPictureA;
extern const SpritePicture<3> DotPictureB;

// A picture of the drawer's size at the projected points of the current
// mesh. The glow drawers start at point 8 (the light objects begin with their
// box corners); the dot drawer starts at point 0.
void DrawSprites32(const uint8_t* picture);
void DrawSprites64(const uint8_t* picture);
void DrawDots3(const uint8_t* picture);

}  // namespace geometry
