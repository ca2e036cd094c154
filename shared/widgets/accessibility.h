#pragma once

#include <QString>

class QWidget;

// The program's own controls for assistive technology (screen readers,
// magnifiers, desktop automation: on Linux through AT-SPI). Qt's widgets
// describe themselves; the controls that the program paints itself are
// described here:
//
// - TextLine, WrappedText: static text; name and text are the caption as
//   drawn (a wrapped label's lines joined by a blank).
// - CaptionFrame: static text with its caption as name and text; a panel without
//   a caption is a plain panel (it may hold other controls).
// - PictureBox: a graphic named by its window (setAccessibleName), with no
//   description and no text: nothing tells which flag it shows.
// - FixedWindow: a window named by its title.
//
// A SunkenFrame is decoration and stays an anonymous filler. A PictureButton is
// described by Qt, as its buttons are: a button named by its window, whose
// press action clicks it.
namespace vexilo {

// Once per program, at platform start-up (initPlatform()): makes the
// descriptions above known to Qt.
void installAccessibility();

// A control's caption has changed: tells assistive technology that its
// name and its text changed, so that a screen reader announces the new
// value. before: the text the control showed until now.
void notifyCaptionChanged(QWidget* control, const QString& before);

} // namespace vexilo
