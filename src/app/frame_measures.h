// What one frame of the show shows, measured as a viewer would see it: how
// bright, how much it holds, how much it moved, how close the nearest
// surface is, how many background pixels show through seams between faces.
// The rules that judge these figures are the frame check's (frame_check.h).
#pragma once

#include <cstdint>

namespace app {

// What one frame shows. Luma is 0..255 (0.30 R + 0.59 G + 0.11 B).
struct FrameMeasure {
  double luma = 0;         // mean luma
  int spread = 0;          // luma of the brightest tenth minus that of the darkest tenth
  double detail = 0;       // mean luma step between neighbouring pixels
  double structure = 0;    // spread (standard deviation) of the mean colour of 8x8 blocks
  double motion = -1;      // mean luma change from the frame before (-1: first of its scene)
  double nearCover = 0;    // share of the picture whose surface lies within kNearUnits of the eye
  uint32_t cracks = 0;     // background pixels, one or two wide, between drawn pixels, that show
  uint32_t smear = 0;      // pixels of the bottom rows drawn by a face that reaches behind the eye
  uint32_t slivers = 0;    // pixels of lines one or two wide drawn on the eye's plane across farther surfaces
  uint32_t redAtEdge = 0;  // strongly red pixels on the picture's outermost two rows and columns
};

// A surface closer than this (in world units) fills the picture only when
// the camera has run into it.
constexpr int32_t kNearUnits = 160;

// The bottom rows, where the ground nearest the eye is seen: a face that
// reaches behind the eye is drawn there with its hidden corner clamped onto
// the eye's plane, so its texture is stretched into flat streaks.
constexpr int kSmearRows = 24;

// Measures one frame. depthBlock is the depth buffer the frame was drawn
// with (same cell layout as the picture), or null for a 2D frame; depthLimit
// the limit of the driver that drew it (0x2000, 0x4000 or 0x8000; 0 when
// unknown: each pixel is then read against the smallest limit above it);
// previous is the frame before in the same scene, or null.
FrameMeasure MeasureFrame(const uint8_t* picture, const uint8_t* depthBlock, const uint8_t* previous,
                          int32_t depthLimit = 0);

}  // namespace app
