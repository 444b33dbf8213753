// Top views of the scene layouts and wireframes through the camera paths,
// for packview.
#pragma once

#include <string>

#include "content.h"

namespace packgen {

void WriteSceneViews(const Content& c, const std::string& dir);

}  // namespace packgen
