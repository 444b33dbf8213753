// The start question drawn into the picture, for desktops that cannot show
// the system's message box.
#pragma once

namespace app {

// Draws `question` and the keys that answer it, centred, in the message font.
void DrawStartQuestion(const char* question);

}  // namespace app
