/*
 * Storage for the six camera values that the camera path and scenes write.
 */
#include "geometry/camera.h"

namespace geometry {

int32_t CamX, CamY, CamZ;
int32_t CamAngleX, CamAngleY, CamAngleZ;

}  // namespace geometry
