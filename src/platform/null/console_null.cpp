// Programs on these systems keep the terminal they were started from.
#include "platform/console.h"

namespace platform {

void AttachParentConsole() {}

}  // namespace platform
