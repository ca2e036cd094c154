#include "inputorder.h"

#include <windows.h>

namespace vexilo::inputorder {

// Windows activates a window as the press that brings it the focus is
// taken from the thread's queue, so the press is the next input the
// program handles; a posted call comes after it, unless a button is still
// down or input still waits in the queue: then the tracker asks again.
bool usesNativeNotes() {
    return false;
}

Note send(QWindow*, quint32) {
    const bool held = (GetAsyncKeyState(VK_LBUTTON) | GetAsyncKeyState(VK_RBUTTON) |
                       GetAsyncKeyState(VK_MBUTTON)) < 0;
    const bool waiting = HIWORD(GetQueueStatus(QS_MOUSEBUTTON | QS_KEY)) != 0;
    return {false, held || waiting};
}

std::optional<quint32> noteSerial(const QByteArray&, void*) {
    return std::nullopt;
}

} // namespace vexilo::inputorder
