#include "displaycheck.h"

namespace vexilo {

// A Windows program always starts on a desktop, and Qt's windows platform
// is its own: the choice is Qt's (or the user's, with -platform).
bool chooseWindowSystem(int, char*[]) {
    return true;
}

void releaseDisplayCheck() {}

} // namespace vexilo
