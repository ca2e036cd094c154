#pragma once

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>

class QApplication;
class QCoreApplication;
class QWidget;

// The layer on Qt Widgets that both trainers stand on. Windows are laid
// out in pixels as designed at 96 dpi (absolute geometry, no layouts); Qt's
// high-dpi scaling serves other screens. The pieces:
//   displaycheck.h   the window system chosen before the QApplication, and
//                    a clean end without a display
//   platform.h       program set-up, program title, fonts, hints, icons,
//                    the locale's decimal separator
//   events.h         the event log for end-to-end tests
//   controls.h       Label, WrappedLabel, Panel, Bevel, Button, GlyphButton
//   helpglyph.h      the question-mark glyph of a help button
//   picturebox.h     PictureBox and PictureButton (a stretched picture or
//                    an icon; the button answers)
//   form.h           Form: a top-level window with the keyboard of a form
//   messages.h       the plain box, the error box, the default error report,
//                    guarded() and connectGuarded() for event handlers
//   activation.h     which window of the program had the focus last, and the
//                    main window's activation
//   oneanswer.h      one gesture, one answer: held keys press once, a second
//                    input right after an answer is held back
//   verdict.h        showVerdict and VerdictOnce
//   aboutwindow.h    AboutWindow with each program's texts
//   trainerwindow.h  TrainerWindow: the score display, the exit and about
//                    buttons and the verdict of both main windows
//   accessibility.h  the painted controls described to assistive
//                    technology
namespace vexilo {

// Once per program, right after the QApplication is made (tests call it
// too): Qt's own texts in Polish (Qt's translation qtbase_pl), font
// substitutes, the application font, tool tip timing, the program's title
// and the decimal separator. Windows are not closed by Qt's "last window
// closed" rule; a program ends through ShowVerdict. One gesture gives one
// answer (OneAnswerPerGesture, oneanswer.h).
void initPlatform(QApplication& app);

// Qt's own texts in Polish (Qt's translation qtbase_pl), as initPlatform()
// installs them; for an application without windows, such as learnflag's
// run from the command line, whose --help has Qt's texts.
void installQtTranslation(QCoreApplication& app);

// The title of a program file: its name without folder and extension,
// every letter after the first in lower case ("/usr/bin/NameFlag.exe" ->
// "Nameflag").
QString titleForFile(const QString& executable);

// The program's name for its messages on stderr, as it was started: the
// file name of argv[0], in the local 8-bit encoding; `fallback` without
// argv[0].
QByteArray programName(const char* argv0, const QByteArray& fallback);

// The running program's title, as titleForFile gives it for the program's
// own file; message boxes carry it.
QString programTitle();

// The decimal separator of the user's locale: read by initPlatform() and read
// again whenever the application receives QEvent::LocaleChange; a point
// where the locale names none.
QString decimalSeparator();

// Font sizes as character heights in pixels (8 pt at 96 dpi is 11 px).
enum FontPixels : int { Pt8 = 11, Pt10 = 13, Pt12 = 16, Pt14 = 19, Pt17 = 23 };

// The font families of the designs; initPlatform() gives each a substitute
// that is installed here: Liberation Sans, Comic Neue and URW Bookman.
inline constexpr char16_t SansSerif[] = u"MS Sans Serif";
inline constexpr char16_t ComicSans[] = u"Comic Sans MS";
inline constexpr char16_t Bookman[] = u"Bookman Old Style";

// A regular (or bold) font of the family at a character height in pixels.
QFont pixelFont(const QString& family, int pixels, bool bold = false);
// The window font of every form: "MS Sans Serif", 11 px.
QFont windowFont();

// Tool tips appear after half a second and vanish after two and a half.
inline constexpr int HintDelayMs = 500;
inline constexpr int HintDurationMs = 2500;
// Gives the widget its hint, shown as a tool tip.
void setHint(QWidget* widget, const QString& hint);

// A program icon from the resources (":/icons/nameflag.xpm"), the three
// programs' own made from their compiled-in arrays without reading the
// file; a plain 32x32 stand-in if it cannot be read.
QImage programIcon(const QString& resource);

} // namespace vexilo
