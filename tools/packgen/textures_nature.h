// The bark, the forest floor, the graves' concrete and their field stones, as made
// before any light: the forest generator paints the moonlight into them
// where its objects stand, and stores them.
#pragma once

#include "image.h"

namespace packgen {

Indexed Bark();
Indexed LeafLitter();
Indexed Concrete();
Indexed Stones();

}  // namespace packgen
