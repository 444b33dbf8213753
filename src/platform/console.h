// Text output of a program that has no console of its own.
#pragma once

namespace platform {

// A windowed (GUI) program started from a console writes its help, version
// and error lines into that console; output already sent elsewhere (a file,
// a pipe) stays where it goes. Nothing to do where every program has the
// terminal it was started from.
void AttachParentConsole();

}  // namespace platform
