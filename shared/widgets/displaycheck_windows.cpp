#include "displaycheck.h"

#include <QByteArray>

namespace vexilo {

// A Windows program always starts on a desktop, and Qt's windows platform
// is its own: the choice is Qt's (or the user's, with -platform).
bool chooseWindowSystem(int, char*[], QByteArray*) {
    return true;
}

void releaseDisplayCheck() {}

} // namespace vexilo
