#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

class QWindow;

// How an activation by the focus is ordered after the input that came
// before it, as the window system allows (ActivationTracker, activation.h).
// One implementation a window system: inputorder_x11.cpp (X11; Wayland
// and the offscreen platform post a call), inputorder_windows.cpp.
namespace vexilo::inputorder {

struct Note {
    // The window system will hand a note with the serial back through the
    // native event filter (noteSerial()) after every input it had for the
    // program; false: a call the program posts to itself comes after it.
    bool sent = false;
    // A mouse button is down: a press may still be on its way.
    bool buttonHeld = false;
};

// Whether notes come back through the native event filter at all.
bool usesNativeNotes();

// Sends the note for `serial` to `window` (the main window's).
Note send(QWindow* window, quint32 serial);

// The serial of a note sent by send(), from a native event; nothing for
// any other event.
std::optional<quint32> noteSerial(const QByteArray& eventType, void* message);

} // namespace vexilo::inputorder
