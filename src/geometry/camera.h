// The camera: position in world units and rotation angles (4096 per turn).
// The camera path writes all six each frame; scenes without a path set them
// directly.
#pragma once

#include <cstdint>

namespace geometry {

extern int32_t CamX, CamY, CamZ;
extern int32_t CamAngleX, CamAngleY, CamAngleZ;

}  // namespace geometry
