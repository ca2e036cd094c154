#pragma once

class QByteArray;

namespace vexilo {

// Chooses Qt's window system before the QApplication is made, and finds a
// start without a display before Qt would abort on it.
//
// - The user's choice stands: QT_QPA_PLATFORM, or -platform on the command
//   line. Only when none of the platforms named can reach its display (xcb:
//   the X server DISPLAY names; wayland: the compositor WAYLAND_DISPLAY
//   names) does the program stop, as below.
// - Otherwise Qt's xcb platform when DISPLAY names an X server that
//   answers: on a Wayland desktop that is XWayland, where the programs can
//   place their windows and ask for activation as they do. Qt itself would
//   pick its Wayland plugin there, where it is installed.
// - Otherwise Qt's Wayland platform when WAYLAND_DISPLAY names a
//   compositor that answers and Qt's Wayland plugin is installed: the
//   windows then show as well as that platform allows.
// - Otherwise there is no display: prints one line on stderr, in Polish,
//   "<program>: potrzebuje pulpitu graficznego, ale ..." naming the
//   variables it looked at, and returns false; main() then ends with
//   status 1. Given `problem`, the line goes there instead, without its
//   newline, for the program to say.
//
// Sets QT_QPA_PLATFORM for the QApplication when it chooses.
//
// The connection that found an X server answering stays open until
// releaseDisplayCheck(), which initPlatform() calls once the QApplication
// has its own: an X server without other clients would otherwise reset
// itself in between, and the program wait for that.
bool chooseWindowSystem(int argc, char* argv[], QByteArray* problem = nullptr);

// Closes the connection chooseWindowSystem() held, if any.
void releaseDisplayCheck();

} // namespace vexilo
