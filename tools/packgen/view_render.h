// A rough textured preview of the 3D scenes for packview: the scene lists
// with their textures and mapping arrays, seen through the camera paths,
// drawn with a simple floating-point rasterizer (no near-plane clamping, a
// plain depth cue). It shows whether the content reads; the program's own
// renderer decides the real picture.
#pragma once

#include <string>

#include "content.h"

namespace packgen {

void WriteScenePreviews(const Content& c, const std::string& dir);

}  // namespace packgen
