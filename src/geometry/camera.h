// The Camera: the six values every world-to-view transform reads. The camera
// path writes all six once per frame; scenes without a path set them directly.
// They keep their values until written again.
#pragma once

#include <cstdint>

namespace geometry {

inline int32_t CamX = 0;  // camera position, world units
inline int32_t CamY = 0;
inline int32_t CamZ = 0;
inline int32_t CamAngleX = 0;  // rotation angles, 4096 per turn (masked by the reader)
inline int32_t CamAngleY = 0;
inline int32_t CamAngleZ = 0;

}  // namespace geometry
